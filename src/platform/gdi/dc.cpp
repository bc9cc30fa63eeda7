/*
 * Creates and destroys device contexts and keeps the objects and modes selected into them. A
 * context lives in the handle table and is looked up by its handle, so an unknown handle yields
 * the call's failure value. Bitmaps are tied to contexts by a count on their surface: selecting
 * raises it, replacing the bitmap or deleting the context lowers it, and DeleteObject refuses a
 * bitmap while it is above zero. The shared 1 x 1 stock bitmap stands outside this counting.
 */
#include "platform/gdi/dc.h"

#include "platform/gdi/bitmaps.h"
#include "platform/gdi/handles.h"
#include "platform/gdi/objects.h"

namespace gdi {
namespace {

// The 1 x 1 monochrome bitmap a new memory context holds, and the screen's surface.
HBITMAP StockBitmap() {
  static HBITMAP h = [] {
    auto s = std::make_unique<Surface>();
    s->width = s->height = 1;
    s->bpp = 1;
    s->stride = 4;
    s->isDib = false;
    s->bottomUp = false;
    s->storage = ZeroedPixels(4);
    s->palette = {RGBQUAD{0, 0, 0, 0}, RGBQUAD{255, 255, 255, 0}};
    s->selectedCount = 1 << 30;  // never deletable, never "free"
    return RegisterStock(std::move(s));
  }();
  return h;
}

std::unique_ptr<DeviceContext> NewDC() {
  auto d = std::make_unique<DeviceContext>();
  d->brush = GetStockObject(WHITE_BRUSH);
  d->pen = GetStockObject(BLACK_PEN);
  d->font = GetStockObject(SYSTEM_FONT);
  d->palette = GetStockObject(DEFAULT_PALETTE);
  return d;
}

}  // namespace

HDC GetDC(uintptr_t) {
  auto d = NewDC();
  d->type = OBJ_DC;
  d->screen = true;
  return Register(std::move(d));
}

int32_t ReleaseDC(uintptr_t, HDC dc) {
  DeviceContext* d = DCOf(dc);
  if (!d || !d->screen) return 0;
  Unregister(dc);
  return 1;
}

HDC CreateCompatibleDC(HDC) {
  auto d = NewDC();
  d->bitmap = StockBitmap();
  return Register(std::move(d));
}

bool DeleteDC(HDC dc) {
  DeviceContext* d = DCOf(dc);
  if (!d || d->screen) return false;
  if (Surface* s = SurfaceOf(d->bitmap); s && d->bitmap != StockBitmap()) --s->selectedCount;
  // Copied out first, because Unregister destroys the context `d` points to. The owned bitmap goes
  // last: its count has just dropped from 1 to 0, and DeleteObject would refuse it at 1.
  const HBITMAP owned = d->ownedBitmap;
  Unregister(dc);
  if (owned) DeleteObject(owned);
  return true;
}

HDC CreateDCOverImage(QImage* image) {
  const HBITMAP b = CreateBitmapOverImage(image);
  if (!b) return 0;
  auto d = NewDC();
  d->bitmap = b;
  d->ownedBitmap = b;
  // Counted as selected from the start, so no other context can take the bitmap and DeleteObject
  // refuses it until DeleteDC lets go.
  SurfaceOf(b)->selectedCount = 1;
  return Register(std::move(d));
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  DeviceContext* d = DCOf(dc);
  Object* o = Find(object);
  if (!d || !o) return 0;
  HGDIOBJ previous = 0;
  switch (o->type) {
    case OBJ_BITMAP: {
      if (d->screen || d->ownedBitmap) return 0;
      // Must come before the count test, which would see this context's own selection and refuse.
      if (object == d->bitmap) return object;
      auto* s = static_cast<Surface*>(o);
      // One context at a time may hold a bitmap. The stock one is exempt, as its count is
      // permanently high and many contexts share it.
      if (s->selectedCount > 0 && object != StockBitmap()) return 0;
      previous = d->bitmap;
      if (Surface* old = SurfaceOf(previous); old && previous != StockBitmap()) --old->selectedCount;
      if (object != StockBitmap()) ++s->selectedCount;
      d->bitmap = object;
      return previous;
    }
    // Brushes, pens, fonts and palettes are kept by handle without a count, so one object can
    // serve several contexts.
    case OBJ_BRUSH: previous = d->brush; d->brush = object; return previous;
    case OBJ_PEN: previous = d->pen; d->pen = object; return previous;
    case OBJ_FONT: previous = d->font; d->font = object; return previous;
    case OBJ_PAL: previous = d->palette; d->palette = object; return previous;
    default: return 0;
  }
}

HGDIOBJ GetCurrentObject(HDC dc, ObjectType type) {
  DeviceContext* d = DCOf(dc);
  if (!d) return 0;
  switch (type) {
    case OBJ_BITMAP: return d->bitmap;
    case OBJ_BRUSH: return d->brush;
    case OBJ_PEN: return d->pen;
    case OBJ_FONT: return d->font;
    case OBJ_PAL: return d->palette;
    default: return 0;
  }
}

int32_t SetStretchBltMode(HDC dc, int32_t mode) {
  DeviceContext* d = DCOf(dc);
  if (!d || mode < 1 || mode > 4) return 0;
  const int32_t previous = d->stretchMode;
  d->stretchMode = mode;
  return previous;
}

int32_t GetStretchBltMode(HDC dc) {
  DeviceContext* d = DCOf(dc);
  return d ? d->stretchMode : 0;
}

COLORREF SetTextColor(HDC dc, COLORREF color) {
  DeviceContext* d = DCOf(dc);
  // Black is 0, so failure needs a value outside the colours.
  if (!d) return CLR_INVALID;
  const COLORREF previous = d->textColor;
  d->textColor = color;
  return previous;
}

COLORREF SetBkColor(HDC dc, COLORREF color) {
  DeviceContext* d = DCOf(dc);
  if (!d) return CLR_INVALID;
  const COLORREF previous = d->bkColor;
  d->bkColor = color;
  return previous;
}

int32_t SetBkMode(HDC dc, int32_t mode) {
  DeviceContext* d = DCOf(dc);
  if (!d) return 0;
  const int32_t previous = d->bkMode;
  d->bkMode = mode;
  return previous;
}

uint32_t SetTextAlign(HDC dc, uint32_t align) {
  DeviceContext* d = DCOf(dc);
  // 0 is a valid alignment, so failure is all bits set.
  if (!d) return 0xFFFFFFFFu;
  const uint32_t previous = d->textAlign;
  d->textAlign = align;
  return previous;
}

int32_t GetDeviceCaps(HDC dc, int32_t index) {
  DeviceContext* d = DCOf(dc);
  if (!d) return 0;
  switch (index) {
    case LOGPIXELSX: case LOGPIXELSY: return 96;
    case BITSPIXEL: {
      // A screen context, or one whose bitmap is not found, reports 32 bits and 1920 x 1080. A
      // fresh memory context reports 1 bit and 1 x 1 from its stock bitmap.
      Surface* s = d->screen ? nullptr : SurfaceOf(d->bitmap);
      return s ? s->bpp : 32;
    }
    case HORZRES: {
      Surface* s = d->screen ? nullptr : SurfaceOf(d->bitmap);
      return s ? s->width : 1920;
    }
    case VERTRES: {
      Surface* s = d->screen ? nullptr : SurfaceOf(d->bitmap);
      return s ? s->height : 1080;
    }
    default: return 0;
  }
}

}  // namespace gdi
