/*
 * Draws into small bitmaps through the calls of gdi.h and checks the outcome with GetPixel or by
 * reading the raw bytes. Canvas keeps a DIB section selected into a memory context for the length
 * of a scope, and Source builds on it to supply random pictures together with a plain pixel lookup
 * to compare against. Expected byte offsets follow from the row order: a positive height stores
 * the bottom row first, a negative one the top row. Handles made outside a Canvas are released by
 * hand, and a bitmap has to leave its context before it can be deleted.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "imaging/handle_check.h"
#include "platform/gdi/gdi.h"

namespace gdi {
namespace {

using Gdi = qmtest::HandleCheckedTest;

// The sign of h picks the row order: positive stores rows bottom-up, negative top-down. The result
// is 0 when the section is refused, as for a zero width or height or a depth of 16 bits.
HBITMAP Dib(int32_t w, int32_t h, uint16_t bpp, void** bits) {
  BITMAPINFO info;
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = h;
  info.bmiHeader.biBitCount = bpp;
  return CreateDIBSection(0, &info, DIB_RGB_COLORS, bits);
}

// A memory context holding a DIB section, released at the end of the scope.
struct Canvas {
  HBITMAP bitmap = 0;
  HDC dc = 0;
  // What the context held before the bitmap. It has to go back in before the bitmap can be
  // deleted, so a test that takes the bitmap out and selects it again must store the returned
  // handle here once more.
  HGDIOBJ old = 0;
  // First byte in memory, which is the bottom row when the height is positive. It belongs to the
  // bitmap and goes with it.
  uint8_t* bits = nullptr;
  Canvas(int32_t w, int32_t h, uint16_t bpp = 32) {
    void* b = nullptr;
    const HBITMAP made = Dib(w, h, bpp, &b);
    Select(made, b);
  }
  // For headers the short form cannot express, such as top-down rows or a colour table.
  explicit Canvas(const BITMAPINFO& info) {
    void* b = nullptr;
    const HBITMAP made = CreateDIBSection(0, &info, DIB_RGB_COLORS, &b);
    Select(made, b);
  }
  // Shared end of both constructors; b must be the pointer CreateDIBSection gave for this same
  // bitmap, since the tests compare its bytes with what is drawn through dc.
  void Select(HBITMAP made, void* b) {
    bitmap = made;
    bits = static_cast<uint8_t*>(b);
    dc = CreateCompatibleDC(0);
    old = SelectObject(dc, bitmap);
  }
  ~Canvas() {
    // The order matters: DeleteObject refuses a bitmap that is still selected, so the old object
    // goes back first and the bitmap is deleted last.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
};

TEST_F(Gdi, HandlesCarryTypesAndAreCounted) {
  // Counted relative to the start, so handles that are alive for other reasons do not disturb the
  // sums.
  const int before = LiveHandles();
  const HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  const HPEN pen = CreatePen(PS_SOLID, 1, 0);
  const HRGN rgn = CreateRectRgn(0, 0, 2, 2);
  EXPECT_EQ(GetObjectType(brush), OBJ_BRUSH);
  EXPECT_EQ(GetObjectType(pen), OBJ_PEN);
  EXPECT_EQ(GetObjectType(rgn), OBJ_REGION);
  EXPECT_EQ(LiveHandles(), before + 3);
  EXPECT_TRUE(DeleteObject(brush));
  // The failed second delete must leave the count alone too; otherwise the final comparison with
  // before would be off by one.
  EXPECT_FALSE(DeleteObject(brush)) << "already deleted";
  EXPECT_TRUE(DeleteObject(pen));
  EXPECT_TRUE(DeleteObject(rgn));
  // Stock objects are shared, so deleting one is refused.
  EXPECT_FALSE(DeleteObject(GetStockObject(WHITE_BRUSH)));
  EXPECT_EQ(LiveHandles(), before);
}

TEST_F(Gdi, ABitmapSelectedIntoAContextCannotBeDeletedOrSelectedTwice) {
  void* bits = nullptr;
  const HBITMAP b = Dib(2, 2, 32, &bits);
  const HDC a = CreateCompatibleDC(0), c = CreateCompatibleDC(0);
  const HGDIOBJ stock = SelectObject(a, b);
  EXPECT_NE(stock, 0u);
  // A result of 0 means the selection was refused, and c keeps the bitmap it had.
  EXPECT_EQ(SelectObject(c, b), 0u);
  EXPECT_FALSE(DeleteObject(b));
  // SelectObject returns what it displaced, so b comes back here and is free to be deleted below.
  EXPECT_EQ(SelectObject(a, stock), b);
  DeleteDC(a);
  DeleteDC(c);
  EXPECT_TRUE(DeleteObject(b));
}

// Also those made for a caller that fills them itself: the same bitmaps but for the
// bytes they start with.
TEST_F(Gdi, DibSectionsOfEveryDepthAndRowOrder) {
  for (bool toFill : {false, true})
    for (uint16_t bpp : {1, 4, 8, 24, 32}) {
      for (int32_t h : {3, -3}) {
        BITMAPINFO info;
        info.bmiHeader.biWidth = 5;
        info.bmiHeader.biHeight = h;
        info.bmiHeader.biBitCount = bpp;
        void* bits = nullptr;
        // Both ways of making the bitmap must report the same geometry; what the bytes hold at the
        // start is not looked at.
        const HBITMAP b = toFill ? CreateDIBSectionToFill(&info, &bits) : Dib(5, h, bpp, &bits);
        ASSERT_NE(b, 0u) << bpp;
        BITMAP bm;
        GetObject(b, &bm);
        // Rows are padded to whole 32-bit units. At 24 bits, 5 pixels take 120 bits; 120 + 31 =
        // 151 rounds down to 128, so a row is 16 bytes. At 1 bit, 5 bits still take 4 bytes.
        EXPECT_EQ(bm.bmWidthBytes, ((bpp * 5 + 31) & ~31) / 8);
        // The height is reported without its sign, so IsBottomUp is what tells the two row orders
        // apart.
        EXPECT_EQ(bm.bmHeight, 3);
        EXPECT_EQ(bm.bmBits, bits);
        EXPECT_EQ(IsBottomUp(b), h > 0);
        DeleteObject(b);
      }
    }
  // One fresh pointer serves all three refused calls, so the single check at the end shows that
  // none of them stored an address.
  void* bits = nullptr;
  EXPECT_EQ(Dib(0, 5, 32, &bits), 0u);
  EXPECT_EQ(Dib(5, 0, 32, &bits), 0u);
  EXPECT_EQ(Dib(5, 5, 16, &bits), 0u);
  EXPECT_EQ(bits, nullptr);
}

TEST_F(Gdi, PlainDrawingLeavesAlphaZeroAlphaBlendWritesIt) {
  Canvas c(4, 1);
  const HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  // Right and bottom edges are exclusive: this covers pixels 0 and 1 and leaves 2 and 3 at zero.
  RECT r{0, 0, 2, 1};
  FillRect(c.dc, &r, red);
  DeleteObject(red);
  // Bottom-up, one row: pixel 0 is bytes 0..3.
  EXPECT_EQ(c.bits[2], 255);
  // The brush fills blue, green and red; the fourth byte keeps the 0 it started with.
  EXPECT_EQ(c.bits[3], 0);
  EXPECT_EQ(GetPixel(c.dc, 0, 0), RGB(255, 0, 0));
  // Columns run from 0 to 3, so 4 is the first one outside.
  EXPECT_EQ(GetPixel(c.dc, 4, 0), CLR_INVALID);

  Canvas src(1, 1);
  const uint8_t px[4] = {0, 0, 128, 128};  // premultiplied half red
  std::memcpy(src.bits, px, 4);
  // Pixel 3 starts at byte 12 and is still zero, so blending adds nothing from below: red and
  // alpha both come out as the source's 128.
  ASSERT_TRUE(AlphaBlend(c.dc, 3, 0, 1, 1, src.dc, 0, 0, 1, 1, BLENDFUNCTION{0, 0, 255, AC_SRC_ALPHA}));
  EXPECT_EQ(c.bits[12 + 2], 128);
  EXPECT_EQ(c.bits[12 + 3], 128);
  // A negative width is an error here, whereas StretchBlt takes it as a request to mirror.
  EXPECT_FALSE(AlphaBlend(c.dc, 0, 0, -1, 1, src.dc, 0, 0, 1, 1, BLENDFUNCTION{}));
  EXPECT_FALSE(AlphaBlend(c.dc, 0, 0, 1, 1, src.dc, 0, 0, 2, 1, BLENDFUNCTION{})) << "source outside";
}

TEST_F(Gdi, BitBltCopiesAllBytesBetween32BitSurfacesOnly) {
  Canvas a(2, 1), b(2, 1), c24(2, 1, 24);
  const uint8_t px[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  std::memcpy(a.bits, px, 8);
  // Bytes 4 and 8 of the pattern are the alpha values, so comparing all 8 bytes shows that alpha
  // is copied along with the colours.
  ASSERT_TRUE(BitBlt(b.dc, 0, 0, 2, 1, a.dc, 0, 0, SRCCOPY));
  EXPECT_EQ(std::memcmp(a.bits, b.bits, 8), 0);
  // The detour through 24 bits has no room for alpha. On the way back b's first alpha byte, 4 from
  // the copy above, must be overwritten with 0 while blue stays 1.
  ASSERT_TRUE(BitBlt(c24.dc, 0, 0, 2, 1, a.dc, 0, 0, SRCCOPY));
  ASSERT_TRUE(BitBlt(b.dc, 0, 0, 2, 1, c24.dc, 0, 0, SRCCOPY));
  EXPECT_EQ(b.bits[0], 1);
  EXPECT_EQ(b.bits[3], 0) << "from 24 bits: alpha 0";
}

TEST_F(Gdi, OneBitSourcesTakeTheirColoursFromTheirKind) {
  // A 1-bit DIB section shows its colour table; a monochrome device-dependent bitmap the
  // destination's text colour for clear bits and its background colour for set bits.
  BITMAPINFO info;
  info.bmiHeader.biWidth = 2;
  info.bmiHeader.biHeight = 1;
  info.bmiHeader.biBitCount = 1;
  info.bmiHeader.biClrUsed = 2;
  info.bmiColors[0] = RGBQUAD{0, 255, 0, 0};  // green
  info.bmiColors[1] = RGBQUAD{255, 0, 0, 0};  // blue
  void* bits = nullptr;
  const HBITMAP dib = CreateDIBSection(0, &info, DIB_RGB_COLORS, &bits);
  // The highest bit is the leftmost pixel: 0x40 is 0100 0000, so pixel 0 is clear and pixel 1 is
  // set.
  static_cast<uint8_t*>(bits)[0] = 0x40;  // pixel 1 set
  // Same pattern as the DIB section, so a difference in the results comes from the kind of bitmap.
  // CreateBitmap takes rows padded to 16 bits, hence the second byte.
  const uint8_t monoBits[2] = {0x40, 0};
  const HBITMAP ddb = CreateBitmap(2, 1, 1, 1, monoBits);
  Canvas dst(2, 1);
  SetTextColor(dst.dc, RGB(10, 20, 30));
  SetBkColor(dst.dc, RGB(200, 100, 50));
  const HDC src = CreateCompatibleDC(0);
  const HGDIOBJ old = SelectObject(src, dib);
  ASSERT_TRUE(BitBlt(dst.dc, 0, 0, 2, 1, src, 0, 0, SRCCOPY));
  EXPECT_EQ(GetPixel(dst.dc, 0, 0), RGB(0, 255, 0));
  EXPECT_EQ(GetPixel(dst.dc, 1, 0), RGB(0, 0, 255));
  // The return value counts source rows, here 1. The text and background colours set above must
  // not show, because the table in info decides.
  ASSERT_EQ(StretchDIBits(dst.dc, 0, 0, 2, 1, 0, 0, 2, 1, bits, &info, DIB_RGB_COLORS, SRCCOPY), 1);
  EXPECT_EQ(GetPixel(dst.dc, 0, 0), RGB(0, 255, 0)) << "the bits with their table";
  EXPECT_EQ(GetPixel(dst.dc, 1, 0), RGB(0, 0, 255));
  // Selecting ddb also releases dib, which is why both can be deleted at the end.
  SelectObject(src, ddb);
  ASSERT_TRUE(BitBlt(dst.dc, 0, 0, 2, 1, src, 0, 0, SRCCOPY));
  EXPECT_EQ(GetPixel(dst.dc, 0, 0), RGB(10, 20, 30));
  EXPECT_EQ(GetPixel(dst.dc, 1, 0), RGB(200, 100, 50));
  SelectObject(src, old);
  DeleteDC(src);
  DeleteObject(dib);
  DeleteObject(ddb);
}

TEST_F(Gdi, StretchMirrorsAndHalftoneAverages) {
  Canvas src(2, 1), dst(4, 1);
  const uint8_t px[8] = {0, 0, 0, 0, 200, 200, 200, 0};
  std::memcpy(src.bits, px, 8);
  // Each source pixel covers two destination pixels: columns 0 and 1 take the black one, 2 and 3
  // the grey one. Checking 1 and 2 pins the boundary.
  ASSERT_TRUE(StretchBlt(dst.dc, 0, 0, 4, 1, src.dc, 0, 0, 2, 1, SRCCOPY));
  EXPECT_EQ(GetPixel(dst.dc, 1, 0), 0u);
  EXPECT_EQ(GetPixel(dst.dc, 2, 0), RGB(200, 200, 200));
  // Starting at 3 with width -4 still covers columns 0 to 3, but from right to left, so the grey
  // source pixel now lands in column 0.
  ASSERT_TRUE(StretchBlt(dst.dc, 3, 0, -4, 1, src.dc, 0, 0, 2, 1, SRCCOPY));
  EXPECT_EQ(GetPixel(dst.dc, 0, 0), RGB(200, 200, 200));
  Canvas one(1, 1);
  // The mode is a property of the destination context. With it the two source pixels are averaged:
  // (0 + 200) / 2 = 100.
  SetStretchBltMode(one.dc, HALFTONE);
  ASSERT_TRUE(StretchBlt(one.dc, 0, 0, 1, 1, src.dc, 0, 0, 2, 1, SRCCOPY));
  EXPECT_EQ(GetPixel(one.dc, 0, 0), RGB(100, 100, 100));
}

// A source DIB of 4, 8 or 24 bits with random pixels and, when indexed, a random palette
// of fewer entries than its indices reach; its pixels are read back from the top.
BITMAPINFO RandomHeader(int32_t w, int32_t h, uint16_t bpp, bool topDown, std::mt19937& rng) {
  BITMAPINFO info;
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = topDown ? -h : h;
  info.bmiHeader.biBitCount = bpp;
  if (bpp <= 8) {
    // Fewer entries than the 256 or 16 values an index can take, so random data also holds indices
    // beyond the table, which have to come out black.
    info.bmiHeader.biClrUsed = bpp == 8 ? 200 : 11;
    for (uint32_t i = 0; i < info.bmiHeader.biClrUsed; ++i)
      info.bmiColors[i] = RGBQUAD{static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()), 0};
  }
  return info;
}

// info must stay declared before canvas: members are initialised in declaration order, and canvas
// is built from info.
struct Source {
  BITMAPINFO info;
  Canvas canvas;
  int32_t w, h, stride;
  // Bytes at random, or with `runs` in runs of 3 to 12 of one index (both nibbles alike at
  // 4 bits), of which flat pictures are made.
  Source(int32_t width, int32_t height, uint16_t bpp, bool topDown, std::mt19937& rng, bool runs = false)
      : info(RandomHeader(width, height, bpp, topDown, rng)), canvas(info), w(width), h(height),
        stride(((bpp * width + 31) & ~31) / 8) {
    // Covers the whole stride, so the padding holds random bytes as well and a copy that reads it
    // as pixels shows up.
    if (!runs)
      for (int32_t i = 0; i < stride * h; ++i) canvas.bits[i] = static_cast<uint8_t>(rng());
    // Runs go on across row ends, so a row may begin in the middle of one.
    for (int32_t i = 0; runs && i < stride * h;) {
      const int32_t n = 3 + static_cast<int32_t>(rng() % 10);
      // Multiplying by 0x11 puts the same index in both nibbles: 5 becomes 0x55, which is two
      // pixels of index 5.
      const uint8_t v = static_cast<uint8_t>(bpp == 4 ? (rng() % 16) * 0x11 : rng());
      for (int32_t k = 0; k < n && i < stride * h; ++k) canvas.bits[i++] = v;
    }
  }
  HDC dc() const { return canvas.dc; }
  // B, G, R of pixel (x, y) from the top: an index beyond the palette is black.
  RGBQUAD At(int32_t x, int32_t y) const {
    const uint16_t bpp = info.bmiHeader.biBitCount;
    // With 7 bottom-up rows, picture row 0 lies in memory row 6; top-down rows are taken as they
    // come.
    const uint8_t* row = canvas.bits + static_cast<size_t>(info.bmiHeader.biHeight < 0 ? y : h - 1 - y) * stride;
    if (bpp == 24) return RGBQUAD{row[3 * x], row[3 * x + 1], row[3 * x + 2], 0};
    // At 4 bits the even pixel is the high nibble: a byte 0x3A gives index 3 for x = 0 and 10 for
    // x = 1.
    const int index = bpp == 8 ? row[x] : (x & 1) ? row[x / 2] & 0x0F : row[x / 2] >> 4;
    return index < static_cast<int>(info.bmiHeader.biClrUsed) ? info.bmiColors[index] : RGBQUAD{};
  }
};

// Works out the expected picture one pixel at a time through Source::At and then compares whole
// buffers, so a wrong colour, a stray write outside the clipped area and a touched padding byte
// all fail.
TEST_F(Gdi, UnscaledCopiesFromIndexedAnd24BitSurfacesGiveEveryPixelItsColour) {
  std::mt19937 rng(7);
  struct Place {
    int32_t x, y, w, h, sx, sy;
  };
  // Inside; past every edge of the destination and of the source; one pixel.
  const Place places[] = {{2, 1, 9, 5, 1, 1},   {-3, 0, 13, 7, 0, 0},  {10, 4, 13, 7, 0, 0}, {0, -2, 13, 7, 0, 0},
                          {0, 0, 13, 7, -4, -3}, {0, 0, 17, 9, 5, 2},  {5, 5, 1, 1, 12, 6},  {-20, 0, 5, 5, 0, 0}};
  for (bool runs : {false, true})
    for (uint16_t srcBpp : {4, 8, 24})
      for (bool topDown : {false, true})
        for (uint16_t dstBpp : {24, 32})
          for (const Place& p : places) {
            const Source src(13, 7, srcBpp, topDown, rng, runs);
            Canvas dst(17, 9, dstBpp);
            const int32_t dstStride = ((dstBpp * 17 + 31) & ~31) / 8, step = dstBpp / 8;
            // Random bytes rather than zeros, so that an unwanted write, or an alpha byte left as
            // it was, can be told from the right result.
            for (int32_t i = 0; i < dstStride * 9; ++i) dst.bits[i] = static_cast<uint8_t>(rng());
            std::vector<uint8_t> expect(dst.bits, dst.bits + dstStride * 9);
            for (int32_t ty = 0; ty < 9; ++ty)
              for (int32_t tx = 0; tx < 17; ++tx) {
                // i and j are offsets inside the requested rectangle, fx and fy the source pixel
                // they name. For the place with source origin (-4, -3), target (4, 3) takes source
                // (0, 0).
                const int32_t i = tx - p.x, j = ty - p.y, fx = p.sx + i, fy = p.sy + j;
                // Pixels clipped on either side keep their old bytes. The place at x = -20 reaches
                // no column at all, yet BitBlt must still succeed and change nothing.
                if (i < 0 || j < 0 || i >= p.w || j >= p.h || fx < 0 || fy < 0 || fx >= 13 || fy >= 7) continue;
                const RGBQUAD q = src.At(fx, fy);
                // The destination is bottom-up with 9 rows, so target row ty is memory row 8 - ty.
                uint8_t* e = expect.data() + static_cast<size_t>(8 - ty) * dstStride + step * tx;
                e[0] = q.rgbBlue, e[1] = q.rgbGreen, e[2] = q.rgbRed;
                if (step == 4) e[3] = 0;  // plain drawing leaves alpha 0 on own bitmaps
              }
            ASSERT_TRUE(BitBlt(dst.dc, p.x, p.y, p.w, p.h, src.dc(), p.sx, p.sy, SRCCOPY));
            ASSERT_EQ(std::vector<uint8_t>(dst.bits, dst.bits + dstStride * 9), expect)
                << srcBpp << " bits " << (topDown ? "top-down" : "bottom-up") << " into " << dstBpp << " bits at " << p.x
                << "," << p.y << " " << p.w << "x" << p.h << " from " << p.sx << "," << p.sy << (runs ? ", runs" : "");
          }
  // A window image is opaque: the copy writes alpha 255 there.
  QImage window(4, 2, QImage::Format_RGB32);
  window.fill(Qt::black);
  const HDC dc = CreateDCOverImage(&window);
  const Source src(4, 2, 8, false, rng);
  ASSERT_TRUE(BitBlt(dc, 0, 0, 4, 2, src.dc(), 0, 0, SRCCOPY));
  const RGBQUAD q = src.At(3, 1);
  EXPECT_EQ(window.pixel(3, 1), qRgba(q.rgbRed, q.rgbGreen, q.rgbBlue, 255));
  DeleteDC(dc);
}

TEST_F(Gdi, ADibSectionOverCallerMemoryDrawsInPlace) {
  std::vector<uint8_t> memory(2 * 2 * 4, 7);
  BITMAPINFO info;
  info.bmiHeader.biWidth = 2;
  info.bmiHeader.biHeight = 2;
  info.bmiHeader.biBitCount = 32;
  // Without memory to draw into there is no bitmap to make.
  EXPECT_EQ(CreateDIBSectionOverBits(&info, nullptr), 0u);
  const HBITMAP b = CreateDIBSectionOverBits(&info, memory.data());
  ASSERT_NE(b, 0u);
  BITMAP bm;
  GetObject(b, &bm);
  EXPECT_EQ(bm.bmBits, memory.data());
  const HDC dc = CreateCompatibleDC(0);
  const HGDIOBJ old = SelectObject(dc, b);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(7, 7, 7)) << "the memory as it was";
  const HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  // The top row of two bottom-up rows of 8 bytes begins at byte 8, which is where the blue has to
  // appear.
  RECT top{0, 0, 2, 1};
  FillRect(dc, &top, blue);
  DeleteObject(blue);
  SelectObject(dc, old);
  DeleteDC(dc);
  // The memory stays with the caller: the vector is read after the bitmap is gone.
  EXPECT_TRUE(DeleteObject(b));
  EXPECT_EQ(memory[8], 255) << "the top row is the second in memory, blue first";
  EXPECT_EQ(memory[0], 7);
}

TEST_F(Gdi, GetDIBitsConvertsDepthAndRowOrder) {
  Canvas c(2, 2);
  const HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  RECT top{0, 0, 2, 1};
  FillRect(c.dc, &top, blue);
  DeleteObject(blue);
  BITMAPINFO info;
  info.bmiHeader.biWidth = 2;
  info.bmiHeader.biHeight = 2;
  info.bmiHeader.biBitCount = 24;
  // At 24 bits a row of two pixels is 6 bytes padded to 8, so two rows fill 16 bytes and the
  // second starts at out[8].
  uint8_t out[16] = {};
  // GetDIBits wants a bitmap that is not selected into a context, so it is taken out for the call
  // and put back for the Canvas destructor.
  SelectObject(c.dc, c.old);
  EXPECT_EQ(GetDIBits(c.dc, c.bitmap, 0, 2, out, &info, DIB_RGB_COLORS), 2);
  c.old = SelectObject(c.dc, c.bitmap);
  EXPECT_EQ(out[0], 0) << "bottom row first";
  EXPECT_EQ(out[8], 255) << "second row is the top row, blue first";
  BITMAPINFO query;
  // With no buffer the call just describes the bitmap: it returns 1 instead of a row count, and
  // the size is 2 pixels x 4 bytes x 2 rows = 16.
  EXPECT_EQ(GetDIBits(c.dc, c.bitmap, 0, 2, nullptr, &query, DIB_RGB_COLORS), 1);
  EXPECT_EQ(query.bmiHeader.biBitCount, 32);
  EXPECT_EQ(query.bmiHeader.biSizeImage, 16u);
}

TEST_F(Gdi, SetDIBitsToDeviceWritesBottomUpRows) {
  Canvas c(2, 2);
  BITMAPINFO info;
  info.bmiHeader.biWidth = 2;
  info.bmiHeader.biHeight = 2;
  info.bmiHeader.biBitCount = 24;
  // Two rows of 6 colour bytes and 2 of padding. The first is the bottom row, so 10 belongs at (0,
  // 1) and 40 at (1, 0).
  const uint8_t rows[16] = {10, 10, 10, 20, 20, 20, 0, 0, 30, 30, 30, 40, 40, 40, 0, 0};
  EXPECT_EQ(SetDIBitsToDevice(c.dc, 0, 0, 2, 2, 0, 0, 0, 2, rows, &info, DIB_RGB_COLORS), 2);
  EXPECT_EQ(GetPixel(c.dc, 0, 1), RGB(10, 10, 10));
  EXPECT_EQ(GetPixel(c.dc, 1, 0), RGB(40, 40, 40));
}

TEST_F(Gdi, NearestPaletteIndexPrefersTheLowestOnTies) {
  const HPALETTE p = CreatePalette({{0, 0, 0, 0}, {10, 0, 0, 0}, {10, 0, 0, 0}, {255, 255, 255, 0}});
  // Entries 1 and 2 are equal and both 1 away from red 9, while entry 0 is 9 away; the lower index
  // has to win.
  EXPECT_EQ(GetNearestPaletteIndex(p, RGB(9, 0, 0)), 1u);
  EXPECT_EQ(GetNearestPaletteIndex(p, RGB(250, 250, 250)), 3u);
  DeleteObject(p);
}

TEST_F(Gdi, RegionsFromRectangleListsAndTheirLimit) {
  // A header of eight numbers (32 bytes long, type 1, 2 rectangles, 32 bytes of them, bounds 0, 0,
  // 10, 2), followed by the rectangles 2, 0, 5, 1 and 7, 1, 10, 2.
  std::vector<int32_t> block = {32, 1, 2, 32, 0, 0, 10, 2, 2, 0, 5, 1, 7, 1, 10, 2};
  HRGN r = ExtCreateRegion(nullptr, static_cast<uint32_t>(block.size() * 4), block.data());
  ASSERT_NE(r, 0u);
  EXPECT_TRUE(PtInRegion(r, 2, 0));
  // The right edge is exclusive: the first rectangle holds columns 2 to 4.
  EXPECT_FALSE(PtInRegion(r, 5, 0));
  EXPECT_TRUE(PtInRegion(r, 9, 1));
  // The same block that worked a moment ago is refused, since it holds two rectangles.
  SetMaxRegionRects(1);
  EXPECT_EQ(ExtCreateRegion(nullptr, static_cast<uint32_t>(block.size() * 4), block.data()), 0u);
  // The limit outlives the call it was set for. It is put back here so that the last
  // ExtCreateRegion tests the false count and not the limit.
  SetMaxRegionRects(0);
  const HRGN other = CreateRectRgn(0, 5, 1, 6);
  // r is both a source and the target, so the call must cope with overwriting its own input.
  EXPECT_EQ(CombineRgn(r, r, other, RGN_OR), COMPLEXREGION);
  OffsetRgn(r, 1, 0);
  EXPECT_TRUE(PtInRegion(r, 1, 5));
  RECT box;
  GetRgnBox(r, &box);
  // The rectangles span columns 0 to 10 and rows 0 to 6; the shift by one column gives 1 to 11.
  EXPECT_EQ(box, (RECT{1, 0, 11, 6}));
  // 99 rectangles of 16 bytes would need 1584 bytes after the header, where the block has 32.
  block[2] = 99;  // more rectangles than the block holds
  EXPECT_EQ(ExtCreateRegion(nullptr, static_cast<uint32_t>(block.size() * 4), block.data()), 0u);
  DeleteObject(r);
  DeleteObject(other);
}

TEST_F(Gdi, IconsDrawThroughTheirMasks) {
  // 1 x 1 icon: mask 0 (opaque), colour green.
  const HBITMAP mask = CreateBitmap(1, 1, 1, 1, nullptr);
  void* bits = nullptr;
  const HBITMAP color = Dib(1, 1, 24, &bits);
  static_cast<uint8_t*>(bits)[1] = 255;
  ICONINFO info{true, 0, 0, mask, color};
  const HICON icon = CreateIconIndirect(&info);
  // The icon has to live on its own copies: both bitmaps are deleted before it is first drawn.
  DeleteObject(mask);
  DeleteObject(color);
  ASSERT_NE(icon, 0u);
  Canvas c(1, 1);
  EXPECT_TRUE(DrawIcon(c.dc, 0, 0, icon));
  EXPECT_EQ(GetPixel(c.dc, 0, 0), RGB(0, 255, 0));
  ICONINFO back;
  ASSERT_TRUE(GetIconInfo(icon, &back));
  EXPECT_NE(back.hbmColor, 0u);
  // GetIconInfo hands out bitmaps that the caller must delete, apart from the icon itself.
  DeleteObject(back.hbmMask);
  DeleteObject(back.hbmColor);
  EXPECT_TRUE(DestroyIcon(icon));
}

}  // namespace
}  // namespace gdi

namespace gdi {
namespace {

TEST_F(Gdi, StretchDIBitsCountsBottomUpSourceRowsFromTheBottom) {
  Canvas c(2, 2);
  // A bottom-up 1 x 2 source: bottom row grey 10, top row grey 20.
  BITMAPINFO info;
  info.bmiHeader.biWidth = 1;
  info.bmiHeader.biHeight = 2;
  info.bmiHeader.biBitCount = 24;
  const uint8_t bits[8] = {10, 10, 10, 0, 20, 20, 20, 0};
  // Source row 0 from the bottom (grey 10) stretched over the whole destination.
  EXPECT_EQ(StretchDIBits(c.dc, 0, 0, 2, 2, 0, 0, 1, 1, bits, &info, DIB_RGB_COLORS, SRCCOPY), 1);
  EXPECT_EQ(GetPixel(c.dc, 1, 1), RGB(10, 10, 10));
  // The return value counts source rows, so it is 2 here and 1 above, although both calls fill the
  // same destination.
  EXPECT_EQ(StretchDIBits(c.dc, 0, 0, 2, 2, 0, 0, 1, 2, bits, &info, DIB_RGB_COLORS, SRCCOPY), 2);
  EXPECT_EQ(GetPixel(c.dc, 0, 0), RGB(20, 20, 20)) << "the top row on top";
  EXPECT_EQ(GetPixel(c.dc, 0, 1), RGB(10, 10, 10));
  EXPECT_EQ(c.bits[3], 0) << "24-bit data into a 32-bit bitmap: alpha 0";
}

TEST_F(Gdi, DeviceContextOverAWindowImage) {
  QImage window(3, 2, QImage::Format_RGB32);
  window.fill(Qt::white);
  const HDC dc = CreateDCOverImage(&window);
  ASSERT_NE(dc, 0u);
  const HBRUSH b = CreateSolidBrush(RGB(0, 0, 255));
  RECT r{0, 0, 1, 1};
  FillRect(dc, &r, b);
  DeleteObject(b);
  EXPECT_EQ(window.pixel(0, 0), qRgb(0, 0, 255)) << "top-down, opaque";
  EXPECT_EQ(GetPixel(dc, 2, 1), RGB(255, 255, 255));
  const HBITMAP other = CreateCompatibleBitmap(dc, 1, 1);
  // A context over an image accepts no other bitmap; other is therefore not selected anywhere and
  // can be deleted at once.
  EXPECT_EQ(SelectObject(dc, other), 0u) << "its bitmap stays";
  DeleteObject(other);
  DeleteDC(dc);
}

}  // namespace
}  // namespace gdi

namespace gdi {
namespace {

TEST_F(Gdi, AlphaBlendShrinksByAveragingUnderHalftone) {
  Canvas src(2, 1), dst(1, 1);
  const uint8_t px[8] = {0, 0, 200, 200, 0, 0, 0, 0};  // red at alpha 200, then transparent
  std::memcpy(src.bits, px, 8);
  SetStretchBltMode(dst.dc, HALFTONE);
  // Averaging happens on premultiplied values: (200 + 0) / 2 = 100 for red and for alpha alike,
  // then blended over an empty pixel.
  ASSERT_TRUE(AlphaBlend(dst.dc, 0, 0, 1, 1, src.dc, 0, 0, 2, 1, BLENDFUNCTION{0, 0, 255, AC_SRC_ALPHA}));
  EXPECT_EQ(dst.bits[2], 100);
  EXPECT_EQ(dst.bits[3], 100);
  SetStretchBltMode(dst.dc, COLORONCOLOR);
  // Cleared so that the first result does not show through: over red 100, a pixel of alpha 200
  // would give about 222 instead of 200.
  std::memset(dst.bits, 0, 4);
  ASSERT_TRUE(AlphaBlend(dst.dc, 0, 0, 1, 1, src.dc, 0, 0, 2, 1, BLENDFUNCTION{0, 0, 255, AC_SRC_ALPHA}));
  EXPECT_EQ(dst.bits[2], 200) << "nearest: the first pixel";
}

}  // namespace
}  // namespace gdi
