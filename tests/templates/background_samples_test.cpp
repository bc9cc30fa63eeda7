// The rules of the background-sample library: the thumbnail grid and the files behind a
// sample's name.
#include <gtest/gtest.h>

#include "templates/sample_library.h"

namespace {

using namespace templates;

TEST(SampleGrid, RowsHeightAndScrollRangeFollowTheCount) {
  struct Case { int samples, rows, height, scrollMax; };
  const Case cases[] = {{12, 3, 420, 0}, {100, 20, 2800, 2380}, {15, 3, 420, 0}, {16, 4, 560, 140},
                        {2, 1, 140, 0},   {0, 0, 0, 0}};
  for (const auto& c : cases) {
    const SampleGrid g = SampleGridFor(c.samples);
    EXPECT_EQ(g.Rows, c.rows) << c.samples;
    EXPECT_EQ(g.Height, c.height) << c.samples;
    EXPECT_EQ(g.ScrollMax, c.scrollMax) << c.samples;
  }
  EXPECT_EQ(SamplePlace(0), QPoint(6, 6));
  EXPECT_EQ(SamplePlace(4), QPoint(566, 6));
  EXPECT_EQ(SamplePlace(11), QPoint(146, 286));
}

TEST(SampleNames, PngSamplesNameAFileOfThePngFolder) {
  EXPECT_TRUE(IsPngSample("pngRose.jpg"));
  EXPECT_FALSE(IsPngSample("PNGRose.jpg"));  // compared exactly
  EXPECT_FALSE(IsPngSample("Rose.png"));
  EXPECT_EQ(PngSampleFile("pngRose.jpg"), "pngRose.png");
  // Names from the database never reach outside the folder.
  for (const char* bad : {"png/../../etc.jpg", "png\\x.jpg", "..jpg", "pn"}) EXPECT_TRUE(PngSampleFile(bad).isEmpty()) << bad;
  EXPECT_EQ(SampleCopyName("pngRose.png", 1, 7), "7pngRose.png");
  EXPECT_EQ(SampleCopyName("pngRose.png", 2, 7), "7xpngRose.png");
  EXPECT_EQ(SampleCopyName("pngRose.png", 0, 7), "pngRose.png");
}

}  // namespace
