/*
 * Turns point sizes into pixel heights, cuts text into lines and places them, and rewrites drawn
 * pixels in place. LogFontHeight builds on TwipsPerPixel. The two pixel passes do nothing on a
 * detached view.
 */
#include "imaging/text_layout.h"

#include <cmath>

namespace imaging {

int32_t TwipsPerPixel(int32_t dpiX) {
  if (dpiX <= 0) return 15;
  return static_cast<int32_t>(std::nearbyint(1440.0 / dpiX));
}

int32_t LogFontHeight(double pointSize, int32_t dpiX) {
  const int32_t twips = static_cast<int32_t>(std::nearbyint(20.0 * pointSize));
  const int32_t perPixel = TwipsPerPixel(dpiX);
  // From 2880 dpi up the twips per pixel round to 0, so the division is skipped; otherwise it
  // truncates toward zero: 8.25 points at 96 dpi give -165 / 15 = -11.
  return perPixel == 0 ? -twips : -twips / perPixel;
}

std::vector<std::u16string> SplitTextLines(const std::u16string& text) {
  std::vector<std::u16string> lines;
  size_t start = 0;
  for (;;) {
    const size_t pos = text.find(u"\r\n", start);
    if (pos == std::u16string::npos) {
      // An empty text gives one empty line, and a trailing pair gives an empty last line.
      lines.push_back(text.substr(start));
      return lines;
    }
    lines.push_back(text.substr(start, pos - start));
    start = pos + 2;
  }
}

int32_t LineOriginX(uint32_t alignment, int32_t maxWidth) {
  if ((alignment & kTextAlignCenter) == kTextAlignCenter) return maxWidth / 2;
  if (alignment & kTextAlignRight) return maxWidth;
  return 0;
}

void CoverageToPremultiplied(const codecs::ByteView2D& pixels, int32_t width, int32_t height, uint32_t foreColor) {
  if (!pixels.attached()) return;
  const uint32_t red = foreColor & 0xFF, green = (foreColor >> 8) & 0xFF, blue = (foreColor >> 16) & 0xFF;
  for (int32_t y = 0; y < height; ++y) {
    uint8_t* row = pixels.row(y);
    for (int32_t x = 0; x < width; ++x) {
      uint8_t* p = row + 4 * x;
      // Read before p[0] is overwritten; coverage 128 with blue 100 stores 100 * 128 / 255 = 50.
      const uint32_t c = p[0];
      p[0] = static_cast<uint8_t>(blue * c / 255u);
      p[1] = static_cast<uint8_t>(green * c / 255u);
      p[2] = static_cast<uint8_t>(red * c / 255u);
      p[3] = static_cast<uint8_t>(c);
    }
  }
}

void MakeOpaque(const codecs::ByteView2D& pixels, int32_t width, int32_t height) {
  if (!pixels.attached()) return;
  for (int32_t y = 0; y < height; ++y) {
    uint8_t* row = pixels.row(y);
    for (int32_t x = 0; x < width; ++x) row[4 * x + 3] = 0xFF;
  }
}

}  // namespace imaging
