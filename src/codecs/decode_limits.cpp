#include "codecs/decode_limits.h"

#include <cstdint>

#include "platform/gdi/bitmaps.h"

namespace codecs {

// The ceiling is kept by the GDI layer, whose picture loader below the codecs checks it too.
int64_t DecodeCeilingPixels() { return gdi::MaxDecodePixels(); }

void SetDecodeCeilingPixels(int64_t pixels) {
  // Capped at 2^31 so that width x height below never overflows 64 bits.
  if (pixels <= 0) pixels = kDefaultDecodeCeilingPixels;
  gdi::SetMaxDecodePixels(pixels > INT32_MAX ? INT32_MAX : pixels);
}

bool WithinDecodeCeiling(int64_t width, int64_t height) {
  const int64_t ceiling = DecodeCeilingPixels();
  if (width <= 0 || height <= 0) return false;
  if (width > ceiling || height > ceiling) return false;
  return width * height <= ceiling;  // both at most 2^31 here
}

bool WithinDecodeBytes(int64_t bytes) {
  // 16-bit RGBA PNG rows hold 8 bytes a pixel plus a filter byte a row: allow twice the
  // 32-bit image and some slack for row overheads.
  return bytes >= 0 && bytes <= DecodeCeilingPixels() * 8 + (int64_t{1} << 20);
}

}  // namespace codecs
