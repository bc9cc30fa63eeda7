/*
 * Computes with plain numbers how pictures and objects change: orientations come from lookup
 * tables, sizes from an area and an aspect. EnlargedSize decides whether LoadChosenPicture asks
 * the loader for a given size or leaves the size to it. FitObjectToPicture writes its result
 * straight into the document's points, bounds and centre.
 */
#include "panels/picture_rules.h"

#include <array>
#include <cmath>

#include "common/vb_math.h"

namespace panels {

namespace {
// Orientation after a turn, indexed by the value before it.
constexpr std::array<int16_t, 8> kTurnLeft{3, 0, 1, 2, 7, 4, 5, 6};
// Two separate cycles, 0-1-2-3 and 4-5-6-7; kTurnLeft runs them backwards, so a left turn undoes a
// right one.
constexpr std::array<int16_t, 8> kTurnRight{1, 2, 3, 0, 5, 6, 7, 4};
// Its own inverse: 1 goes to 7 and 7 back to 1, so mirroring twice restores the value.
constexpr std::array<int16_t, 8> kMirror{4, 7, 6, 5, 0, 3, 2, 1};
}  // namespace

int16_t TurnedOrientation(int16_t orientation, int16_t mirrorFlag, bool clockwise) {
  const bool agrees = (mirrorFlag == 0 && orientation >= 0 && orientation <= 3) ||
                      (mirrorFlag == 1 && orientation >= 4 && orientation <= 7);
  // This also keeps the table index within 0..7.
  if (!agrees) return orientation;
  return (clockwise ? kTurnRight : kTurnLeft)[orientation];
}

int16_t MirroredOrientation(int16_t orientation) {
  if (orientation < 0 || orientation > 7) return orientation;
  return kMirror[orientation];
}

std::optional<QSize> EnlargedSize(int width, int height, int32_t minPixels) {
  if (width <= 0 || height <= 0) return std::nullopt;
  if (int64_t{width} * height >= minPixels) return std::nullopt;
  // For 100 x 50 and minPixels 20000 the width is sqrt(40000) = 200 and the height 20000 / 200 =
  // 100.
  const int32_t w = common::VbRound(std::sqrt(double(minPixels) * width / height));
  // A very narrow picture can round to width 0, which must not reach the division below.
  if (w <= 0) return std::nullopt;
  const int32_t h = common::VbRound(double(minPixels) / w);
  if (h <= 0) return std::nullopt;
  return QSize(w, h);
}

QImage LoadChosenPicture(canvas::PictureFile& picture, canvas::LoadPictureOptions& options, int32_t minPixels) {
  int32_t width = -1, height = -1;
  if (const auto enlarged = EnlargedSize(picture.Size().width(), picture.Size().height(), minPixels)) {
    width = enlarged->width();
    height = enlarged->height();
  } else {
    options.RetainRatio = true;
  }
  return picture.Load(width, height, options);
}

bool FitObjectToPicture(canvas::Document& doc, int slot, QSize picture) {
  if (picture.width() <= 0 || picture.height() <= 0) return false;
  auto& sp = doc.Sprites[slot];
  const double W = sp.Bounds.Width, H = sp.Bounds.Height, L = sp.Bounds.Left, T = sp.Bounds.Top;
  if (W <= 0 || H <= 0) return false;
  const float r = float(picture.height()) / float(picture.width());
  // Bounds of 100 x 100 and a picture of 200 x 50 give r = 0.25, a = 200 and b = 50, so the area
  // stays 10000.
  const int32_t a = common::VbRound(std::sqrt(W * H / r));
  const int32_t b = common::VbRound(double(r) * a);
  auto& pts = doc.SpritePts[slot].Pt;
  const int count = std::clamp<int>(sp.PointCount, 0, records::kMaxPoints);
  // Points count from 1. One on the old right edge, at L + W, lands on L + a.
  for (int k = 1; k <= count; ++k) {
    pts[k].X = common::VbRound(L + a * (pts[k].X - L) / W);
    pts[k].Y = common::VbRound(T + b * (pts[k].Y - T) / H);
  }
  sp.Bounds.Width = a;
  sp.Bounds.Height = b;
  sp.Center = {common::VbRound(a / 2.0 + L), common::VbRound(b / 2.0 + T)};
  return true;
}

}  // namespace panels
