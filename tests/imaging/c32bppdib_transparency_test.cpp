/*
 * Checks the in-place pixel operations of c32bppDIB on one-row pictures: keying a colour out and
 * back, tinting, greyscale, inversion and lightness. Row loads the bytes and then sets alpha state
 * and image type, the operation runs, and At reads a pixel back. Bytes lie in B, G, R, A order
 * with premultiplied colour, while colour arguments hold red in the low byte. Some calls work on
 * what an earlier call left in the same object, so their order matters.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "imaging/c32bppdib.h"

using imaging::c32bppDIB;

namespace {

// A picture of the given B, G, R, A pixels in one row.
void Row(c32bppDIB& dib, const std::vector<std::array<uint8_t, 4>>& pixels, int32_t alpha, int32_t type) {
  // A failed ASSERT_TRUE leaves only this helper, not the calling test. With a single row, pixel x
  // starts at byte x * 4 and row order plays no part.
  ASSERT_TRUE(dib.InitializeDIB(static_cast<int32_t>(pixels.size()), 1));
  for (size_t i = 0; i < pixels.size(); ++i) std::memcpy(dib.BitsPointer() + i * 4, pixels[i].data(), 4);
  dib.SetAlpha(alpha);
  dib.SetImageType(type);
}
std::array<uint8_t, 4> At(const c32bppDIB& dib, int32_t x) {
  std::array<uint8_t, 4> p;
  std::memcpy(p.data(), dib.BitsPointer() + x * 4, 4);
  return p;
}

}  // namespace

TEST(MakeTransparentTest, ExportRoadAndRevert) {
  c32bppDIB dib;
  EXPECT_FALSE(dib.MakeTransparent(0xAEFFFF));
  // &HAEFFFF is red FF, green FF, blue AE.
  Row(dib, {{0xAE, 0xFF, 0xFF, 255}, {0, 0, 0, 255}, {0xAE, 0xFF, 0xFF, 254}}, 0, codecs::imgBitmap);
  ASSERT_TRUE(dib.MakeTransparent(0xAEFFFF));
  EXPECT_EQ(At(dib, 0), (std::array<uint8_t, 4>{0, 0, 0, 0}));
  EXPECT_EQ(At(dib, 1), (std::array<uint8_t, 4>{0, 0, 0, 255}));
  // The colour matches, but alpha 254 is not fully opaque, so the pixel is kept.
  EXPECT_EQ(At(dib, 2)[3], 254);
  EXPECT_EQ(dib.Alpha(), 1);
  EXPECT_EQ(dib.ImageType(), codecs::imgBmpPARGB);

  Row(dib, {{0xAE, 0xFF, 0xFF, 255}, {1, 2, 3, 255}}, 0, codecs::imgBitmap);
  dib.MakeTransparent(0xAEFFFF);
  // The keyed pixel is now four zero bytes; the revert paints it opaque in the given colour, and
  // alpha state and type go back as well.
  ASSERT_TRUE(dib.MakeTransparent(0xAEFFFF, true));
  EXPECT_EQ(At(dib, 0), (std::array<uint8_t, 4>{0xAE, 0xFF, 0xFF, 255}));
  EXPECT_EQ(dib.Alpha(), 0);
  EXPECT_EQ(dib.ImageType(), codecs::imgBitmap);
}

TEST(MakeTransparentTest, NoMatchChangesNothingAndComplexAlphaBecomesSimple) {
  c32bppDIB dib;
  Row(dib, {{1, 2, 3, 255}}, 0, codecs::imgBitmap);
  EXPECT_TRUE(dib.MakeTransparent(0x123456));
  EXPECT_EQ(dib.Alpha(), 0);
  EXPECT_EQ(dib.ImageType(), codecs::imgBitmap);
  Row(dib, {{1, 2, 3, 255}, {10, 10, 10, 100}}, 2, codecs::imgPNG);
  // 0x010203 is red 3, green 2, blue 1, which is the first pixel.
  EXPECT_TRUE(dib.MakeTransparent(0x010203));
  EXPECT_EQ(dib.Alpha(), 1);
  EXPECT_EQ(dib.ImageType(), codecs::imgPNG);
  // Revert paints every zero pixel and keeps a transparent picture's alpha.
  Row(dib, {{0, 0, 0, 0}, {5, 5, 5, 0}, {1, 1, 1, 255}}, 1, codecs::imgBmpPARGB);
  dib.MakeTransparent(0x0000FF, true);
  EXPECT_EQ(At(dib, 0), (std::array<uint8_t, 4>{0, 0, 255, 255}));
  EXPECT_EQ(At(dib, 1)[3], 0);
  EXPECT_NE(dib.Alpha(), 0);
}

TEST(ColourOperationsTest, BlendToColor) {
  c32bppDIB dib;
  Row(dib, {{255, 0, 0, 255}}, 0, codecs::imgBitmap);
  EXPECT_TRUE(dib.BlendToColor(0xFF, 50));
  // Half of 255 is 127.5, cut to 127 in both blue and red.
  EXPECT_EQ(At(dib, 0), (std::array<uint8_t, 4>{127, 0, 127, 255}));
  Row(dib, {{10, 20, 30, 255}, {0, 0, 0, 0}, {40, 40, 40, 128}}, 2, codecs::imgPNG);
  EXPECT_TRUE(dib.BlendToColor(0x00FF00, 0));
  EXPECT_EQ(At(dib, 0), (std::array<uint8_t, 4>{10, 20, 30, 255}));
  // 250 acts like 100 percent. The half-transparent pixel takes green 255 x 128 / 255 = 128, so it
  // stays premultiplied.
  EXPECT_TRUE(dib.BlendToColor(0x00FF00, 250));
  EXPECT_EQ(At(dib, 0), (std::array<uint8_t, 4>{0, 255, 0, 255}));
  EXPECT_EQ(At(dib, 1), (std::array<uint8_t, 4>{0, 0, 0, 0}));
  EXPECT_EQ(At(dib, 2), (std::array<uint8_t, 4>{0, 128, 0, 128}));
  // A light tint keeps a half-transparent pixel's colour (it is premultiplied already).
  Row(dib, {{128, 128, 128, 128}}, 2, codecs::imgPNG);
  dib.BlendToColor(0, 1);
  // 128 x 0.99 = 126.72, cut to 126.
  EXPECT_EQ(At(dib, 0)[0], 126);
  c32bppDIB empty;
  EXPECT_FALSE(empty.BlendToColor(0, 50));
}

TEST(ColourOperationsTest, GreyInverseLightness) {
  c32bppDIB dib;
  EXPECT_FALSE(dib.MakeGrayScale(0));
  Row(dib, {{255, 255, 255, 255}, {0, 0, 255, 255}, {20, 30, 40, 0}}, 1, codecs::imgBmpPARGB);
  EXPECT_FALSE(dib.MakeGrayScale(-1));
  EXPECT_TRUE(dib.MakeGrayScale(0));
  EXPECT_EQ(At(dib, 0), (std::array<uint8_t, 4>{255, 255, 255, 255}));
  EXPECT_EQ(At(dib, 1)[0], 76);  // 255 x 0.299
  EXPECT_EQ(At(dib, 2), (std::array<uint8_t, 4>{20, 30, 40, 0}));

  Row(dib, {{255, 255, 255, 255}, {10, 20, 100, 128}}, 2, codecs::imgPNG);
  EXPECT_TRUE(dib.MakeImageInverse());
  EXPECT_EQ(At(dib, 0), (std::array<uint8_t, 4>{0, 0, 0, 255}));
  // Colour is inverted against alpha, not 255: 128 - 10 = 118 and 128 - 100 = 28. A second call
  // therefore restores the bytes.
  EXPECT_EQ(At(dib, 1), (std::array<uint8_t, 4>{118, 108, 28, 128}));
  dib.MakeImageInverse();
  EXPECT_EQ(At(dib, 1), (std::array<uint8_t, 4>{10, 20, 100, 128}));

  EXPECT_FALSE(dib.MakeLighterDarker(150));
  EXPECT_FALSE(dib.MakeLighterDarker(0));
  EXPECT_TRUE(dib.MakeLighterDarker(100));
  EXPECT_EQ(At(dib, 0), (std::array<uint8_t, 4>{255, 255, 255, 255}));
  EXPECT_EQ(At(dib, 1), (std::array<uint8_t, 4>{128, 128, 128, 128}));
  EXPECT_TRUE(dib.MakeLighterDarker(-50));
  EXPECT_EQ(At(dib, 1)[0], 64);  // 128 + (128 x -127.5 rounded) / 255
}
