/*
 * Computes where an object's frame and grips lie on the display and stores them in its record.
 * ComputeFrame maps the bounds through the view and places nine points by angle and distance from
 * the centre. The three frame functions wrap it and differ in what they write back: the hover
 * frame leaves Handle and EdgeLine alone, so they keep describing the last selection frame. Edge
 * lines are computed from the stored handles, so Handle must be written first.
 */
#include "canvas/selection_frame.h"

#include <cmath>

namespace canvas {

FrameGeometry ComputeFrame(const SpriteRecord& sprite, const DisplayMap& map) {
  FrameGeometry f;
  const IntRect& b = sprite.Bounds;
  double W = 1, H = 1;
  if (map.Valid()) {
    W = RoundEven(double(map.Display.width()) * b.Width / map.ViewRect.Width);
    H = RoundEven(double(map.Display.height()) * b.Height / map.ViewRect.Height);
  }
  // A side under one pixel would leave the diagonal angle undefined.
  W = std::max(W, 1.0);
  H = std::max(H, 1.0);
  f.Center = CenterOf(b);
  f.DisplayCenter = map.Valid() ? map.PictureToDisplay(f.Center) : IntPoint{};
  // The angle between the horizontal axis and the half diagonal. Corner rays lie d either side of
  // the axis, so an unturned square has d = 45 and, once wrapped, rays 315, 360, 45, 90, 135, 180,
  // 225 and 270.
  const double d = std::atan(H / W) / kDegToRad;
  auto& A = f.Ray;
  A[0] = 360 - d + sprite.Angle;
  A[1] = d + A[0];
  A[2] = d + A[1];
  A[3] = A[2] + 90 - d;
  A[4] = A[3] + 90 - d;
  A[5] = d + A[4];
  A[6] = d + A[5];
  A[7] = A[6] + 90 - d;
  A[8] = A[1];
  // The largest ray is Angle + 630, so at Angle 360 it reaches 990 and needs two subtractions. A
  // ray of exactly 360 stays 360.
  for (int pass = 0; pass < 2; ++pass)
    for (double& a : A)
      if (a > 360) a -= 360;
  const float R = static_cast<float>(std::sqrt((H / 2) * (H / 2) + (W / 2) * (W / 2)));
  const float halfW = static_cast<float>(W / 2), halfH = static_cast<float>(H / 2);
  const float dist[9] = {R, halfW, R, halfH, R, halfW, R, halfH, static_cast<float>(W / 2 + 50)};
  const double cx = f.DisplayCenter.X, cy = f.DisplayCenter.Y;
  for (int i = 0; i < 9; ++i) {
    const double a = A[i], r = dist[i];
    DoublePoint& p = f.Points[i];
    // The three branches are the same point, centre + r * (cos a, sin a), written with the angle
    // folded into a smaller range; y grows downward, so angles run clockwise.
    if (a < 91) {
      p = {cx + r * std::cos(a * kDegToRad), cy + r * std::sin(a * kDegToRad)};
    } else if (a < 271) {
      p = {cx - r * std::cos((180 - a) * kDegToRad), cy + r * std::sin((180 - a) * kDegToRad)};
    } else {
      p = {cx + r * std::cos((360 - a) * kDegToRad), cy - r * std::sin((360 - a) * kDegToRad)};
    }
  }
  return f;
}

void ComputeEdgeLines(const HandlePoints& h, EdgeLines& e) {
  if (h[2].X != h[0].X) e[0].Slope = (h[2].Y - h[0].Y) / (h[2].X - h[0].X);
  if (h[2].X != h[4].X) e[1].Slope = (h[2].Y - h[4].Y) / (h[2].X - h[4].X);
  // Opposite sides of the rectangle are parallel, so these copies must follow the two slope
  // updates above.
  e[2].Slope = e[0].Slope;
  e[3].Slope = e[1].Slope;
  const int through[4] = {0, 2, 4, 6};
  for (int k = 0; k < 4; ++k) e[k].Intercept = h[through[k]].Y - h[through[k]].X * e[k].Slope;
}

FrameGeometry PlaceSelectionFrame(SpriteRecord& sprite, const DisplayMap& map) {
  FrameGeometry f = ComputeFrame(sprite, map);
  sprite.Center = f.Center;
  // Floors the returned points as well as the stored ones, so the caller draws the same frame that
  // the handles and edge lines describe.
  for (auto& p : f.Points) p = {std::floor(p.X), std::floor(p.Y)};
  sprite.Handle = f.Points;
  ComputeEdgeLines(sprite.Handle, sprite.EdgeLine);
  return f;
}

FrameGeometry ReplaceSelectionFrame(SpriteRecord& sprite, const DisplayMap& map) {
  FrameGeometry f = ComputeFrame(sprite, map);
  sprite.Center = f.Center;
  sprite.Handle = f.Points;
  // The edge lines follow the scroll, so a handle drag right after it starts from the
  // frame the user sees.
  ComputeEdgeLines(sprite.Handle, sprite.EdgeLine);
  return f;
}

FrameGeometry HoverFrame(SpriteRecord& sprite, const DisplayMap& map) {
  FrameGeometry f = ComputeFrame(sprite, map);
  sprite.Center = f.Center;
  return f;
}

QString SelectionAngleCaption(double angle) {
  // The 360 test looks at the whole part before rounding: 360.4 shows as 0.
  const double v = std::floor(angle) == 360 ? 0 : RoundEven(angle);
  return QString::number(static_cast<long long>(v)) + QChar(0x00B0);
}

QString HoverAngleCaption(double angle) {
  return QString::number(static_cast<long long>(std::round(angle))) + QChar(0x00B0);
}

GripPointer PointerForRay(double a) {
  // Sectors of 45 degrees centred on the multiples of 45, a boundary going to the lower one. With
  // y downward, 45 points to the bottom right, hence the northwest-southeast pointer.
  if (a <= 22.5) return GripPointer::WestEast;
  if (a <= 67.5) return GripPointer::NorthWestSouthEast;
  if (a <= 112.5) return GripPointer::NorthSouth;
  if (a <= 157.5) return GripPointer::NorthEastSouthWest;
  if (a <= 202.5) return GripPointer::WestEast;
  if (a <= 247.5) return GripPointer::NorthWestSouthEast;
  if (a <= 292.5) return GripPointer::NorthSouth;
  if (a <= 337.5) return GripPointer::NorthEastSouthWest;
  return GripPointer::WestEast;
}

}  // namespace canvas
