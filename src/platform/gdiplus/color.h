#pragma once
// Colour packing between the platform's OLE colours (&H00BBGGRR) and the drawing layer's
// ARGB colours (&HAARRGGBB, bytes B, G, R, A in memory).
#include <cstdint>

namespace gdiplus {

// The four 8-bit values packed, alpha on top; only the low 8 bits of each count.
constexpr int32_t ColorARGB(int alpha, int red, int green, int blue) {
  return static_cast<int32_t>((static_cast<uint32_t>(alpha & 0xFF) << 24) | (static_cast<uint32_t>(red & 0xFF) << 16) |
                              (static_cast<uint32_t>(green & 0xFF) << 8) | static_cast<uint32_t>(blue & 0xFF));
}
// An OLE colour with an opacity; the colour's top byte is ignored.
constexpr int32_t ColorToARGB(int32_t color, int alpha) {
  return ColorARGB(alpha, color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}
// The OLE colour of an ARGB colour; the alpha byte is dropped.
constexpr int32_t ARGBToColor(int32_t argb) {
  return ((argb >> 16) & 0xFF) | (argb & 0xFF00) | ((argb & 0xFF) << 16);
}

}  // namespace gdiplus
