/*
 * Creates bitmaps as Surface objects, reads and writes their pixels, and copies rows and colour
 * tables between them and the caller's memory. Except for a bitmap over a QImage, the creators
 * check the shape, set the palette, build the view over the pixels and hand the surface to
 * Register for a handle; later calls find it again by that handle. Pixels pass between depths
 * through read and write as blue, green, red and alpha bytes. The view holds its own copy of the
 * palette, so a palette change must be followed by buildView.
 */
#include "platform/gdi/bitmaps.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "platform/gdi/objects.h"

namespace gdi {

void Surface::read(int32_t x, int32_t y, uint8_t out[4]) const {
  const uint8_t* r = row(y);
  switch (bpp) {
    case 32: std::memcpy(out, r + 4 * x, 4); return;
    case 24: out[0] = r[3 * x]; out[1] = r[3 * x + 1]; out[2] = r[3 * x + 2]; out[3] = 255; return;
    default: {
      int index = 0;
      // The leftmost pixel sits in the highest bits: at 4 bits, x = 3 is the low half of byte 1;
      // at 1 bit, x = 5 is bit 2 of byte 0.
      if (bpp == 8) index = r[x];
      else if (bpp == 4) index = (x & 1) ? (r[x / 2] & 0x0F) : (r[x / 2] >> 4);
      else index = (r[x / 8] >> (7 - (x & 7))) & 1;
      // Pixel data may hold an index that a short palette does not define; it reads as black.
      const RGBQUAD q = index < static_cast<int>(palette.size()) ? palette[index] : RGBQUAD{};
      out[0] = q.rgbBlue; out[1] = q.rgbGreen; out[2] = q.rgbRed; out[3] = 255;
      return;
    }
  }
}

// Compares squared distances over the three channels. On a tie the lowest index wins, and an empty
// palette gives 0.
int Surface::nearestIndex(uint8_t r, uint8_t g, uint8_t b) const {
  int best = 0;
  int bestDist = INT_MAX;
  for (size_t i = 0; i < palette.size(); ++i) {
    const int dr = palette[i].rgbRed - r, dg = palette[i].rgbGreen - g, db = palette[i].rgbBlue - b;
    const int d = dr * dr + dg * dg + db * db;
    if (d < bestDist) { bestDist = d; best = static_cast<int>(i); }
  }
  return best;
}

void Surface::write(int32_t x, int32_t y, const uint8_t bgra[4]) {
  uint8_t* r = row(y);
  switch (bpp) {
    case 32: std::memcpy(r + 4 * x, bgra, 4); return;
    case 24: r[3 * x] = bgra[0]; r[3 * x + 1] = bgra[1]; r[3 * x + 2] = bgra[2]; return;
    default: {
      const int index = nearestIndex(bgra[2], bgra[1], bgra[0]);
      if (bpp == 8) r[x] = static_cast<uint8_t>(index);
      else if (bpp == 4) {
        // Two pixels share this byte, so the neighbour's half is kept.
        uint8_t& b = r[x / 2];
        b = (x & 1) ? static_cast<uint8_t>((b & 0xF0) | index) : static_cast<uint8_t>((b & 0x0F) | (index << 4));
      } else {
        uint8_t& b = r[x / 8];
        const uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
        b = index ? (b | bit) : (b & ~bit);
      }
      return;
    }
  }
}

void Surface::buildView() {
  if (externalImage) {
    view = QImage();
    return;
  }
  // A QImage made from a pointer does not copy the pixels: drawing on the view changes the bitmap,
  // and the memory must stay in place as long as the view is used.
  uint8_t* b = bits();
  switch (bpp) {
    case 32: view = QImage(b, width, height, stride, QImage::Format_ARGB32_Premultiplied); break;
    case 24: view = QImage(b, width, height, stride, QImage::Format_BGR888); break;
    case 8: case 1: {
      view = QImage(b, width, height, stride, bpp == 8 ? QImage::Format_Indexed8 : QImage::Format_Mono);
      // Filled up to the full 256 or 2 entries, so that every index a pixel can hold has a colour;
      // entries past the palette are black.
      QList<QRgb> table;
      for (const RGBQUAD& q : palette) table.push_back(qRgb(q.rgbRed, q.rgbGreen, q.rgbBlue));
      while (table.size() < (bpp == 8 ? 256 : 2)) table.push_back(qRgb(0, 0, 0));
      view.setColorTable(table);
      break;
    }
    // QImage has no format of 4 bits a pixel, so ImageOf gives null for such a bitmap.
    default: view = QImage(); break;
  }
}

namespace {

// A surface's description without its memory; null for what no bitmap can be.
std::unique_ptr<Surface> SurfaceShape(int32_t width, int32_t height, uint16_t bpp, bool bottomUp, bool isDib) {
  if (width <= 0 || height <= 0) return nullptr;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return nullptr;
  // Rows are padded to whole 32-bit units: 3 pixels of 24 bits are 72 bits, rounded up to 96,
  // which makes 12 bytes.
  const int64_t stride = ((int64_t{bpp} * width + 31) & ~int64_t{31}) / 8;
  if (stride * height > INT32_MAX) return nullptr;
  auto s = std::make_unique<Surface>();
  s->width = width;
  s->height = height;
  s->bpp = bpp;
  s->stride = static_cast<int32_t>(stride);
  s->bottomUp = bottomUp;
  s->isDib = isDib;
  return s;
}

std::unique_ptr<Surface> NewSurface(int32_t width, int32_t height, uint16_t bpp, bool bottomUp, bool isDib,
                                    bool zeroed = true) {
  auto s = SurfaceShape(width, height, bpp, bottomUp, isDib);
  if (!s) return nullptr;
  s->storage = zeroed ? ZeroedPixels(s->byteSize()) : UnfilledPixels(s->byteSize());
  if (!s->storage) return nullptr;
  // Black and white unless the caller brings a table; MakeDIBSection replaces this with the
  // header's colours.
  if (bpp == 1) s->palette = {RGBQUAD{0, 0, 0, 0}, RGBQUAD{255, 255, 255, 0}};
  return s;
}

int ColorCount(const BITMAPINFOHEADER& h) {
  if (h.biBitCount > 8) return 0;
  const int full = 1 << h.biBitCount;
  // A count of 0 means the full table, and a larger one is cut to it: at 8 bits, 0 gives 256, 16
  // gives 16 and 300 gives 256.
  return h.biClrUsed > 0 && static_cast<int>(h.biClrUsed) < full ? static_cast<int>(h.biClrUsed) : full;
}

}  // namespace

namespace {

// A DIB section of the header, over `memory` or (null) over new memory, zeroed or not.
HBITMAP MakeDIBSection(const BITMAPINFO* info, void* memory, void** bits, bool zeroed = true) {
  // Cleared first, so that every failure below leaves the caller with a null pointer.
  if (bits) *bits = nullptr;
  if (!info) return 0;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  // INT32_MIN has no positive counterpart in 32 bits, so it is refused before the negation below.
  if (h.biSize < 40 || h.biCompression != BI_RGB || h.biHeight == INT32_MIN) return 0;
  const int32_t height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  auto s = memory ? SurfaceShape(h.biWidth, height, h.biBitCount, h.biHeight > 0, true)
                  : NewSurface(h.biWidth, height, h.biBitCount, h.biHeight > 0, true, zeroed);
  if (!s) return 0;
  s->external = static_cast<uint8_t*>(memory);
  // The palette must be set before buildView, which copies it into the view's colour table.
  if (h.biBitCount <= 8) s->palette.assign(info->bmiColors, info->bmiColors + ColorCount(h));
  s->buildView();
  // Fetched now because the move into Register leaves s empty.
  uint8_t* b = s->bits();
  const HBITMAP handle = Register(std::move(s));
  if (bits) *bits = b;
  return handle;
}

}  // namespace

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, uint32_t usage, void** bits, uintptr_t, uint32_t) {
  if (usage != DIB_RGB_COLORS) {
    if (bits) *bits = nullptr;
    return 0;
  }
  return MakeDIBSection(info, nullptr, bits);
}

HBITMAP CreateDIBSectionToFill(const BITMAPINFO* info, void** bits) { return MakeDIBSection(info, nullptr, bits, false); }

HBITMAP CreateDIBSectionOverBits(const BITMAPINFO* info, void* bits, bool opaque) {
  if (!bits) return 0;
  const HBITMAP bitmap = MakeDIBSection(info, bits, nullptr);
  // Only 32-bit pixels have a fourth byte to fill, so the flag has no effect at other depths.
  if (opaque)
    if (Surface* s = SurfaceOf(bitmap); s && s->bpp == 32) s->plainAlpha = 255;
  return bitmap;
}

HBITMAP CreateCompatibleBitmap(HDC dc, int32_t width, int32_t height) {
  uint16_t bpp = 32;
  // The screen, or a handle without a context, leaves the depth at 32.
  if (DeviceContext* d = DCOf(dc); d && !d->screen) {
    if (Surface* cur = SurfaceOf(d->bitmap); cur && cur->bpp == 1) bpp = 1;
  }
  auto s = NewSurface(width, height, bpp, false, false);
  if (!s) return 0;
  s->buildView();
  return Register(std::move(s));
}

HBITMAP CreateBitmap(int32_t width, int32_t height, uint32_t planes, uint32_t bitCount, const void* bits) {
  if (planes != 1) return 0;
  auto s = NewSurface(width, height, static_cast<uint16_t>(bitCount), false, false);
  if (!s) return 0;
  if (bits) {
    // Rows of device-dependent bitmaps given by the caller are aligned to 2 bytes.
    const int32_t src = ((static_cast<int32_t>(bitCount) * width + 15) & ~15) / 8;
    // The two row lengths can differ: 3 pixels of 24 bits take 10 bytes in the caller's rows and
    // 12 in the surface. Copying the shorter length keeps within both.
    for (int32_t y = 0; y < height; ++y)
      std::memcpy(s->row(y), static_cast<const uint8_t*>(bits) + static_cast<size_t>(y) * src,
                  static_cast<size_t>(std::min(src, s->stride)));
  }
  s->buildView();
  return Register(std::move(s));
}

HBITMAP CreateDIBitmap(HDC, const BITMAPINFOHEADER* header, uint32_t init, const void* bits, const BITMAPINFO* info,
                       uint32_t usage) {
  if (!header || header->biHeight == INT32_MIN) return 0;
  const int32_t height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
  auto s = NewSurface(header->biWidth, height, 32, false, false);
  if (!s) return 0;
  if ((init & CBM_INIT) && bits && info && usage == DIB_RGB_COLORS) {
    // Decode the rows through a temporary view of the source bits.
    Surface src;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    // The widths must agree because the loop below reads the source at every column of the new
    // bitmap; the heights may differ.
    if (h.biCompression != BI_RGB || h.biWidth != header->biWidth) return 0;
    src.width = h.biWidth;
    src.height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    src.bpp = h.biBitCount;
    src.bottomUp = h.biHeight > 0;
    src.stride = ((h.biBitCount * h.biWidth + 31) & ~31) / 8;
    src.external = const_cast<uint8_t*>(static_cast<const uint8_t*>(bits));
    if (h.biBitCount <= 8) src.palette.assign(info->bmiColors, info->bmiColors + ColorCount(h));
    // Rows are matched from the top of the picture. When the source is shorter, the remaining rows
    // keep their zeroes.
    const int32_t rows = std::min(src.height, height);
    for (int32_t y = 0; y < rows; ++y)
      for (int32_t x = 0; x < s->width; ++x) {
        uint8_t px[4];
        src.read(x, y, px);
        // read reports 255 for pixels without a fourth byte; 0 is stored instead, so only a 32-bit
        // source brings alpha into the bitmap.
        if (src.bpp != 32) px[3] = 0;
        s->write(x, y, px);
      }
  }
  s->buildView();
  return Register(std::move(s));
}

HBITMAP CreateBitmapOverImage(QImage* image) {
  if (!image || image->isNull()) return 0;
  auto s = std::make_unique<Surface>();
  switch (image->format()) {
    // Qt expects the unused byte of this format to be 255, so plain drawing has to write that
    // value.
    case QImage::Format_RGB32: s->bpp = 32; s->plainAlpha = 255; break;
    case QImage::Format_ARGB32: case QImage::Format_ARGB32_Premultiplied: s->bpp = 32; break;
    case QImage::Format_BGR888: s->bpp = 24; break;
    default: return 0;
  }
  s->width = image->width();
  s->height = image->height();
  s->stride = static_cast<int32_t>(image->bytesPerLine());
  s->bottomUp = false;
  s->isDib = false;
  // The image already serves as the view, so buildView is not called and ImageOf returns this
  // pointer.
  s->externalImage = image;
  return Register(std::move(s));
}

int32_t GetObject(HBITMAP bitmap, BITMAP* out) {
  Surface* s = SurfaceOf(bitmap);
  if (!s || !out) return 0;
  out->bmType = 0;
  out->bmWidth = s->width;
  out->bmHeight = s->height;
  // Device-dependent rows are reported with 2-byte alignment, DIB rows with their real stride: 5
  // pixels of 8 bits give 6 and 8.
  out->bmWidthBytes = s->isDib ? s->stride : ((s->bpp * s->width + 15) & ~15) / 8;
  out->bmPlanes = 1;
  out->bmBitsPixel = s->bpp;
  out->bmBits = s->isDib ? s->bits() : nullptr;
  return static_cast<int32_t>(sizeof(BITMAP));
}

int32_t GetDIBits(HDC, HBITMAP bitmap, uint32_t startScan, uint32_t lines, void* bits, BITMAPINFO* info,
                  uint32_t usage) {
  Surface* s = SurfaceOf(bitmap);
  if (!s || !info || usage != DIB_RGB_COLORS) return 0;
  BITMAPINFOHEADER& h = info->bmiHeader;
  if (!bits) {
    // A zero depth asks for the bitmap's own format. Otherwise the caller's width, height and
    // depth stand, and only the image size is worked out from them.
    if (h.biBitCount == 0) {
      h.biWidth = s->width;
      h.biHeight = s->height;
      h.biPlanes = 1;
      h.biBitCount = s->bpp;
      h.biCompression = BI_RGB;
    }
    const int64_t stride = ((int64_t{h.biBitCount} * h.biWidth + 31) & ~int64_t{31}) / 8;
    h.biSizeImage = static_cast<uint32_t>(stride * (h.biHeight < 0 ? -int64_t{h.biHeight} : h.biHeight));
    if (h.biBitCount <= 8 && h.biBitCount == s->bpp)
      for (size_t i = 0; i < s->palette.size() && i < 256; ++i) info->bmiColors[i] = s->palette[i];
    return 1;
  }
  const uint16_t bpp = h.biBitCount;
  if (h.biCompression != BI_RGB || (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32)) return 0;
  // There is no scaling, so the width must match. Of the height only the sign counts, as it
  // selects the row order.
  if (h.biWidth != s->width || h.biHeight == 0 || h.biHeight == INT32_MIN) return 0;
  const bool bottomUp = h.biHeight > 0;
  if (startScan >= static_cast<uint32_t>(s->height)) return 0;
  // Cut to the rows that exist: on a bitmap of 100 rows, startScan 90 with 20 lines gives 10.
  const int32_t n = static_cast<int32_t>(std::min<uint64_t>(lines, static_cast<uint64_t>(s->height) - startScan));
  // The output is a view over the caller's bits, addressed in memory order.
  Surface out;
  out.width = s->width;
  out.height = n;
  out.bpp = bpp;
  out.bottomUp = false;
  out.stride = ((bpp * s->width + 31) & ~31) / 8;
  out.external = static_cast<uint8_t*>(bits);
  if (bpp <= 8) {
    if (bpp == s->bpp) out.palette = s->palette;
    else {
      // A grey ramp for depth conversions into an indexed format.
      const int count = 1 << bpp;
      for (int i = 0; i < count; ++i) {
        // Spreads the entries evenly from 0 to 255: steps of 17 at 4 bits, just black and white at
        // 1 bit.
        const uint8_t v = static_cast<uint8_t>(i * 255 / (count - 1));
        out.palette.push_back(RGBQUAD{v, v, v, 0});
      }
    }
    // The caller's header must have room for the full table, 256 colours at 8 bits, even if the
    // bitmap's palette is shorter.
    out.palette.resize(static_cast<size_t>(1) << bpp);
    for (size_t i = 0; i < out.palette.size(); ++i) info->bmiColors[i] = out.palette[i];
  }
  // Scan lines of a bottom-up request count from the bottom of the bitmap.
  for (int32_t i = 0; i < n; ++i) {
    const int32_t scan = static_cast<int32_t>(startScan) + i;
    const int32_t y = bottomUp ? s->height - 1 - scan : scan;
    // At equal depth the raw bytes are copied, indexes included, which fits because the caller
    // received this bitmap's own palette above. The shorter stride is used since a surface over a
    // QImage may have a different row length.
    if (bpp == s->bpp) {
      std::memcpy(out.row(i), s->row(y), static_cast<size_t>(std::min(out.stride, s->stride)));
      continue;
    }
    for (int32_t x = 0; x < s->width; ++x) {
      uint8_t px[4];
      s->read(x, y, px);
      if (bpp == 32 && s->bpp != 32) px[3] = 0;
      out.write(x, i, px);
    }
  }
  const int32_t copied = n;
  return copied;
}

int32_t GetDIBColorTable(HDC dc, uint32_t start, uint32_t count, RGBQUAD* colors) {
  Surface* s = SurfaceOfDC(dc);
  if (!s || s->bpp > 8 || !colors) return 0;
  int32_t n = 0;
  // Stops at the end of the palette, so the result can be less than count.
  for (uint32_t i = start; i < start + count && i < s->palette.size(); ++i) colors[n++] = s->palette[i];
  return n;
}

int32_t SetDIBColorTable(HDC dc, uint32_t start, uint32_t count, const RGBQUAD* colors) {
  Surface* s = SurfaceOfDC(dc);
  if (!s || s->bpp > 8 || !colors) return 0;
  const size_t full = size_t{1} << s->bpp;
  // A short palette is grown first, so any index the depth allows can be set; new entries not
  // given by the caller are black.
  if (s->palette.size() < full) s->palette.resize(full);
  int32_t n = 0;
  for (uint32_t i = start; i < start + count && i < full; ++i) s->palette[i] = colors[n++];
  // The view has its own copy of the colours and would go on showing the old ones.
  s->buildView();
  return n;
}

QImage* ImageOf(HBITMAP bitmap) {
  Surface* s = SurfaceOf(bitmap);
  if (!s) return nullptr;
  if (s->externalImage) return s->externalImage;
  return s->view.isNull() ? nullptr : &s->view;
}

bool IsBottomUp(HBITMAP bitmap) {
  Surface* s = SurfaceOf(bitmap);
  return s && s->bottomUp;
}

namespace {
// 64 M pixels (256 MB of 32-bit pixels), well above any picture the program composes.
int64_t g_maxDecodePixels = int64_t{64} * 1024 * 1024;
}

int64_t MaxDecodePixels() { return g_maxDecodePixels; }
void SetMaxDecodePixels(int64_t pixels) { g_maxDecodePixels = pixels; }
bool WithinDecodeCeiling(int64_t width, int64_t height) {
  // Limiting both sides to 31 bits keeps the product below within 64 bits. At the default ceiling
  // 8192 x 8192 is just accepted and 8192 x 8193 is not.
  if (width <= 0 || height <= 0 || width > INT32_MAX || height > INT32_MAX) return false;
  return width * height <= g_maxDecodePixels;
}

}  // namespace gdi
