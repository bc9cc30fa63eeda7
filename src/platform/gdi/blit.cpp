/*
 * Copies, scales and blends pixels between surfaces, and from DIB bits in the caller's memory.
 * BitBlt, StretchBlt and StretchDIBits resolve their handles and meet in Stretch, which takes a
 * row-wise shortcut for plain copies where it can and otherwise sends single pixels through Put.
 * SetDIBitsToDevice places its scan lines itself but also ends in Put, while AlphaBlend has its
 * own loop. Parts that fall outside the destination are skipped and do not count as failures. A
 * screen context accepts the calls without drawing.
 */
#include "platform/gdi/blit.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

#include "platform/gdi/convert_rows.h"
#include "platform/gdi/objects.h"

namespace gdi {
namespace {

// Counts AlphaBlend calls that pass the argument checks, including those on the screen and those
// of zero size.
int64_t g_alphaBlends = 0;

// Product of two values on a 0 to 255 scale, rounded to the nearest: 1 with 128 gives 255 / 255 =
// 1, 1 with 127 gives 254 / 255 = 0. Multiplying by 255 changes nothing.
inline uint32_t Mul255(uint32_t a, uint32_t b) { return (a * b + 127) / 255; }

// Writes one source pixel into the destination under a raster operation.
void Put(Surface& dst, const DeviceContext* dDC, int32_t x, int32_t y, const uint8_t in[4], const Surface* src,
         const DeviceContext* sDC, uint32_t rop) {
  uint8_t s[4] = {in[0], in[1], in[2], in[3]};
  // A monochrome device-dependent bitmap into colour: 0 bits take the destination's text
  // colour, 1 bits its background. A 1-bit DIB section, like every DIB, shows the colours
  // of its own table, which the pixel read has already looked up.
  if (src && src->bpp == 1 && !src->isDib && dst.bpp != 1 && dDC) {
    // The pixel arrives as a colour, not a bit, so the bit is recovered by comparing it with
    // palette entry 1.
    const bool one = s[0] == src->palette[1].rgbBlue && s[1] == src->palette[1].rgbGreen && s[2] == src->palette[1].rgbRed;
    const COLORREF c = one ? dDC->bkColor : dDC->textColor;
    s[0] = GetBValue(c); s[1] = GetGValue(c); s[2] = GetRValue(c);
  }
  // Colour to monochrome: the source's background colour becomes 1, everything else 0.
  if (src && src->bpp != 1 && dst.bpp == 1) {
    // DIB bits come without a source context; white then counts as the background.
    const COLORREF bk = sDC ? sDC->bkColor : 0xFFFFFF;
    const bool one = s[0] == GetBValue(bk) && s[1] == GetGValue(bk) && s[2] == GetRValue(bk);
    // The bit is expressed as the palette colour it stands for, because dst.write looks up the
    // nearest palette entry again.
    const RGBQUAD q = dst.palette[one ? 1 : 0];
    s[0] = q.rgbBlue; s[1] = q.rgbGreen; s[2] = q.rgbRed;
  }
  // Only a copy from 32 to 32 bits carries the source's fourth byte over; any other copy writes
  // the destination's plain alpha.
  const bool keepAlpha = src && src->bpp == 32 && dst.bpp == 32;
  if (rop == SRCCOPY) {
    if (!keepAlpha) s[3] = dst.plainAlpha;
    dst.write(x, y, s);
    return;
  }
  uint8_t d[4];
  dst.read(x, y, d);
  for (int i = 0; i < 3; ++i) {
    switch (rop) {
      case SRCAND: d[i] &= s[i]; break;
      case SRCPAINT: d[i] |= s[i]; break;
      case SRCINVERT: d[i] ^= s[i]; break;
      case BLACKNESS: d[i] = 0; break;
      case WHITENESS: d[i] = 255; break;
      default: d[i] = s[i]; break;
    }
  }
  // The operations combine colours only. The fourth byte is reset to the plain alpha even when
  // both sides have 32 bits.
  d[3] = dst.plainAlpha;
  dst.write(x, y, d);
}

bool KnownRop(uint32_t rop) {
  return rop == SRCCOPY || rop == SRCAND || rop == SRCPAINT || rop == SRCINVERT || rop == BLACKNESS || rop == WHITENESS;
}

// An unscaled SRCCOPY from a 4- or 8-bit or a 24-bit surface into a 24- or 32-bit one, a
// row at a time through a colour table. It gives the pixels of the general loop of Stretch:
// the parts outside either surface are left alone, an index beyond the palette is black,
// and the fourth byte of a 32-bit destination is its plain alpha.
void ConvertingCopy(Surface& dst, int32_t x, int32_t y, int32_t w, int32_t h, const Surface& src, int32_t sx,
                    int32_t sy) {
  // Offsets i0 to i1 are the columns inside both surfaces. With x = -5, sx = 2, w = 20, a
  // destination 10 wide and a source 100 wide, they run from 5 to 15, which fills columns 0 to 9.
  // The sums use 64 bits because positions near the 32-bit limits would overflow.
  const int64_t i0 = std::max<int64_t>({0, -int64_t{x}, -int64_t{sx}});
  const int64_t i1 = std::min<int64_t>({w, int64_t{dst.width} - x, int64_t{src.width} - sx});
  const int64_t j0 = std::max<int64_t>({0, -int64_t{y}, -int64_t{sy}});
  const int64_t j1 = std::min<int64_t>({h, int64_t{dst.height} - y, int64_t{src.height} - sy});
  if (i1 <= i0 || j1 <= j0) return;
  // Pixels as little-endian words: B, G, R, then the fourth byte.
  static_assert(std::endian::native == std::endian::little);
  uint32_t table[256];
  const uint32_t alpha = uint32_t{dst.plainAlpha} << 24;
  ColourTable(src.palette.data(), src.palette.size(), alpha, table);
  const ConvertRowFn row = RowConverter(src.bpp, dst.bpp);
  // The first column goes to the converter as a number, not as a pointer offset, since at 4 bits a
  // pixel it may lie in the middle of a byte.
  const int32_t n = static_cast<int32_t>(i1 - i0), first = sx + static_cast<int32_t>(i0);
  for (int64_t j = j0; j < j1; ++j)
    row(src.row(sy + static_cast<int32_t>(j)), first, n, table, alpha,
        dst.row(y + static_cast<int32_t>(j)) + static_cast<size_t>(dst.bpp / 8) * static_cast<size_t>(x + i0));
}

// Source column for destination column i of a transfer of |dw| columns from |sw|.
inline int32_t Map(int32_t i, int32_t dw, int32_t sw) {
  // Rounds down: 4 columns from 10 start at 0, 2, 5 and 7. Map(dw) is exactly sw, so the box of
  // the last column ends at the source's edge. The product needs 64 bits.
  return static_cast<int32_t>((static_cast<int64_t>(i) * sw) / dw);
}

bool Stretch(Surface& dst, const DeviceContext* dDC, int32_t x, int32_t y, int32_t w, int32_t h, const Surface* src,
             const DeviceContext* sDC, int32_t sx, int32_t sy, int32_t sw, int32_t sh, uint32_t rop, bool halftone) {
  if (!KnownRop(rop)) return false;
  const bool noSource = rop == BLACKNESS || rop == WHITENESS;
  if (!noSource && !src) return false;
  // An empty rectangle is a success with nothing to draw; returning here also keeps zero out of
  // the divisions in Map.
  if (w == 0 || h == 0 || (!noSource && (sw == 0 || sh == 0))) return true;
  // Mirroring: a sign on either side flips that axis.
  bool flipX = false, flipY = false;
  // A negative size runs back from the starting pixel: x = 10 with w = -4 becomes x = 7 with w =
  // 4, covering 7 to 10. Signs on both source and destination cancel out.
  if (w < 0) { x += w + 1; w = -w; flipX = !flipX; }
  if (h < 0) { y += h + 1; h = -h; flipY = !flipY; }
  if (sw < 0) { sx += sw + 1; sw = -sw; flipX = !flipX; }
  if (sh < 0) { sy += sh + 1; sh = -sh; flipY = !flipY; }
  if (noSource) { sw = w; sh = h; }
  const bool same = sw == w && sh == h && !flipX && !flipY;
  // Fast path: same depth, unscaled copy.
  if (same && rop == SRCCOPY && src->bpp == dst.bpp && dst.bpp >= 24 && src != &dst) {
    const int32_t bpp = dst.bpp / 8;
    // x - sx is where source column 0 would land. With x = 10, sx = 3, w = 50, a source 20 wide
    // and a destination 100 wide, the range is 10 to 27, which reads source columns 3 to 19.
    int32_t x0 = std::max({0, x, x - sx}), x1 = std::min({dst.width, x + w, x - sx + src->width});
    int32_t y0 = std::max({0, y, y - sy}), y1 = std::min({dst.height, y + h, y - sy + src->height});
    for (int32_t yy = y0; yy < y1; ++yy)
      if (x1 > x0) std::memcpy(dst.row(yy) + bpp * x0, src->row(yy - y + sy) + bpp * (x0 - x + sx), static_cast<size_t>(bpp) * (x1 - x0));
    return true;
  }
  if (same && rop == SRCCOPY && (src->bpp == 4 || src->bpp == 8 || src->bpp == 24) && src->bpp != dst.bpp &&
      dst.bpp >= 24) {
    ConvertingCopy(dst, x, y, w, h, *src, sx, sy);
    return true;
  }
  for (int32_t j = 0; j < h; ++j) {
    const int32_t ty = y + j;
    if (ty < 0 || ty >= dst.height) continue;
    // Mirroring is done on the destination index, so the mapping to the source always works on a
    // positive size.
    const int32_t jj = flipY ? h - 1 - j : j;
    for (int32_t i = 0; i < w; ++i) {
      const int32_t tx = x + i;
      if (tx < 0 || tx >= dst.width) continue;
      uint8_t px[4] = {0, 0, 0, 0};
      if (!noSource) {
        const int32_t ii = flipX ? w - 1 - i : i;
        // Averaging is only for shrinking on at least one axis; enlarging takes the nearest source
        // pixel even in halftone mode.
        if (halftone && (sw > w || sh > h)) {
          // Average of the source pixels this destination pixel covers.
          const int32_t cx0 = sx + Map(ii, w, sw), cx1 = std::max(cx0 + 1, sx + Map(ii + 1, w, sw));
          const int32_t cy0 = sy + Map(jj, h, sh), cy1 = std::max(cy0 + 1, sy + Map(jj + 1, h, sh));
          uint32_t sum[4] = {0, 0, 0, 0}, n = 0;
          for (int32_t yy = cy0; yy < cy1; ++yy)
            for (int32_t xx = cx0; xx < cx1; ++xx) {
              // Pixels outside the source are left out of the average and do not darken it. If
              // none is inside, the destination pixel stays as it was.
              if (!src->contains(xx, yy)) continue;
              uint8_t p[4];
              src->read(xx, yy, p);
              for (int c = 0; c < 4; ++c) sum[c] += p[c];
              ++n;
            }
          if (n == 0) continue;
          // Adding half of n rounds to the nearest: a sum of 5 over 2 pixels gives 3.
          for (int c = 0; c < 4; ++c) px[c] = static_cast<uint8_t>((sum[c] + n / 2) / n);
        } else {
          const int32_t fx = sx + Map(ii, w, sw), fy = sy + Map(jj, h, sh);
          if (!src->contains(fx, fy)) continue;
          src->read(fx, fy, px);
        }
      }
      // Passing no source keeps the monochrome colour rules of Put away from a plain fill.
      Put(dst, dDC, tx, ty, px, noSource ? nullptr : src, sDC, rop);
    }
  }
  return true;
}

// A surface over caller-owned DIB bits.
bool ViewOf(const void* bits, const BITMAPINFO* info, int32_t rows, Surface& view) {
  if (!bits || !info) return false;
  const BITMAPINFOHEADER& hd = info->bmiHeader;
  const uint16_t bpp = hd.biBitCount;
  if (hd.biCompression != BI_RGB || (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32)) return false;
  if (hd.biWidth <= 0 || hd.biHeight == 0 || hd.biHeight == INT32_MIN) return false;
  view.width = hd.biWidth;
  // The height comes from the caller, not from the header, because SetDIBitsToDevice may supply
  // only a band of the picture's scan lines.
  view.height = rows;
  view.bpp = bpp;
  view.bottomUp = hd.biHeight > 0;
  view.stride = static_cast<int32_t>(((int64_t{bpp} * hd.biWidth + 31) & ~int64_t{31}) / 8);
  // The const is dropped only to fit the field; the callers use the view as a source and do not
  // write through it.
  view.external = const_cast<uint8_t*>(static_cast<const uint8_t*>(bits));
  if (bpp <= 8) {
    const int full = 1 << bpp;
    const int n = hd.biClrUsed > 0 && static_cast<int>(hd.biClrUsed) < full ? static_cast<int>(hd.biClrUsed) : full;
    view.palette.assign(info->bmiColors, info->bmiColors + n);
  }
  return true;
}

}  // namespace

bool BitBlt(HDC dst, int32_t x, int32_t y, int32_t width, int32_t height, HDC src, int32_t srcX, int32_t srcY,
            uint32_t rop) {
  DeviceContext* dDC = DCOf(dst);
  if (!dDC) return false;
  if (dDC->screen) return true;  // nothing to show on the stand-in screen
  Surface* d = SurfaceOf(dDC->bitmap);
  DeviceContext* sDC = DCOf(src);
  Surface* s = sDC ? SurfaceOf(sDC->bitmap) : nullptr;
  // Negative sizes are refused, so BitBlt does not mirror. A missing source is left for Stretch to
  // judge, since BLACKNESS and WHITENESS work without one.
  if (!d || width < 0 || height < 0) return false;
  return Stretch(*d, dDC, x, y, width, height, s, sDC, srcX, srcY, width, height, rop, false);
}

bool StretchBlt(HDC dst, int32_t x, int32_t y, int32_t width, int32_t height, HDC src, int32_t srcX, int32_t srcY,
                int32_t srcWidth, int32_t srcHeight, uint32_t rop) {
  DeviceContext* dDC = DCOf(dst);
  if (!dDC) return false;
  if (dDC->screen) return true;
  Surface* d = SurfaceOf(dDC->bitmap);
  DeviceContext* sDC = DCOf(src);
  Surface* s = sDC ? SurfaceOf(sDC->bitmap) : nullptr;
  if (!d) return false;
  return Stretch(*d, dDC, x, y, width, height, s, sDC, srcX, srcY, srcWidth, srcHeight, rop,
                 dDC->stretchMode == HALFTONE);
}

int32_t StretchDIBits(HDC dst, int32_t x, int32_t y, int32_t width, int32_t height, int32_t srcX, int32_t srcY,
                      int32_t srcWidth, int32_t srcHeight, const void* bits, const BITMAPINFO* info, uint32_t usage,
                      uint32_t rop) {
  DeviceContext* dDC = DCOf(dst);
  if (!dDC || usage != DIB_RGB_COLORS || !info) return 0;
  const int32_t rows = std::abs(info->bmiHeader.biHeight);
  Surface view;
  if (!ViewOf(bits, info, rows, view)) return 0;
  if (dDC->screen) return std::abs(srcHeight);
  Surface* d = SurfaceOf(dDC->bitmap);
  if (!d) return 0;
  // A bottom-up DIB counts its source rows from its lower-left corner.
  int32_t top = srcY;
  // For 100 rows, srcY = 10 and a height of 20, the top is 70: rows 70 to 89 from the top are rows
  // 10 to 29 from the bottom.
  if (view.bottomUp) top = rows - srcY - std::abs(srcHeight);
  // Stretch reads a negative height as running upwards from its start, so the start is moved to
  // the last row of the same band.
  if (!Stretch(*d, dDC, x, y, width, height, &view, nullptr, srcX, srcHeight < 0 ? top + std::abs(srcHeight) - 1 : top,
               srcWidth, srcHeight, rop, dDC->stretchMode == HALFTONE))
    return 0;
  return std::abs(srcHeight);
}

int32_t SetDIBitsToDevice(HDC dst, int32_t x, int32_t y, int32_t width, int32_t height, int32_t srcX, int32_t srcY,
                          uint32_t startScan, uint32_t lines, const void* bits, const BITMAPINFO* info,
                          uint32_t usage) {
  DeviceContext* dDC = DCOf(dst);
  if (!dDC || usage != DIB_RGB_COLORS || !info || width <= 0 || height <= 0 || lines == 0) return 0;
  Surface view;
  // bits holds just the supplied lines, the first of which is scan line startScan, so the view is
  // lines rows high.
  if (!ViewOf(bits, info, static_cast<int32_t>(std::min<uint32_t>(lines, INT32_MAX)), view)) return 0;
  if (dDC->screen) return static_cast<int32_t>(lines);
  Surface* d = SurfaceOf(dDC->bitmap);
  if (!d) return 0;
  const bool bottomUp = view.bottomUp;
  int32_t drawn = 0;
  for (uint32_t k = 0; k < lines; ++k) {
    const int64_t scan = int64_t{startScan} + k;  // scan line number of the whole DIB
    // Row of the destination rectangle (from its top) this scan line lands in.
    const int64_t rr = bottomUp ? int64_t{srcY} + height - 1 - scan : scan - srcY;
    if (rr < 0 || rr >= height) continue;
    const int32_t ty = y + static_cast<int32_t>(rr);
    if (ty < 0 || ty >= d->height) continue;
    // View rows count from the top, whereas the first line of a bottom-up band is its lowest row.
    const int32_t vy = bottomUp ? view.height - 1 - static_cast<int32_t>(k) : static_cast<int32_t>(k);
    for (int32_t i = 0; i < width; ++i) {
      const int32_t tx = x + i, sx = srcX + i;
      if (tx < 0 || tx >= d->width || sx < 0 || sx >= view.width) continue;
      uint8_t px[4];
      view.read(sx, vy, px);
      Put(*d, dDC, tx, ty, px, &view, nullptr, SRCCOPY);
    }
    // A line counts once its row lies within the destination, even if all its columns were cut
    // off.
    ++drawn;
  }
  return drawn;
}

bool AlphaBlend(HDC dst, int32_t x, int32_t y, int32_t width, int32_t height, HDC src, int32_t srcX, int32_t srcY,
                int32_t srcWidth, int32_t srcHeight, BLENDFUNCTION blend) {
  DeviceContext* dDC = DCOf(dst);
  DeviceContext* sDC = DCOf(src);
  if (!dDC || !sDC || blend.BlendOp != AC_SRC_OVER) return false;
  if (width < 0 || height < 0 || srcWidth < 0 || srcHeight < 0) return false;
  Surface* s = SurfaceOf(sDC->bitmap);
  // Unlike Stretch, this refuses a source rectangle that leaves the surface, so the loops below
  // read without testing each pixel. The sums are widened so that they cannot wrap.
  if (!s || srcX < 0 || srcY < 0 || srcX + int64_t{srcWidth} > s->width || srcY + int64_t{srcHeight} > s->height) return false;
  if (dDC->screen) { ++g_alphaBlends; return true; }
  Surface* d = SurfaceOf(dDC->bitmap);
  if (!d) return false;
  ++g_alphaBlends;
  if (width == 0 || height == 0 || srcWidth == 0 || srcHeight == 0) return true;
  const uint32_t sca = blend.SourceConstantAlpha;
  const bool halftone = dDC->stretchMode == HALFTONE && (srcWidth > width || srcHeight > height);
  const bool perPixel = (blend.AlphaFormat & AC_SRC_ALPHA) != 0;
  for (int32_t j = 0; j < height; ++j) {
    const int32_t ty = y + j;
    if (ty < 0 || ty >= d->height) continue;
    const int32_t fy = srcY + Map(j, height, srcHeight);
    for (int32_t i = 0; i < width; ++i) {
      const int32_t tx = x + i;
      if (tx < 0 || tx >= d->width) continue;
      uint8_t sp[4], dp[4];
      if (halftone) {
        // The average of the source pixels under this destination pixel.
        const int32_t cx0 = srcX + Map(i, width, srcWidth), cx1 = std::max(cx0 + 1, srcX + Map(i + 1, width, srcWidth));
        const int32_t cy0 = fy, cy1 = std::max(cy0 + 1, srcY + Map(j + 1, height, srcHeight));
        uint32_t sum[4] = {0, 0, 0, 0}, n = 0;
        for (int32_t yy = cy0; yy < cy1; ++yy)
          for (int32_t xx = cx0; xx < cx1; ++xx) {
            uint8_t q[4];
            s->read(xx, yy, q);
            for (int k = 0; k < 4; ++k) sum[k] += q[k];
            ++n;
          }
        for (int k = 0; k < 4; ++k) sp[k] = static_cast<uint8_t>((sum[k] + n / 2) / n);
      } else {
        s->read(srcX + Map(i, width, srcWidth), fy, sp);
      }
      uint32_t c[3] = {sp[0], sp[1], sp[2]};
      // Without per-pixel alpha, or without a fourth byte in the source, the pixel counts as fully
      // opaque.
      uint32_t a = perPixel && s->bpp == 32 ? sp[3] : 255;
      if (sca != 255) {
        // The constant scales colour and alpha alike, because the source colours are taken as
        // already multiplied by their alpha.
        for (auto& v : c) v = Mul255(v, sca);
        a = Mul255(a, sca);
      }
      d->read(tx, ty, dp);
      const uint32_t inv = 255 - a;
      // With colour 100, alpha 128 and 200 beneath, this gives 100 + Mul255(200, 127) = 200. The
      // limit matters when a colour exceeds its alpha: 255 with alpha 0 over 200 would otherwise
      // wrap in the byte.
      for (int k = 0; k < 3; ++k) dp[k] = static_cast<uint8_t>(std::min<uint32_t>(255, c[k] + Mul255(dp[k], inv)));
      if (d->bpp == 32) dp[3] = static_cast<uint8_t>(std::min<uint32_t>(255, a + Mul255(dp[3], inv)));
      d->write(tx, ty, dp);
    }
  }
  return true;
}

int64_t AlphaBlendCount() { return g_alphaBlends; }

}  // namespace gdi
