/*
 * Checks the loading chain from raw bytes to a picture, through files, memory streams, the
 * clipboard and dropped files. Small builders make valid PNG, GIF, icon, BMP, TGA and JPEG data in
 * memory, and WriteFile puts it on disk where a path is needed. The tests then look at the
 * detected type, the size and the kept source bytes. One picture object often serves several loads
 * in a row, so a later check may depend on what an earlier load left behind.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <cstdio>
#include <fstream>

#include "codecs/png_maker.h"
#include "imaging/c32bppdib.h"
#include "support/test_env.h"

namespace {

using Bytes = std::vector<uint8_t>;
using imaging::c32bppDIB;

void Le16(Bytes& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void Le32(Bytes& b, uint32_t v) {
  Le16(b, v & 0xFFFF);
  Le16(b, v >> 16);
}

// The width of 6 differs from the other builders' sizes, so tests use it to see that this picture
// is still the current one.
Bytes Png() { return qmtest::MakePng(qmtest::RandomImage(6, 5, 8, 6, 0, 3)); }

Bytes Gif() {
  Bytes g{'G', 'I', 'F', '8', '9', 'a', 2, 0, 1, 0, 0x80, 0, 0, 10, 20, 30, 40, 50, 60};
  g.insert(g.end(), {0x21, 0xF9, 4, 1, 0, 0, 1, 0});
  // This comment block adds 24 bytes and brings the file to 67. Without it the file would have
  // only 43, fewer than the 56-byte file that RefusalsKeepTheCurrentImage expects to be refused.
  g.insert(g.end(), {0x21, 0xFE, 20, 'a', 'c', 'o', 'm', 'm', 'e', 'n', 't', ' ', 't', 'o', ' ', 'p', 'a', 'd',
                     ' ', 'f', 'i', 'l', 'e', 0});
  g.insert(g.end(), {0x2C, 0, 0, 0, 0, 2, 0, 1, 0, 0, 2, 2, 0x44, 0x0A, 0, 0x3B});
  return g;
}

// Builds a 4 x 4 icon: a 40-byte header with doubled height, 256 palette entries, 16 index bytes
// and four 4-byte mask rows. The bits argument changes only the two depth fields, not the data
// after them, so Ico(32) makes a reader take palette bytes as pixels.
Bytes Ico(int bits = 8) {
  Bytes d;
  Le32(d, 40);
  Le32(d, 4);
  Le32(d, 8);
  Le16(d, 1);
  Le16(d, bits);
  for (int i = 0; i < 6; ++i) Le32(d, 0);
  for (int i = 0; i < 256; ++i) d.insert(d.end(), {static_cast<uint8_t>(i), 0, 0, 0});
  for (int i = 0; i < 16; ++i) d.push_back(static_cast<uint8_t>(i));
  // Rows are stored from the bottom up, so the set mask bit makes the bottom left pixel
  // transparent.
  for (int i = 0; i < 16; ++i) d.push_back(i < 4 ? 0x80 : 0);
  Bytes f;
  Le16(f, 0);
  Le16(f, 1);
  Le16(f, 1);
  f.insert(f.end(), {4, 4, 0, 0});
  Le16(f, 1);
  Le16(f, bits);
  Le32(f, static_cast<uint32_t>(d.size()));
  // The image follows the 6-byte header and the single 16-byte entry.
  Le32(f, 22);
  f.insert(f.end(), d.begin(), d.end());
  return f;
}

// A 4 x 4 bitmap of 54 header bytes and 64 pixel bytes. The alpha value decides the detected type:
// 255 is a plain bitmap, 128 one with premultiplied alpha. No colour byte exceeds 128, so the
// pixels are valid as premultiplied ones.
Bytes Bmp32(uint8_t alpha) {
  Bytes b{'B', 'M'};
  Le32(b, 54 + 4 * 4 * 4);
  Le32(b, 0);
  Le32(b, 54);
  Le32(b, 40);
  Le32(b, 4);
  Le32(b, 4);
  Le16(b, 1);
  Le16(b, 32);
  for (int i = 0; i < 6; ++i) Le32(b, 0);
  for (int i = 0; i < 16; ++i) b.insert(b.end(), {20, 30, 40, alpha});
  return b;
}

Bytes Tga() {
  // The header gives 5 x 4 pixels at 24 bits, so the file has 18 + 60 = 78 bytes.
  Bytes t{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 0, 4, 0, 24, 0};
  for (int i = 0; i < 20; ++i) t.insert(t.end(), {static_cast<uint8_t>(i), 100, 200});
  return t;
}

Bytes Jpeg() {
  QImage image(8, 8, QImage::Format_RGB32);
  image.fill(qRgb(10, 200, 30));
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG");
  return Bytes(data.begin(), data.end());
}

std::string WriteFile(const std::string& name, const Bytes& b) {
  const std::string path = (qmtest::MakeTempDir("load") / name).string();
  // The stream is a temporary that is destroyed at the end of this statement, so the file is
  // flushed and closed before its path is returned.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<long>(b.size()));
  return path;
}

// The dispatcher's table, from files and from streams, with GDI+ on and off.
TEST(PictureLoading, DispatcherTable) {
  struct Case {
    const char* name;
    Bytes bytes;
    int typeWithGdiplus, typeWithout;
  };
  const std::vector<Case> cases = {
      {"a.png", Png(), codecs::imgPNG, codecs::imgPNG},
      {"a.gif", Gif(), codecs::imgGIF, codecs::imgGIF},
      {"a.ico", Ico(), codecs::imgIcon, codecs::imgIcon},
      {"a.bmp", Bmp32(255), codecs::imgBitmap, codecs::imgBitmap},
      {"b.bmp", Bmp32(128), codecs::imgBmpPARGB, codecs::imgBmpPARGB},
      {"a.tga", Tga(), codecs::imgTGA, codecs::imgTGA},
      // The platform's picture loader behind the BMP reader decodes JPEG before GDI+ is asked.
      {"a.jpg", Jpeg(), codecs::imgBitmap, codecs::imgBitmap},
  };
  for (const Case& c : cases) {
    for (bool gdiplus : {true, false}) {
      // Fresh objects for each run keep a type left by an earlier load from passing as the result
      // of a failed one.
      c32bppDIB fromFile, fromStream;
      fromFile.SetGDIplusEnabled(gdiplus);
      fromStream.SetGDIplusEnabled(gdiplus);
      const int expected = gdiplus ? c.typeWithGdiplus : c.typeWithout;
      const std::string path = WriteFile(c.name, c.bytes);
      EXPECT_EQ(fromFile.LoadPicture_File(path), expected != codecs::imgNone) << c.name << " gdiplus " << gdiplus;
      EXPECT_EQ(fromFile.ImageType(), expected) << c.name << " gdiplus " << gdiplus;
      EXPECT_EQ(fromStream.LoadPicture_Stream(c.bytes), expected != codecs::imgNone) << c.name;
      EXPECT_EQ(fromStream.ImageType(), expected) << c.name << " gdiplus " << gdiplus;
    }
  }
}

TEST(PictureLoading, RefusalsKeepTheCurrentImage) {
  c32bppDIB dib;
  dib.SetGDIplusEnabled(false);
  ASSERT_TRUE(dib.LoadPicture_Stream(Png()));
  Bytes small = Tga();
  // Cuts the 78-byte file short. Had it been loaded, the width would be 5 instead of 6.
  small.resize(56);
  EXPECT_FALSE(dib.LoadPicture_File(WriteFile("small.tga", small)));
  EXPECT_EQ(dib.Width(), 6);
  const Bytes png = Png();
  EXPECT_FALSE(dib.LoadPicture_Stream(Bytes(png.begin(), png.begin() + 19)));
  EXPECT_FALSE(dib.LoadPicture_Stream(Png(), 32, 32, 4, 1000));  // past the buffer's end
  EXPECT_FALSE(dib.LoadPicture_File("/nonexistent/file.png"));
  EXPECT_EQ(dib.Width(), 6);
  EXPECT_FALSE(dib.LoadPicture_FromOrignalFormat());  // nothing kept
  EXPECT_EQ(dib.Width(), 6);
  // Unlike the refusals above, a null picture also clears the current image, so this check has to
  // come last.
  EXPECT_FALSE(dib.LoadPicture_StdPicture(nullptr));
  EXPECT_EQ(dib.Handle(), 0u);
}

TEST(PictureLoading, KeptSourceBytes) {
  c32bppDIB dib;
  const Bytes png = Png();
  ASSERT_TRUE(dib.LoadPicture_File(WriteFile("k.png", png), 32, 32, true));
  Bytes kept;
  ASSERT_TRUE(dib.GetOrginalFormat(kept));
  EXPECT_EQ(kept, png);
  // Reloading works because the file was loaded with the keep flag set; without it there would be
  // nothing to read from.
  ASSERT_TRUE(dib.LoadPicture_FromOrignalFormat());
  EXPECT_EQ(dib.ImageType(), codecs::imgPNG);

  // A range inside a larger buffer: only the range is read and kept.
  Bytes padded(100, 0xEE);
  const Bytes gif = Gif();
  padded.insert(padded.end(), gif.begin(), gif.end());
  padded.resize(padded.size() + 50, 0xEE);
  // The arguments 100 and the GIF's length select the range. If the 0xEE bytes on either side were
  // read, detection or the comparison of the kept bytes would fail.
  ASSERT_TRUE(dib.LoadPicture_Stream(padded, 32, 32, 100, static_cast<int32_t>(gif.size()), true));
  EXPECT_EQ(dib.ImageType(), codecs::imgGIF);
  ASSERT_TRUE(dib.GetOrginalFormat(kept));
  EXPECT_EQ(kept, gif);

}

TEST(PictureLoading, IconWishes) {
  c32bppDIB dib;
  // A negative size and a depth of 40 match no entry, yet the only icon in the file is still
  // loaded at its own 4 x 4.
  EXPECT_TRUE(dib.LoadPicture_Stream(Ico(), -5, -5, 0, 0, false, 40));
  EXPECT_EQ(dib.Width(), 4);
}

// Every byte of a few small valid files inverted, and every truncation, through the
// whole loading chain: a clean refusal or a picture, never a crash.
TEST(PictureLoading, DamagedFilesSweep) {
  // The same object is reused on purpose, so each damaged file is loaded over whatever the
  // previous one left. With GDI+ off it is not asked to decode any of them.
  c32bppDIB dib;
  dib.SetGDIplusEnabled(false);
  for (const Bytes& file : {Png(), Gif(), Ico(), Ico(32), Bmp32(128), Tga()}) {
    for (size_t i = 0; i < file.size(); ++i) {
      Bytes flipped = file;
      flipped[i] ^= 0xFF;
      if (dib.LoadPicture_Stream(flipped)) {
        ASSERT_GE(dib.Width(), 1);
        ASSERT_NE(dib.BitsPointer(), nullptr);
      }
      // The lengths run from 0 to one byte short of the whole file, so empty input is covered too.
      const Bytes cut(file.begin(), file.begin() + static_cast<long>(i));
      if (dib.LoadPicture_Stream(cut)) {
        ASSERT_GE(dib.Height(), 1);
      }
    }
  }
}

}  // namespace

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

namespace {

TEST(PictureLoading, ClipboardDropsAndPastedFiles) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  ASSERT_NE(clipboard, nullptr);
  clipboard->clear();
  c32bppDIB dib;
  ASSERT_TRUE(dib.LoadPicture_Stream(Png()));
  EXPECT_FALSE(dib.LoadPicture_ClipBoard());  // nothing there: the image stays
  EXPECT_EQ(dib.Width(), 6);
  // Starting at -1 shows that the call really writes the count; an empty clipboard gives success
  // and 0.
  int32_t count = -1;
  EXPECT_TRUE(dib.LoadPicture_PastedFiles(0, 32, 32, false, 32, count));
  EXPECT_EQ(count, 0);

  QImage image(3, 2, QImage::Format_RGB32);
  image.fill(qRgb(200, 100, 50));
  image.setPixel(0, 0, qRgb(1, 2, 3));
  clipboard->setImage(image);
  // Not every platform hands a clipboard image back, so the pixel checks run only if it does.
  if (!clipboard->image().isNull()) {
    ASSERT_TRUE(dib.LoadPicture_ClipBoard());
    ASSERT_EQ(dib.Width(), 3);
    // Rows are stored from the bottom up, so the top row is the last in memory, one scan line in
    // for height 2. The marked pixel, red 1, green 2, blue 3, reads as 3, 2, 1, 255.
    const uint8_t* top = dib.BitsPointer() + static_cast<size_t>(dib.Height() - 1) * dib.scanWidth();
    EXPECT_EQ((Bytes{top[0], top[1], top[2], top[3]}), (Bytes{3, 2, 1, 255}));
  }

  const std::string gif = WriteFile("drop.gif", Gif());
  const std::string tga = WriteFile("drop.tga", Tga());
  QMimeData drop;
  drop.setUrls({QUrl::fromLocalFile(QString::fromStdString(gif)), QUrl::fromLocalFile(QString::fromStdString(tga))});
  // File numbers count from 1: 2 is the TGA, and 3 is past the end of the list.
  EXPECT_TRUE(dib.LoadPicture_DropedFiles(&drop, 2));
  EXPECT_EQ(dib.ImageType(), codecs::imgTGA);
  EXPECT_FALSE(dib.LoadPicture_DropedFiles(&drop, 3));
  EXPECT_FALSE(dib.LoadPicture_DropedFiles(nullptr, 1));

  // The clipboard takes ownership in setMimeData, so this object is on the heap and must not be
  // deleted here, unlike the local drop.
  auto* pasted = new QMimeData;
  pasted->setUrls(drop.urls());
  clipboard->setMimeData(pasted);
  if (clipboard->mimeData() && clipboard->mimeData()->hasUrls()) {
    EXPECT_TRUE(dib.LoadPicture_PastedFiles(1, 32, 32, false, 32, count));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(dib.ImageType(), codecs::imgGIF);
  }
  // Leaves no data behind for later tests that use the shared clipboard.
  clipboard->clear();
}

}  // namespace
