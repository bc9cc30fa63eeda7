// BMP files of every depth and compression (bmp_layout.h) into a DIB section of their
// indices or colours. The result is always bottom-up.
#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/ole/bmp_layout.h"
#include "platform/ole/bmp_runs.h"
#include "platform/ole/loader.h"

namespace ole {
namespace {

// Value of a channel under its field, scaled to 8 bits.
uint8_t Channel(uint32_t v, const BmpField& f) {
  if (!f.mask) return 0;
  const uint32_t x = (v & f.mask) >> f.shift;
  // A wide field keeps its top 8 bits: a 10-bit value of 1023 becomes 1023 >> 2 = 255.
  if (f.bits >= 8) return static_cast<uint8_t>(x >> (f.bits - 8));
  const uint32_t max = (1u << f.bits) - 1;
  // Adding half of max rounds to the nearest value: for 5 bits, 16 gives (4080 + 15) / 31 = 132,
  // and 31 gives 255.
  return static_cast<uint8_t>((x * 255 + max / 2) / max);
}

// Run-length data into the zeroed rows of a bitmap of indices: unreached pixels stay index 0.
class IndexSink {
 public:
  IndexSink(uint8_t* bits, size_t stride) : bits_(bits), stride_(stride) {}
  // Run and Copy are called for RLE8 only, where a pixel is one byte and x is therefore a byte
  // offset.
  void Run(int64_t y, int64_t x, int64_t n, uint8_t index) { std::memset(Row(y) + x, index, static_cast<size_t>(n)); }
  void Copy(int64_t y, int64_t x, int64_t n, const uint8_t* indices) {
    std::memcpy(Row(y) + x, indices, static_cast<size_t>(n));
  }
  void Pixel(int64_t y, int64_t x, uint8_t index) {
    // Two pixels share a byte, the even x in the high half. Pixel 5 is the low half of byte 2, and
    // its neighbour's half must be kept.
    uint8_t& b = Row(y)[x / 2];
    b = (x & 1) ? static_cast<uint8_t>((b & 0xF0) | (index & 0x0F)) : static_cast<uint8_t>((b & 0x0F) | (index << 4));
  }

 private:
  uint8_t* Row(int64_t yFromBottom) const { return bits_ + static_cast<size_t>(yFromBottom) * stride_; }
  uint8_t* bits_;
  size_t stride_;
};

}  // namespace

gdi::HBITMAP DecodeBmp(const uint8_t* data, size_t size) {
  BmpLayout layout;
  if (!ReadBmpLayout(data, size, layout)) return 0;
  const int64_t width = layout.width, height = layout.height;
  const uint16_t bpp = layout.bpp, outBpp = layout.info.bmiHeader.biBitCount;
  void* bitsPtr = nullptr;
  const gdi::HBITMAP bitmap = gdi::CreateDIBSection(0, &layout.info, gdi::DIB_RGB_COLORS, &bitsPtr, 0, 0);
  if (!bitmap) return 0;
  auto* out = static_cast<uint8_t*>(bitsPtr);
  // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, rounded up to 128, so 16 bytes.
  // The output depth counts here, since 16-bit files become 24-bit.
  const size_t outStride = static_cast<size_t>(((int64_t{outBpp} * width + 31) & ~int64_t{31}) / 8);

  if (layout.runLength()) {
    IndexSink sink(out, outStride);
    DecodeRunLength(layout.pixels, layout.available, layout.compression == 2, width, height, sink);
    return bitmap;
  }

  const BmpField* fields = layout.fields;
  for (int64_t row = 0; row < height; ++row) {
    const uint8_t* in = layout.pixels + static_cast<size_t>(row) * layout.inStride;
    // The first row of a top-down file is the picture's top, which goes last in the bottom-up
    // section.
    uint8_t* o = out + static_cast<size_t>(layout.topDown ? height - 1 - row : row) * outStride;
    // Here the depth is unchanged, so both strides are equal and the row can be copied whole,
    // padding included.
    if (bpp != 16 && layout.compression == 0) { std::memcpy(o, in, layout.inStride); continue; }
    for (int64_t x = 0; x < width; ++x) {
      // Only 16-bit pixels and 32-bit ones with bit fields get this far.
      const uint32_t v = bpp == 16 ? U16(in + 2 * x) : U32(in + 4 * x);
      const uint8_t b = Channel(v, fields[2]), g = Channel(v, fields[1]), r = Channel(v, fields[0]);
      // The section stores blue first, while the fields are ordered from red. Without an alpha
      // mask the fourth byte becomes 0.
      if (outBpp == 24) { o[3 * x] = b; o[3 * x + 1] = g; o[3 * x + 2] = r; }
      else { o[4 * x] = b; o[4 * x + 1] = g; o[4 * x + 2] = r; o[4 * x + 3] = Channel(v, fields[3]); }
    }
  }
  return bitmap;
}

}  // namespace ole
