/*
 * Exercises cAlphaDibSection, a 32-bit bitmap selected by size, bitmap or picture, through its
 * whole life: creation, painting, resampling, saving and release. The last tests cover
 * cAlphaImageCreator, which merges an image section and a mask section into a third. Most tests
 * create a section, write its pixel memory directly through At or Fill, run one operation and read
 * the bytes back. Create has to succeed before pixels are touched, because an empty section has a
 * null pixel pointer.
 */
#include "imaging/alpha_dib_section.h"

#include <QImage>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

#include "imaging/alpha_image_creator.h"
#include "imaging/handle_check.h"
#include "platform/gdi/bitmaps.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/handles.h"
#include "platform/ole/picture.h"
#include "support/test_env.h"

namespace {

using imaging::cAlphaDibSection;

// Binary mode keeps the bytes exact, since callers compare offsets and sizes. A file that can't be
// opened gives an empty vector.
std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Pixel (x, y) counted from the top of a section.
uint8_t* At(const cAlphaDibSection& s, int32_t x, int32_t y) {
  // Rows lie bottom-up in memory, so in a section of height 2, y = 0 is memory row 1. Four-byte
  // pixels leave no padding between rows. Nothing is range-checked, and the section must have
  // pixel memory.
  return s.DIBSectionBitsPtr() + (static_cast<size_t>(s.Height() - 1 - y) * s.Width() + x) * 4;
}

// Stores the four bytes as given, without premultiplying; a caller that wants a valid
// half-transparent pixel must scale the colours itself.
void Fill(cAlphaDibSection& s, uint8_t b, uint8_t g, uint8_t r, uint8_t a) {
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x) {
      uint8_t* p = At(s, x, y);
      p[0] = b, p[1] = g, p[2] = r, p[3] = a;
    }
}

using AlphaDibSection = qmtest::HandleCheckedTest;

TEST_F(AlphaDibSection, NewSectionIsEmpty) {
  cAlphaDibSection s;
  EXPECT_EQ(s.Width(), 0);
  EXPECT_EQ(s.Height(), 0);
  EXPECT_EQ(s.hDC(), 0u);
  EXPECT_EQ(s.hDib(), 0u);
  EXPECT_EQ(s.DIBSectionBitsPtr(), nullptr);
  // Must return without touching the null pixel pointer.
  s.RandomiseBits();
  EXPECT_FALSE(s.UseDrawDib());
}

TEST_F(AlphaDibSection, SavesASixtySixByteBitmapThatReadsBack) {
  cAlphaDibSection s;
  ASSERT_TRUE(s.Create(2, 1));
  const uint8_t pixels[8] = {10, 20, 30, 255, 40, 50, 60, 255};
  std::memcpy(s.DIBSectionBitsPtr(), pixels, 8);
  const auto path = qmtest::MakeTempDir("alphadib") / "two.bmp";
  ASSERT_TRUE(s.SavePicture(path.string()));
  const auto bytes = ReadFile(path);
  // 14 bytes of file header, 40 of info header, 4 for one colour entry and 2 x 1 x 4 of pixels.
  ASSERT_EQ(bytes.size(), 66u);
  const std::vector<uint8_t> head = {0x42, 0x4D, 0x42, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x3A, 0x00, 0x00,
                                     0x00, 0x28, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,
                                     0x01, 0x00, 0x20, 0x00, 0x00, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00};
  EXPECT_TRUE(std::equal(head.begin(), head.end(), bytes.begin()));
  // Bytes 38 to 57 are the two resolutions, the two colour counts and the colour entry, 4 bytes
  // each; the pixels follow at 58.
  EXPECT_TRUE(std::all_of(bytes.begin() + 38, bytes.begin() + 58, [](uint8_t b) { return b == 0; }));
  EXPECT_TRUE(std::equal(pixels, pixels + 8, bytes.begin() + 58));

  // A reader that follows the pixel offset sees the same pixels.
  const QImage back(QString::fromStdString(path.string()));
  ASSERT_FALSE(back.isNull());
  EXPECT_EQ(back.size(), QSize(2, 1));
  // The bytes 10, 20, 30 are blue, green, red, which read as 0x1E140A. The mask drops the top
  // byte, so the check doesn't depend on how the reader treats alpha.
  EXPECT_EQ(back.pixel(0, 0) & 0xFFFFFF, 0x1E140Au);
  EXPECT_EQ(back.pixel(1, 0) & 0xFFFFFF, 0x3C3228u);
}

TEST_F(AlphaDibSection, SaveIntoAMissingFolderRaisesError17) {
  cAlphaDibSection s;
  ASSERT_TRUE(s.Create(1, 1));
  const auto path = qmtest::MakeTempDir("alphadib") / "no such folder" / "x.bmp";
  try {
    // A file that can't be written raises an error instead of returning false; false is the answer
    // for a section without pixels, as ClearUpKeepsTheSize shows.
    s.SavePicture(path.string());
    FAIL() << "no error raised";
  } catch (const imaging::DibSectionError& e) {
    EXPECT_EQ(e.Number, 17);
    EXPECT_TRUE(e.Source.ends_with(".cDIBSection")) << e.Source;
    EXPECT_FALSE(e.Description.empty());
  }
}

TEST_F(AlphaDibSection, ClearUpKeepsTheSize) {
  cAlphaDibSection s;
  ASSERT_TRUE(s.Create(5, 3));
  s.SetUseDrawDib(true);
  s.ClearUp();
  EXPECT_EQ(s.hDC(), 0u);
  EXPECT_EQ(s.hDib(), 0u);
  EXPECT_EQ(s.DIBSectionBitsPtr(), nullptr);
  EXPECT_FALSE(s.UseDrawDib());
  // Width and height outlive the bitmap, so a nonzero size doesn't prove that there are pixels;
  // hDib or the pixel pointer tells.
  EXPECT_EQ(s.Width(), 5);
  EXPECT_EQ(s.Height(), 3);
  // Pixel operations without pixel memory do nothing.
  s.RandomiseBits();
  EXPECT_EQ(s.Resample(2, 2), nullptr);
  EXPECT_FALSE(s.SavePicture((qmtest::MakeTempDir("alphadib") / "none.bmp").string()));
}

TEST_F(AlphaDibSection, DrawDibSettingSurvivesCreate) {
  cAlphaDibSection s;
  s.SetUseDrawDib(true);
  ASSERT_TRUE(s.Create(4, 4));
  EXPECT_TRUE(s.UseDrawDib());
  s.SetUseDrawDib(false);
  EXPECT_FALSE(s.UseDrawDib());
  s.SetUseDrawDib(true);
  EXPECT_FALSE(s.Create(0, 4));  // a failed Create loses it
  EXPECT_FALSE(s.UseDrawDib());
}

// Both drawing paths must give the same result. The target rectangle covers columns 2 to 3 and
// rows 1 to 3, and its corner takes source pixel (1, 1), so target (3, 3) shows source (2, 3) = 10
// x 2 + 3 = 23. Pixels (4, 1) and (2, 4) lie just outside and keep their zero.
TEST_F(AlphaDibSection, PaintPictureCopiesUnscaled) {
  for (bool drawDib : {false, true}) {
    cAlphaDibSection src, dst;
    ASSERT_TRUE(src.Create(4, 4));
    ASSERT_TRUE(dst.Create(6, 6));
    src.SetUseDrawDib(drawDib);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) At(src, x, y)[0] = static_cast<uint8_t>(10 * x + y);
    src.PaintPicture(dst.hDC(), 2, 1, 2, 3, 1, 1);
    EXPECT_EQ(At(dst, 2, 1)[0], 11);
    EXPECT_EQ(At(dst, 3, 3)[0], 23);
    EXPECT_EQ(At(dst, 4, 1)[0], 0);
    EXPECT_EQ(At(dst, 2, 4)[0], 0);
  }
}

TEST_F(AlphaDibSection, AlphaPaintPictureIsClippedToTheSection) {
  cAlphaDibSection src, dst;
  ASSERT_TRUE(src.Create(30, 2));
  ASSERT_TRUE(dst.Create(30, 2));
  Fill(src, 200, 200, 200, 255);
  Fill(dst, 0, 0, 0, 255);
  // The -1 sizes ask for the section's own size, but starting at source column 10 leaves 30 - 10 =
  // 20 columns, so target columns 20 to 29 stay black.
  src.AlphaPaintPicture(dst.hDC(), 0, 0, -1, -1, 10, 0);
  for (int x = 0; x < 30; ++x) EXPECT_EQ(At(dst, x, 0)[0], x < 20 ? 200 : 0) << x;
}

TEST_F(AlphaDibSection, AlphaPaintPictureBlendsPremultiplied) {
  cAlphaDibSection src, dst;
  ASSERT_TRUE(src.Create(1, 1));
  ASSERT_TRUE(dst.Create(1, 1));
  // Premultiplied, so red is already 128 rather than 255. Over white, blue becomes 0 + 255 x 127 /
  // 255 = 127 and red 128 + 127 = 255.
  Fill(src, 0, 0, 128, 128);  // half-transparent red
  Fill(dst, 255, 255, 255, 255);
  src.AlphaPaintPicture(dst.hDC());
  const uint8_t* p = At(dst, 0, 0);
  EXPECT_NEAR(p[0], 127, 1);
  EXPECT_NEAR(p[2], 255, 1);
  EXPECT_EQ(p[3], 255);
}

TEST_F(AlphaDibSection, CreateFromBitmapCopiesIt) {
  gdi::BITMAPINFO bmi;
  bmi.bmiHeader.biWidth = 3;
  bmi.bmiHeader.biHeight = 2;
  bmi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  const gdi::HBITMAP bmp = gdi::CreateDIBSection(0, &bmi, gdi::DIB_RGB_COLORS, &bits);
  ASSERT_NE(bmp, 0u);
  for (int i = 0; i < 24; ++i) static_cast<uint8_t*>(bits)[i] = static_cast<uint8_t>(i);
  {
    // The inner block destroys the section before the source bitmap is deleted. The bits belong to
    // that bitmap, so they can be compared only while it exists.
    cAlphaDibSection s;
    s.CreateFromHBitmap(bmp);
    ASSERT_EQ(s.Width(), 3);
    ASSERT_EQ(s.Height(), 2);
    EXPECT_EQ(std::memcmp(s.DIBSectionBitsPtr(), bits, 24), 0);
  }
  gdi::DeleteObject(bmp);
}

TEST_F(AlphaDibSection, CreateFromPictureTakesItsBitmap) {
  gdi::BITMAPINFO bmi;
  bmi.bmiHeader.biWidth = 2;
  bmi.bmiHeader.biHeight = 2;
  bmi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  const gdi::HBITMAP bmp = gdi::CreateDIBSection(0, &bmi, gdi::DIB_RGB_COLORS, &bits);
  ASSERT_NE(bmp, 0u);
  static_cast<uint8_t*>(bits)[5] = 99;
  {
    // The last argument hands the bitmap to the picture, which deletes it; a DeleteObject here, as
    // in the test above, would free it twice.
    const auto picture = ole::OleCreatePictureIndirect(ole::PICTYPE_BITMAP, bmp, true);
    ASSERT_NE(picture, nullptr);
    cAlphaDibSection s;
    s.CreateFromPicture(picture.get());
    ASSERT_EQ(s.Width(), 2);
    EXPECT_EQ(s.DIBSectionBitsPtr()[5], 99);
    cAlphaDibSection none;
    none.CreateFromPicture(nullptr);
    EXPECT_EQ(none.hDib(), 0u);
  }
}

TEST_F(AlphaDibSection, ResampleToTheSameSizeCopies) {
  cAlphaDibSection s;
  ASSERT_TRUE(s.Create(1, 3));
  s.RandomiseBits();
  // The arguments are height 3, width 1, the section's own size. Interpolating a source one pixel
  // wide raises error 9, so success here shows that an equal size is copied instead.
  const auto copy = s.Resample(3, 1);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(std::memcmp(copy->DIBSectionBitsPtr(), s.DIBSectionBitsPtr(), 12), 0);
}

TEST_F(AlphaDibSection, ResampleTakesHeightFirst) {
  cAlphaDibSection s;
  ASSERT_TRUE(s.Create(4, 2));
  Fill(s, 100, 100, 100, 255);
  const auto big = s.Resample(4, 8);
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(big->Width(), 8);
  EXPECT_EQ(big->Height(), 4);
  EXPECT_EQ(At(*big, 7, 3)[0], 100);
}

TEST_F(AlphaDibSection, ResampleOfAOnePixelSourceRaisesError9) {
  cAlphaDibSection s;
  ASSERT_TRUE(s.Create(1, 4));
  try {
    (void)s.Resample(2, 2);
    // Reached only if Resample returns; without it the test would pass when nothing is thrown.
    FAIL() << "no error raised";
  } catch (const imaging::DibSectionError& e) {
    EXPECT_EQ(e.Number, 9);
  }
}

TEST_F(AlphaDibSection, RandomBitsArePremultiplied) {
  cAlphaDibSection s;
  ASSERT_TRUE(s.Create(8, 8));
  s.RandomiseBits(true);
  for (int i = 0; i < 64; ++i) {
    const uint8_t* p = s.DIBSectionBitsPtr() + 4 * i;
    ASSERT_LE(p[0], p[3]);
    ASSERT_EQ(p[0], p[1]);
    ASSERT_EQ(p[1], p[2]);
  }
}

TEST_F(AlphaDibSection, CombinerWithEmptyInputsDoesNothing) {
  imaging::cAlphaImageCreator creator;
  creator.CreateAlphaImage();
  // The result object exists even when nothing was combined; it just holds no bitmap.
  EXPECT_EQ(creator.AlphaImage()->hDib(), 0u);
  EXPECT_EQ(creator.AlphaImage()->Width(), 0);
}

// The result is the smaller width by the smaller height, 60 x 80. The image's own alpha of 0 is
// ignored: the mask's blue byte replaces it and scales the colours.
TEST_F(AlphaDibSection, CombinerTakesTheCommonPartAndPremultiplies) {
  imaging::cAlphaImageCreator creator;
  ASSERT_TRUE(creator.Image()->Create(100, 80));
  ASSERT_TRUE(creator.AlphaChannel()->Create(60, 90));
  Fill(*creator.Image(), 2, 128, 255, 0);
  Fill(*creator.AlphaChannel(), 200, 0, 0, 0);
  // The mask is 90 high, so y = 89 is memory row 89 - 89 = 0. It pairs with y = 79 of the 80-high
  // result, which leaves the mask's top ten rows unused.
  At(*creator.AlphaChannel(), 0, 89)[0] = 0;    // memory row 0 of the mask
  At(*creator.AlphaChannel(), 1, 89)[0] = 255;
  creator.CreateAlphaImage();
  const auto result = creator.AlphaImage();
  ASSERT_EQ(result->Width(), 60);
  ASSERT_EQ(result->Height(), 80);
  const uint8_t* mid = At(*result, 30, 40);
  EXPECT_EQ(mid[0], 1);  // 2 x 200 \ 255
  EXPECT_EQ(mid[1], 100);
  EXPECT_EQ(mid[2], 200);
  EXPECT_EQ(mid[3], 200);
  // Alpha pairs by memory row: the mask's bottom row meets the result's bottom row.
  EXPECT_EQ(std::vector<uint8_t>(At(*result, 0, 79), At(*result, 0, 79) + 4), (std::vector<uint8_t>{0, 0, 0, 0}));
  EXPECT_EQ(std::vector<uint8_t>(At(*result, 1, 79), At(*result, 1, 79) + 4), (std::vector<uint8_t>{2, 128, 255, 255}));
}

}  // namespace
