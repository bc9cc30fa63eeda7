/*
 * Applies a finished move or resize to an object's points, bounds and centre. Display distances
 * are converted to picture pixels with the map's Kx and Ky. A resize compares two sets of handles,
 * the snapshot and the current ones, so Handle must already hold the dragged frame. Neither
 * function rewrites Handle or EdgeLine.
 */
#include "canvas/sprite_moves.h"

#include <cmath>

namespace canvas {

namespace {

struct Box {
  int32_t cx, cy;
};

Box CentreOfBox(const HandlePoints& h) {
  double x0 = h[0].X, x1 = x0, y0 = h[0].Y, y1 = y0;
  // Stops before the rotate grip, which lies outside the rectangle and would pull the centre
  // towards it.
  for (int i = 1; i < 8; ++i) {
    x0 = std::min(x0, h[i].X), x1 = std::max(x1, h[i].X);
    y0 = std::min(y0, h[i].Y), y1 = std::max(y1, h[i].Y);
  }
  return {RoundEvenInt((RoundEven(x0) + RoundEven(x1)) / 2), RoundEvenInt((RoundEven(y0) + RoundEven(y1)) / 2)};
}

float Length(DoublePoint a, DoublePoint b) { return static_cast<float>(std::hypot(a.X - b.X, a.Y - b.Y)); }

// Keeps a point's relative place: v 30 in a span from 10 of size 100, moved to a span from 5 of
// size 200, becomes 20 * 200 / 100 + 5 = 45. oldSize must not be zero.
int32_t Scale(int32_t v, int32_t from, int32_t newSize, int32_t oldSize, int32_t to) {
  // Formed in 64 bits: a large object must not overflow the product.
  const int64_t product = static_cast<int64_t>(v - from) * newSize;
  return RoundEvenInt(static_cast<double>(product) / oldSize) + to;
}

}  // namespace

void MoveSelectedSprite(Document& doc, int s, int32_t& dx, int32_t& dy, const DisplayMap& map) {
  // The offsets are converted before the slot check, so the caller gets picture pixels back even
  // when no object is moved.
  dx = RoundEvenInt(double(map.Kx()) * dx);
  dy = RoundEvenInt(double(map.Ky()) * dy);
  if (s < 1 || s >= kSlotCount) return;
  SpriteRecord& sp = doc.Sprites[s];
  auto& pts = doc.SpritePts[s].Pt;
  const int count = std::clamp<int>(sp.PointCount, 0, records::kMaxPoints);
  // Points are numbered from 1; the clamp keeps a bad PointCount inside the array.
  for (int k = 1; k <= count; ++k) pts[k].X += dx, pts[k].Y += dy;
  sp.Bounds.Left += dx;
  sp.Bounds.Top += dy;
  sp.Center = CenterOf(sp.Bounds);
}

bool ResizeSelectedSprite(Document& doc, int s, const HandlePoints& snap, const DisplayMap& map) {
  if (s < 1 || s >= kSlotCount) return false;
  SpriteRecord& sp = doc.Sprites[s];
  const HandlePoints& now = sp.Handle;
  // An unchanged frame would still shift an odd-sized object by the rounding.
  if (std::equal(snap.begin(), snap.begin() + 8, now.begin())) return false;
  const Box g = CentreOfBox(snap);
  // Side lengths are measured between corners, so the ratios hold at any angle: a bottom side
  // going from 50 to 75 turns a Bounds width of 100 into 150.
  const float wOld = Length(snap[2], snap[4]), hOld = Length(snap[0], snap[2]);
  if (wOld == 0 || hOld == 0) return false;
  const Box u = CentreOfBox(now);
  const float wNew = Length(now[2], now[4]), hNew = Length(now[0], now[2]);
  const float rw = wNew / wOld, rh = hNew / hOld;
  const int32_t NW = RoundEvenInt(double(rw) * sp.Bounds.Width), NH = RoundEvenInt(double(rh) * sp.Bounds.Height);
  // The last refusal, made before anything in the record is written, so a false result leaves the
  // object intact.
  if (NW < 1 || NH < 1 || sp.Bounds.Width == 0 || sp.Bounds.Height == 0) return false;
  const int32_t cx = RoundEvenInt(static_cast<float>(map.Kx() * static_cast<float>(u.cx - g.cx)) + double(sp.Center.X));
  const int32_t cy = RoundEvenInt(static_cast<float>(map.Ky() * static_cast<float>(u.cy - g.cy)) + double(sp.Center.Y));
  sp.Center = {cx, cy};
  const int32_t NL = RoundEvenInt(cx - NW / 2.0), NT = RoundEvenInt(cy - NH / 2.0);
  auto& pts = doc.SpritePts[s].Pt;
  const int count = std::clamp<int>(sp.PointCount, 0, records::kMaxPoints);
  for (int k = 1; k <= count; ++k) {
    pts[k].X = Scale(pts[k].X, sp.Bounds.Left, NW, sp.Bounds.Width, NL);
    pts[k].Y = Scale(pts[k].Y, sp.Bounds.Top, NH, sp.Bounds.Height, NT);
  }
  // Written last because the loop scales the points against the old bounds.
  sp.Bounds = {NL, NT, NW, NH};
  return true;
}

}  // namespace canvas
