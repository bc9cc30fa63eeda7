/*
 * Checks the arithmetic of text drawing against fixed numbers, from point size to pixel height,
 * through line splitting and placement, to 32-bit pixels made from glyph coverage. The tests share
 * no state, so their order does not matter.
 */
#include "imaging/text_layout.h"

#include <gtest/gtest.h>

namespace {

TEST(TextLayout, FontHeightFromPointSize) {
  // The height is -(size * dpi / 72) in whole pixels: 10 at 96 dpi is 13.33, so -13.
  const struct {
    double size;
    int32_t dpi;
    int32_t height;
  } cases[] = {{12, 96, -16}, {10, 96, -13}, {8.25, 96, -11}, {12, 120, -20}, {0, 96, 0}};
  for (const auto& c : cases) EXPECT_EQ(imaging::LogFontHeight(c.size, c.dpi), c.height) << c.size << "@" << c.dpi;
  EXPECT_EQ(imaging::TwipsPerPixel(96), 15);
  EXPECT_EQ(imaging::TwipsPerPixel(120), 12);
}

TEST(TextLayout, LinesBreakOnlyAtCarriageReturnLineFeed) {
  using Lines = std::vector<std::u16string>;
  EXPECT_EQ(imaging::SplitTextLines(u"ab\r\nc"), (Lines{u"ab", u"c"}));
  EXPECT_EQ(imaging::SplitTextLines(u"ab\nc"), (Lines{u"ab\nc"}));
  EXPECT_EQ(imaging::SplitTextLines(u"ab\rc"), (Lines{u"ab\rc"}));
  // Three breaks make four lines; the empty line between breaks and the one after the last are
  // kept.
  EXPECT_EQ(imaging::SplitTextLines(u"a\r\n\r\nb\r\n"), (Lines{u"a", u"", u"b", u""}));
  EXPECT_EQ(imaging::SplitTextLines(u"x"), (Lines{u"x"}));
}

TEST(TextLayout, LineOriginByAlignment) {
  EXPECT_EQ(imaging::LineOriginX(0, 41), 0);
  EXPECT_EQ(imaging::LineOriginX(6, 41), 20);
  EXPECT_EQ(imaging::LineOriginX(2, 41), 41);
  EXPECT_EQ(imaging::LineOriginX(6 | 24, 41), 20);  // vertical flags do not matter
  EXPECT_EQ(imaging::LineOriginX(4, 41), 0);
}

TEST(TextLayout, CoverageBecomesPremultipliedColour) {
  // Coverage 0, 128 and 255 with red, white and black text.
  const struct {
    // Red is the low byte here but the third byte of the pixel: 0x804020 at coverage 200 gives
    // blue 128 * 200 / 255 = 100.
    uint32_t fore;
    uint8_t coverage;
    std::vector<uint8_t> pixel;
  } cases[] = {
      {0x0000FF, 128, {0, 0, 128, 128}},   {0x0000FF, 255, {0, 0, 255, 255}}, {0x0000FF, 0, {0, 0, 0, 0}},
      {0xFFFFFF, 128, {128, 128, 128, 128}}, {0x000000, 77, {0, 0, 0, 77}},   {0x804020, 200, {100, 50, 25, 200}},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> px{c.coverage, c.coverage, c.coverage, 0};
    imaging::CoverageToPremultiplied({px.data(), 4, 1}, 1, 1, c.fore);
    EXPECT_EQ(px, c.pixel) << std::hex << c.fore << " " << int(c.coverage);
  }
}

TEST(TextLayout, OpaqueKeepsColours) {
  std::vector<uint8_t> px{1, 2, 3, 0, 4, 5, 6, 9};
  // Alpha becomes 255 whether it was 0 or 9.
  imaging::MakeOpaque({px.data(), 8, 1}, 2, 1);
  EXPECT_EQ(px, (std::vector<uint8_t>{1, 2, 3, 255, 4, 5, 6, 255}));
}

}  // namespace
