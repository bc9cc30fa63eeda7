// A picture every pixel of which is fully transparent draws as nothing, whichever reader
// brought it in and whichever way it is drawn; it is not taken for an opaque black one.
#include <gtest/gtest.h>

#include "codecs/png_maker.h"
#include "imaging/drawing_fixture.h"

namespace imaging {
namespace {

using qmtest::Px;
using TransparentPictures = qmtest::DrawingTest;

// 8 x 6, every alpha 0; the colour samples are not 0, as an editor may leave them.
std::vector<uint8_t> ClearPng() {
  qmtest::PngImage im;
  im.w = 8, im.h = 6, im.depth = 8, im.colorType = 6;
  for (int i = 0; i < im.w * im.h; ++i) im.samples.insert(im.samples.end(), {200, 30, 90, 0});
  return qmtest::MakePng(im);
}

TEST_F(TransparentPictures, AFullyTransparentPngDrawsAsNothing) {
  for (bool gdiplusLoad : {false, true}) {
    c32bppDIB png;
    png.SetGDIplusEnabled(gdiplusLoad);
    ASSERT_TRUE(png.LoadPicture_Stream(ClearPng()));
    const std::string road = gdiplusLoad ? "read with GDI+" : "own reader";
    EXPECT_NE(png.Alpha(), 0) << road << ": taken for an opaque picture";
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 8; ++x) ASSERT_EQ(Px(png, x, y)[3], 0) << road;
    struct Way {
      const char* name;
      bool gdiplus, alphaBlend;
    };
    for (const Way& way : {Way{"system blend", false, true}, Way{"GDI+", true, false}, Way{"own blender", false, false}}) {
      png.SetGDIplusEnabled(way.gdiplus);
      png.SetAlphaBlendFriendly(way.alphaBlend);
      c32bppDIB host;
      host.InitializeDIB(8, 6);
      qmtest::FillAll(host, 255, 255, 255, 255);
      EXPECT_TRUE(png.Render(0, 0, 0, 8, 6, 0, 0, 0, 0, 100, true, true, &host));
      EXPECT_EQ(Px(host, 3, 3)[0], 255) << road << ", " << way.name;
      EXPECT_EQ(Px(host, 3, 3)[2], 255) << road << ", " << way.name;
    }
  }
}

}  // namespace
}  // namespace imaging
