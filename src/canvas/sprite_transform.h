#pragma once
// How an object is turned on the picture: by Angle degrees, clockwise on the screen, about
// its centre. The path transform turns about the origin and then moves by a whole-pixel
// translation that brings the centre back; pictures are placed relative to the centre.
#include <QTransform>
#include <cmath>

#include "canvas/document.h"
#include "canvas/vb_math.h"

namespace canvas {

// The whole-pixel translation (dx, dy) that keeps the centre in place under the turn.
inline QPoint TurnTranslation(double angle, IntPoint c) {
  const double t = angle * kDegToRad;
  const double dx = c.X - (c.X * std::cos(t) - c.Y * std::sin(t));
  const double dy = c.Y - (c.X * std::sin(t) + c.Y * std::cos(t));
  return QPoint(RoundEvenInt(dx), RoundEvenInt(dy));
}

inline QTransform Rotation(double angle) {
  QTransform r;
  r.rotate(static_cast<float>(angle));
  return r;
}

// Turn by the angle, then the translation appended: a point p lands at R p + (dx, dy).
inline QTransform PathTransform(double angle, IntPoint center) {
  const QPoint d = TurnTranslation(angle, center);
  return Rotation(angle) * QTransform::fromTranslate(d.x(), d.y());
}

// Turn by the angle, then move the origin to the centre: for pictures placed about it.
inline QTransform CentredTransform(double angle, IntPoint center) {
  return Rotation(angle) * QTransform::fromTranslate(center.X, center.Y);
}

}  // namespace canvas
