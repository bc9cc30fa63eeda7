// The selection frame's points, edge lines, captions and pointers.
#include <gtest/gtest.h>

#include "canvas/selection_frame.h"

namespace {

using namespace canvas;

// A 200 x 100 object centred on (200, 100), turned by the given angle.
SpriteRecord Example(double angle) {
  SpriteRecord s;
  s.Bounds = {100, 50, 200, 100};
  s.Angle = angle;
  return s;
}
// A view as large as the display, so one display pixel is one picture unit and the expected points
// can be read off the bounds.
const DisplayMap kScale1{{0, 0, 800, 600}, {800, 600}};

TEST(SelectionFrame, HandlesOfTheExampleAtZeroDegrees) {
  SpriteRecord s = Example(0);
  s.EdgeLine[0].Slope = 7;  // an upright side keeps its slope
  PlaceSelectionFrame(s, kScale1);
  // Clockwise from the top right corner, with the rotate grip last, 50 beyond the right side.
  // Stored points are floored: a corner computed a hair under 300 becomes 299, while handle 1 lies
  // on the axis and stays 300.
  const DoublePoint want[9] = {{299, 50}, {300, 100}, {299, 149}, {200, 150}, {100, 149},
                               {100, 100}, {100, 50}, {199, 50}, {350, 100}};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(s.Handle[i], want[i]) << i;
  EXPECT_EQ(s.Center, (IntPoint{200, 100}));
  EXPECT_EQ(s.EdgeLine[1].Slope, 0);
  EXPECT_EQ(s.EdgeLine[1].Intercept, 149);
  EXPECT_EQ(s.EdgeLine[3].Slope, 0);
  EXPECT_EQ(s.EdgeLine[3].Intercept, 50);
  EXPECT_EQ(s.EdgeLine[0].Slope, 7);
  EXPECT_EQ(s.EdgeLine[2].Slope, 7);
}

TEST(SelectionFrame, RotateGripAtThirtyDegrees) {
  SpriteRecord s = Example(30);
  PlaceSelectionFrame(s, kScale1);
  // The grip is 150 from the centre: 200 + 150 cos 30° = 329.9 gives 329, and 100 + 150 sin 30°
  // comes out just under 175 and gives 174.
  EXPECT_EQ(s.Handle[8], (DoublePoint{329, 174}));
}

TEST(SelectionFrame, HoverFrameIsNotFloored) {
  SpriteRecord s = Example(0);
  const FrameGeometry f = HoverFrame(s, kScale1);
  EXPECT_EQ(std::round(f.Points[0].X), 300);
  EXPECT_EQ(std::round(f.Points[2].Y), 150);
  EXPECT_EQ(s.Handle[0], (DoublePoint{}));  // nothing stored
}

TEST(SelectionFrame, PointersByRayAngle) {
  SpriteRecord s = Example(0);
  const FrameGeometry f = PlaceSelectionFrame(s, kScale1);
  using P = GripPointer;
  const P want[8] = {P::NorthEastSouthWest, P::WestEast, P::NorthWestSouthEast, P::NorthSouth,
                     P::NorthEastSouthWest, P::WestEast, P::NorthWestSouthEast, P::NorthSouth};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(PointerForRay(f.Ray[i]), want[i]) << i;
  // Sectors are 45 degrees wide and include their upper limit, so 22.5 still belongs to the level
  // pointer and 67.5 to the diagonal one.
  EXPECT_EQ(PointerForRay(22.5), P::WestEast);
  EXPECT_EQ(PointerForRay(67.5), P::NorthWestSouthEast);
}

TEST(SelectionFrame, AngleCaptions) {
  // The selection caption rounds halves to even and wraps at 360; the hover caption rounds halves
  // up and does not wrap.
  EXPECT_EQ(SelectionAngleCaption(44.5), QString::fromUtf8("44°"));
  EXPECT_EQ(HoverAngleCaption(44.5), QString::fromUtf8("45°"));
  EXPECT_EQ(SelectionAngleCaption(45.5), QString::fromUtf8("46°"));
  EXPECT_EQ(HoverAngleCaption(45.5), QString::fromUtf8("46°"));
  EXPECT_EQ(SelectionAngleCaption(360.3), QString::fromUtf8("0°"));
  EXPECT_EQ(HoverAngleCaption(360.3), QString::fromUtf8("360°"));
}

TEST(SelectionFrame, TinyObjectsAndEmptyViewsDoNotFail) {
  SpriteRecord s = Example(0);
  s.Bounds = {10, 10, 1, 1};
  // Ten picture units per pixel leave the object a tenth of a pixel wide.
  const FrameGeometry f = PlaceSelectionFrame(s, {{0, 0, 8000, 6000}, {800, 600}});
  for (const auto& p : f.Points) EXPECT_TRUE(std::isfinite(p.X) && std::isfinite(p.Y));
  // An empty view would put a zero into the scale's divisor; the points must stay finite
  // regardless.
  const FrameGeometry g = PlaceSelectionFrame(s, {{0, 0, 0, 0}, {800, 600}});
  for (const auto& p : g.Points) EXPECT_TRUE(std::isfinite(p.X) && std::isfinite(p.Y));
}

TEST(SelectionFrame, ReplaceAfterScrollMovesPointsAndEdges) {
  SpriteRecord s = Example(30);
  PlaceSelectionFrame(s, kScale1);
  const auto before = s.Handle;
  ReplaceSelectionFrame(s, {{40, 0, 800, 600}, {800, 600}});
  // Scrolling 40 units right moves the frame 40 pixels left. Flooring before and after can shift
  // the difference, hence the tolerance of one.
  EXPECT_NEAR(s.Handle[8].X, before[8].X - 40, 1.0);
  // The edge lines pass through the moved corners.
  EXPECT_NEAR(s.EdgeLine[0].Slope * s.Handle[0].X + s.EdgeLine[0].Intercept, s.Handle[0].Y, 1e-9);
  EXPECT_NEAR(s.EdgeLine[1].Slope * s.Handle[4].X + s.EdgeLine[1].Intercept, s.Handle[4].Y, 1e-9);
}

}  // namespace
