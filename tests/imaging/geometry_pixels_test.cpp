// The pixel stages of the geometry operations: trim box search, checkerboard cells and
// the block copies of tiling.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "imaging/checker_board.h"
#include "imaging/tile_fill.h"
#include "imaging/trim_box.h"

namespace {

// A bottom-up picture addressed from the top.
struct Pic {
  int32_t w, h;
  std::vector<uint8_t> bytes;
  Pic(int32_t width, int32_t height) : w(width), h(height), bytes(static_cast<size_t>(width) * height * 4) {}
  codecs::ByteView2D view() { return {bytes.data(), w * 4, h}; }
  uint8_t* at(int32_t x, int32_t y) { return bytes.data() + (static_cast<size_t>(h - 1 - y) * w + x) * 4; }
  void visible(int32_t x, int32_t y) { at(x, y)[3] = 255; }
};

TEST(TrimBox, FullyTransparentFindsNothingForEverySearchedSide) {
  Pic p(5, 4);
  for (int32_t method : {0, 1, 2, 4, 8, 15, 3}) EXPECT_FALSE(imaging::FindTrimBox(p.view(), 5, 4, method)) << method;
}

TEST(TrimBox, NoSideBitGivesTheWholePicture) {
  Pic p(5, 4);
  EXPECT_EQ(imaging::FindTrimBox(p.view(), 5, 4, 16), (imaging::TrimBox{0, 0, 5, 4}));
}

TEST(TrimBox, OnlyTheLastColumnVisible) {
  Pic p(6, 3);
  p.visible(5, 1);
  EXPECT_EQ(imaging::FindTrimBox(p.view(), 6, 3, 0), (imaging::TrimBox{5, 1, 1, 1}));
  EXPECT_EQ(imaging::FindTrimBox(p.view(), 6, 3, 1), (imaging::TrimBox{5, 0, 1, 3}));
}

TEST(TrimBox, EachSideSearchedOnItsOwn) {
  // Visible pixels at (2, 1) and (4, 3) of an 8 x 6 picture.
  Pic p(8, 6);
  p.visible(2, 1);
  p.visible(4, 3);
  const struct {
    int32_t method;
    imaging::TrimBox box;
  } cases[] = {
      {0, {2, 1, 3, 3}},  {15, {2, 1, 3, 3}}, {1, {2, 0, 6, 6}},  {2, {0, 1, 8, 5}},
      {4, {0, 0, 5, 6}},  {8, {0, 0, 8, 4}},  {1 | 4, {2, 0, 3, 6}}, {2 | 8, {0, 1, 8, 3}},
      {31, {2, 1, 3, 3}},  // bit 16 is ignored
  };
  for (const auto& c : cases) EXPECT_EQ(imaging::FindTrimBox(p.view(), 8, 6, c.method), c.box) << c.method;
}

TEST(TrimBox, LeftAndRightLookOnlyBetweenTopAndBottom) {
  Pic p(6, 5);
  p.visible(0, 0);  // outside rows 2..3 once top and bottom are searched? no: top finds row 0
  p.visible(3, 2);
  EXPECT_EQ(imaging::FindTrimBox(p.view(), 6, 5, 15), (imaging::TrimBox{0, 0, 4, 3}));
}

TEST(CheckerBoard, DefaultCellsOnThirtyByTwenty) {
  Pic p(30, 20);
  imaging::PaintCheckerBoard(p.view(), 30, 20, 12, 0xFFFFFF, 0xC0C0C0);
  const auto grey = [&](int x, int y) { return p.at(x, y)[0] == 0xC0; };
  EXPECT_FALSE(grey(0, 0));
  EXPECT_TRUE(grey(12, 0));
  EXPECT_TRUE(grey(0, 12));
  EXPECT_FALSE(grey(12, 12));
  EXPECT_FALSE(grey(24, 0));  // the last cell column, 6 pixels wide
  EXPECT_FALSE(grey(29, 11));
  EXPECT_TRUE(grey(29, 12));
  for (size_t i = 3; i < p.bytes.size(); i += 4) ASSERT_EQ(p.bytes[i], 255);
}

TEST(CheckerBoard, ColoursAreRgbValues) {
  Pic p(2, 1);
  imaging::PaintCheckerBoard(p.view(), 2, 1, 1, 0x0000FF, 0xFF0000);  // red, blue
  EXPECT_EQ(p.bytes, (std::vector<uint8_t>{0, 0, 255, 255, 255, 0, 0, 255}));
}

// A canvas whose tile pixels carry letters in their blue byte; '.' is transparent.
std::vector<std::string> Letters(Pic& p) {
  std::vector<std::string> rows;
  for (int y = 0; y < p.h; ++y) {
    std::string row;
    for (int x = 0; x < p.w; ++x) row += p.at(x, y)[3] ? static_cast<char>(p.at(x, y)[0]) : '.';
    rows.push_back(row);
  }
  return rows;
}
void PutTile(Pic& p, const std::vector<std::string>& rows) {
  for (int y = 0; y < static_cast<int>(rows.size()); ++y)
    for (int x = 0; x < static_cast<int>(rows[y].size()); ++x)
      if (rows[y][x] != '.') {
        p.at(x, y)[0] = static_cast<uint8_t>(rows[y][x]);
        p.at(x, y)[3] = 255;
      }
}

TEST(TileFill, StaggeredRowsWithGaps) {
  Pic canvas(10, 5);
  PutTile(canvas, {"abc", "def"});
  imaging::TileLayout layout{3, 2, 1, 1, true, false};
  imaging::FillTiles(canvas.view(), 10, 5, {}, layout);
  EXPECT_EQ(Letters(canvas), (std::vector<std::string>{
                                 "abc.abc.ab",
                                 "def.def.de",
                                 "..........",
                                 "b.abc.abc.",
                                 "e.def.def.",
                             }));
}

TEST(TileFill, OneTileHighStillRepeatsAcross) {
  Pic canvas(7, 2);
  PutTile(canvas, {"ab", "cd"});
  imaging::FillTiles(canvas.view(), 7, 2, {}, imaging::TileLayout{2, 2, 0, 1, false, false});
  EXPECT_EQ(Letters(canvas), (std::vector<std::string>{"abababa", "cdcdcdc"}));
}

TEST(TileFill, AlternateTilesAreMirrored) {
  Pic canvas(10, 4), alternate(3, 2);
  PutTile(canvas, {"abc", "def"});
  PutTile(alternate, {"cba", "fed"});
  imaging::FillTiles(canvas.view(), 10, 4, alternate.view(), imaging::TileLayout{3, 2, 0, 0, false, true});
  EXPECT_EQ(Letters(canvas), (std::vector<std::string>{"abccbaabcc", "deffeddeff", "abccbaabcc", "deffeddeff"}));
}

TEST(TileFill, StaggerOnANarrowCanvasStaysInside) {
  // An alternate tile wider than the canvas: the stagger copy is cut at the canvas edge
  // (and later covered by the vertical doubling, since the shifted band does not fit).
  Pic canvas(2, 6), alternate(6, 2);
  PutTile(canvas, {"ab", "cd"});
  PutTile(alternate, {"fedcba", "lkjihg"});
  imaging::FillTiles(canvas.view(), 2, 6, alternate.view(), imaging::TileLayout{6, 2, 0, 0, true, true});
  EXPECT_EQ(Letters(canvas), (std::vector<std::string>{"ab", "cd", "ab", "cd", "ab", "cd"}));
}

}  // namespace
