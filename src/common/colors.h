#pragma once
// Colour values. The program stores OLE colours (&H00BBGGRR: red in the low byte) and
// converts to the drawing layer's ARGB (&HAARRGGBB) only to draw.
#include <cstdint>

namespace common {

inline constexpr uint32_t kBlankBackColor = 0xAEFFFF;    // the blank picture
inline constexpr uint32_t kPickMapBackColor = 0xBF80C8;  // pick-map pixels where no object is
inline constexpr uint32_t kLoaderBackColor = 0xC2C1C0;   // 12763584, loader back colour and key
inline constexpr uint32_t kWindowBackColor = 0x41403F;   // window, bars and strips
inline constexpr int32_t kFirstKeyColorCounter = 65475;  // the first key handed out is 65476

// alpha, red, green, blue (low 8 bits of each) packed as &HAARRGGBB, as a 32-bit signed value.
inline int32_t ColorARGB(uint8_t alpha, uint8_t red, uint8_t green, uint8_t blue) {
  return static_cast<int32_t>((uint32_t{alpha} << 24) | (uint32_t{red} << 16) | (uint32_t{green} << 8) | blue);
}
// OLE colour (its top byte ignored) with the given alpha.
inline int32_t ColorToARGB(uint32_t color, uint8_t alpha) {
  return ColorARGB(alpha, color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}
// ARGB to OLE colour; the alpha byte is dropped.
inline uint32_t ARGBToColor(int32_t argb) {
  const auto v = static_cast<uint32_t>(argb);
  return ((v >> 16) & 0xFF) | (((v >> 8) & 0xFF) << 8) | ((v & 0xFF) << 16);
}

inline int16_t GetRed(uint32_t color) { return static_cast<int16_t>(color & 0xFF); }
inline int16_t GetGreen(uint32_t color) { return static_cast<int16_t>((color & 0xFF00) / 256); }
inline int16_t GetBlue(uint32_t color) { return static_cast<int16_t>((color & 0xFF0000) / 65536); }

// OLE colour to the 0xAARRGGBB of an opaque Qt pixel (QRgb) and back.
inline uint32_t OleToRgb(uint32_t color) {
  return 0xFF000000u | (uint32_t(GetRed(color)) << 16) | (uint32_t(GetGreen(color)) << 8) | uint32_t(GetBlue(color));
}
inline uint32_t RgbToOle(uint32_t rgb) { return ARGBToColor(static_cast<int32_t>(rgb)); }

}  // namespace common
