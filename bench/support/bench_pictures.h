#pragma once
// The benchmarks' pictures, made by code: a photograph (smooth gradients, value noise and
// hard edges) and a flat graphic (filled shapes with soft edges and a transparent margin,
// as a composed picture has), each at about 2 and 12 M pixels.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace qmbench {

struct Picture {
  std::string name;
  int32_t w = 0, h = 0;
  bool flat = false;
  std::vector<uint8_t> rgba;  // top-down R, G, B, A (straight alpha)

  const uint8_t* Px(int32_t x, int32_t y) const { return &rgba[(static_cast<size_t>(y) * w + x) * 4]; }
  // Top-down R, G, B, the alpha dropped.
  std::vector<uint8_t> Rgb() const {
    std::vector<uint8_t> v(static_cast<size_t>(w) * h * 3);
    for (size_t i = 0, n = static_cast<size_t>(w) * h; i < n; ++i)
      v[i * 3] = rgba[i * 4], v[i * 3 + 1] = rgba[i * 4 + 1], v[i * 3 + 2] = rgba[i * 4 + 2];
    return v;
  }
};

inline Picture Photo(int32_t w, int32_t h) {
  Picture p{"photo " + std::to_string(w) + "x" + std::to_string(h), w, h, false, {}};
  p.rgba.resize(static_cast<size_t>(w) * h * 4);
  uint32_t seed = 12345;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      seed ^= seed << 13, seed ^= seed >> 17, seed ^= seed << 5;
      const double fx = double(x) / w, fy = double(y) / h;
      const int noise = int(seed % 17) - 8;
      const bool edge = ((x * 1920 / w / 97) + (y * 1200 / h / 71)) % 5 == 0;
      const int r = int(200 * fx + 40 * std::sin(fy * 9)) + noise + (edge ? 40 : 0);
      const int g = int(160 * fy + 60 * std::cos(fx * 7)) + noise;
      const int b = int(120 + 100 * std::sin((fx + fy) * 5)) - noise;
      uint8_t* q = &p.rgba[(static_cast<size_t>(y) * w + x) * 4];
      q[0] = uint8_t(std::clamp(r, 0, 255)), q[1] = uint8_t(std::clamp(g, 0, 255)), q[2] = uint8_t(std::clamp(b, 0, 255));
      q[3] = 255;
    }
  return p;
}

inline Picture Flat(int32_t w, int32_t h) {
  Picture p{"flat " + std::to_string(w) + "x" + std::to_string(h), w, h, true, {}};
  p.rgba.resize(static_cast<size_t>(w) * h * 4);
  struct Disc {
    double cx, cy, r;
    uint8_t c[3];
  };
  const double s = w / 1920.0;
  const Disc discs[] = {{400 * s, 300 * s, 220 * s, {200, 40, 40}},  {1100 * s, 500 * s, 300 * s, {30, 120, 220}},
                        {1500 * s, 250 * s, 150 * s, {250, 210, 30}}, {700 * s, 800 * s, 260 * s, {40, 170, 80}}};
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      uint8_t* q = &p.rgba[(static_cast<size_t>(y) * w + x) * 4];
      // Background bands, a frame of stripes, then the discs with a soft one-pixel rim.
      double c[3] = {255, 255, 174};
      if ((y * 8 / h) % 2) c[0] = 230, c[1] = 240, c[2] = 250;
      if (x < 60 * s || x > w - 60 * s) c[0] = c[1] = c[2] = ((x + y) / int(12 * s + 1)) % 2 ? 90 : 20;
      for (const Disc& d : discs) {
        const double dist = std::hypot(x - d.cx, y - d.cy);
        const double cover = std::clamp(d.r - dist + 0.5, 0.0, 1.0);
        for (int k = 0; k < 3; ++k) c[k] = c[k] * (1 - cover) + d.c[k] * cover;
      }
      for (int k = 0; k < 3; ++k) q[k] = uint8_t(std::lround(c[k]));
      const bool margin = y < 20 * s || y > h - 20 * s;
      q[3] = margin ? (x < w / 2 ? 0 : 128) : 255;
      if (q[3] == 0) q[0] = q[1] = q[2] = 0;
    }
  return p;
}

// The four pictures of every codec row.
inline const std::vector<Picture>& Pictures() {
  static const std::vector<Picture> v = {Photo(1920, 1080), Flat(1920, 1080), Photo(4000, 3000), Flat(4000, 3000)};
  return v;
}

}  // namespace qmbench
