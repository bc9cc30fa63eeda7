// Handle drags on the frame: corners, sides, the rotate grip and the resize trial.
#include <gtest/gtest.h>

#include "canvas/handle_drag.h"

namespace {

using namespace canvas;

const DisplayMap kScale1{{0, 0, 800, 600}, {800, 600}};
const IntRect kTruePic{0, 0, 800, 600};

SpriteRecord Placed(double angle, IntRect bounds = {100, 50, 200, 100}) {
  SpriteRecord s;
  s.Bounds = bounds;
  s.Angle = angle;
  PlaceSelectionFrame(s, kScale1);
  return s;
}

TEST(HandleDrag, RotationSnapping) {
  const DoublePoint c{400, 300};
  auto at = [&](double deg) {
    const double t = deg * kDegToRad;
    return RotationAngle(c, {c.X + 100 * std::cos(t), c.Y + 100 * std::sin(t)});
  };
  EXPECT_EQ(at(0.7), 0);
  EXPECT_EQ(at(89.5), 90);
  EXPECT_EQ(at(270.9), 270);
  EXPECT_EQ(at(359.5), 0);
  EXPECT_NEAR(at(44.6), 44.6, 1e-6);
  EXPECT_EQ(RotationAngle(c, {400, 350}), 90);
  EXPECT_EQ(RotationAngle(c, {400, 300}), 90);
  EXPECT_EQ(RotationAngle(c, {400, 250}), 270);
}

TEST(HandleDrag, RotateGripTurnsAndPlacesTheFrameAgain) {
  SpriteRecord s = Placed(0);
  // Grip (350,100) straight below the centre (200,100): a quarter turn.
  DragHandle(s, 8, -150, 100, kScale1);
  EXPECT_EQ(s.Angle, 90);
  EXPECT_NEAR(s.Handle[8].X, 200, 1);
  EXPECT_NEAR(s.Handle[8].Y, 250, 1);
}

TEST(HandleDrag, SideHandleFollowsXAtThirtyAndYAtSixty) {
  EXPECT_TRUE(SideIsXDriven(1, 30));
  EXPECT_FALSE(SideIsXDriven(1, 60));
  for (double angle : {30.0, 60.0}) {
    SpriteRecord s = Placed(angle);
    const auto before = s.Handle;
    DragHandle(s, 1, 10, 0, kScale1);
    const bool moved = s.Handle[0].X != before[0].X;
    EXPECT_EQ(moved, angle == 30) << angle;
    // The corners slid along their edges: the opposite side stays.
    EXPECT_EQ(s.Handle[4], before[4]);
    EXPECT_EQ(s.Handle[6], before[6]);
  }
}

TEST(HandleDrag, CornerAtNinetyUsesTheUprightTable) {
  SpriteRecord s = Placed(90);
  DragHandle(s, 0, 7, 5, kScale1);
  EXPECT_EQ(s.Handle[6].X, s.Handle[0].X);
  EXPECT_EQ(s.Handle[2].Y, s.Handle[0].Y);
}

TEST(HandleDrag, CornerOfATurnedFrameKeepsItARectangle) {
  SpriteRecord s = Placed(95);
  const DoublePoint opposite = s.Handle[4];
  DragHandle(s, 0, 12, -6, kScale1);
  EXPECT_EQ(s.Handle[4], opposite);
  auto dot = [](DoublePoint a, DoublePoint o, DoublePoint b) { return (a.X - o.X) * (b.X - o.X) + (a.Y - o.Y) * (b.Y - o.Y); };
  const double side = std::hypot(s.Handle[2].X - s.Handle[0].X, s.Handle[2].Y - s.Handle[0].Y);
  EXPECT_NEAR(dot(s.Handle[0], s.Handle[2], s.Handle[4]) / (side * side), 0, 0.05);
}

TEST(HandleDrag, SideDragAtZeroMovesOneSide) {
  SpriteRecord s = Placed(0);
  DragHandle(s, 1, 20, 9, kScale1);
  EXPECT_EQ(s.Handle[0].X, 319);
  EXPECT_EQ(s.Handle[2].X, 319);
  EXPECT_EQ(s.Handle[0].Y, 50);  // the other component is not used
  EXPECT_EQ(s.Handle[1], (DoublePoint{319, 99.5}));
  EXPECT_EQ(s.Handle[8].X, 369);  // the grip moved with the side
}

TEST(HandleDrag, DegenerateEdgeLinesFallBackWithoutDividingByZero) {
  SpriteRecord s = Placed(30);
  for (auto& e : s.EdgeLine) e = {0, 0};
  DragHandle(s, 0, 5, 5, kScale1);
  DragHandle(s, 3, 5, 5, kScale1);
  for (const auto& p : s.Handle) EXPECT_TRUE(std::isfinite(p.X) && std::isfinite(p.Y));
}

TEST(HandleDrag, TrialRefusesCentreNearTheEdgeShortenedSidesAndFolds) {
  SpriteRecord s = Placed(0, {10, 50, 200, 100});
  // Frame centre (110,100): dragging the right side far left puts it 2 px from the edge.
  EXPECT_TRUE(CheckHandleResize(s, 1, -100, 0, kTruePic));
  EXPECT_FALSE(CheckHandleResize(s, 1, -197, 0, kTruePic));  // side shorter than the least
  EXPECT_FALSE(CheckHandleResize(s, 1, -260, 0, kTruePic));  // folded past the left side
  SpriteRecord t = Placed(0, {0, 50, 8, 100});
  EXPECT_FALSE(CheckHandleResize(t, 5, -4, 0, kTruePic));  // centre at 2 px
  // A frame already thinner than the least: it may grow either way, never get thinner.
  SpriteRecord thin = Placed(0, {100, 300, 300, 3});
  EXPECT_TRUE(CheckHandleResize(thin, 1, 10, 0, kTruePic));
  EXPECT_TRUE(CheckHandleResize(thin, 2, 10, 0, kTruePic));
  EXPECT_TRUE(CheckHandleResize(thin, 3, 0, 5, kTruePic));
  EXPECT_FALSE(CheckHandleResize(thin, 3, 0, -1, kTruePic));
  SpriteRecord u = Placed(0);
  EXPECT_TRUE(CheckHandleResize(u, 2, 30, 30, kTruePic));
  EXPECT_EQ(u.Handle[2], (DoublePoint{299, 149}));  // only a trial
}

}  // namespace
