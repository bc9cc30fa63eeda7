/*
 * Checks the pixel arithmetic on plain byte buffers, without bitmap handles or device contexts:
 * the header bytes of a saved bitmap, bilinear resampling, merging a mask into an image as alpha,
 * and random filling. Apart from the header test, each test passes views of small Pixels buffers
 * to the imaging functions and inspects the bytes or the result.
 */
#include "imaging/alpha_dib_pixels.h"

#include <gtest/gtest.h>

namespace {

// A zero-filled buffer of four-byte pixels, blue first and alpha last, with rows packed at w x 4
// bytes. view() points into bytes, so a view must not outlive its Pixels.
struct Pixels {
  int32_t w, h;
  std::vector<uint8_t> bytes;
  Pixels(int32_t width, int32_t height) : w(width), h(height), bytes(static_cast<size_t>(width) * height * 4) {}
  codecs::ByteView2D view() { return {bytes.data(), w * 4, h}; }
  uint8_t* at(int32_t x, int32_t memoryRow) { return bytes.data() + (static_cast<size_t>(memoryRow) * w + x) * 4; }
};

// The file size 0x42 is 66 = 14 + 40 + 4 + 8 pixel bytes; the pixel offset 0x3A is 58, the same
// sum without the pixels.
TEST(AlphaDibFile, HeaderBytesOfATwoByOneSection) {
  const auto info = imaging::AlphaDibInfo::ForSize(2, 1);
  auto bytes = imaging::AlphaDibFileHeader(info);
  const auto tail = info.Bytes();
  bytes.insert(bytes.end(), tail.begin(), tail.end());
  const std::vector<uint8_t> expected = {
      0x42, 0x4D, 0x42, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x3A, 0x00, 0x00, 0x00,  // file header
      0x28, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x20, 0x00,
      0x00, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // resolutions and colour counts
      0x00, 0x00, 0x00, 0x00};                         // the zero colour entry
  EXPECT_EQ(bytes, expected);
}

TEST(AlphaDibResample, ScalesByLastIndexOverTargetSize) {
  // 4 x 2 source whose blue byte is 10 x column + 100 x row; to 8 x 4 the scales are 3/8 and 1/4.
  Pixels src(4, 2), dst(8, 4);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) {
      src.at(x, y)[0] = static_cast<uint8_t>(10 * x + 100 * y);
      src.at(x, y)[1] = 200;
      src.at(x, y)[3] = 255;
    }
  for (auto& b : dst.bytes) b = 77;
  ASSERT_TRUE(imaging::ResampleBilinearPixels(src.view(), 4, 2, dst.view(), 8, 4));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) {
      // The scales are (4 - 1) / 8 and (2 - 1) / 4, so the last target column reads position 7 x
      // 3/8 = 2.625 and stops short of source column 3.
      const double expected = 10.0 * x * 3.0 / 8.0 + 100.0 * y / 4.0;
      EXPECT_NEAR(dst.at(x, y)[0], expected, 1.0) << x << "," << y;
      EXPECT_EQ(dst.at(x, y)[1], 200);
      EXPECT_EQ(dst.at(x, y)[3], 77) << "alpha is not written";
    }
  EXPECT_EQ(dst.at(0, 0)[0], 0);
  EXPECT_EQ(dst.at(2, 0)[0], 8);    // xs = 0.75: 0.25 x 0 + 0.75 x 10 = 7.5 -> 8
  EXPECT_EQ(dst.at(0, 2)[0], 50);   // ys = 0.5
}

TEST(AlphaDibResample, SourceOfOnePixelCannotBeResampled) {
  Pixels src(1, 5), dst(3, 3);
  EXPECT_FALSE(imaging::ResampleBilinearPixels(src.view(), 1, 5, dst.view(), 3, 3));
  Pixels src2(5, 1);
  EXPECT_FALSE(imaging::ResampleBilinearPixels(src2.view(), 5, 1, dst.view(), 3, 3));
}

TEST(AlphaDibResample, ShrinkingReadsStayInsideTheSource) {
  // Large targets drive x x scale close to the last index; every read must stay inside.
  Pixels src(2, 2), dst(4000, 1);
  for (auto& b : src.bytes) b = 255;
  ASSERT_TRUE(imaging::ResampleBilinearPixels(src.view(), 2, 2, dst.view(), 4000, 1));
  // Column 3999 samples at 3999 / 4000 = 0.99975, between columns 0 and 1, and a blend of two 255s
  // must stay 255.
  EXPECT_EQ(dst.at(3999, 0)[2], 255);
}

TEST(AlphaImageCombine, BlueOfMaskBecomesAlphaAndPremultiplies) {
  Pixels img(3, 1), mask(3, 1);
  const uint8_t alphas[] = {0, 200, 255};
  for (int x = 0; x < 3; ++x) {
    img.at(x, 0)[0] = 2;
    img.at(x, 0)[1] = 128;
    img.at(x, 0)[2] = 255;
    mask.at(x, 0)[0] = alphas[x];
    mask.at(x, 0)[1] = 9;  // only blue counts
  }
  imaging::CombineAlphaPixels(img.view(), mask.view(), 3, 1);
  // Products are rounded down: under alpha 200, 128 x 200 / 255 = 100.4 gives 100, and 2 gives 1.
  EXPECT_EQ(img.bytes, (std::vector<uint8_t>{0, 0, 0, 0, 1, 100, 200, 200, 2, 128, 255, 255}));
}

TEST(AlphaDibRandomise, ValuesArePremultiplied) {
  Pixels px(16, 16);
  uint32_t state = 12345;
  auto rnd = [&] {
    // The fixed seed makes runs repeatable, and 24 bits over 2^24 give values from 0 up to but not
    // including 1.
    state = state * 1103515245u + 12345u;
    return static_cast<float>((state >> 8) & 0xFFFFFF) / 16777216.0f;
  };
  for (bool gray : {false, true}) {
    imaging::RandomisePixels(px.view(), 16, 16, gray, rnd);
    // All-zero pixels would pass the comparisons below, so at least one alpha strictly between 0
    // and 255 is required.
    bool sawPartial = false;
    for (int i = 0; i < 256; ++i) {
      const uint8_t* p = px.bytes.data() + 4 * i;
      EXPECT_LE(p[0], p[3]);
      EXPECT_LE(p[1], p[3]);
      EXPECT_LE(p[2], p[3]);
      if (gray) {
        EXPECT_TRUE(p[0] == p[1] && p[1] == p[2]);
      }
      sawPartial |= p[3] > 0 && p[3] < 255;
    }
    EXPECT_TRUE(sawPartial);
  }
}

TEST(AlphaDibRandomise, ExtremesOfTheGenerator) {
  Pixels px(1, 1);
  // Truncating 255 x 0.9999999 would give 254; the top of the range has to reach 255.
  imaging::RandomisePixels(px.view(), 1, 1, false, [] { return 0.9999999f; });
  EXPECT_EQ(px.bytes, (std::vector<uint8_t>{255, 255, 255, 255}));
  imaging::RandomisePixels(px.view(), 1, 1, true, [] { return 0.0f; });
  EXPECT_EQ(px.bytes, (std::vector<uint8_t>{0, 0, 0, 0}));
}

}  // namespace
