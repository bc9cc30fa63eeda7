// The own drawing path: the blender (work array or image pixels over a device context or
// a host), the light pass and the mirror pre-pass.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "codecs/mod_parsers.h"
#include "imaging/blend_rows.h"
#include "imaging/c32bppdib.h"
#include "platform/gdi/gdi.h"

namespace imaging {
namespace {

// A source or target of 4-byte pixels addressed from the top row.
struct Grid {
  uint8_t* bits = nullptr;
  int32_t width = 0, height = 0;
  // Memory starts with the bottom row, so the row is flipped: in a grid 4 wide and 10 high, px(1,
  // 2) lies in memory row 7, at byte (7 * 4 + 1) * 4 = 116. The casts keep the product from being
  // formed in a 32-bit int.
  uint8_t* px(int32_t x, int32_t yFromTop) const {
    return bits + (static_cast<size_t>(height - 1 - yFromTop) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
  }
};

Grid GridOf(const c32bppDIB& d) { return Grid{d.BitsPointer(), d.Width(), d.Height()}; }
Grid GridOf(WorkArray& w) { return Grid{w.bytes.data(), w.width, w.height}; }

}  // namespace

// Clips the rectangle against the source, then blends onto the host's pixels or onto a 24-bit copy
// of the device context's area that is written back afterwards. The work array is used up: each
// return leaves it cleared or found it empty.
bool c32bppDIB::BlendToTarget(gdi::HDC destinationDC, WorkArray& work, int32_t SrcX, int32_t SrcY, int32_t destX,
                              int32_t destY, int32_t destWidth, int32_t destHeight, int32_t opacity,
                              c32bppDIB* destHostDIB, int32_t grayScale, float LightAdjustment) {
  // 1. The source.
  Grid source;
  int32_t col0 = 0, row0 = 0;  // first source column and row (from the top)
  if (!work.empty()) {
    // The array holds the wanted rectangle from its own origin, so SrcX and SrcY play no part, and
    // LightAdjustment is not applied here. With destX -5 and destWidth 20, columns 5 to 19 go to 0
    // to 14.
    source = GridOf(work);
    if (destX < 0) { destWidth += destX; col0 = -destX; destX = 0; }
    if (destY < 0) { destHeight += destY; row0 = -destY; destY = 0; }
  } else if (LightAdjustment != 0) {
    if (!handle_) return false;
    // The adjusted copy starts at the rectangle's corner, so col0 and row0 stay 0. Unlike the
    // other two branches this one leaves a negative destX or destY as it is, which the host
    // clipping in step 6 then handles.
    AdjustLightness(this, LightAdjustment, work, SrcX, SrcY, destWidth, destHeight);
    if (work.empty()) return false;
    source = GridOf(work);
  } else {
    if (!handle_) return false;
    source = GridOf(*this);
    if (destX < 0) { SrcX -= destX; destWidth += destX; destX = 0; }
    if (destY < 0) { SrcY -= destY; destHeight += destY; destY = 0; }
    col0 = SrcX;
    row0 = SrcY;
  }
  // Reads stay inside the source whatever the caller passed.
  if (col0 < 0 || row0 < 0) { work.clear(); return false; }
  destWidth = std::min<int64_t>(destWidth, int64_t{source.width} - col0);
  destHeight = std::min<int64_t>(destHeight, int64_t{source.height} - row0);
  // 2. Host limits.
  if (destHostDIB) {
    destWidth = std::min(destWidth, destHostDIB->Width());
    destHeight = std::min(destHeight, destHostDIB->Height());
  }
  // 3.
  if (destWidth < 1 || destHeight < 1) { work.clear(); return false; }

  // 4. The destination.
  gdi::HBITMAP temp = 0;
  uint8_t* tempBits = nullptr;
  size_t tempStride = 0;
  gdi::BITMAPINFO header;
  Grid host;
  if (!destHostDIB) {
    header.bmiHeader.biWidth = destWidth;
    header.bmiHeader.biHeight = destHeight;
    header.bmiHeader.biBitCount = 24;
    const gdi::HDC screen = gdi::GetDC(0);
    const gdi::HDC mem = gdi::CreateCompatibleDC(screen);
    void* bits = nullptr;
    if (mem) temp = gdi::CreateDIBSection(screen, &header, gdi::DIB_RGB_COLORS, &bits, 0, 0);
    gdi::ReleaseDC(0, screen);
    if (!mem || !temp) {
      if (mem) gdi::DeleteDC(mem);
      work.clear();
      return false;
    }
    const gdi::HGDIOBJ old = gdi::SelectObject(mem, temp);
    gdi::BitBlt(mem, 0, 0, destWidth, destHeight, destinationDC, destX, destY, gdi::SRCCOPY);
    gdi::SelectObject(mem, old);
    gdi::DeleteDC(mem);
    tempBits = static_cast<uint8_t*>(bits);
    // DIB rows are padded to a multiple of 4 bytes: 5 pixels of 3 bytes take 16, not 15.
    tempStride = static_cast<size_t>(*codecs::ByteAlignOnWord(24, destWidth));
  } else {
    host = GridOf(*destHostDIB);
    if (!host.bits) { work.clear(); return false; }
  }

  // 5. Weights.
  BlendRowStyle style;
  style.grey = grayScale != -1;
  if (style.grey) {
    const codecs::GrayWeights w = codecs::GetGrayScaleWeights(grayScale);
    style.wB = w.blue; style.wG = w.green; style.wR = w.red;
  }
  style.opacity = static_cast<uint32_t>(std::clamp(opacity, 0, 255));
  const SimdLevel level = BestSimdLevel();
  // 6. The pixels. On a host the rectangle is clipped to its edges once, so every row is
  // one run of pixels inside it.
  int32_t x0 = 0, x1 = destWidth, y0 = 0, y1 = destHeight;
  if (destHostDIB) {
    x0 = std::max(0, -destX);
    // The 64-bit subtraction cannot overflow for a far negative destX. A host 100 wide with destX
    // 90 and destWidth 20 gives x1 = 10.
    x1 = static_cast<int32_t>(std::min<int64_t>(destWidth, int64_t{host.width} - destX));
    y0 = std::max(0, -destY);
    y1 = static_cast<int32_t>(std::min<int64_t>(destHeight, int64_t{host.height} - destY));
  }
  // Rows are independent unless the source is the host's own memory; then they go from the
  // top, as the table has them, else in memory order (bottom row first), which streams.
  if (x1 > x0 && y1 > y0) {
    const int32_t rows = y1 - y0, n = x1 - x0;
    if (destHostDIB) {
      const bool fromTop = source.bits == host.bits;
      const int32_t first = fromTop ? y0 : y1 - 1;
      const ptrdiff_t step = fromTop ? -1 : 1;  // memory rows run upwards from the bottom
      // Both sides take the same step but their own widths, so rows stay paired. With y0 0 and y1
      // 10 the walk in memory order starts at row 9 and moves by positive strides.
      BlendRows(level, 4, source.px(col0 + x0, row0 + first), step * ptrdiff_t{source.width} * 4,
                host.px(destX + x0, destY + first), step * ptrdiff_t{host.width} * 4, n, rows, style);
    } else {
      BlendRows(level, 3, source.px(col0, row0 + destHeight - 1), ptrdiff_t{source.width} * 4, tempBits,
                static_cast<ptrdiff_t>(tempStride), destWidth, destHeight, style);
    }
  }
  // 7. Finish.
  work.clear();
  if (!destHostDIB) {
    gdi::SetDIBitsToDevice(destinationDC, destX, destY, destWidth, destHeight, 0, 0, 0, destHeight, tempBits, &header,
                           gdi::DIB_RGB_COLORS);
    gdi::DeleteObject(temp);
  }
  return true;
}

// With a source, the rectangle is copied, adjusted, into a newly allocated work array; with null,
// the array is changed in place. SrcX and SrcY end at 0 because the result begins at the array's
// origin.
void c32bppDIB::AdjustLightness(const c32bppDIB* source, float LightAdjustment, WorkArray& work, int32_t& SrcX,
                                int32_t& SrcY, int32_t width, int32_t height) const {
  if (LightAdjustment == 0 || (source && !source->Handle())) return;
  Grid from, to;
  if (source) {
    if (!work.allocate(width, height)) return;
    from = GridOf(*source);
    to = GridOf(work);
  } else {
    if (work.empty()) return;
    from = to = GridOf(work);
    width = std::min(width, work.width);
    height = std::min(height, work.height);
  }
  const float f = static_cast<float>(static_cast<double>(LightAdjustment) / 100.0 * 255.0);
  for (int32_t y = 0; y < height; ++y) {
    const int32_t sy = SrcY + y;
    if (sy < 0 || sy >= from.height) continue;
    uint8_t* t = to.px(0, y);
    for (int32_t x = 0; x < width; ++x, t += 4) {
      const int32_t sx = SrcX + x;
      if (sx < 0 || sx >= from.width) continue;
      const uint8_t* s = from.px(sx, sy);
      const int32_t a = s[3];
      if (a == 0) continue;
      // The change is scaled by alpha because the colours are premultiplied: 20 percent makes f
      // 51, and alpha 128 gives 6528 / 255 = 25. A colour of 120 becomes 145, cut to 128 so that
      // it does not exceed alpha; at -20 percent a colour of 10 becomes -15, cut to 0.
      const int32_t step = static_cast<int32_t>(std::nearbyint(static_cast<double>(f) * a)) / 255;
      for (int k = 0; k < 3; ++k) {
        const int32_t v = s[k] + step;
        t[k] = static_cast<uint8_t>(f > 0 ? (v > a ? a : v) : (v < 0 ? 0 : v));
      }
      t[3] = static_cast<uint8_t>(a);
    }
  }
  SrcX = 0;
  SrcY = 0;
}

// A destination size that is not positive asks for mirroring. True means the offsets are now 0 and
// the sizes absolute, even if nothing could be copied; false leaves the arguments as they were.
bool c32bppDIB::MirrorToArray(int32_t& SrcX, int32_t& SrcY, int32_t srcWidth, int32_t srcHeight,
                              int32_t& destWidth, int32_t& destHeight, WorkArray& work, c32bppDIB* destDIB,
                              float& LightAdjustment) const {
  if (destWidth > 0 && destHeight > 0) return false;
  const Grid from = GridOf(*this);
  const int32_t W = width_, H = height_, x0 = SrcX, y0 = SrcY, w = srcWidth, h = srcHeight;
  Grid to;
  bool copy = w > 0 && h > 0 && handle_;
  if (copy) {
    if (destDIB) {
      // The destination must be exactly w x h: nothing is written outside its memory.
      if (destDIB->Width() != w || destDIB->Height() != h || !destDIB->Handle()) return false;
      to = GridOf(*destDIB);
    } else {
      copy = work.allocate(w, h);
      to = GridOf(work);
    }
  }
  if (copy) {
    const bool vertical = destHeight < 0 && destWidth > 0;
    const bool both = destHeight < 0 && destWidth <= 0;
    for (int32_t v = 0; v < h; ++v) {
      // Flipped rows count y0 from the bottom edge: with H 10, y0 2 and h 3 they are 7, 6, 5.
      const int32_t sy = destHeight >= 0 ? y0 + v : H - 1 - y0 - v;
      if (sy < 0 || sy >= H) continue;
      // A row wholly inside the source is copied at once; otherwise the pixel loop checks each
      // column.
      if (vertical && x0 >= 0 && x0 + w <= W) {
        std::memcpy(to.px(0, v), from.px(x0, sy), static_cast<size_t>(w) * 4);
        continue;
      }
      for (int32_t u = 0; u < w; ++u) {
        // With W 10, x0 2 and w 3, a horizontal mirror alone reads columns 4, 3, 2; combined with
        // the vertical one it reads 7, 6, 5.
        const int32_t sx = vertical ? x0 + u : both ? W - 1 - x0 - u : x0 + w - 1 - u;
        if (sx < 0 || sx >= W) continue;
        std::memcpy(to.px(u, v), from.px(sx, sy), 4);
      }
    }
  }
  SrcX = SrcY = 0;
  destWidth = std::abs(destWidth);
  destHeight = std::abs(destHeight);
  // Light applied here is zeroed so that the caller does not apply it twice; with destDIB the
  // value goes back unchanged.
  if (LightAdjustment != 0 && !destDIB) {
    int32_t zx = 0, zy = 0;
    AdjustLightness(nullptr, LightAdjustment, work, zx, zy, w, h);
    LightAdjustment = 0;
  }
  return true;
}

}  // namespace imaging
