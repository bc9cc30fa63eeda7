/*
 * Turns pointer steps on a grip into a new selection frame. Even handles are corners, odd ones
 * side points, and 8 is the rotate grip; edge 0 joins corners 0 and 2, and edges 1 to 3 follow
 * round to corner 0. CheckHandleResize tries a step on a copy, while DragHandle applies it to the
 * object's frame; both go through MoveResizeHandle, so the tested and applied corners agree.
 * Turned frames are solved with edge lines y = Slope * x + Intercept, upright ones by copying
 * coordinates.
 */
#include "canvas/handle_drag.h"

#include <cmath>

namespace canvas {

namespace {

// Exact comparison works for angles from RotationAngle, because snapping assigns these very
// values.
bool AxisAligned(double a) { return a == 0 || a == 90 || a == 180 || a == 270 || a == 360; }

// 0 for the frames upright at 0 or 180, 1 for those at 90 or 270 (the nearest of them).
int QuarterClass(double a) {
  // Adding 180 before the second fmod brings negative angles into range: -30 gives 150, class 0,
  // while 300 gives 120, class 1.
  const double m = std::fmod(std::fmod(a, 180) + 180, 180);
  return m > 45 && m <= 135 ? 1 : 0;
}

// The opposite corner stays put and each neighbour takes one coordinate. With q 0, corner 0 hands
// its X to corner 2 and its Y to corner 6; with q 1 the two swap roles.
void AxisCorner(HandlePoints& H, int c, int q) {
  switch (c) {
    case 0: q == 0 ? (H[2].X = H[0].X, H[6].Y = H[0].Y) : (H[6].X = H[0].X, H[2].Y = H[0].Y); break;
    case 2: q == 0 ? (H[0].X = H[2].X, H[4].Y = H[2].Y) : (H[0].Y = H[2].Y, H[4].X = H[2].X); break;
    case 4: q == 0 ? (H[6].X = H[4].X, H[2].Y = H[4].Y) : (H[2].X = H[4].X, H[6].Y = H[4].Y); break;
    case 6: q == 0 ? (H[4].X = H[6].X, H[0].Y = H[6].Y) : (H[0].X = H[6].X, H[4].Y = H[6].Y); break;
  }
}

// One side's own edge, its two end corners, and for each end the adjoining edge it slides along.
struct Side {
  int edge, first, firstEdge, second, secondEdge;
  bool xAtUpright;  // at 0 or 180 the side moves along x
};
constexpr Side kSides[8] = {{}, {0, 0, 3, 2, 1, true}, {}, {1, 2, 0, 4, 2, false},
                            {}, {2, 4, 1, 6, 3, true}, {}, {3, 6, 2, 0, 0, false}};

void AxisSide(HandlePoints& H, int h, int q, double dx, double dy) {
  const Side& s = kSides[h];
  // A quarter turn swaps the axis: side 3 moves along y at class 0 and along x at class 1. The
  // other component of the step is ignored.
  const bool alongX = (q == 0) == s.xAtUpright;
  if (alongX) H[s.first].X += dx, H[s.second].X = H[s.first].X;
  else H[s.first].Y += dy, H[s.second].Y = H[s.first].Y;
}

bool Intersect(const EdgeLines& E, int i, int j, DoublePoint& out) {
  const double div = E[i].Slope - E[j].Slope;
  // Parallel edges give 0 and a vertical edge gives a non-finite slope; neither can be solved
  // here.
  if (div == 0 || !std::isfinite(div)) return false;
  const double x = (E[j].Intercept - E[i].Intercept) / div;
  out = {x, E[i].Slope * x + E[i].Intercept};
  return std::isfinite(out.X) && std::isfinite(out.Y);
}

struct CornerRule {
  int edgeA, edgeB;            // edges through the corner
  int n1, n1a, n1b, n2, n2a, n2b;  // neighbour = edge a ∩ edge b
};
constexpr CornerRule kCorners[8] = {{0, 3, 2, 0, 1, 6, 3, 2}, {}, {0, 1, 0, 0, 3, 4, 1, 2}, {},
                                    {1, 2, 2, 1, 0, 6, 2, 3}, {}, {2, 3, 0, 3, 0, 4, 2, 1}, {}};

// Slopes are kept. The two edges through the moved corner get new intercepts, then each neighbour
// is found where its edge crosses an edge that did not move.
bool TurnedCorner(FrameShape& f, int c, double dx, double dy) {
  const CornerRule& r = kCorners[c];
  HandlePoints& H = f.H;
  H[c].X += dx, H[c].Y += dy;
  for (int e : {r.edgeA, r.edgeB}) f.E[e].Intercept = H[c].Y - f.E[e].Slope * H[c].X;
  return Intersect(f.E, r.n1a, r.n1b, H[r.n1]) && Intersect(f.E, r.n2a, r.n2b, H[r.n2]);
}

bool TurnedSide(FrameShape& f, int h, double dx, double dy) {
  const Side& s = kSides[h];
  const bool xDriven = SideIsXDriven(h, f.Angle);
  for (auto [pt, edge] : {std::pair{s.first, s.firstEdge}, std::pair{s.second, s.secondEdge}}) {
    DoublePoint& p = f.H[pt];
    const EdgeLineRecord& e = f.E[edge];
    if (xDriven) {
      p.X += dx;
      p.Y = e.Slope * p.X + e.Intercept;
    } else {
      // Solving for x divides by the slope, so a level edge cannot be driven by y.
      if (e.Slope == 0 || !std::isfinite(e.Slope)) return false;
      p.Y += dy;
      p.X = (p.Y - e.Intercept) / e.Slope;
    }
    if (!std::isfinite(p.X) || !std::isfinite(p.Y)) return false;
  }
  f.E[s.edge].Intercept = f.H[s.first].Y - f.E[s.edge].Slope * f.H[s.first].X;
  return true;
}

// The sign tells which way round the corners run; it flips when a side is pushed past its opposite
// one.
double Cross(const HandlePoints& h) {
  const double ax = h[2].X - h[4].X, ay = h[2].Y - h[4].Y;
  const double bx = h[0].X - h[2].X, by = h[0].Y - h[2].Y;
  return ax * by - ay * bx;
}

double Dist(DoublePoint a, DoublePoint b) { return std::hypot(a.X - b.X, a.Y - b.Y); }

}  // namespace

bool SideIsXDriven(int handle, double angle) {
  // Sides 3 and 7 lie a quarter turn from 1 and 5: at angle 30, side 1 follows x, but side 3 is
  // judged at 120 and follows y.
  double a = handle == 3 || handle == 7 ? angle + 90 : angle;
  if (a > 360) a -= 360;
  if (a < 0) return false;
  return a <= 45 || (a > 135 && a <= 225) || (a > 315 && a <= 360);
}

void MoveResizeHandle(FrameShape& f, int handle, double dx, double dy) {
  if (handle < 0 || handle > 7) return;
  if (!AxisAligned(f.Angle)) {
    // The turned routines may fail after moving some points, so they work on a copy and the
    // fallback starts from the untouched frame.
    FrameShape trial = f;
    const bool ok = handle % 2 == 0 ? TurnedCorner(trial, handle, dx, dy) : TurnedSide(trial, handle, dx, dy);
    if (ok) {
      f = trial;
      return;
    }
  }
  // Upright frames, and turned ones whose edge lines cannot be intersected or slid on.
  const int q = AxisAligned(f.Angle) ? (f.Angle == 90 || f.Angle == 270 ? 1 : 0) : QuarterClass(f.Angle);
  if (handle % 2 == 0) {
    f.H[handle].X += dx, f.H[handle].Y += dy;
    AxisCorner(f.H, handle, q);
  } else {
    AxisSide(f.H, handle, q, dx, dy);
  }
  // The fallback moved corners without regard to the lines, so these are rebuilt for the next
  // step.
  if (!AxisAligned(f.Angle)) ComputeEdgeLines(f.H, f.E);
}

void RefreshFramePoints(HandlePoints& h) {
  // Handle 1 must be read before it is overwritten, since the grip shifts by its displacement.
  const float oldX = static_cast<float>(h[1].X), oldY = static_cast<float>(h[1].Y);
  auto mid = [](DoublePoint a, DoublePoint b) { return DoublePoint{(a.X + b.X) / 2, (a.Y + b.Y) / 2}; };
  h[1] = mid(h[0], h[2]);
  h[3] = mid(h[2], h[4]);
  h[5] = mid(h[4], h[6]);
  h[7] = mid(h[6], h[0]);
  h[8].X += h[1].X - oldX;
  h[8].Y += h[1].Y - oldY;
}

double RotationAngle(DoublePoint c, DoublePoint g) {
  const double x = g.X, y = g.Y;
  double a;
  // The x == c.X tests avoid dividing by zero; a grip exactly on the centre gives 90.
  if (x >= c.X && y >= c.Y) a = x == c.X ? 90 : std::atan((y - c.Y) / (x - c.X)) / kDegToRad;
  else if (x <= c.X && y >= c.Y) a = x == c.X ? 90 : 180 - std::atan((y - c.Y) / (c.X - x)) / kDegToRad;
  else if (x <= c.X) a = x == c.X ? 270 : 180 + std::atan((c.Y - y) / (c.X - x)) / kDegToRad;
  else a = 360 - std::atan((c.Y - y) / (x - c.X)) / kDegToRad;
  if (a < 1) a = 0;
  if (a > 89 && a < 91) a = 90;
  if (a > 179 && a < 181) a = 180;
  if (a > 269 && a < 271) a = 270;
  return a > 359 ? 0 : a;
}

bool CheckHandleResize(SpriteRecord& s, int handle, int dx, int dy, const IntRect& truePic) {
  s.Center = CenterOf(s.Bounds);
  if (handle < 0 || handle > 7) return false;
  FrameShape trial = FrameOf(s);
  MoveResizeHandle(trial, handle, dx, dy);
  const HandlePoints& h = trial.H;
  double x0 = h[0].X, x1 = x0, y0 = h[0].Y, y1 = y0;
  for (int i = 1; i < 8; ++i) {
    x0 = std::min(x0, h[i].X), x1 = std::max(x1, h[i].X);
    y0 = std::min(y0, h[i].Y), y1 = std::max(y1, h[i].Y);
  }
  const double cx = RoundEven((RoundEven(x0) + RoundEven(x1)) / 2), cy = RoundEven((RoundEven(y0) + RoundEven(y1)) / 2);
  const IntRect& t = truePic;
  // Strict bounds: with Left 100 and Width 200, cx must lie between 102 and 298, both excluded.
  if (!(t.Left + 2 < cx && cx < t.Left + t.Width - 2 && t.Top + 2 < cy && cy < t.Top + t.Height - 2)) return false;
  // A step that shortens a side below the least length would leave the object without
  // size; a side that is short already and keeps or gains length does not stop the step,
  // so a thin object still grows along its long side. A frame folded over its opposite
  // side would give a mirrored size.
  auto shortened = [](double before, double after) { return after < kLeastFrameSide && after < before - 1e-6; };
  if (shortened(Dist(s.Handle[2], s.Handle[4]), Dist(h[2], h[4])) ||
      shortened(Dist(s.Handle[0], s.Handle[2]), Dist(h[0], h[2])))
    return false;
  const double before = Cross(s.Handle), after = Cross(h);
  // A frame with no area beforehand has no orientation to compare, so it passes.
  return before == 0 || (before > 0) == (after > 0);
}

void DragHandle(SpriteRecord& s, int handle, int dx, int dy, const DisplayMap& map) {
  s.Center = CenterOf(s.Bounds);
  if (handle == kRotateHandle) {
    const IntPoint c = map.PictureToDisplay(s.Center);
    s.Handle[8].X += dx, s.Handle[8].Y += dy;
    // The angle must be set before the frame is placed again, as the placing follows the object's
    // new turn.
    s.Angle = RotationAngle({double(c.X), double(c.Y)}, s.Handle[8]);
    PlaceSelectionFrame(s, map);
    return;
  }
  if (handle < 0 || handle > 7) return;
  FrameShape f = FrameOf(s);
  MoveResizeHandle(f, handle, dx, dy);
  s.Handle = f.H;
  if (!AxisAligned(s.Angle)) s.EdgeLine = f.E;
  // Handle 1 still holds its position from before the step here, which is what the grip's shift is
  // measured from.
  RefreshFramePoints(s.Handle);
}

}  // namespace canvas
