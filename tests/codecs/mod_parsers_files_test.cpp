/*
 * Checks the helpers that open files, wrap bitmaps as pictures and look up library exports, each
 * through its visible effect: file contents, permission bits, picture sizes or handle counts. File
 * tests work in temporary folders and follow one path through open, write, seek, read and close.
 * The picture tests take the count of live GDI handles first and compare it after an inner scope
 * ends, so the release done by the picture's destructor is part of what they measure.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "codecs/mod_parsers.h"
#include "platform/gdi/gdi.h"
#include "support/test_env.h"

namespace codecs {
namespace {

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(FileHandles, ReadWriteAndRewriteKeepsPermissions) {
  const std::string path = (qmtest::MakeTempDir("files") / "a.bin").string();
  // With true the file has to exist; with false it is created, or emptied if already there.
  EXPECT_EQ(GetFileHandle(path, true), kInvalidFileHandle) << "missing file";
  FileHandle h = GetFileHandle(path, false);
  ASSERT_NE(h, kInvalidFileHandle);
  uint32_t n = 0;
  ASSERT_TRUE(WriteFile(h, "hello", 5, &n));
  EXPECT_EQ(n, 5u);
  EXPECT_EQ(GetFileSize(h), 5);
  // Offset 1 leaves four of the five bytes, so asking for 8 reports 4, and the zeroed buffer ends
  // the string for the comparison.
  EXPECT_EQ(SetFilePointer(h, 1, FILE_BEGIN), 1);
  char buf[8] = {};
  ASSERT_TRUE(ReadFile(h, buf, 8, &n));
  EXPECT_EQ(n, 4u);
  EXPECT_STREQ(buf, "ello");
  EXPECT_TRUE(CloseHandle(h));

  // A mode set by hand shows that reopening empties the file in place; deleting and recreating it
  // would normally bring back the default mode.
  chmod(path.c_str(), 0640);
  h = GetFileHandle(path, false);
  ASSERT_NE(h, kInvalidFileHandle);
  EXPECT_EQ(GetFileSize(h), 0) << "an existing file is emptied";
  CloseHandle(h);
  struct stat st;
  stat(path.c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_TRUE(FileExists(path));
}

TEST(FileHandles, ReadOnlyFilesAreRefusedForWritingButDeleted) {
  const std::string dir = qmtest::MakeTempDir("ro").string();
  const std::string path = dir + "/ro.bin";
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // mode changes.
  std::ofstream(path) << "keep";
  chmod(path.c_str(), 0444);
  EXPECT_EQ(GetFileHandle(path, false), kInvalidFileHandle);
  EXPECT_EQ(Slurp(path), "keep");
  EXPECT_TRUE(DeleteFileEx(path));
  EXPECT_FALSE(FileExists(path));
  EXPECT_FALSE(DeleteFileEx(path));
  EXPECT_TRUE(FileExists(dir)) << "folders count too";
  EXPECT_EQ(GetFileHandle(dir, true), kInvalidFileHandle);
}

// A 2 x 2 BMP of 24 bits, bottom row blue, red; top row green, white.
std::vector<uint8_t> TinyBmp() {
  // The size field 70 is 54 header bytes plus two rows of 8.
  std::vector<uint8_t> f = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0,
                            1, 0, 24, 0, 0, 0, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  // Two pixels take 6 bytes, so two zero bytes pad each row to 8.
  const uint8_t rows[] = {255, 0, 0, 0, 0, 255, 0, 0, 0, 255, 0, 255, 255, 255, 0, 0};
  f.insert(f.end(), rows, rows + sizeof rows);
  return f;
}

TEST(Pictures, ArrayToStdPictureLoadsARangeAndRefusesOutside) {
  const int handles = gdi::LiveHandles();
  {
    // Three leading bytes make the start offset matter: the picture begins at 3, not 0.
    std::vector<uint8_t> buf = {0, 0, 0};
    const auto bmp = TinyBmp();
    buf.insert(buf.end(), bmp.begin(), bmp.end());
    ole::PicturePtr p = ArrayToStdPicture(buf, 3, bmp.size());
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Type(), ole::PICTYPE_BITMAP);
    // 2 * 2540 / 96 = 52.9, rounded to 53.
    EXPECT_EQ(p->Width(), 53);  // 2 px at 96 dpi in HIMETRIC
    gdi::BITMAP bm;
    ASSERT_TRUE(gdi::GetObject(p->Handle(), &bm));
    EXPECT_EQ(bm.bmBitsPixel, 24);
    EXPECT_NE(bm.bmBits, nullptr);
    // Offset 4 plus 70 bytes ends at 74, one past the 73-byte buffer.
    EXPECT_FALSE(ArrayToStdPicture(buf, 4, bmp.size()));
    EXPECT_FALSE(ArrayToStdPicture(buf, 100, 1));
    EXPECT_FALSE(ArrayToStdPicture(std::vector<uint8_t>{1, 2, 3, 4}, 0, 4));
  }
  EXPECT_EQ(gdi::LiveHandles(), handles) << "the picture deletes its bitmap";
}

TEST(Pictures, HandleToStdPictureOwnsTheHandle) {
  const int handles = gdi::LiveHandles();
  {
    const gdi::HDC screen = gdi::GetDC(0);
    const gdi::HBITMAP b = gdi::CreateCompatibleBitmap(screen, 3, 2);
    gdi::ReleaseDC(0, screen);
    ole::PicturePtr p = HandleToStdPicture(b, ole::PICTYPE_BITMAP);
    ASSERT_TRUE(p);
    // The picture holds the very handle passed in, so the caller must not delete it as well.
    EXPECT_EQ(p->Handle(), b);
    EXPECT_EQ(p->HeightPixels(), 2);
    EXPECT_FALSE(HandleToStdPicture(0, 1));
    EXPECT_FALSE(HandleToStdPicture(12345, 1));
  }
  EXPECT_EQ(gdi::LiveHandles(), handles);
}

TEST(Libraries, IsFunctionExported) {
  EXPECT_TRUE(IsFunctionExported("zlib1.dll", "uncompress"));
  EXPECT_FALSE(IsFunctionExported("zlib1.dll", "no_such_export"));
  // An absent library answers false, just as an absent export does.
  EXPECT_FALSE(IsFunctionExported("missing.dll", "uncompress"));
  EXPECT_TRUE(IsFunctionExported("gdiplus.dll", "GdiplusStartup"));
}

}  // namespace
}  // namespace codecs
