/*
 * Checks the view arithmetic for a 1920 x 1200 picture in a 1000 x 500 display, whose proportions
 * differ so that fitting leaves space at the sides. ViewRect is in picture pixels and may reach
 * outside the picture, while TruePicRect is in display pixels. The fit, zoom and scroll functions
 * change a ViewState in place, so each call starts from what the one before left.
 */
#include <gtest/gtest.h>

#include "canvas/view.h"

namespace canvas {
namespace {

const QSize kPic(1920, 1200), kDisp(1000, 500);

TEST(View, FitImageShowsTheWholePictureWithTheDisplaysProportions) {
  ViewState v;
  FitOrFullViewRect(v, 0, kPic, kDisp);
  // The view takes the display's 2:1 shape, so the height of 1200 needs a width of 2400, and Left
  // is (1920 - 2400) / 2 = -240.
  EXPECT_EQ(v.ViewRect, (IntRect{-240, 0, 2400, 1200}));
  EXPECT_FALSE(v.HScroll.Visible);
  EXPECT_FALSE(v.VScroll.Visible);
  EXPECT_EQ(v.TruePicRect, (IntRect{100, 0, 800, 500}));
  EXPECT_EQ(v.ZoomMode, 0);
}

TEST(View, FullImageShowsOnePicturePixelPerDisplayPixel) {
  ViewState v;
  FitOrFullViewRect(v, 1, kPic, kDisp);
  EXPECT_EQ(v.ViewRect, (IntRect{460, 350, 1000, 500}));
  EXPECT_TRUE(v.HScroll.Visible);
  EXPECT_TRUE(v.VScroll.Visible);
  // The range is what the view leaves out, 1920 - 1000, and the centred start is half of it.
  EXPECT_EQ(v.HScroll.Max, 920);
  EXPECT_EQ(v.HScroll.Value, 460);
  EXPECT_EQ(v.VScroll.Max, 700);
  EXPECT_EQ(v.VScroll.Value, 350);
  EXPECT_EQ(v.HScroll.LargeChange, 10);
  EXPECT_EQ(v.TruePicRect, (IntRect{0, 0, 1000, 500}));
  EXPECT_EQ(v.ScrollEventsOn, -1);
}

TEST(View, CoarseZoomInKeepsTheCentre) {
  ViewState v;
  v.ViewRect = {0, 0, 1000, 500};
  ZoomViewRect(v, ZoomIn, 1.1f, kPic, kDisp);
  // 1000 / 1.1 rounds to 909 and 500 / 1.1 to 455; the offsets 45.5 and 22.5 become 46 and 22,
  // halves going to the even number.
  EXPECT_EQ(v.ViewRect, (IntRect{46, 22, 909, 455}));
}

TEST(View, SmallSidesDoNotChangeUnderRounding) {
  struct Case {
    int mode;
    float factor;
    int side;
    bool changes;
  };
  // 50 / 1.01 is 49.505 and rounds back to 50, so the zoom sticks; 51 / 1.01 is 50.495 and drops
  // to 50.
  for (const Case& c : {Case{ZoomIn, 1.01f, 50, false}, Case{ZoomOut, 1.01f, 50, false}, Case{ZoomIn, 1.01f, 51, true},
                        Case{ZoomIn, 1.1f, 5, false}, Case{ZoomIn, 1.1f, 6, true}, Case{ZoomOut, 1.1f, 4, false},
                        Case{ZoomOut, 1.1f, 5, true}}) {
    ViewState v;
    v.ViewRect = {10, 10, c.side, c.side};
    ZoomViewRect(v, c.mode, c.factor, kPic, kDisp);
    EXPECT_EQ(v.ViewRect.Width != c.side, c.changes) << c.mode << " " << c.factor << " " << c.side;
  }
}

TEST(View, ZoomingOutPastThePictureCentresItAndHidesThatBar) {
  ViewState v;
  v.ViewRect = {100, 100, 1800, 1000};
  ZoomViewRect(v, ZoomOut, 1.1f, kPic, kDisp);
  // 1980 wide: larger than the picture across, still smaller down.
  EXPECT_EQ(v.ViewRect.Width, 1980);
  // Keeping the old centre of 1000 would give 10; a view wider than the picture is centred on it
  // instead, (1920 - 1980) / 2.
  EXPECT_EQ(v.ViewRect.Left, -30);
  EXPECT_FALSE(v.HScroll.Visible);
  EXPECT_TRUE(v.VScroll.Visible);
  EXPECT_EQ(v.ViewRect.Height, 1100);
  EXPECT_EQ(v.ViewRect.Top, 50);
}

TEST(View, ZoomOutIsCappedBeforeTheRectangleOverflows) {
  ViewState v;
  FitOrFullViewRect(v, 0, kPic, kDisp);
  // Uncapped, a width of 2400 growing by 1.1 would pass the 32-bit limit after about 144 steps.
  for (int i = 0; i < 1000; ++i) ZoomViewRect(v, ZoomOut, 1.1f, kPic, kDisp);
  EXPECT_GT(v.ViewRect.Width, 0);
  EXPECT_LE(v.ViewRect.Width, MaxViewSide(kPic, kDisp));
  EXPECT_LE(v.ViewRect.Height, MaxViewSide(kPic, kDisp));
  EXPECT_LE(v.ViewRect.Left, 0);
  // Zooming in again still works.
  const int w = v.ViewRect.Width;
  ZoomViewRect(v, ZoomIn, 1.1f, kPic, kDisp);
  EXPECT_LT(v.ViewRect.Width, w);
}

TEST(View, ScrollingMovesTheViewOnlyForTheUsersChanges) {
  ViewState v;
  FitOrFullViewRect(v, 1, kPic, kDisp);
  EXPECT_TRUE(ScrollView(v, true, 100));
  EXPECT_EQ(v.ViewRect.Left, 100);
  EXPECT_TRUE(ScrollView(v, false, 9999));
  // A value beyond the bar's range stops at its maximum, 1200 - 500.
  EXPECT_EQ(v.ViewRect.Top, 700);
  v.ScrollEventsOn = 0;
  EXPECT_FALSE(ScrollView(v, true, 5));
  EXPECT_EQ(v.ViewRect.Left, 100);
}

TEST(View, QuarterTurnsCarryTheCentre) {
  const IntRect view{100, 50, 400, 200};  // centre (300, 150) on a 1920 x 1200 picture
  // The centre (300, 150) moves to (150, 1920 - 300), and the view keeps its own width and height.
  EXPECT_EQ(RotateViewRect(1920, 1200, 0, view), (IntRect{-50, 1520, 400, 200}));
  EXPECT_EQ(RotateViewRect(1920, 1200, 1, view), (IntRect{850, 200, 400, 200}));
  EXPECT_EQ(RotateViewRect(1920, 1200, 2, view), (IntRect{}));
}

TEST(View, ZoomControlsStepTheirWay) {
  EXPECT_EQ(ZoomLabelStep(0).mode, ZoomIn);
  EXPECT_EQ(ZoomLabelStep(2).mode, ZoomOut);
  EXPECT_FLOAT_EQ(ZoomLabelStep(3).factor, 1.1f);
  EXPECT_EQ(ZoomButtonStep(0).mode, ZoomOut);
  EXPECT_EQ(ZoomButtonStep(2).mode, ZoomIn);
}

TEST(View, RenderSamplesTheViewAndKeepsTheBackColourBeyondThePicture) {
  QImage pic(200, 100, QImage::Format_RGB32);
  pic.fill(Qt::red);
  QImage disp(100, 50, QImage::Format_RGB32);
  // Fit view of a 2:1 picture on a 2:1 display: all red.
  RenderView(disp, pic, {0, 0, 200, 100}, Qt::black);
  EXPECT_EQ(disp.pixel(1, 1) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(disp.pixel(98, 48) & 0xFFFFFF, 0xFF0000u);
  // A view twice as wide, centred: bands of back colour on both sides.
  RenderView(disp, pic, {-100, 0, 400, 100}, Qt::black);
  // Each display pixel covers four picture pixels, so the 100 outside on the left fill columns 0
  // to 24.
  EXPECT_EQ(disp.pixel(5, 25) & 0xFFFFFF, 0u);
  EXPECT_EQ(disp.pixel(50, 25) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(disp.pixel(95, 25) & 0xFFFFFF, 0u);
}

}  // namespace
}  // namespace canvas
