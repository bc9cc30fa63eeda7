/*
 * Draws text with a font handle or a font object and checks the resulting pixels. Without a
 * picture the object becomes an image just large enough for the text; with one, the text is
 * blended into it at a given place. Expected sizes come from measuring the same font on the screen
 * device context, and anti-aliased results are checked by ranges instead of exact pixels.
 */
#include <gtest/gtest.h>

#include "dib_pixels_support.h"
#include "imaging/c32bppdib.h"
#include "imaging/handle_check.h"
#include "imaging/std_font.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/handles.h"
#include "platform/gdi/text_out.h"

namespace {

using imaging::c32bppDIB;
using qmtest::Bgra;

// The loop copies the face name without its final zero, so it depends on LOGFONTW starting out
// zeroed.
gdi::LOGFONTW TestLogFont(int32_t height = -16) {
  gdi::LOGFONTW lf;
  lf.lfHeight = height;
  lf.lfWeight = 700;
  lf.lfQuality = 6;
  const char16_t face[] = u"DejaVu Sans";
  for (int i = 0; face[i]; ++i) lf.lfFaceName[i] = face[i];
  return lf;
}

// Owns one bold test font per test. It is created after the base SetUp and deleted before the base
// TearDown, so the handle does not outlive the test.
class TextDrawing : public qmtest::HandleCheckedTest {
 protected:
  void SetUp() override {
    qmtest::HandleCheckedTest::SetUp();
    const gdi::LOGFONTW lf = TestLogFont();
    font_ = gdi::CreateFontIndirect(&lf);
  }
  void TearDown() override {
    gdi::DeleteObject(font_);
    qmtest::HandleCheckedTest::TearDown();
  }
  gdi::SIZE Extent(const std::u16string& text) const {
    const gdi::HDC screen = gdi::GetDC(0);
    // The previous font goes back before the context is released, so font_ is no longer selected
    // when it is deleted.
    const gdi::HGDIOBJ old = gdi::SelectObject(screen, font_);
    gdi::SIZE size;
    gdi::GetTextExtentPoint32W(screen, text.data(), static_cast<int32_t>(text.size()), &size);
    gdi::SelectObject(screen, old);
    gdi::ReleaseDC(0, screen);
    return size;
  }
  // Columns with ink (alpha above 0) in rows [top, bottom).
  static std::pair<int32_t, int32_t> Ink(const c32bppDIB& d, int32_t top, int32_t bottom) {
    // Starting with lo at the width and hi at -1 makes lo greater than hi when no ink is found,
    // which callers can test for.
    int32_t lo = d.Width(), hi = -1;
    for (int32_t y = top; y < bottom; ++y)
      for (int32_t x = 0; x < d.Width(); ++x)
        if (Bgra(d, x, y)[3] > 0) lo = std::min(lo, x), hi = std::max(hi, x);
    return {lo, hi};
  }
  gdi::HFONT font_ = 0;
};

TEST_F(TextDrawing, NothingToDrawIsRefused) {
  c32bppDIB d;
  ASSERT_TRUE(d.InitializeDIB(4, 4));
  qmtest::FillBgra(d, 1, 2, 3, 255);
  // A snapshot of all pixels shows that refused calls draw nothing at all.
  const auto before = qmtest::AllPixels(d);
  EXPECT_FALSE(d.DrawText_hFont(font_, u""));
  EXPECT_FALSE(d.DrawText_hFont(0, u"x"));
  EXPECT_FALSE(d.DrawText_stdFont(nullptr, u"x"));
  EXPECT_EQ(qmtest::AllPixels(d), before);
  c32bppDIB empty;
  EXPECT_FALSE(empty.DrawText_hFont(font_, u""));
  // A refused call must not leave a blank image behind either.
  EXPECT_EQ(empty.Handle(), 0u);
}

TEST_F(TextDrawing, WithoutAPictureTheTextBecomesTheImage) {
  c32bppDIB d;
  ASSERT_TRUE(d.DrawText_hFont(font_, u"ab\r\nc"));
  const gdi::SIZE ab = Extent(u"ab"), c = Extent(u"c");
  EXPECT_EQ(d.Width(), std::max(ab.cx, c.cx));
  // Both lines get the height of the taller one, and the width is that of the wider line.
  EXPECT_EQ(d.Height(), 2 * std::max(ab.cy, c.cy));
  EXPECT_EQ(d.ImageType(), 7);
  EXPECT_EQ(d.Alpha(), 1);
  EXPECT_EQ(Bgra(d, 0, 0), (std::vector<uint8_t>{0, 0, 0, 0}));
  bool ink = false;
  for (int32_t y = 0; y < d.Height(); ++y)
    for (int32_t x = 0; x < d.Width(); ++x) {
      const auto p = Bgra(d, x, y);
      ASSERT_EQ(p[0], 0);  // black text: colour 0, alpha the coverage
      ink |= p[3] > 0;
    }
  EXPECT_TRUE(ink);
}

// Only the pair CR LF separates lines. A single LF stays in the run and is measured along with it.
TEST_F(TextDrawing, ALoneLineFeedDoesNotBreakTheLine) {
  c32bppDIB d;
  ASSERT_TRUE(d.DrawText_hFont(font_, u"ab\nc"));
  EXPECT_EQ(d.Height(), Extent(u"ab\nc").cy);
  EXPECT_EQ(d.Width(), Extent(u"ab\nc").cx);
}

TEST_F(TextDrawing, BackColorGivesAnOpaqueBitmap) {
  c32bppDIB d;
  // The last two arguments are the text colour and the back colour. Giving a back colour makes the
  // result opaque, with alpha kind 0 in place of 1.
  ASSERT_TRUE(d.DrawText_hFont(font_, u"Hi", 0, 0, 0, 0, 0, 0x000000, 0xFFFFFF));
  EXPECT_EQ(d.ImageType(), 1);
  EXPECT_EQ(d.Alpha(), 0);
  EXPECT_EQ(Bgra(d, 0, 0), (std::vector<uint8_t>{255, 255, 255, 255}));
  bool dark = false;
  for (int32_t y = 0; y < d.Height(); ++y)
    for (int32_t x = 0; x < d.Width(); ++x) {
      ASSERT_EQ(Bgra(d, x, y)[3], 255);
      // Black text on white must reach a clearly dark value somewhere, or the fill has covered it.
      dark |= Bgra(d, x, y)[0] < 64;
    }
  EXPECT_TRUE(dark);
}

TEST_F(TextDrawing, ColouredTextIsPremultipliedCoverage) {
  c32bppDIB d;
  ASSERT_TRUE(d.DrawText_hFont(font_, u"Wg", 0, 0, 0, 0, 0, 0x0000FF));  // red
  bool partial = false;
  for (int32_t y = 0; y < d.Height(); ++y)
    for (int32_t x = 0; x < d.Width(); ++x) {
      const auto p = Bgra(d, x, y);
      ASSERT_EQ(p[0], 0);
      ASSERT_EQ(p[1], 0);
      // Full red scaled by the coverage equals the coverage: 255 * a / 255 = a. Blue and green
      // stay 0.
      ASSERT_EQ(p[2], p[3]);
      partial |= p[3] > 0 && p[3] < 255;
    }
  EXPECT_TRUE(partial) << "greyscale anti-aliasing leaves partial coverage";
}

TEST_F(TextDrawing, AlignmentPlacesEachLine) {
  // The wide first line sets the image width, which leaves the narrow i room to move.
  const std::u16string text = u"WWWWWW\r\ni";
  // The values place the line left (0), centred (6) and right (2).
  for (int32_t align : {0, 6, 2}) {
    c32bppDIB d;
    ASSERT_TRUE(d.DrawText_hFont(font_, text, align));
    const int32_t lineHeight = d.Height() / 2, maxWidth = d.Width();
    // Looks only at the second line, as the first one fills the width under each alignment.
    const auto [lo, hi] = Ink(d, lineHeight, 2 * lineHeight);
    ASSERT_LE(lo, hi) << align;
    if (align == 0) {
      EXPECT_LT(lo, maxWidth / 4);
    } else if (align == 6) {
      EXPECT_NEAR((lo + hi) / 2.0, maxWidth / 2.0, 3.0);
    } else {
      EXPECT_GT(hi, 3 * maxWidth / 4);
      EXPECT_LT(hi, maxWidth);
    }
  }
}

TEST_F(TextDrawing, FontObjectHeightFollowsTheScreenResolution) {
  imaging::StdFont f;
  f.Size = 12;
  // Points become pixels by 12 * 96 / 72 = 16. The negative sign asks GDI for character height
  // instead of cell height.
  EXPECT_EQ(imaging::LogFontFromStdFont(f, 96).lfHeight, -16);
  f.Size = 10;
  // 10 * 96 / 72 = 13.33, rounded to 13.
  EXPECT_EQ(imaging::LogFontFromStdFont(f, 96).lfHeight, -13);
  f.Name = std::u16string(40, u'x');
  f.Italic = f.Strikethrough = true;
  f.Weight = 700;
  f.Charset = 2;
  const gdi::LOGFONTW lf = imaging::LogFontFromStdFont(f, 96);
  // The face name field holds 32 units, so a name of 40 is cut to 31 to leave room for the final
  // zero.
  EXPECT_EQ(std::u16string(lf.lfFaceName), std::u16string(31, u'x'));
  EXPECT_EQ(lf.lfItalic, 1);
  EXPECT_EQ(lf.lfUnderline, 0);
  EXPECT_EQ(lf.lfStrikeOut, 1);
  EXPECT_EQ(lf.lfWeight, 700);
  EXPECT_EQ(lf.lfCharSet, 2);
  EXPECT_EQ(lf.lfQuality, 6);
  EXPECT_EQ(lf.lfEscapement, 0);
}

TEST_F(TextDrawing, FontObjectDrawsAtItsSize) {
  imaging::StdFont f;
  f.Name = u"DejaVu Sans";
  f.Size = 12;
  c32bppDIB d;
  ASSERT_TRUE(d.DrawText_stdFont(&f, u"x"));
  // The match relies on a screen resolution of 96, where 12 points give the height -16.
  gdi::LOGFONTW lf = TestLogFont(-16);
  // The helper makes a bold font, while the font object was left at its default weight.
  lf.lfWeight = 400;
  const gdi::HFONT same = gdi::CreateFontIndirect(&lf);
  c32bppDIB e;
  ASSERT_TRUE(e.DrawText_hFont(same, u"x"));
  gdi::DeleteObject(same);
  EXPECT_EQ(d.Width(), e.Width());
  EXPECT_EQ(d.Height(), e.Height());
  EXPECT_EQ(qmtest::AllPixels(d), qmtest::AllPixels(e));
}

TEST_F(TextDrawing, EscapedFontIsDrawnUpright) {
  gdi::LOGFONTW lf = TestLogFont();
  // The angle is in tenths of a degree, so 900 is a quarter turn.
  lf.lfEscapement = 900;
  lf.lfOrientation = 900;
  const gdi::HFONT turned = gdi::CreateFontIndirect(&lf);
  c32bppDIB a, b;
  ASSERT_TRUE(a.DrawText_hFont(turned, u"Turn"));
  ASSERT_TRUE(b.DrawText_hFont(font_, u"Turn"));
  EXPECT_EQ(a.Width(), b.Width());
  EXPECT_EQ(qmtest::AllPixels(a), qmtest::AllPixels(b));
  gdi::LOGFONTW after;
  // Reads the font back through its handle, since drawing upright has to work on a copy.
  ASSERT_TRUE(gdi::GetFontInfo(turned, &after));
  EXPECT_EQ(after.lfEscapement, 900) << "the caller's font is not changed";
  gdi::DeleteObject(turned);
}

TEST_F(TextDrawing, IntoAPictureThroughRender) {
  c32bppDIB d;
  ASSERT_TRUE(d.InitializeDIB(120, 40));
  qmtest::FillBgra(d, 255, 255, 255, 255);
  d.SetAlpha(0);
  d.SetImageType(1);
  // The text's top-left corner goes to (10, 8), so dark pixels may appear only from there on.
  ASSERT_TRUE(d.DrawText_hFont(font_, u"Text", 0, 10, 8));
  EXPECT_EQ(d.Width(), 120);
  EXPECT_EQ(d.ImageType(), 1);
  EXPECT_EQ(Bgra(d, 0, 0), (std::vector<uint8_t>{255, 255, 255, 255}));
  EXPECT_EQ(Bgra(d, 119, 39), (std::vector<uint8_t>{255, 255, 255, 255}));
  int dark = 0;
  for (int32_t y = 0; y < 40; ++y)
    for (int32_t x = 0; x < 120; ++x) {
      const auto p = Bgra(d, x, y);
      // Blending onto an opaque picture must leave each pixel opaque.
      ASSERT_EQ(p[3], 255);
      if (p[0] < 128) {
        ++dark;
        EXPECT_GE(x, 10);
        EXPECT_GE(y, 8);
      }
    }
  EXPECT_GT(dark, 10);
  // Drawing needs the bitmap in a device context, and the call must take it out again.
  EXPECT_FALSE(d.isSelectedInOwnDC());
}

TEST_F(TextDrawing, OpacityAndCentringApplyToText) {
  c32bppDIB full, half;
  for (c32bppDIB* d : {&full, &half}) {
    ASSERT_TRUE(d->InitializeDIB(200, 60));
    qmtest::FillBgra(*d, 255, 255, 255, 255);
    d->SetAlpha(0);
  }
  // With the last argument true, (100, 30) is the middle of the text and no longer its top-left
  // corner. The 100 after the back colour of -1 is the opacity in percent.
  ASSERT_TRUE(full.DrawText_hFont(font_, u"III", 0, 100, 30, 0, 0, 0, -1, 100, -1, 0, true));
  ASSERT_TRUE(half.DrawText_hFont(font_, u"III", 0, 100, 30, 0, 0, 0, -1, 50, -1, 0, true));
  int32_t darkest = 255, darkestHalf = 255, lo = 200, hi = -1;
  for (int32_t y = 0; y < 60; ++y)
    for (int32_t x = 0; x < 200; ++x) {
      const uint8_t v = Bgra(full, x, y)[0];
      darkest = std::min<int32_t>(darkest, v);
      darkestHalf = std::min<int32_t>(darkestHalf, Bgra(half, x, y)[0]);
      // The limit of 250 leaves out faint edge pixels, which would blur the measured extent.
      if (v < 250) lo = std::min(lo, x), hi = std::max(hi, x);
    }
  EXPECT_EQ(darkest, 0);
  // Black at 50 percent over white gives 255 / 2, about 128.
  EXPECT_NEAR(darkestHalf, 128, 2);
  EXPECT_NEAR((lo + hi) / 2.0, 100, 4);
}

}  // namespace
