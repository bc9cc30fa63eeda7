// A 1-bit picture keeps the two colours of its palette on every road into the image
// object: BMP files and streams with and without GDI+, the clipboard (a picture, or a
// pasted file), and icons whose colour bitmap has 1 bit a pixel, from a file or a handle.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>
#include <fstream>

#include "imaging/c32bppdib.h"
#include "platform/gdi/bitmaps.h"
#include "platform/gdi/handles.h"
#include "platform/gdi/icon.h"
#include "support/one_bit_bmp.h"
#include "support/test_env.h"

namespace {

using Bytes = std::vector<uint8_t>;
using imaging::c32bppDIB;
using qmtest::OneBitBmp;

// Every pixel opaque and of its palette colour; the first wrong pixel is reported.
void ExpectPaletteColours(const c32bppDIB& dib, const OneBitBmp& b, const std::string& road) {
  ASSERT_EQ(dib.Width(), b.width) << b.name << ", " << road;
  ASSERT_EQ(dib.Height(), b.height) << b.name << ", " << road;
  for (int32_t y = 0; y < b.height; ++y)
    for (int32_t x = 0; x < b.width; ++x) {
      const uint8_t* p = dib.BitsPointer() + static_cast<size_t>(b.height - 1 - y) * dib.scanWidth() + 4 * x;
      const uint32_t got = uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
      const uint32_t want = qmtest::OneBitColour(b, x, y);
      if (got != want || p[3] != 255) {
        ADD_FAILURE() << b.name << ", " << road << ": pixel " << x << "," << y << " is " << std::hex << got
                      << " alpha " << std::dec << int(p[3]) << ", its palette says " << std::hex << want;
        return;
      }
    }
}

std::string WriteFile(const std::filesystem::path& dir, const std::string& name, const Bytes& b) {
  const std::string path = (dir / name).string();
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<long>(b.size()));
  return path;
}

TEST(OneBitPictures, BmpFilesAndStreamsShowTheirPalette) {
  const auto dir = qmtest::MakeTempDir("one_bit");
  for (const OneBitBmp& b : qmtest::OneBitBmps()) {
    const Bytes file = qmtest::OneBitBmpFile(b);
    const std::string path = WriteFile(dir, "one.bmp", file);
    for (bool gdiplus : {false, true}) {
      const std::string road = gdiplus ? "with GDI+" : "own readers";
      c32bppDIB stream;
      stream.SetGDIplusEnabled(gdiplus);
      ASSERT_TRUE(stream.LoadPicture_Stream(file)) << b.name << ", " << road;
      EXPECT_EQ(stream.Alpha(), 0) << b.name << ", " << road;
      ExpectPaletteColours(stream, b, road + ", stream");
      c32bppDIB fromFile;
      fromFile.SetGDIplusEnabled(gdiplus);
      ASSERT_TRUE(fromFile.LoadPicture_File(path)) << b.name << ", " << road;
      ExpectPaletteColours(fromFile, b, road + ", file");
    }
  }
}

TEST(OneBitPictures, ClipboardPictureAndPastedFile) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  ASSERT_NE(clipboard, nullptr);
  const OneBitBmp& b = qmtest::OneBitBmps()[2];  // green and blue
  QImage mono(b.width, b.height, QImage::Format_Mono);
  mono.setColorTable({0xFF000000 | b.colour0, 0xFF000000 | b.colour1});
  for (int32_t y = 0; y < b.height; ++y)
    for (int32_t x = 0; x < b.width; ++x) mono.setPixel(x, y, qmtest::OneBitSet(x, y) ? 1 : 0);
  clipboard->setImage(mono);
  if (!clipboard->image().isNull()) {
    c32bppDIB dib;
    ASSERT_TRUE(dib.LoadPicture_ClipBoard());
    ExpectPaletteColours(dib, b, "clipboard picture");
  }
  const std::string path = WriteFile(qmtest::MakeTempDir("one_bit_paste"), "pasted.bmp", qmtest::OneBitBmpFile(b));
  auto* pasted = new QMimeData;
  pasted->setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
  clipboard->setMimeData(pasted);
  if (clipboard->mimeData() && clipboard->mimeData()->hasUrls()) {
    for (bool gdiplus : {false, true}) {
      c32bppDIB dib;
      dib.SetGDIplusEnabled(gdiplus);
      int32_t count = 0;
      ASSERT_TRUE(dib.LoadPicture_PastedFiles(1, 32, 32, false, 32, count));
      ExpectPaletteColours(dib, b, gdiplus ? "pasted file, GDI+" : "pasted file");
    }
  }
  clipboard->clear();
}

// An icon file of one 1-bit entry: BITMAPINFOHEADER of twice the height, the palette, the
// XOR rows and an AND mask that hides nothing.
Bytes OneBitIcon(const OneBitBmp& b) {
  const Bytes bmp = qmtest::OneBitBmpFile(b);
  const uint32_t stride = ((static_cast<uint32_t>(b.width) + 31) / 32) * 4;
  Bytes d(bmp.begin() + 14, bmp.begin() + 14 + 40);
  const uint32_t twice = 2 * static_cast<uint32_t>(b.height);
  for (int i = 0; i < 4; ++i) d[8 + i] = static_cast<uint8_t>(twice >> (8 * i));
  d.insert(d.end(), bmp.begin() + 54, bmp.end());               // palette and XOR rows
  d.insert(d.end(), static_cast<size_t>(stride) * b.height, 0);  // AND mask: all shown
  Bytes f{0, 0, 1, 0, 1, 0, static_cast<uint8_t>(b.width), static_cast<uint8_t>(b.height), 2, 0, 1, 0, 1, 0};
  for (uint32_t v : {static_cast<uint32_t>(d.size()), 22u})
    for (int i = 0; i < 4; ++i) f.push_back(static_cast<uint8_t>(v >> (8 * i)));
  f.insert(f.end(), d.begin(), d.end());
  return f;
}

TEST(OneBitPictures, IconsWithAOneBitColourBitmap) {
  for (const OneBitBmp& b : qmtest::OneBitBmps()) {
    if (b.header != OneBitBmp::Header::Info || b.topDown || b.width > 255) continue;
    for (bool gdiplus : {false, true}) {
      c32bppDIB dib;
      dib.SetGDIplusEnabled(gdiplus);
      ASSERT_TRUE(dib.LoadPicture_Stream(OneBitIcon(b), b.width, b.height)) << b.name;
      ExpectPaletteColours(dib, b, gdiplus ? "icon file, GDI+" : "icon file");
    }
  }
  // An icon handle whose colour bitmap is a 1-bit DIB section with its own palette.
  const OneBitBmp& b = qmtest::OneBitBmps()[2];
  gdi::BITMAPINFO info;
  info.bmiHeader.biWidth = b.width;
  info.bmiHeader.biHeight = b.height;
  info.bmiHeader.biBitCount = 1;
  info.bmiHeader.biClrUsed = 2;
  info.bmiColors[0] = gdi::RGBQUAD{uint8_t(b.colour0), uint8_t(b.colour0 >> 8), uint8_t(b.colour0 >> 16), 0};
  info.bmiColors[1] = gdi::RGBQUAD{uint8_t(b.colour1), uint8_t(b.colour1 >> 8), uint8_t(b.colour1 >> 16), 0};
  void* bits = nullptr;
  gdi::ICONINFO icon;
  icon.fIcon = true;
  icon.hbmColor = gdi::CreateDIBSection(0, &info, gdi::DIB_RGB_COLORS, &bits, 0, 0);
  ASSERT_NE(icon.hbmColor, 0u);
  const Bytes file = qmtest::OneBitBmpFile(b);
  std::copy(file.begin() + 62, file.end(), static_cast<uint8_t*>(bits));  // bottom-up rows, as stored
  icon.hbmMask = gdi::CreateBitmap(b.width, b.height, 1, 1, nullptr);   // all clear: nothing hidden
  const gdi::HICON handle = gdi::CreateIconIndirect(&icon);
  gdi::DeleteObject(icon.hbmColor);
  gdi::DeleteObject(icon.hbmMask);
  c32bppDIB dib;
  ASSERT_TRUE(dib.LoadPicture_ByHandle(handle));
  ExpectPaletteColours(dib, b, "icon handle");
  gdi::DestroyIcon(handle);
}

}  // namespace
