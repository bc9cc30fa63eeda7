// The editor's geometry on numbers alone: fitting, the largest crop, the grips, the
// fixed-aspect resize, the frame move and the editor box's bounds.
#include <gtest/gtest.h>

#include "panels/picture_editor_geometry.h"

namespace {

using namespace panels;

// The smaller of the two scales is used and the rest is split evenly. For 400 x 300 in a 300 x 300
// box the scale is 0.75, giving 300 x 225 and a top of 75 / 2 = 37.5.
TEST(PictureEditorGeometry, FitsPictureCentredKeepingItsAspect) {
  struct Case { int w, h; double bw, bh; IntRect fitted; };
  const Case cases[] = {
      {400, 300, 300, 300, {0, 38, 300, 225}},  // top 37.5 rounds to the even 38
      {400, 300, 128, 128, {0, 16, 128, 96}},   // the thumbnail
      {300, 200, 300, 200, {0, 0, 300, 200}},   // equal aspects fill the box
      {300, 600, 300, 300, {75, 0, 150, 300}},  // taller than the box
  };
  for (const auto& c : cases) {
    const auto f = FitPicture(c.w, c.h, c.bw, c.bh);
    ASSERT_TRUE(f) << c.w << "x" << c.h;
    EXPECT_EQ(*f, c.fitted) << c.w << "x" << c.h << " in " << c.bw << "x" << c.bh;
  }
  // A zero size on either side gives no result instead of a division by zero, so callers must test
  // the optional before using it.
  EXPECT_FALSE(FitPicture(0, 300, 300, 300));
  EXPECT_FALSE(FitPicture(400, 300, 0, 300));
}

// The aspect is height divided by width. At 0.25 the full width of 300 needs 75 of height, and the
// top is 38 + (225 - 75) / 2 = 113. At 3 the height of 225 is the limit and the width is 75.
TEST(PictureEditorGeometry, LargestCropOfTheObjectsAspect) {
  const IntRect fitted{0, 38, 300, 225};
  struct Case { int w, h; IntRect crop; };
  const Case cases[] = {
      {100, 100, {38, 38, 225, 225}},  // left 37.5 -> 38
      {200, 50, {0, 113, 300, 75}},
      {100, 300, {112, 38, 75, 225}},  // left 112.5 -> 112
  };
  for (const auto& c : cases) {
    const auto a = AspectOf(c.w, c.h);
    ASSERT_TRUE(a);
    const auto m = LargestCrop(fitted, *a);
    ASSERT_TRUE(m);
    EXPECT_EQ(*m, c.crop) << c.w << "x" << c.h;
  }
  EXPECT_FALSE(AspectOf(0, 10));
  EXPECT_FALSE(AspectOf(10, 0));
  EXPECT_FALSE(LargestCrop({0, 0, 0, 0}, 0.5f));
}

TEST(PictureEditorGeometry, FrameOnTheLargestCropKeepsTheUnroundedHeight) {
  const FrameRect f = FrameOnCrop({0, 113, 300, 75}, 0.2533f);
  // The height comes from width times aspect, 75.99, and not from the crop's whole number 75.
  // Rounding therefore gives 76, one more than the crop that was passed in.
  EXPECT_FLOAT_EQ(f.Height, 300 * 0.2533f);
  EXPECT_EQ(RoundedFrame(f), (IntRect{0, 113, 300, 76}));
}

TEST(PictureEditorGeometry, GripsMarksAndCornersAroundTheFrame) {
  // Grips are placed inside the frame, 16 back from its right and bottom edges and 8 before its
  // centre: 110 - 16 = 94 and 60 - 8 = 52. Marks use 7 and 3 in the same way.
  const GripPlaces p = PlaceGrips({10, 20, 100, 60});
  EXPECT_EQ(p.Grips[1], QPointF(52, 20));
  EXPECT_EQ(p.Grips[4], QPointF(94, 42));
  EXPECT_EQ(p.Grips[7], QPointF(94, 64));
  EXPECT_EQ(p.Marks[1], QPointF(57, 20));
  EXPECT_EQ(p.Marks[7], QPointF(103, 73));
  // Corners run clockwise from the top left, with right and bottom as position plus size.
  const std::array<IntPoint, 4> corners{IntPoint{10, 20}, IntPoint{110, 20}, IntPoint{110, 80}, IntPoint{10, 80}};
  EXPECT_EQ(p.Corners, corners);
}

// F = (20, 10, 200, 150), aspect 0.5, largest crop 200 x 100 unless a case says otherwise.
TEST(PictureEditorGeometry, ResizeByGripKeepsTheAnchorAndTheBounds) {
  struct Case {
    const char* what;
    FrameRect start;
    // The grip decides which corner stays fixed: 4 keeps the top left, 3 the bottom right, 6 the
    // top right and 1 the bottom left.
    int grip;
    float dx, dy;
    IntRect result;
    IntRect fitted = {20, 10, 200, 150};
    float aspect = 0.5f;
    int maxW = 200, maxH = 100;
  };
  const FrameRect f{60, 50, 100, 50};
  // The limits act one after another. For grip 6 down 200 the bottom edge allows a height of 110,
  // which needs a width of 220. The left edge then allows only 140, so the height becomes 70.
  const Case cases[] = {
      {"grip 4 right 20", f, 4, 20, 0, {60, 50, 120, 60}},
      {"grip 4 right 100 stops on the right edge", f, 4, 100, 0, {60, 50, 160, 80}},
      {"grip 3 left 30 keeps the bottom-right corner", f, 3, -30, 0, {30, 35, 130, 65}},
      {"grip 3 left 80 stops on the left edge", f, 3, -80, 0, {20, 30, 140, 70}},
      {"grip 6 down 5", f, 6, 0, 5, {50, 50, 110, 55}},
      {"grip 6 up 9", f, 6, 0, -9, {78, 50, 82, 41}},
      {"grip 6 up 10 gives the smallest frame", f, 6, 0, -10, {80, 50, 80, 40}},
      {"grip 6 down 200: bottom then left bound", f, 6, 0, 200, {20, 50, 140, 70}},
      {"grip 1 up 60 stops on the top edge", {30, 50, 60, 30}, 1, 0, -60, {30, 10, 140, 70}},
      {"half to even at the right bound", {127, 50, 60, 30}, 4, 50, 0, {127, 50, 93, 46}},
      {"largest frame stays", {0, 25, 300, 150}, 4, 40, 0, {0, 25, 300, 150}, {0, 0, 300, 200}, 0.5f, 300, 150},
      {"tall crop: smallest frame narrower than 40", {60, 20, 40, 80}, 4, -1, 0, {60, 20, 20, 40}, {20, 10, 200, 150},
       2.0f, 75, 150},
      {"widest bound shrinks towards the top-left", {20, 10, 100, 50}, 4, 200, 0, {20, 10, 120, 60},
       {20, 10, 200, 150}, 0.5f, 120, 100},
  };
  for (const auto& c : cases) {
    // The last two numbers are the smallest width and height.
    const ResizeLimits lim{c.fitted, c.aspect, c.maxW, c.maxH, 40, 40};
    const auto r = ResizeByGrip(c.grip, ResizeStart::Of(c.start), c.dx, c.dy, lim);
    ASSERT_TRUE(r) << c.what;
    EXPECT_EQ(*r, c.result) << c.what;
  }
}

TEST(PictureEditorGeometry, ResizeRefusesWhatHasNoDefinedResult) {
  const ResizeStart s = ResizeStart::Of({60, 50, 100, 50});
  const ResizeLimits lim{{20, 10, 200, 150}, 0.5f, 200, 100, 40, 40};
  EXPECT_FALSE(ResizeByGrip(4, s, 0, 0, lim));  // no displacement
  EXPECT_FALSE(ResizeByGrip(0, s, 5, 5, lim));  // corner grips are never shown
  // Only the aspect differs from the valid limits, so the refusal can have no other cause.
  ResizeLimits flat = lim;
  flat.Aspect = 0;
  EXPECT_FALSE(ResizeByGrip(4, s, 5, 0, flat));
}

TEST(PictureEditorGeometry, FrameMoveStopsAtTheEdgesAndFollowsBackAtOnce) {
  const IntRect F{20, 10, 200, 150};
  FrameRect anchor{60, 50, 100, 50};  // pressed at (100, 70)
  // MoveFrame also shifts the anchor by the overshoot. The left edge would be 210 but stops at
  // 120, so the anchor moves from 60 to -30. The next call then gives -30 + 140 = 110; an
  // unchanged anchor would give 200 and stick at 120.
  EXPECT_EQ(MoveFrame(anchor, 150, 0, F), QPointF(120, 50));  // pointer at (250, 70)
  EXPECT_EQ(MoveFrame(anchor, 140, 0, F), QPointF(110, 50));  // back at (240, 70)
  EXPECT_EQ(MoveFrame(anchor, -300, -300, F), QPointF(20, 10));

  FrameRect wide{10, 50, 250, 50};  // wider than F: the right edge wins
  // The right edge puts the left at 220 - 250 = -30, and the left bound of 20 does not pull it
  // back.
  EXPECT_EQ(MoveFrame(wide, 5, 0, F), QPointF(-30, 50));

  FrameRect free{10, 50, 100, 50};  // no picture region: no bounds
  EXPECT_EQ(MoveFrame(free, -40, 500, std::nullopt), QPointF(-30, 550));
}

TEST(PictureEditorGeometry, CropCarriedToAnotherFitting) {
  // Offsets are scaled by 300 / 600 and then moved to the new origin, so the top is 38 + 100 * 0.5
  // = 88.
  EXPECT_EQ(MapCrop({100, 100, 200, 100}, {0, 0, 600, 450}, {0, 38, 300, 225}), (IntRect{50, 88, 100, 50}));
  // An empty old fitting gives no scale, so the crop is returned unchanged.
  EXPECT_EQ(MapCrop({1, 2, 3, 4}, {0, 0, 0, 0}, {0, 38, 300, 225}), (IntRect{1, 2, 3, 4}));
}

TEST(PictureEditorGeometry, EditorBoxStaysOverTheCanvas) {
  const BoxBounds b{0, 990, 14, 540};
  struct Case { float left, top; bool allowed; };
  // At least 100 of the box's 390 width stays in view: -290 + 390 = 100 on the left and 990 - 100
  // = 890 on the right. The top may run from 14 + 10 = 24 to 14 + 540 - 100 = 454. Both limits are
  // themselves allowed.
  const Case cases[] = {{-290, 100, true}, {-291, 100, false}, {890, 100, true}, {891, 100, false},
                        {100, 24, true},   {100, 23, false},   {100, 454, true}, {100, 455, false},
                        {-291, 200, false}};
  for (const auto& c : cases) EXPECT_EQ(EditorBoxMayMove(c.left, c.top, 390, b), c.allowed) << c.left << "," << c.top;
}

}  // namespace
