#pragma once
// The commands of run-length BMP data (RLE8, and RLE4 with `four`), handed to a sink as they
// come. Rows count from the bottom, and every position handed over lies inside the picture
// and comes after all those before it (in row order, bottom row first), so a sink that
// starts from unfilled memory can fill what the data skip as it goes:
//   sink.Run(y, x, n, index)        RLE8: n pixels of one index, 1 <= n <= width - x
//   sink.Copy(y, x, n, indices)     RLE8: n indices from the data
//   sink.Pixel(y, x, index)         RLE4: one pixel
// Runs and absolute runs are cut at the row's end; data that end early, or a delta beyond
// the data, end the picture.
#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace ole {

template <class Sink>
void DecodeRunLength(const uint8_t* src, size_t avail, bool four, int64_t width, int64_t height, Sink& sink) {
  size_t p = 0;
  int64_t x = 0, y = 0;
  const auto nibbles = [&](int n, auto nibble) {
    for (int i = 0; i < n; ++i, ++x)
      if (x < width) sink.Pixel(y, x, nibble(i));
  };
  while (p + 1 < avail && y < height) {
    const uint8_t n = src[p], v = src[p + 1];
    p += 2;
    if (n > 0 && !four) {
      if (x < width) sink.Run(y, x, std::min<int64_t>(n, width - x), v);
      x += n;
    } else if (n > 0) {
      nibbles(n, [v](int i) { return static_cast<uint8_t>((i & 1) ? (v & 0x0F) : (v >> 4)); });
    } else if (v == 0) {
      x = 0;
      ++y;
    } else if (v == 1) {
      break;
    } else if (v == 2) {
      if (p + 1 >= avail) break;
      x += src[p];
      y += src[p + 1];
      p += 2;
    } else {
      const size_t bytes = four ? (v + 1) / 2 : v;
      if (p + bytes > avail) break;
      const uint8_t* data = src + p;
      if (!four) {
        if (x < width) sink.Copy(y, x, std::min<int64_t>(v, width - x), data);
        x += v;
      } else {
        nibbles(v, [data](int i) { return static_cast<uint8_t>((i & 1) ? (data[i / 2] & 0x0F) : (data[i / 2] >> 4)); });
      }
      p += (bytes + 1) & ~size_t{1};
    }
  }
}

}  // namespace ole
