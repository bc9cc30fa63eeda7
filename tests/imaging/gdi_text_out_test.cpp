// Text output of the GDI layer, as the image object's text drawing uses it.
#include "platform/gdi/text_out.h"

#include <gtest/gtest.h>

#include "platform/gdi/bitmaps.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/handles.h"

namespace {

// A negative height asks GDI for that character height rather than the cell height. The caller
// owns the font and must select it out of any context before deleting it.
gdi::HFONT MakeFont(int32_t height, int32_t weight = 400) {
  gdi::LOGFONTW lf;
  lf.lfHeight = height;
  lf.lfWeight = weight;
  lf.lfQuality = gdi::CLEARTYPE_NATURAL_QUALITY;
  const char16_t face[] = u"DejaVu Sans";
  for (int i = 0; face[i]; ++i) lf.lfFaceName[i] = face[i];
  return gdi::CreateFontIndirect(&lf);
}

// A memory context over a zeroed W x H 32-bit DIB section.
struct Canvas {
  gdi::HBITMAP bmp = 0;
  gdi::HDC dc = 0;
  // The context's original bitmap, kept so that the destructor can put it back.
  gdi::HGDIOBJ old = 0;
  uint8_t* bits = nullptr;
  int32_t w, h;
  Canvas(int32_t width, int32_t height) : w(width), h(height) {
    gdi::BITMAPINFO bmi;
    bmi.bmiHeader.biWidth = w;
    // A positive height makes the section bottom-up, which is why at() counts rows from h - 1.
    bmi.bmiHeader.biHeight = h;
    bmi.bmiHeader.biBitCount = 32;
    void* p = nullptr;
    bmp = gdi::CreateDIBSection(0, &bmi, gdi::DIB_RGB_COLORS, &p);
    bits = static_cast<uint8_t*>(p);
    dc = gdi::CreateCompatibleDC(0);
    old = gdi::SelectObject(dc, bmp);
  }
  ~Canvas() {
    // The order matters: GDI does not delete a bitmap that is still selected into a context, so
    // the old one goes back first.
    gdi::SelectObject(dc, old);
    gdi::DeleteDC(dc);
    gdi::DeleteObject(bmp);
  }
  const uint8_t* at(int32_t x, int32_t y) const { return bits + (static_cast<size_t>(h - 1 - y) * w + x) * 4; }
  // Columns that carry ink (blue byte above 0).
  std::pair<int32_t, int32_t> inkColumns() const {
    // These start values also serve as the empty result: a canvas without ink gives {w, -1}, so lo
    // is greater than hi.
    int32_t lo = w, hi = -1;
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x)
        if (at(x, y)[0] > 0) lo = std::min(lo, x), hi = std::max(hi, x);
    return {lo, hi};
  }
};

TEST(GdiTextOut, MeasuresWithTheSelectedFont) {
  const gdi::HDC screen = gdi::GetDC(0);
  const gdi::HFONT small = MakeFont(-12), big = MakeFont(-24);
  // Text is measured with whatever font is selected, so the same string is measured twice around a
  // font change. The screen context is shared and gets its old font back before release.
  const gdi::HGDIOBJ old = gdi::SelectObject(screen, small);
  gdi::SIZE a, b, empty;
  ASSERT_TRUE(gdi::GetTextExtentPoint32W(screen, u"Hello", 5, &a));
  ASSERT_TRUE(gdi::GetTextExtentPoint32W(screen, u"", 0, &empty));
  gdi::SelectObject(screen, big);
  ASSERT_TRUE(gdi::GetTextExtentPoint32W(screen, u"Hello", 5, &b));
  gdi::TEXTMETRICW tm;
  ASSERT_TRUE(gdi::GetTextMetricsW(screen, &tm));
  gdi::SelectObject(screen, old);
  gdi::ReleaseDC(0, screen);
  gdi::DeleteObject(small);
  gdi::DeleteObject(big);
  EXPECT_GT(a.cx, 0);
  EXPECT_GT(b.cx, a.cx);
  EXPECT_GT(b.cy, a.cy);
  EXPECT_EQ(empty.cx, 0);
  // Holds because the big font is still the selected one for both the last extent and the metrics.
  EXPECT_EQ(tm.tmHeight, b.cy);
  EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
  EXPECT_EQ(tm.tmOverhang, 0);
}

TEST(GdiTextOut, WhiteOnBlackLeavesGreyCoverageAndPlainAlpha) {
  Canvas c(60, 30);
  const gdi::HFONT font = MakeFont(-20);
  const gdi::HGDIOBJ old = gdi::SelectObject(c.dc, font);
  // White text on the zeroed canvas makes each colour byte the glyph's coverage: 0 outside, 255
  // inside, values between at the edges.
  gdi::SetTextColor(c.dc, 0xFFFFFF);
  gdi::SetBkMode(c.dc, gdi::TRANSPARENT);
  ASSERT_TRUE(gdi::TextOutW(c.dc, 2, 2, u"Ag", 2));
  gdi::SelectObject(c.dc, old);
  gdi::DeleteObject(font);
  bool partial = false, full = false;
  for (int32_t y = 0; y < c.h; ++y)
    for (int32_t x = 0; x < c.w; ++x) {
      const uint8_t* p = c.at(x, y);
      ASSERT_EQ(p[0], p[1]);  // greyscale anti-aliasing: no colour fringes
      ASSERT_EQ(p[1], p[2]);
      ASSERT_EQ(p[3], 0);     // plain drawing leaves the bitmap's plain alpha
      partial |= p[0] > 0 && p[0] < 255;
      full |= p[0] == 255;
    }
  EXPECT_TRUE(partial);
  EXPECT_TRUE(full);
}

TEST(GdiTextOut, AlignmentPlacesTheReferencePoint) {
  const gdi::HFONT font = MakeFont(-16);
  int32_t width = 0;
  {
    const gdi::HDC screen = gdi::GetDC(0);
    const gdi::HGDIOBJ old = gdi::SelectObject(screen, font);
    gdi::SIZE s;
    // The advance width is measured first, because the expected left edges below are derived from
    // it.
    gdi::GetTextExtentPoint32W(screen, u"IIII", 4, &s);
    width = s.cx;
    gdi::SelectObject(screen, old);
    gdi::ReleaseDC(0, screen);
  }
  const struct {
    uint32_t align;
    // The reference point is x = 50. With a width of 20 the box would run from 50 for left, 40 for
    // centre and 30 for right alignment.
    int32_t left;  // where the advance box starts
  } cases[] = {{gdi::TA_LEFT, 50}, {gdi::TA_CENTER, 50 - width / 2}, {gdi::TA_RIGHT, 50 - width}};
  for (const auto& k : cases) {
    // A new canvas per case keeps earlier ink out of the column search. The font is shared, so it
    // is selected out of each canvas and deleted only after the loop.
    Canvas c(120, 24);
    const gdi::HGDIOBJ old = gdi::SelectObject(c.dc, font);
    gdi::SetTextColor(c.dc, 0xFFFFFF);
    gdi::SetBkMode(c.dc, gdi::TRANSPARENT);
    gdi::SetTextAlign(c.dc, k.align);
    gdi::TextOutW(c.dc, 50, 2, u"IIII", 4);
    gdi::SelectObject(c.dc, old);
    const auto [lo, hi] = c.inkColumns();
    EXPECT_GE(lo, k.left) << k.align;
    EXPECT_LE(hi, k.left + width) << k.align;
    // Four equal letters take a quarter of the width each, so the first one must leave ink in the
    // first quarter. This catches text that sits in the box but starts too late.
    EXPECT_LT(lo, k.left + width / 4) << k.align;
  }
  gdi::DeleteObject(font);
}

TEST(GdiTextOut, OpaqueBackgroundFillsTheCell) {
  Canvas c(80, 30);
  const gdi::HFONT font = MakeFont(-16);
  const gdi::HGDIOBJ old = gdi::SelectObject(c.dc, font);
  // The text is black, so red can only come from the background fill.
  gdi::SetTextColor(c.dc, 0x000000);
  gdi::SetBkColor(c.dc, 0x0000FF);
  gdi::SetBkMode(c.dc, gdi::OPAQUE);
  gdi::TextOutW(c.dc, 0, 0, u"x", 1);
  gdi::SelectObject(c.dc, old);
  gdi::DeleteObject(font);
  EXPECT_EQ(c.at(0, 0)[2], 255);   // red cell corner
  // One small letter's cell ends well before the far corner of the 80 x 30 canvas, which keeps its
  // zero bytes.
  EXPECT_EQ(c.at(79, 29)[2], 0);   // outside the cell
}

}  // namespace
