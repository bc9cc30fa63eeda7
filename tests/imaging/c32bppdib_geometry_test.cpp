/*
 * Checks the geometry operations that work on an image's own pixels and source data: trimming
 * transparent borders, painting a checkerboard, and listing the sizes held in an icon. Each test
 * builds a tiny image, runs one operation and compares the returned box, pixels or records with
 * values found by hand. The icon tests feed SourceIconSizes through SetImageType and
 * SetOriginalFormat, since it depends on both the image type and the kept source bytes; IconFile
 * builds those bytes.
 */
#include <gtest/gtest.h>

#include <array>

#include "dib_pixels_support.h"
#include "imaging/c32bppdib.h"
#include "imaging/handle_check.h"

namespace {

using imaging::c32bppDIB;
using qmtest::Bgra;
using Geometry = qmtest::HandleCheckedTest;

// The -1 defaults can be told apart from a reported box, so a box still equal to Box{} shows that
// TrimImage wrote nothing to it.
struct Box {
  int32_t x = -1, y = -1, w = -1, h = -1;
  bool operator==(const Box&) const = default;
};
bool Trim(c32bppDIB& d, bool update, int32_t method, Box& b) { return d.TrimImage(update, method, &b.x, &b.y, &b.w, &b.h); }

TEST_F(Geometry, TrimWithoutImageOrWithNegativeMethodWritesNothing) {
  c32bppDIB empty;
  Box b;
  EXPECT_FALSE(Trim(empty, false, 0, b));
  EXPECT_EQ(b, Box{});
  c32bppDIB d;
  ASSERT_TRUE(d.InitializeDIB(3, 3));
  EXPECT_FALSE(Trim(d, false, -1, b));
  EXPECT_EQ(b, Box{});
}

TEST_F(Geometry, TrimOfATransparentImageGivesZeros) {
  c32bppDIB d;
  ASSERT_TRUE(d.InitializeDIB(4, 4));
  // With no visible pixel these methods report failure and a zero box, yet leave the image alone
  // despite update being true: method 16 afterwards still finds all 4 x 4 pixels.
  for (int32_t method : {0, 1, 2, 4, 8}) {
    Box b;
    EXPECT_FALSE(Trim(d, true, method, b)) << method;
    EXPECT_EQ(b, (Box{0, 0, 0, 0})) << method;
  }
  Box b;
  EXPECT_TRUE(Trim(d, true, 16, b));
  EXPECT_EQ(b, (Box{0, 0, 4, 4}));
}

TEST_F(Geometry, TrimFindsTheLastColumn) {
  c32bppDIB d;
  ASSERT_TRUE(d.InitializeDIB(7, 4));
  // Alpha 1 with black colour is the faintest visible pixel, and it must still count. Column 6 is
  // the last of 7, where a scan that stops one short would miss it.
  qmtest::SetBgra(d, 6, 2, 0, 0, 0, 1);
  Box b;
  EXPECT_TRUE(Trim(d, false, 0, b));
  EXPECT_EQ(b, (Box{6, 2, 1, 1}));
}

TEST_F(Geometry, TrimReportsOrCropsToTheBox) {
  c32bppDIB d;
  ASSERT_TRUE(d.InitializeDIB(6, 5));
  qmtest::SetBgra(d, 1, 1, 1, 2, 3, 255);
  qmtest::SetBgra(d, 3, 2, 4, 5, 6, 255);
  d.SetAlpha(1);
  d.SetImageType(10);
  d.SetOriginalFormat({1, 2, 3});
  d.SetTag(42);

  Box b;
  EXPECT_TRUE(Trim(d, false, 0, b));
  // The visible pixels (1, 1) and (3, 2) span columns 1 to 3 and rows 1 to 2, hence 3 x 2.
  EXPECT_EQ(b, (Box{1, 1, 3, 2}));
  EXPECT_EQ(d.Width(), 6);

  EXPECT_TRUE(Trim(d, true, 0, b));
  // After a crop the box is relative to the new image, so its origin is 0, 0. Transparent pixels
  // inside the box, such as (1, 0), are kept.
  EXPECT_EQ(b, (Box{0, 0, 3, 2}));
  ASSERT_EQ(d.Width(), 3);
  ASSERT_EQ(d.Height(), 2);
  EXPECT_EQ(Bgra(d, 0, 0), (std::vector<uint8_t>{1, 2, 3, 255}));
  EXPECT_EQ(Bgra(d, 2, 1), (std::vector<uint8_t>{4, 5, 6, 255}));
  EXPECT_EQ(Bgra(d, 1, 0), (std::vector<uint8_t>{0, 0, 0, 0}));
  EXPECT_EQ(d.Alpha(), 1);
  EXPECT_EQ(d.ImageType(), 10);
  std::vector<uint8_t> kept;
  EXPECT_TRUE(d.GetOrginalFormat(kept));
  EXPECT_EQ(kept, (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(std::any_cast<int>(d.Tag()), 42);
}

TEST_F(Geometry, TrimKeepsTheImageSelectedInItsOwnDC) {
  c32bppDIB d;
  ASSERT_TRUE(d.InitializeDIB(4, 4));
  qmtest::SetBgra(d, 1, 1, 0, 0, 0, 255);
  ASSERT_NE(d.LoadDIBinDC(true), 0u);
  EXPECT_TRUE(d.TrimImage(true, 0));
  // The crop replaces the bitmap with a 1 x 1 one, which has to be selected again in the image's
  // device context.
  EXPECT_EQ(d.Width(), 1);
  EXPECT_TRUE(d.isSelectedInOwnDC());
  d.LoadDIBinDC(false);
}

TEST_F(Geometry, CheckerBoardDefaults) {
  c32bppDIB d;
  EXPECT_FALSE(d.CreateCheckerBoard());
  ASSERT_TRUE(d.InitializeDIB(30, 20));
  ASSERT_TRUE(d.CreateCheckerBoard());
  const std::vector<uint8_t> white{255, 255, 255, 255}, grey{0xC0, 0xC0, 0xC0, 255};
  EXPECT_EQ(Bgra(d, 0, 0), white);
  EXPECT_EQ(Bgra(d, 11, 11), white);
  EXPECT_EQ(Bgra(d, 12, 0), grey);
  EXPECT_EQ(Bgra(d, 0, 12), grey);
  EXPECT_EQ(Bgra(d, 12, 12), white);
  EXPECT_EQ(Bgra(d, 24, 0), white);  // the last cell column, 6 pixels wide
  EXPECT_EQ(Bgra(d, 29, 19), grey);
  EXPECT_EQ(d.Alpha(), 0);
  EXPECT_EQ(d.ImageType(), 64);
}

TEST_F(Geometry, CheckerBoardRefusesCellsBelowOnePixel) {
  c32bppDIB d;
  ASSERT_TRUE(d.InitializeDIB(4, 4));
  EXPECT_FALSE(d.CreateCheckerBoard(0));
  EXPECT_FALSE(d.CreateCheckerBoard(-3));
  // A refused call must not mark the image as a checkerboard, which would be type 64.
  EXPECT_EQ(d.ImageType(), 0);
}

}  // namespace

namespace {

void Le16(std::vector<uint8_t>& v, uint16_t x) { v.push_back(x & 0xFF), v.push_back(x >> 8); }
void Le32(std::vector<uint8_t>& v, uint32_t x) { for (int i = 0; i < 4; ++i) v.push_back((x >> (8 * i)) & 0xFF); }

// An icon file whose entries are bitmap icons of the given sizes and depths.
std::vector<uint8_t> IconFile(const std::vector<std::array<int, 3>>& icons) {
  std::vector<std::vector<uint8_t>> images;
  for (const auto& [w, h, bpp] : icons) {
    std::vector<uint8_t> img;
    // The header's height is doubled because an icon bitmap stacks the colour rows and the mask
    // rows.
    Le32(img, 40), Le32(img, w), Le32(img, 2 * h), Le16(img, 1), Le16(img, bpp);
    for (int i = 0; i < 6; ++i) Le32(img, 0);
    const int colors = bpp <= 8 ? 1 << bpp : 0;
    img.resize(img.size() + 4 * colors);
    // Both kinds of row are padded to whole 32-bit units. A 48-pixel row takes 192 bytes at 32
    // bits per pixel and 8 bytes in the 1-bit mask.
    const int xorRow = ((w * bpp + 31) / 32) * 4, andRow = ((w + 31) / 32) * 4;
    img.resize(img.size() + (xorRow + andRow) * h);
    images.push_back(img);
  }
  std::vector<uint8_t> file;
  Le16(file, 0), Le16(file, 1), Le16(file, static_cast<uint16_t>(icons.size()));
  // Image data starts after the 6-byte header and one 16-byte entry per icon, at 102 for six
  // icons. The images must be appended in entry order for the offsets to hold.
  uint32_t offset = 6 + 16 * static_cast<uint32_t>(icons.size());
  for (size_t i = 0; i < icons.size(); ++i) {
    file.push_back(static_cast<uint8_t>(icons[i][0])), file.push_back(static_cast<uint8_t>(icons[i][1]));
    file.push_back(0), file.push_back(0);
    Le16(file, 1), Le16(file, static_cast<uint16_t>(icons[i][2]));
    Le32(file, static_cast<uint32_t>(images[i].size())), Le32(file, offset);
    offset += static_cast<uint32_t>(images[i].size());
  }
  for (const auto& img : images) file.insert(file.end(), img.begin(), img.end());
  return file;
}

TEST_F(Geometry, IconSizesOnlyForIconsAndCursors) {
  c32bppDIB d;
  std::vector<imaging::IconSizeRecord> sizes{{1, 1, 1, 1}};
  EXPECT_EQ(d.SourceIconSizes(sizes), 0);
  ASSERT_TRUE(d.InitializeDIB(16, 16));
  for (int32_t type : {0, 1, 7, 9, 10, 64, 128}) {
    d.SetImageType(type);
    EXPECT_EQ(d.SourceIconSizes(sizes), 0) << type;
  }
  EXPECT_EQ(sizes.size(), 1u) << "left untouched";
}

TEST_F(Geometry, IconSizesWithoutKeptBytesDescribeTheImage) {
  c32bppDIB d;
  ASSERT_TRUE(d.InitializeDIB(24, 20));
  d.SetImageType(3);
  std::vector<imaging::IconSizeRecord> sizes;
  EXPECT_EQ(d.SourceIconSizes(sizes), 1);
  EXPECT_EQ(sizes, (std::vector<imaging::IconSizeRecord>{{24, 20, 32, -1}}));
}

TEST_F(Geometry, IconSizesReadTheKeptDirectory) {
  c32bppDIB d;
  ASSERT_TRUE(d.InitializeDIB(32, 32));
  d.SetImageType(8);
  d.SetOriginalFormat(IconFile({{{16, 16, 4}}, {{32, 32, 8}}, {{48, 48, 32}}, {{8, 8, 24}}, {{4, 4, 1}}, {{2, 2, 16}}}));
  std::vector<imaging::IconSizeRecord> sizes;
  // Palette depths report 2 to the power of the depth as their colour count: 2, 16 and 256 for 1,
  // 4 and 8 bits.
  ASSERT_EQ(d.SourceIconSizes(sizes), 6);
  EXPECT_EQ(sizes, (std::vector<imaging::IconSizeRecord>{{16, 16, 4, 16},
                                                         {32, 32, 8, 256},
                                                         {48, 48, 32, -1},
                                                         {8, 8, 24, static_cast<int32_t>(0xFF000000u)},
                                                         {4, 4, 1, 2},
                                                         {2, 2, 16, 0xFFFF00}}));
  d.SetOriginalFormat({1, 2, 3, 4, 5, 6, 7});
  EXPECT_EQ(d.SourceIconSizes(sizes), 0);
}

}  // namespace
