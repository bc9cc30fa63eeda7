#pragma once
// Helpers of the writer tests: hosts filled from pixel lists, file reading, and the outside
// decoders (libpng, libjpeg, giflib) that check what the writers produce.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/mem_host.h"

namespace wtest {

// A host of width x height filled by f(x, y) -> B, G, R, A (premultiplied), y from the top.
template <class F>
void Fill(qmtest::MemHost& host, int32_t width, int32_t height, F f) {
  host.InitializeDIB(width, height);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      const uint32_t bgra = f(x, y);
      uint8_t* p = host.Pixel(x, y);
      p[0] = static_cast<uint8_t>(bgra >> 24);
      p[1] = static_cast<uint8_t>(bgra >> 16);
      p[2] = static_cast<uint8_t>(bgra >> 8);
      p[3] = static_cast<uint8_t>(bgra);
    }
}
// B, G, R, A packed as 0xBBGGRRAA for Fill.
constexpr uint32_t BGRA(uint8_t b, uint8_t g, uint8_t r, uint8_t a) {
  return (uint32_t{b} << 24) | (uint32_t{g} << 16) | (uint32_t{r} << 8) | a;
}

std::vector<uint8_t> ReadFile(const std::filesystem::path& path);

// Decoded pixels as R, G, B, A rows top first (straight alpha).
struct Decoded {
  int32_t width = 0, height = 0;
  std::vector<uint8_t> rgba;
  const uint8_t* at(int32_t x, int32_t y) const { return rgba.data() + (static_cast<size_t>(y) * width + x) * 4; }
};
bool DecodePng(const std::vector<uint8_t>& bytes, Decoded& out);
bool DecodeJpeg(const std::vector<uint8_t>& bytes, Decoded& out, int* warnings = nullptr);
// GIF: indices top first, the colour table, the transparent index (-1 none).
struct DecodedGif {
  int32_t width = 0, height = 0, transparent = -1;
  std::vector<uint8_t> indices;
  std::vector<uint8_t> palette;  // R, G, B
};
bool DecodeGif(const std::vector<uint8_t>& bytes, DecodedGif& out);
bool DecodeQt(const std::vector<uint8_t>& bytes, const char* format, Decoded& out);

}  // namespace wtest
