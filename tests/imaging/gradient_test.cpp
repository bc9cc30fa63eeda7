/*
 * Draws gradients into an off-screen 32-bit bitmap and reads the pixels back. TestSurface starts
 * out filled with green, so a pixel the gradient misses still reads 0x00FF00. The Gradient fixture
 * collects reported messages and compares the number of live GDI handles before and after the
 * test. Surfaces are locals of the test bodies, so their handles are released before TearDown
 * counts.
 */
#include "imaging/gradient.h"

#include <gtest/gtest.h>
#include <limits>

#include "platform/gdi/bitmaps.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/handles.h"
#include "platform/gdi/sys_color.h"

namespace {

// A W x H drawing surface: a memory context holding a 32-bit DIB section.
class TestSurface : public imaging::clsGradient::Surface {
 public:
  TestSurface(int32_t w, int32_t h) : w_(w), h_(h) {
    gdi::BITMAPINFO bmi;
    bmi.bmiHeader.biWidth = w;
    bmi.bmiHeader.biHeight = h;
    bmi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    bmp_ = gdi::CreateDIBSection(0, &bmi, gdi::DIB_RGB_COLORS, &bits);
    dc_ = gdi::CreateCompatibleDC(0);
    old_ = gdi::SelectObject(dc_, bmp_);
    // Paint a marker colour so that untouched pixels show.
    const gdi::RECT all{0, 0, w, h};
    const gdi::HBRUSH marker = gdi::CreateSolidBrush(0x00FF00);
    gdi::FillRect(dc_, &all, marker);
    gdi::DeleteObject(marker);
  }
  ~TestSurface() override {
    // The bitmap has to leave the context before it is deleted, because GDI does not delete a
    // bitmap that is still selected.
    gdi::SelectObject(dc_, old_);
    gdi::DeleteDC(dc_);
    gdi::DeleteObject(bmp_);
  }
  gdi::HDC hDC() const override { return dc_; }
  bool GetClientRect(gdi::RECT& rect) const override {
    rect = {0, 0, w_, h_};
    return true;
  }
  uint32_t Pixel(int32_t x, int32_t y) const { return gdi::GetPixel(dc_, x, y); }

 private:
  int32_t w_, h_;
  gdi::HBITMAP bmp_ = 0;
  gdi::HDC dc_ = 0;
  gdi::HGDIOBJ old_ = 0;
};

class Gradient : public ::testing::Test {
 protected:
  void SetUp() override {
    live_ = gdi::LiveHandles();
    // The sink captures this, so TearDown must replace it before the fixture is destroyed.
    imaging::clsGradient::SetMessageSink([this](const std::string& text, const std::string& caption) {
      messages_.push_back(caption + ": " + text);
    });
  }
  void TearDown() override {
    imaging::clsGradient::SetMessageSink({});
    EXPECT_EQ(gdi::LiveHandles(), live_);
  }
  int live_ = 0;
  std::vector<std::string> messages_;
};

TEST_F(Gradient, DefaultsAndSetters) {
  imaging::clsGradient g;
  EXPECT_EQ(g.Color1(), 0xFFFFD0);
  EXPECT_EQ(g.Color2(), 0xFF80FF);
  EXPECT_EQ(g.Angle(), 0.0f);
  g.SetAngle(-90);
  EXPECT_EQ(g.Angle(), 270.0f);
  g.SetAngle(720);
  EXPECT_EQ(g.Angle(), 0.0f);
  // The high bit marks a system colour and the low byte is its index: 5 is resolved to the window
  // colour when set, while index 0x19 given to SetColor2 below reads back unchanged.
  g.SetColor1(static_cast<int32_t>(0x80000005));
  EXPECT_EQ(g.Color1(), static_cast<int32_t>(gdi::GetSysColor(gdi::COLOR_WINDOW)));
  g.SetColor2(static_cast<int32_t>(0x80000019));
  EXPECT_EQ(g.Color2(), static_cast<int32_t>(0x80000019));
  g.SetColor2(0x123456);
  EXPECT_EQ(g.Color2(), 0x123456);
}

TEST_F(Gradient, AngleZeroPaintsColumnsFromTheLeft) {
  TestSurface surface(4, 2);
  imaging::clsGradient g;
  g.SetColor1(0x000000);
  g.SetColor2(0xFFFFFF);
  ASSERT_TRUE(g.Draw(surface));
  // Six lines of a six-step blend (increment 42.5); columns 0..3 show colours 0..3.
  const uint32_t expected[4] = {0x000000, 0x2A2A2A, 0x555555, 0x808080};
  // 42.5 becomes 42 (0x2A) and 127.5 becomes 128 (0x80), so halves go to the even neighbour.
  for (int x = 0; x < 4; ++x)
    for (int y = 0; y < 2; ++y) EXPECT_EQ(surface.Pixel(x, y), expected[x]) << x << "," << y;
  EXPECT_TRUE(messages_.empty());
}

TEST_F(Gradient, AngleNinetyPaintsRowsFromTheBottom) {
  TestSurface surface(4, 2);
  imaging::clsGradient g;
  g.SetColor1(0x000000);
  g.SetColor2(0xFFFFFF);
  g.SetAngle(90);
  ASSERT_TRUE(g.Draw(surface));
  // The values fit a step of 255 / 4 = 63.75: one step rounds to 0x40 on the bottom row, two steps
  // to 0x80 on the top row.
  for (int x = 0; x < 4; ++x) {
    EXPECT_EQ(surface.Pixel(x, 1), 0x404040u);
    EXPECT_EQ(surface.Pixel(x, 0), 0x808080u);
  }
}

TEST_F(Gradient, EveryPixelIsPaintedAtAnyAngle) {
  for (float angle : {0.f, 30.f, 45.f, 90.f, 135.f, 180.f, 225.f, 270.f, 300.f, 359.f}) {
    TestSurface surface(13, 7);
    imaging::clsGradient g;
    g.SetAngle(angle);
    ASSERT_TRUE(g.Draw(surface)) << angle;
    // Both default colours have 0xFF as their top byte, so no blend between them can equal the
    // green marker.
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 13; ++x) ASSERT_NE(surface.Pixel(x, y), 0x00FF00u) << angle << ": " << x << "," << y;
  }
}

TEST_F(Gradient, WideAreaIsPaintedToTheLastColumn) {
  TestSurface surface(600, 3);
  imaging::clsGradient g;
  g.SetColor1(0x000000);
  g.SetColor2(0xFF0000);
  ASSERT_TRUE(g.Draw(surface));
  EXPECT_EQ(surface.Pixel(0, 1), 0u);
  EXPECT_NE(surface.Pixel(599, 1), 0x00FF00u);
  // Red and green stay 0 here, so comparing the whole values compares the blue bytes.
  EXPECT_GT(surface.Pixel(599, 1), surface.Pixel(300, 1));
}

TEST_F(Gradient, TinyAreaIsNotPainted) {
  TestSurface surface(1, 5);
  imaging::clsGradient g;
  EXPECT_FALSE(g.Draw(surface));
  EXPECT_EQ(surface.Pixel(0, 0), 0x00FF00u);
}

TEST_F(Gradient, AngleThatIsNotANumberIsReportedOnce) {
  TestSurface surface(4, 4);
  imaging::clsGradient g;
  g.SetAngle(std::numeric_limits<float>::quiet_NaN());
  EXPECT_FALSE(g.Draw(surface));
  // Comparing the whole list also proves that SetAngle reported nothing itself.
  EXPECT_EQ(messages_, (std::vector<std::string>{"GradientRect: Overflow"}));
}

}  // namespace
