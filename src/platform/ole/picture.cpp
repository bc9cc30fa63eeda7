/*
 * Wraps a bitmap or icon handle as a shared picture object and draws it through the gdi layer. The
 * factory reads the pixel size from the handle once; after that each HIMETRIC size is worked out
 * from those stored pixels. Rendering turns a HIMETRIC source rectangle back into pixels and
 * stretches the bitmap out of a temporary memory context.
 */
#include "platform/ole/picture.h"

#include <cmath>

#include "platform/gdi/gdi.h"
#include "platform/gdi/objects.h"

namespace ole {

int32_t PixelsToHimetric(int32_t pixels) {
  // 96 pixels give 2540 and 100 give 2646 (2645.83 rounded).
  return static_cast<int32_t>(std::nearbyint(static_cast<double>(pixels) * 2540.0 / 96.0));
}

Picture::Picture(PictureType type, uintptr_t handle, bool owns, int32_t widthPixels, int32_t heightPixels)
    : type_(type), handle_(handle), owns_(owns), widthPx_(widthPixels), heightPx_(heightPixels) {}

Picture::~Picture() {
  if (!owns_ || !handle_) return;
  if (type_ == PICTYPE_ICON) gdi::DestroyIcon(handle_);
  else gdi::DeleteObject(handle_);
}

bool Picture::Render(gdi::HDC dc, int32_t x, int32_t y, int32_t cx, int32_t cy, int32_t xSrc, int32_t ySrc,
                     int32_t cxSrc, int32_t cySrc) const {
  if (!gdi::DCOf(dc)) return false;
  const int32_t hmW = Width(), hmH = Height();
  // Both sizes are divisors in the conversion below.
  if (hmW <= 0 || hmH <= 0) return false;
  if (type_ == PICTYPE_ICON) return gdi::DrawIcon(dc, x, y, handle_);
  if (type_ != PICTYPE_BITMAP) return false;
  // HIMETRIC source (origin lower-left, y up) to pixels (origin top-left, y down).
  const auto px = [](int64_t v, int32_t pixels, int32_t hm) { return static_cast<int32_t>(v * pixels / hm); };
  // Dividing by the same rounded size that Width() reports makes a full extent come back exact:
  // 2646 * 100 / 2646 is 100.
  const int32_t sx = px(xSrc, widthPx_, hmW);
  const int32_t sw = px(cxSrc, widthPx_, hmW);
  const int32_t sTop = heightPx_ - px(ySrc, heightPx_, hmH);  // row below the source's start edge
  const int32_t sh = -px(cySrc, heightPx_, hmH);              // positive: drawn top to bottom
  const gdi::HDC mem = gdi::CreateCompatibleDC(0);
  const gdi::HGDIOBJ old = gdi::SelectObject(mem, handle_);
  bool ok = false;
  if (old) {
    const int32_t previous = gdi::SetStretchBltMode(dc, gdi::COLORONCOLOR);
    // The upright call (0, Height, Width, -Height) gives sTop 0 and a positive sh. A positive
    // cySrc makes sh negative, so the copy runs upwards and starts one row higher, on the last row
    // inside the source.
    ok = gdi::StretchBlt(dc, x, y, cx, cy, mem, sx, sh >= 0 ? sTop : sTop - 1, sw, sh, gdi::SRCCOPY);
    gdi::SetStretchBltMode(dc, previous);
    // The bitmap must leave the context before either is deleted.
    gdi::SelectObject(mem, old);
  }
  gdi::DeleteDC(mem);
  return ok;
}

PicturePtr OleCreatePictureIndirect(PictureType type, uintptr_t handle, bool own) {
  if (type == PICTYPE_BITMAP) {
    gdi::BITMAP bm;
    if (!gdi::GetObject(handle, &bm)) return nullptr;
    return std::make_shared<Picture>(type, handle, own, bm.bmWidth, bm.bmHeight);
  }
  if (type == PICTYPE_ICON) {
    gdi::ICONINFO info;
    if (!gdi::GetIconInfo(handle, &info)) return nullptr;
    gdi::BITMAP bm;
    gdi::GetObject(info.hbmMask, &bm);
    // An icon without a colour bitmap keeps two masks stacked in one, so a 32 x 64 mask means a 32
    // x 32 icon.
    const int32_t w = bm.bmWidth, h = info.hbmColor ? bm.bmHeight : bm.bmHeight / 2;
    gdi::DeleteObject(info.hbmMask);
    if (info.hbmColor) gdi::DeleteObject(info.hbmColor);
    return std::make_shared<Picture>(type, handle, own, w, h);
  }
  return nullptr;
}

}  // namespace ole
