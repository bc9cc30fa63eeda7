/*
 * Builds, queries, destroys and draws icons kept in the shared handle table. An icon stores
 * handles of private bitmap copies, so the caller may change or delete its own bitmaps after
 * creation. Creation refuses a record without a valid mask, and drawing relies on that when it
 * uses the mask without a null check.
 */
#include "platform/gdi/icon.h"

#include <cstring>
#include <new>

#include "platform/gdi/objects.h"

namespace gdi {
namespace {

HBITMAP Copy(HBITMAP source) {
  // Pixels are reached through row(), so bits held outside storage, such as a window image, are
  // copied as well; the result owns its memory.
  Surface* s = SurfaceOf(source);
  if (!s) return 0;
  auto c = std::make_unique<Surface>();
  c->width = s->width;
  c->height = s->height;
  c->bpp = s->bpp;
  c->stride = s->stride;
  c->bottomUp = s->bottomUp;
  c->isDib = false;
  c->palette = s->palette;
  c->storage = ZeroedPixels(s->byteSize());
  if (!c->storage) throw std::bad_alloc();
  for (int32_t y = 0; y < s->height; ++y) std::memcpy(c->row(y), s->row(y), static_cast<size_t>(s->stride));
  c->buildView();
  return Register(std::move(c));
}

}  // namespace

HICON CreateIconIndirect(const ICONINFO* info) {
  if (!info || !SurfaceOf(info->hbmMask)) return 0;
  auto icon = std::make_unique<Icon>();
  icon->isIcon = info->fIcon;
  icon->xHotspot = info->xHotspot;
  icon->yHotspot = info->yHotspot;
  icon->mask = Copy(info->hbmMask);
  icon->color = info->hbmColor ? Copy(info->hbmColor) : 0;
  return Register(std::move(icon));
}

bool GetIconInfo(HICON handle, ICONINFO* info) {
  Icon* icon = FindAs<Icon>(handle, OBJ_ICON);
  if (!icon || !info) return false;
  info->fIcon = icon->isIcon;
  info->xHotspot = icon->xHotspot;
  info->yHotspot = icon->yHotspot;
  info->hbmMask = Copy(icon->mask);
  info->hbmColor = icon->color ? Copy(icon->color) : 0;
  return true;
}

bool DestroyIcon(HICON handle) {
  Icon* icon = FindAs<Icon>(handle, OBJ_ICON);
  if (!icon) return false;
  // Unregister frees the icon, so both handles must be read out of it first.
  const HBITMAP mask = icon->mask, color = icon->color;
  Unregister(handle);
  Unregister(mask);
  if (color) Unregister(color);
  return true;
}

bool IsIcon(uintptr_t handle) { return FindAs<Icon>(handle, OBJ_ICON) != nullptr; }

bool DrawIcon(HDC dc, int32_t x, int32_t y, HICON handle) {
  Icon* icon = FindAs<Icon>(handle, OBJ_ICON);
  Surface* d = SurfaceOfDC(dc);
  // A valid icon on a context with no bitmap selected counts as success and draws nothing.
  if (!icon || !d) return icon && DCOf(dc);
  Surface* mask = SurfaceOf(icon->mask);
  Surface* color = SurfaceOf(icon->color);
  const int32_t w = mask->width;
  // A monochrome mask stacks the AND half above the XOR half: 32 x 64 gives a 32 x 32 icon.
  const int32_t h = color ? color->height : mask->height / 2;
  bool alpha = false;
  // One non-zero alpha byte selects blending; a 32-bit bitmap whose alpha is 0 throughout is drawn
  // through the mask.
  if (color && color->bpp == 32)
    for (int32_t yy = 0; yy < h && !alpha; ++yy)
      for (int32_t xx = 0; xx < color->width && !alpha; ++xx) alpha = color->row(yy)[4 * xx + 3] != 0;
  for (int32_t yy = 0; yy < h; ++yy)
    for (int32_t xx = 0; xx < w; ++xx) {
      if (!d->contains(x + xx, y + yy)) continue;
      uint8_t dp[4], cp[4] = {0, 0, 0, 0}, mp[4];
      d->read(x + xx, y + yy, dp);
      if (alpha) {
        if (xx >= color->width) continue;
        color->read(xx, yy, cp);
        const uint32_t a = cp[3];
        // Colour is not premultiplied, and 127 rounds to nearest: 200 over 100 at a = 128 gives
        // 38427 / 255 = 150.
        for (int k = 0; k < 3; ++k) dp[k] = static_cast<uint8_t>((cp[k] * a + dp[k] * (255 - a) + 127) / 255);
        if (d->bpp == 32) dp[3] = static_cast<uint8_t>(a + (dp[3] * (255 - a) + 127) / 255);
      } else {
        mask->read(xx, yy, mp);
        if (color && xx < color->width) color->read(xx, yy, cp);
        else if (!color) mask->read(xx, yy + h, cp);
        const bool keep = mp[0] != 0;  // AND bit 1: the screen shows through
        // With keep set, colour 0 leaves the screen as it is and 255 inverts it; with keep clear,
        // the colour replaces it.
        for (int k = 0; k < 3; ++k) dp[k] = static_cast<uint8_t>((keep ? dp[k] : 0) ^ cp[k]);
        if (d->bpp == 32) dp[3] = d->plainAlpha;
      }
      d->write(x + xx, y + yy, dp);
    }
  return true;
}

}  // namespace gdi
