// Pixel access and copying: single pixels, pixel rectangles in caller-chosen layouts, the
// alpha mask, the region from alpha, and copies into another image object.
#include <algorithm>
#include <cstring>

#include "codecs/mod_parsers.h"
#include "imaging/c32bppdib.h"
#include "imaging/c_gdiplus.h"
#include "platform/gdi/gdi.h"

namespace imaging {
namespace {

// The rectangle rule: no negative origin, 0 means the whole size, clipped at the right
// and bottom; false when nothing is left.
bool ClipRect(int32_t imageW, int32_t imageH, int32_t x, int32_t y, int32_t& w, int32_t& h) {
  if (imageW < 1 || imageH < 1 || x < 0 || y < 0) return false;
  if (w == 0) w = imageW;
  if (h == 0) h = imageH;
  // The sum is taken in 64 bits so that a large w cannot overflow it. In an image 10 wide, x = 8
  // with w = 5 leaves 2; x = 12 with w = 0 becomes 10 and then -2, which the last test turns down.
  if (int64_t{x} + w > imageW) w = imageW - x;
  if (int64_t{y} + h > imageH) h = imageH - y;
  return w >= 1 && h >= 1;
}

// Undoes the premultiplication, rounding down: 64 at alpha 128 gives 127. a must not be 0, so
// callers deal with that alpha themselves. A colour above its alpha would pass 255 and is capped:
// 200 at alpha 100 works out at 510.
inline uint8_t Unpremultiply(uint8_t c, uint8_t a) {
  const uint32_t v = uint32_t{c} * 255 / a;
  return static_cast<uint8_t>(v > 255 ? 255 : v);
}

}  // namespace

// Returns the colour with red in the lowest byte, or -1 with AlphaValue 0 when there is no such
// pixel. A real colour fills only 24 bits and is never negative, so the two cannot be confused.
int32_t c32bppDIB::GetPixel(int32_t X, int32_t Y, int32_t& AlphaValue, bool asPreMultiplied) const {
  AlphaValue = 0;
  if (!handle_ || X < 0 || Y < 0 || X >= width_ || Y >= height_) return -1;
  // Y counts from the top but rows lie bottom first in memory: in an image 10 high, Y = 0 is
  // memory row 9.
  const uint8_t* p = bits_ + (static_cast<size_t>(height_ - 1 - Y) * width_ + X) * 4;
  const uint8_t a = p[3];
  AlphaValue = a;
  uint8_t b = p[0], g = p[1], r = p[2];
  // Alpha 255 needs no division and alpha 0 would divide by zero, so in both cases the stored
  // bytes are returned as they are.
  if (!asPreMultiplied && a != 0 && a != 255) {
    b = Unpremultiply(b, a);
    g = Unpremultiply(g, a);
    r = Unpremultiply(r, a);
  }
  return r | (g << 8) | (b << 16);
}

uintptr_t c32bppDIB::SetPixel(int32_t X, int32_t Y, int32_t Color, int32_t AlphaValue, bool isPreMultiplied) {
  if (!handle_ || AlphaValue < 0 || AlphaValue > 255 || X < 0 || Y < 0 || X >= width_ || Y >= height_) return 0;
  uint8_t* p = bits_ + (static_cast<size_t>(height_ - 1 - Y) * width_ + X) * 4;
  if (AlphaValue == 0) {
    std::memset(p, 0, 4);
    alpha_ = codecs::AlphaComplex;
    return reinterpret_cast<uintptr_t>(p);
  }
  const uint32_t a = static_cast<uint32_t>(AlphaValue);
  uint32_t rgb[3] = {static_cast<uint32_t>(Color) & 255, (static_cast<uint32_t>(Color) >> 8) & 255,
                     (static_cast<uint32_t>(Color) >> 16) & 255};
  for (uint32_t& c : rgb) {
    // A premultiplied channel should not exceed its alpha, so only one that does is scaled: at
    // alpha 100, 200 becomes 78 while 90 stays. Straight colour is scaled in every case, 200 at
    // alpha 128 giving 100.
    if (a == 255 || isPreMultiplied) {
      if (c > a) c = a * c / 255;
    } else {
      c = a * c / 255;
    }
  }
  p[0] = static_cast<uint8_t>(rgb[2]);
  p[1] = static_cast<uint8_t>(rgb[1]);
  p[2] = static_cast<uint8_t>(rgb[0]);
  p[3] = static_cast<uint8_t>(a);
  // An opaque pixel leaves alpha_ alone, because other pixels may still be transparent and the
  // image is not scanned here.
  if (a != 255) alpha_ = codecs::AlphaComplex;
  return reinterpret_cast<uintptr_t>(p);
}

// The result is built in a local buffer and moved out at the end, so a refused request leaves
// outStream as it was.
bool c32bppDIB::GetDIBbits(PixelBuffer& outStream, bool as2dArray, bool asBGRformat, bool as32bpp,
                           bool asWordAligned, bool asBottomUp, int32_t X, int32_t Y, int32_t Width, int32_t Height,
                           bool asPreMultiplied) const {
  if (!handle_ || !ClipRect(width_, height_, X, Y, Width, Height)) return false;
  const int32_t bpp = as32bpp ? 4 : 3;
  const int32_t rowBytes = as32bpp ? 4 * Width : asWordAligned ? *codecs::ByteAlignOnWord(24, Width) : 3 * Width;
  PixelBuffer out;
  out.rowBytes = rowBytes;
  out.rows = Height;
  out.twoDimensional = as2dArray;
  // Zero filling also sets the padding at the end of aligned rows, which the loop does not write.
  out.data.assign(static_cast<size_t>(rowBytes) * static_cast<size_t>(Height), 0);
  // The request matches the image's own memory layout, so one copy replaces the loop.
  if (as32bpp && asBGRformat && asBottomUp && asPreMultiplied && Width == width_ && Height == height_) {
    std::memcpy(out.data.data(), bits_, out.data.size());
    outStream = std::move(out);
    return true;
  }
  for (int32_t r = 0; r < Height; ++r) {
    const int32_t memRow = height_ - 1 - (Y + r);  // rectangle row r from its top
    // With height_ 10, Y 2 and Height 4, r = 0 reads memory row 7 and fills buffer row 3 when
    // bottom-up, row 0 otherwise.
    const int32_t bufRow = asBottomUp ? Height - 1 - r : r;
    const uint8_t* s = bits_ + (static_cast<size_t>(memRow) * width_ + X) * 4;
    uint8_t* d = out.data.data() + static_cast<size_t>(bufRow) * rowBytes;
    for (int32_t i = 0; i < Width; ++i, s += 4, d += bpp) {
      const uint8_t a = s[3];
      uint8_t b = s[0], g = s[1], rr = s[2];
      if (!asPreMultiplied) {
        if (a == 0) b = g = rr = 0;
        else if (a != 255) { b = Unpremultiply(b, a); g = Unpremultiply(g, a); rr = Unpremultiply(rr, a); }
      }
      if (asBGRformat) { d[0] = b; d[1] = g; d[2] = rr; }
      else { d[0] = rr; d[1] = g; d[2] = b; }
      if (as32bpp) d[3] = a;
    }
  }
  outStream = std::move(out);
  return true;
}

// Writes the buffer into the rectangle as it comes, then classifies the alpha of the whole image
// to decide whether the new colours still need premultiplying. The order matters, since the
// verdict depends on the alphas just written.
bool c32bppDIB::SetDIBbits(const PixelBuffer& inStream, bool isBGRformat, bool is32bpp, bool isWordAligned,
                           bool isBottomUp, int32_t dstX, int32_t dstY, int32_t dstWidth, int32_t dstHeight) {
  if (!handle_ || !ClipRect(width_, height_, dstX, dstY, dstWidth, dstHeight) || inStream.data.empty()) return false;
  const int32_t bpp = is32bpp ? 4 : 3;
  // The stride follows from the width left after clipping, not from inStream.rowBytes, so the
  // buffer must be laid out for that width.
  const int32_t rowBytes = is32bpp ? 4 * dstWidth : isWordAligned ? *codecs::ByteAlignOnWord(24, dstWidth) : 3 * dstWidth;
  // Checked before the first write, so a short buffer leaves the image unchanged: packed 24-bit
  // rows for 5 by 4 pixels need 60 bytes.
  if (inStream.data.size() < static_cast<size_t>(rowBytes) * static_cast<size_t>(dstHeight)) return false;
  for (int32_t k = 0; k < dstHeight; ++k) {
    // Buffer row k goes to the rectangle's bottom row first when bottom-up.
    const int32_t rectRow = isBottomUp ? dstHeight - 1 - k : k;  // from the rectangle's top
    uint8_t* d = bits_ + (static_cast<size_t>(height_ - 1 - (dstY + rectRow)) * width_ + dstX) * 4;
    const uint8_t* s = inStream.data.data() + static_cast<size_t>(k) * rowBytes;
    for (int32_t i = 0; i < dstWidth; ++i, d += 4, s += bpp) {
      if (isBGRformat) { d[0] = s[0]; d[1] = s[1]; d[2] = s[2]; }
      else { d[0] = s[2]; d[1] = s[1]; d[2] = s[0]; }
      // 24-bit input has no alpha, so the pixel keeps the one it had and the steps below work with
      // that.
      if (is32bpp) d[3] = s[3];
    }
  }
  // The whole image is classified, but only the rectangle just written may hold straight
  // colour: the pixels around it are premultiplied already and keep their bytes.
  const codecs::ByteView2D grid = codecs::MapDIBToArray(*this);
  int32_t kind = 0, type = imageType_;
  codecs::ValidateAlphaChannel(grid, false, kind, type);
  if (type == codecs::imgBitmap) {
    type = -1;  // every alpha 0 or every one 255: the image becomes opaque
    codecs::ValidateAlphaChannel(grid, true, kind, type);
  } else if (type == codecs::imgBmpARGB) {
    // Premultiplies the rectangle in place, rounding down: 200 at alpha 128 becomes 100.
    for (int32_t k = 0; k < dstHeight; ++k) {
      uint8_t* d = bits_ + (static_cast<size_t>(height_ - 1 - (dstY + k)) * width_ + dstX) * 4;
      for (int32_t i = 0; i < dstWidth; ++i, d += 4) {
        const uint32_t a = d[3];
        if (a == 0) d[0] = d[1] = d[2] = 0;
        else if (a != 255)
          for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>(d[c] * a / 255);
      }
    }
    // Simple stands as long as every alpha in the image is 0 or 255; the first one in between
    // makes it complex and ends the scan.
    kind = codecs::AlphaSimple;
    for (size_t i = 3; i < grid.size(); i += 4)
      if (grid.data[i] != 0 && grid.data[i] != 255) {
        kind = codecs::AlphaComplex;
        break;
      }
  }
  alpha_ = kind;
  return true;
}

bool c32bppDIB::GetAlphaMask(PixelBuffer& outStream, bool as2dArray, bool asWordAligned, bool asBottomUp, int32_t X,
                             int32_t Y, int32_t Width, int32_t Height) const {
  if (!handle_ || !ClipRect(width_, height_, X, Y, Width, Height)) return false;
  const int32_t rowBytes = asWordAligned ? *codecs::ByteAlignOnWord(8, Width) : Width;
  PixelBuffer out;
  out.rowBytes = rowBytes;
  out.rows = Height;
  out.twoDimensional = as2dArray;
  out.data.assign(static_cast<size_t>(rowBytes) * static_cast<size_t>(Height), 0);
  for (int32_t r = 0; r < Height; ++r) {
    // Starting at + 3 and stepping by 4 stays on the alpha bytes, so each pixel gives one mask
    // byte.
    const uint8_t* s = bits_ + (static_cast<size_t>(height_ - 1 - (Y + r)) * width_ + X) * 4 + 3;
    uint8_t* d = out.data.data() + static_cast<size_t>(asBottomUp ? Height - 1 - r : r) * rowBytes;
    for (int32_t i = 0; i < Width; ++i, s += 4) d[i] = *s;
  }
  outStream = std::move(out);
  return true;
}

gdi::HRGN c32bppDIB::CreateRegion(int32_t Style, int32_t xOffset, int32_t yOffset) const {
  if (!handle_ || Style < 0 || Style > 2) return 0;
  const gdi::HRGN region = codecs::CreateRegionFromImage(*this, Style);
  // Shifts the region in place, so the handle returned is still the one that was created.
  if (region && (xOffset || yOffset)) gdi::OffsetRgn(region, xOffset, yOffset);
  return region;
}

void c32bppDIB::CopyImageTo(std::unique_ptr<c32bppDIB>& cDIBclass, int32_t newWidth, int32_t newHeight,
                            bool CopyOriginalFormat) {
  if (!handle_) return;
  if (!cDIBclass) {
    auto made = std::make_unique<c32bppDIB>();
    made->SetGdiToken(gdiToken_);
    made->SetGDIplusEnabled(isGDIplusEnabled());
    made->SetHighQualityInterpolation(highQuality_);
    // A negative size asks for mirroring, so only its magnitude sizes the bitmap; the signed
    // values go on to the other overload.
    const int32_t w = newWidth == 0 ? width_ : std::abs(newWidth), h = newHeight == 0 ? height_ : std::abs(newHeight);
    if (!made->InitializeDIB(w, h)) return;
    // Handed over only once its bitmap exists, so a failure above leaves cDIBclass empty.
    cDIBclass = std::move(made);
  }
  CopyImageTo(*cDIBclass, newWidth, newHeight, CopyOriginalFormat);
}

void c32bppDIB::CopyImageTo(c32bppDIB& target, int32_t newWidth, int32_t newHeight, bool CopyOriginalFormat) {
  // Copying an image onto itself would clear its pixels below before they were read.
  if (!handle_ || &target == this) return;
  if (newWidth == 0) newWidth = width_;
  if (newHeight == 0) newHeight = height_;
  const int32_t w = std::abs(newWidth), h = std::abs(newHeight);
  target.SetGdiToken(gdiToken_);
  if (target.Width() != w || target.Height() != h || !target.Handle()) {
    if (!target.InitializeDIB(w, h)) return;
  } else {
    // A copy replaces the target's pixels; it never blends over them.
    std::memset(target.BitsPointer(), 0, static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  }
  target.SetAlpha(alpha_);
  target.SetImageType(imageType_);
  const bool mirrored = newWidth < 0 || newHeight < 0;
  if (!mirrored && w == width_ && h == height_) {
    std::memcpy(target.BitsPointer(), bits_, static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  } else if (isGDIplusEnabled() && (highQuality_ || !isAlphaBlendFriendly())) {
    // The source is selected only if it was not already, and released only in that case, so a
    // selection made by the caller survives.
    const bool wasSelected = isSelectedInOwnDC();
    const gdi::HDC dc = target.LoadDIBinDC(true);
    if (!wasSelected) LoadDIBinDC(true);
    std::unique_ptr<cGDIPlus> scratch;
    cGDIPlus* bridge = keptBridge_ ? keptBridge_.get() : (scratch = std::make_unique<cGDIPlus>()).get();
    bridge->RenderDIB(*this, dc, 0, 100, 0, 0, newWidth, newHeight, 0, 0, width_, height_, true, -1, gdiToken_, 0);
    if (!wasSelected) LoadDIBinDC(false);
    target.LoadDIBinDC(false);
  } else if (mirrored) {
    int32_t sx = 0, sy = 0, dw = newWidth, dh = newHeight;
    float light = 0;
    if (w == width_ && h == height_) {
      WorkArray unused;
      MirrorToArray(sx, sy, width_, height_, dw, dh, unused, &target, light);
    } else {
      // Mirrored at another size: mirror at the picture's size, then resample.
      WorkArray mirroredPixels, unused;
      MirrorToArray(sx, sy, width_, height_, dw, dh, mirroredPixels, nullptr, light);
      // Positive sizes, since the mirroring is already in mirroredPixels.
      int32_t ow = w, oh = h;
      ScaleToArray(unused, mirroredPixels, &target, 0, 0, width_, height_, 0, 0, ow, oh, light);
    }
  } else if (!isAlphaBlendFriendly() || highQuality_) {
    // GDI+ is not enabled here, or the earlier branch would have taken this case; the own scaler
    // writes straight into target.
    WorkArray unused, none;
    int32_t ow = w, oh = h;
    float light = 0;
    ScaleToArray(unused, none, &target, 0, 0, width_, height_, 0, 0, ow, oh, light);
  } else {
    const bool wasSelected = isSelectedInOwnDC();
    const gdi::HDC dc = target.LoadDIBinDC(true);
    if (!wasSelected) LoadDIBinDC(true);
    capabilities_ &= ~1u;
    Render(dc, 0, 0, newWidth, newHeight, 0, 0, width_, height_, 100, true, false, &target, -1, 0, 0, false);
    capabilities_ |= 1u;
    if (!wasSelected) LoadDIBinDC(false);
    target.LoadDIBinDC(false);
  }
  if (CopyOriginalFormat) {
    // Without source bytes an empty value is passed, rather than leaving the target's former one
    // in place.
    if (sourceBytes_) target.SetOriginalFormat(*sourceBytes_);
    else target.SetOriginalFormat({});
  }
}

}  // namespace imaging
