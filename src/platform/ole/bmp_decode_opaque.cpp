// Run-length BMPs straight into opaque 32-bit pixels (loader.h). A run of one index, of
// which these pictures are made, becomes one fill of its colour.
#include "platform/gdi/convert_rows.h"
#include "platform/ole/bmp_layout.h"
#include "platform/ole/bmp_runs.h"
#include "platform/ole/loader.h"

namespace ole {
namespace {

// Writes the pixels in the order the decoder hands them over, and fills what it skipped
// (and at the end, what it never reached) with the colour of index 0, as the zeroed
// bitmap of indices shows it: so every pixel is written, the last time with its own colour.
class OpaqueSink {
 public:
  OpaqueSink(uint8_t* bits, int64_t width, int64_t height, const uint32_t* table)
      : bits_(bits), width_(width), end_(static_cast<size_t>(width * height)), table_(table),
        copy_(gdi::RowConverter(8, 32)) {}
  void Run(int64_t y, int64_t x, int64_t n, uint8_t index) {
    uint8_t* out = Reach(y, x);
    // A short run as one block of eight where the picture has room, which costs less than
    // a fill of its exact length: the pixels past the run come later in the order, so they
    // are written again before the decoding ends.
    if (n <= 8 && next_ + 8 <= end_) gdi::FillEightPixels32(out, table_[index]);
    else gdi::FillPixels32(out, table_[index], static_cast<size_t>(n));
    next_ += static_cast<size_t>(n);
  }
  void Copy(int64_t y, int64_t x, int64_t n, const uint8_t* indices) {
    copy_(indices, 0, static_cast<int32_t>(n), table_, 0, Reach(y, x));
    next_ += static_cast<size_t>(n);
  }
  void Pixel(int64_t y, int64_t x, uint8_t index) {
    gdi::FillPixels32(Reach(y, x), table_[index], 1);
    ++next_;
  }
  // After the last command: the pixels the data never reached.
  void Finish() { FillTo(end_); }

 private:
  void FillTo(size_t end) {
    if (end > next_) gdi::FillPixels32(bits_ + 4 * next_, table_[0], end - next_);
    next_ = end;
  }
  uint8_t* Reach(int64_t y, int64_t x) {
    FillTo(static_cast<size_t>(y * width_ + x));
    return bits_ + 4 * next_;
  }
  uint8_t* bits_;
  int64_t width_;
  size_t end_;  // pixels of the picture
  const uint32_t* table_;
  gdi::ConvertRowFn copy_;
  size_t next_ = 0;  // the first pixel not yet written
};

}  // namespace

bool DecodeRunLengthBmpOpaque(const uint8_t* data, size_t size,
                              const std::function<uint8_t*(int32_t width, int32_t height)>& bitsFor) {
  BmpLayout layout;
  if (!ReadBmpLayout(data, size, layout) || !layout.runLength()) return false;
  uint8_t* bits = bitsFor(static_cast<int32_t>(layout.width), static_cast<int32_t>(layout.height));
  if (!bits) return false;
  // Opaque: 255 in every fourth byte.
  uint32_t table[256];
  gdi::ColourTable(layout.info.bmiColors, layout.info.bmiHeader.biClrUsed, 0xFF000000u, table);
  OpaqueSink sink(bits, layout.width, layout.height, table);
  DecodeRunLength(layout.pixels, layout.available, layout.compression == 2, layout.width, layout.height, sink);
  sink.Finish();
  return true;
}

}  // namespace ole
