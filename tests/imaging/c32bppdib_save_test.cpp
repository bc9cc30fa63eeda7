/*
 * Saves one small known picture through the image class and checks what lands on disk or in
 * memory. The parameterised suite runs each case with GDI+ and zlib switched on or off, decodes
 * the files with QImage and compares one pixel inside the key area and one outside it. The plain
 * tests cover the overwrite question, failed saves and the choice of PNG encoder. GDI+
 * availability, DLL hiding and the dialog script are switches outside the image object, so a test
 * that changes one has to put it back before the next test runs.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "imaging/c32bppdib.h"
#include "platform/dialogs/common_dialogs.h"
#include "platform/dialogs/script.h"
#include "platform/dynlib/dynlib.h"
#include "platform/gdiplus/startup.h"
#include "support/test_env.h"

using imaging::c32bppDIB;
namespace fs = std::filesystem;

namespace {

// Reads the whole file in binary mode, so the comparisons see the exact bytes. A file that cannot
// be opened gives an empty vector.
std::vector<uint8_t> Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The export worker's picture: opaque, the key colour &HAEFFFF in the top-left quarter.
void ExportPicture(c32bppDIB& dib) {
  ASSERT_TRUE(dib.InitializeDIB(16, 12));
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 16; ++x) {
      // Rows are stored bottom-up: picture row y = 0 lies at memory row 11, so pixel (0, 0) starts
      // at byte 11 * 16 * 4 = 704.
      uint8_t* p = dib.BitsPointer() + (static_cast<size_t>(11 - y) * 16 + x) * 4;
      const bool key = x < 8 && y < 6;
      // Bytes run blue, green, red, alpha. The colour outside the key area varies with x and y, so
      // a flipped or shifted image shows up: pixel (12, 9) is blue 120, green 180, red 40.
      p[0] = key ? 0xAE : uint8_t(x * 10);
      p[1] = key ? 0xFF : uint8_t(y * 20);
      p[2] = key ? 0xFF : 40;
      p[3] = 255;
    }
  // Alpha kind 0 marks the picture as opaque. MakeTransparent later moves it to 1, which the first
  // test asserts before saving.
  dib.SetAlpha(0);
  dib.SetImageType(codecs::imgBitmap);
}

// One combination of optional helpers that a test run may use.
struct Switches {
  bool gdiplus, zlib;
};

class SaveTest : public ::testing::TestWithParam<Switches> {
 protected:
  void SetUp() override {
    gdiplus::SetAvailable(GetParam().gdiplus);
    // Both DLL names have to be hidden, since the lookup falls back from zlib1.dll to zlib.dll.
    dynlib::SetHidden("zlib1.dll", !GetParam().zlib);
    dynlib::SetHidden("zlib.dll", !GetParam().zlib);
    dir_ = qmtest::MakeTempDir("save");
  }
  // Makes GDI+ and both DLL names available again, because these settings outlive the fixture
  // object.
  void TearDown() override {
    gdiplus::SetAvailable(true);
    dynlib::SetHidden("zlib1.dll", false);
    dynlib::SetHidden("zlib.dll", false);
  }
  fs::path dir_;
};

}  // namespace

// Uses a different fill colour for each format without transparency, so the decoded key area tells
// whether that argument reached the writer.
TEST_P(SaveTest, ExportRoadInEveryFormat) {
  c32bppDIB dib;
  ExportPicture(dib);
  // The colour has blue in the high byte: 0xAEFFFF is blue AE, green FF, red FF, the same bytes
  // that ExportPicture writes.
  dib.MakeTransparent(0xAEFFFF);
  ASSERT_EQ(dib.Alpha(), 1);

  dib.PngPropertySet(-1);
  const bool png = dib.SaveToFile_PNG((dir_ / "a.png").string(), false);
  // PNG needs at least one of the two helpers. The other four formats must succeed even with both
  // switched off.
  EXPECT_EQ(png, GetParam().gdiplus || GetParam().zlib);
  // 255 is 0x0000FF, pure red in this byte order, and replaces the transparent pixels. The table
  // therefore expects (255, 0, 0) for a.bmp.
  ASSERT_TRUE(dib.SaveToFile_Bitmap((dir_ / "a.bmp").string(), false, 255, false));
  ASSERT_TRUE(dib.SaveToFile_GIF((dir_ / "a.gif").string(), true, 200, false));
  ASSERT_TRUE(dib.SaveToFile_JPG((dir_ / "a.jpg").string(), 70, 0xFFFFFF, false));
  ASSERT_TRUE(dib.SaveToFile_TGA((dir_ / "a.tga").string(), false, false, false, false));

  struct Expect {
    const char* file;
    QRgb key;  // the key area as decoded
    // False allows for lossy compression: up to 3 levels per channel in the flat key area and 6 in
    // the gradient.
    bool exact;
  };
  std::vector<Expect> table = {{"a.bmp", qRgba(255, 0, 0, 255), true},
                               {"a.gif", qRgba(0, 0, 0, 0), true},
                               {"a.jpg", qRgba(255, 255, 255, 255), false},
                               {"a.tga", qRgba(0, 0, 0, 0), true}};
  // Without an encoder no PNG was written, so loading it would fail the test.
  if (png) table.push_back({"a.png", qRgba(0, 0, 0, 0), true});
  for (const Expect& e : table) {
    QImage image;
    ASSERT_TRUE(image.load(QString::fromStdString((dir_ / e.file).string()))) << e.file;
    image = image.convertToFormat(QImage::Format_ARGB32);
    // (2, 2) lies inside the 8 by 6 key area, well away from its border.
    const QRgb k = image.pixel(2, 2);
    // Under zero alpha the colour bytes carry no meaning, so only the alpha is compared.
    if (qAlpha(e.key) == 0) {
      EXPECT_EQ(qAlpha(k), 0) << e.file;
    } else {
      EXPECT_NEAR(qRed(k), qRed(e.key), e.exact ? 0 : 3) << e.file;
      EXPECT_NEAR(qGreen(k), qGreen(e.key), e.exact ? 0 : 3) << e.file;
      EXPECT_NEAR(qBlue(k), qBlue(e.key), e.exact ? 0 : 3) << e.file;
    }
    const QRgb other = image.pixel(12, 9);
    EXPECT_EQ(qAlpha(other), 255) << e.file;
    EXPECT_NEAR(qRed(other), 40, e.exact ? 0 : 6) << e.file;
    EXPECT_NEAR(qGreen(other), 180, e.exact ? 0 : 6) << e.file;
    EXPECT_NEAR(qBlue(other), 120, e.exact ? 0 : 6) << e.file;
  }
}

// The stream calls leave most options at their defaults, and the file calls spell out values that
// must give the same bytes. Changing a default on either side breaks this match.
TEST_P(SaveTest, StreamsMatchFiles) {
  c32bppDIB dib;
  ExportPicture(dib);
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(dib.SaveToStream_Bitmap(bytes));
  ASSERT_TRUE(dib.SaveToFile_Bitmap((dir_ / "s.bmp").string(), false, 0, false));
  EXPECT_EQ(Bytes(dir_ / "s.bmp"), bytes);
  ASSERT_TRUE(dib.SaveToStream_GIF(bytes));
  ASSERT_TRUE(dib.SaveToFile_GIF((dir_ / "s.gif").string(), true, 128, false));
  EXPECT_EQ(Bytes(dir_ / "s.gif"), bytes);
  ASSERT_TRUE(dib.SaveToStream_TGA(bytes, true));
  ASSERT_TRUE(dib.SaveToFile_TGA((dir_ / "s.tga").string(), true, false, false, false));
  EXPECT_EQ(Bytes(dir_ / "s.tga"), bytes);
}

INSTANTIATE_TEST_SUITE_P(Switches, SaveTest,
                         ::testing::Values(Switches{true, true}, Switches{false, true}, Switches{true, false},
                                           Switches{false, false}),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, hence words
                           // such as NoGdiplusZlib.
                           return std::string(info.param.gdiplus ? "Gdiplus" : "NoGdiplus") +
                                  (info.param.zlib ? "Zlib" : "NoZlib");
                         });

TEST(SaveMembersTest, OverwriteQuestionAndFailedSavesKeepTheOldFile) {
  const fs::path dir = qmtest::MakeTempDir("overwrite");
  const fs::path target = dir / "old.bmp";
  { std::ofstream(target, std::ios::binary) << "old bytes"; }
  c32bppDIB dib;
  ExportPicture(dib);
  dialogs::script::Enable(true);
  dialogs::script::Reset();
  // The answer has to be queued before the save, because the question appears inside the call.
  dialogs::script::PushPress(dialogs::vbNo);
  EXPECT_FALSE(dib.SaveToFile_Bitmap(target.string()));
  // A fatal check, since the next lines index the first entry.
  ASSERT_EQ(dialogs::script::Shown().size(), 1u);
  EXPECT_EQ(dialogs::script::Shown()[0].text, "Overwrite existing file?");
  EXPECT_EQ(dialogs::script::Shown()[0].title, "Overwrite Confirmation");
  EXPECT_EQ(Bytes(target), (std::vector<uint8_t>{'o', 'l', 'd', ' ', 'b', 'y', 't', 'e', 's'}));
  // Enter on the question means No: the old file stays.
  dialogs::script::PushAct([](QWidget* box) { QTest::keyClick(box, Qt::Key_Return); });
  EXPECT_FALSE(dib.SaveToFile_Bitmap(target.string()));
  EXPECT_EQ(dialogs::script::Shown().back().defaultAnswer, dialogs::vbNo);
  EXPECT_EQ(Bytes(target), (std::vector<uint8_t>{'o', 'l', 'd', ' ', 'b', 'y', 't', 'e', 's'}));
  dialogs::script::PushPress(dialogs::vbYes);
  EXPECT_TRUE(dib.SaveToFile_Bitmap(target.string()));
  // A bitmap file starts with the letters BM, so a leading B shows that the old text was replaced.
  EXPECT_EQ(Bytes(target)[0], 'B');
  dialogs::script::Reset();
  dialogs::script::Enable(false);

  // Quality 0 fails in the own encoder: the old file stays, no other file appears.
  gdiplus::SetAvailable(false);
  // GDI+ is off at this point, which sends the JPEG through the own encoder.
  const fs::path jpg = dir / "old.jpg";
  { std::ofstream(jpg, std::ios::binary) << "jpeg"; }
  EXPECT_FALSE(dib.SaveToFile_JPG(jpg.string(), 0, 0, false));
  EXPECT_EQ(Bytes(jpg).size(), 4u);
  EXPECT_FALSE(dib.SaveToFile_JPG(jpg.string(), 300, 0, false));
  gdiplus::SetAvailable(true);
  // Only old.bmp and old.jpg may remain, so a failed save must not leave a temporary file behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);

  c32bppDIB empty;
  // The marker byte shows that a failed stream save leaves the caller's vector as it was.
  std::vector<uint8_t> untouched = {1};
  EXPECT_FALSE(empty.SaveToStream_PNG(untouched));
  EXPECT_EQ(untouched, std::vector<uint8_t>{1});
  EXPECT_FALSE(empty.SaveToFile_PNG((dir / "x.png").string(), false));
  // This object does hold a picture, so the refusal comes from the empty file name.
  EXPECT_FALSE(dib.SaveToFile_PNG("", false));
}

// Follows the property store through its life: absent, created by the first value, kept when that
// value is removed, and dropped by -1.
TEST(SaveMembersTest, PngPropertiesChooseTheOwnEncoder) {
  c32bppDIB dib;
  // With no store each property still answers with a default of its own type. std::get throws if
  // the type is wrong, so the type is checked as well.
  EXPECT_EQ(std::get<int32_t>(dib.PngPropertyGet(4096)), -1);
  EXPECT_EQ(std::get<codecs::PngDate>(dib.PngPropertyGet(2048)).serial, 0);
  EXPECT_EQ(std::get<std::string>(dib.PngPropertyGet(1)), "");
  // Clearing a property fails while there is no store to clear it from.
  EXPECT_FALSE(dib.PngPropertySet(2));
  ExportPicture(dib);
  ASSERT_TRUE(dib.PngPropertySet(1, std::string("Hello")));
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(dib.SaveToStream_PNG(bytes));
  const std::string text(bytes.begin(), bytes.end());
  // The explicit length 15 counts tEXt, Title, the zero byte and Hello (4 + 5 + 1 + 5). Without it
  // the string would end at the zero byte.
  EXPECT_NE(text.find(std::string("tEXtTitle\0Hello", 15)), std::string::npos);
  EXPECT_TRUE(dib.PngPropertySet(1));  // removes the title; the store stays
  EXPECT_EQ(std::get<std::string>(dib.PngPropertyGet(1)), "");
  EXPECT_TRUE(dib.PngPropertySet(-1));
  EXPECT_FALSE(dib.PngPropertySet(1));
}

TEST(SaveMembersTest, PngEncoderOrderFollowsThePropertyStore) {
  // The own encoder writes this picture of few colours as a palette image (colour type 3); the
  // GDI+ encoder does not.
  c32bppDIB dib;
  ExportPicture(dib);
  // In a PNG the colour type is byte 25: 8 signature bytes, 8 for the chunk length and name, 8 for
  // width and height, 1 for bit depth. Shorter data gives -1.
  auto colourType = [](const std::vector<uint8_t>& png) { return png.size() > 25 ? int(png[25]) : -1; };
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(dib.SaveToStream_PNG(bytes));
  const int viaGdiplus = colourType(bytes);
  ASSERT_NE(viaGdiplus, -1);
  gdiplus::SetAvailable(false);
  ASSERT_TRUE(dib.SaveToStream_PNG(bytes));
  const int own = colourType(bytes);
  gdiplus::SetAvailable(true);
  // The later checks tell the encoders apart by this byte alone, so they mean nothing unless the
  // two values differ.
  ASSERT_NE(own, viaGdiplus);
  dib.PngPropertySet(codecs::pngTitle, std::string("x"));
  ASSERT_TRUE(dib.SaveToStream_PNG(bytes));
  EXPECT_EQ(colourType(bytes), own);
  dib.PngPropertySet(codecs::pngTitle);  // removed, yet the store keeps the own encoder first
  ASSERT_TRUE(dib.SaveToStream_PNG(bytes));
  EXPECT_EQ(colourType(bytes), own);
  // Dropping the whole store, not just its last value, puts GDI+ first again.
  dib.PngPropertySet(-1);
  ASSERT_TRUE(dib.SaveToStream_PNG(bytes));
  EXPECT_EQ(colourType(bytes), viaGdiplus);
}
