/*
 * Checks the window layout arithmetic against worked numbers for one example screen. Each test
 * fills a LayoutInput from Example(), passes it to ComputeLayout and compares the resulting
 * places. Screen and task bar sizes go in as twips and the inner window size as pixels; results
 * are pixels, except restoredSize and the fields whose names end in Twips.
 */
#include <gtest/gtest.h>

#include "shell/layout.h"

using shell::ComputeLayout;
using shell::LayoutInput;

namespace {
// 15 twips per pixel, a 1920 x 1080 screen, a 40-pixel task bar at the bottom, the
// maximised window's inner area 1920 x 1017.
LayoutInput Example() {
  LayoutInput in;
  in.twipsX = in.twipsY = 15;
  in.screenWidthTwips = 1920 * 15;
  in.screenHeightTwips = 1080 * 15;
  in.taskbarTwips = 40 * 15;
  in.innerWidth = 1920;
  in.innerHeight = 1017;
  return in;
}
}  // namespace

TEST(Layout, TheWorkedExample) {
  const auto L = ComputeLayout(Example());
  EXPECT_EQ(L.Tb, 40);
  // The task bar's 600 twips are 40 pixels, and 1017 - 40 = 977.
  EXPECT_EQ(L.AH, 977);
  EXPECT_EQ(L.SW, 1920);
  EXPECT_EQ(L.FraTopButtons, QRectF(0, 0, 1920, 34));
  EXPECT_EQ(L.picFraIconMain, QRectF(0, 18, 1728, 106));
  EXPECT_EQ(L.FraShapes.topLeft(), QPointF(1768, 18));
  EXPECT_EQ(L.FraShapes.height(), 125);
  EXPECT_EQ(L.picFrame, QRectF(0, 124, 1920, 800));
  // An 18-pixel margin on each side leaves 1920 - 36 = 1884 by 800 - 36 = 764.
  EXPECT_EQ(L.picDisplay, QRectF(18, 18, 1884, 764));
  EXPECT_EQ(L.HScroll, QRectF(18, 782, 1884, 18));
  EXPECT_EQ(L.VScroll, QRectF(1902, 18, 18, 764));
  EXPECT_EQ(L.FraBottom, QRectF(0, 940, 1920, 37));
  EXPECT_DOUBLE_EQ(L.fraInsertPic.width(), 0.38 * 1920);
  EXPECT_DOUBLE_EQ(L.fraInsertPic.height(), 0.38 * 977);
  EXPECT_DOUBLE_EQ(L.fraInsertPic.left(), 20);
  // The box ends 20 pixels above the frame's bottom: 800 - 20 - 371.26 = 408.74. The tolerance
  // absorbs floating-point rounding.
  EXPECT_NEAR(L.fraInsertPic.top(), 408.74, 1e-9);
  EXPECT_EQ(L.picLittle, QRectF(20, 800 - 128 - 18, 128, 128));
  EXPECT_EQ(L.picFraIcons, QRectF(0, 11, 1728, 68));
  EXPECT_EQ(L.HSIcon, QRectF(0, 90, 1728, 16));
  EXPECT_EQ(L.fraFlag.topLeft(), QPointF(0, 34));
  EXPECT_EQ(L.picBigIconTop, 124);
  EXPECT_EQ(L.restoredSize, QSizeF(1920 * 15 + 50000, 1080 * 15 + 50000));
}

TEST(Layout, BottomBarGroupsAreCentredAsAPair) {
  const auto L = ComputeLayout(Example());
  // The groups are 2535 and 9945 twips wide, so (28800 - 12480) / 2 = 8160 twips stay free on
  // either side.
  EXPECT_DOUBLE_EQ(L.FraBackRotateLeftTwips, (1920 * 15 - 9945 - 2535) / 2.0);
  EXPECT_DOUBLE_EQ(L.frazoomLeftTwips, L.FraBackRotateLeftTwips + 2535);
}

TEST(Layout, EditorInsideAndItsCentredToolRow) {
  const auto L = ComputeLayout(Example());
  // The box as placed: 730 x 371.
  EXPECT_EQ(L.picInsert, QRectF(16, 17, 730 - 32, 371 - 23 - 17));
  EXPECT_EQ(L.imgMove, QRectF(16, 0, 730 - 32, 17));
  EXPECT_EQ(L.imgInsert[0].topLeft(), QPointF(730 - 16, 0));
  EXPECT_EQ(L.imgInsert[2].topLeft(), QPointF(0, 371 - 17));
  EXPECT_EQ(L.imgInsert[3].topLeft(), QPointF(730 - 16, 371 - 17));
  // The tool row fills the box to its lower edge: 17 + 331 + 23 = 371.
  EXPECT_EQ(L.picfratools, QRectF(16, 17 + 331, 698, 23));
  const auto& t = L.tools;
  // The tools take 345 pixels. Four gaps of 4 and one of 8, before mirror, make 24, so 369 are
  // used and (698 - 369) / 2 = 164.5 remain on each side.
  const double used = 71 + 28 + 13 + 94 + 28 + 111 + 6 * 4;
  EXPECT_DOUBLE_EQ(t.retouch, (698 - used) / 2);
  EXPECT_DOUBLE_EQ(t.rotateLeft, t.retouch + 71 + 4);
  EXPECT_DOUBLE_EQ(t.mirrorCheck, t.rotateLeft + 28 + 4);
  EXPECT_DOUBLE_EQ(t.mirror, t.mirrorCheck + 13 + 8);
  EXPECT_DOUBLE_EQ(t.rotateRight, t.mirror + 94 + 4);
  EXPECT_DOUBLE_EQ(t.fullShape, t.rotateRight + 28 + 4);
  EXPECT_DOUBLE_EQ(698 - (t.fullShape + 111), t.retouch);  // centred
}

TEST(Layout, SidePanels) {
  const auto L = ComputeLayout(Example());
  EXPECT_EQ(L.FraRegion, QRectF(1920 - 191 - 18 - 2, 143, 191, 34));
  EXPECT_EQ(L.FraBackground.topLeft(), QPointF(1709, 143));
  EXPECT_EQ(L.FraSubShape.topLeft(), QPointF(1709, 177));
  EXPECT_EQ(L.FraBorder.topLeft(), QPointF(1709, 177 + 55));
  // Shares its corner with FraSubShape, directly below FraRegion: 143 + 34 = 177.
  EXPECT_EQ(L.FraMainShape.topLeft(), QPointF(1709, 177));
  EXPECT_EQ(L.FraFill.topLeft(), L.FraBorder.topLeft());
  EXPECT_EQ(L.FraTextColors.topLeft(), QPointF(1709, 143));
  EXPECT_EQ(L.FraText.topLeft(), QPointF(1709, 143));
  EXPECT_EQ(L.FraBackIcon.topLeft(), QPointF(1920 - 725 - 18, 143));
  EXPECT_EQ(L.FraColorWheel.topLeft(), QPointF(1709, 143 + 122));
  EXPECT_EQ(L.FraGrad.topLeft(), QPointF(1709, 143 + 122 + 273));
}

TEST(Layout, TaskbarElsewhereAndOtherTwips) {
  auto in = Example();
  in.taskbarTwips = 0;  // at the left, right or top
  EXPECT_EQ(ComputeLayout(in).Tb, 0);
  EXPECT_EQ(ComputeLayout(in).AH, 1017);
  // The top offset is a fixed length in twips: 18 pixels at 15 twips are 270 twips, which at 12
  // twips per pixel become 22.5 pixels.
  in.twipsX = in.twipsY = 12;
  in.screenWidthTwips = 1920 * 12;
  in.screenHeightTwips = 1080 * 12;
  const auto L = ComputeLayout(in);
  EXPECT_DOUBLE_EQ(L.h0, 22.5);
  EXPECT_DOUBLE_EQ(L.picFraIconMain.top(), 22.5);
  EXPECT_DOUBLE_EQ(shell::Layout::IconLeft(23), 2 + 72 * 23);
}
