/*
 * Computes where the photograph, the crop frame and its grips lie in the editor, keeping no state
 * of its own. A photograph is first fitted into the box; the fitted rectangle and the crop's
 * aspect then give the largest crop, from which a frame can be reset. Pointer moves shift or
 * resize the frame within the same fitted rectangle, and rounding it gives the crop to store.
 * Fitting, limits and resizing return nothing for sizes or aspects they cannot use, so callers
 * must test the result.
 */
#include "panels/picture_editor_geometry.h"

#include <cmath>

#include "common/vb_math.h"

namespace panels {

namespace {

using common::VbRound;

bool Usable(double v) { return std::isfinite(v) && v > 0; }

}  // namespace

// A 400 x 200 picture in a 300 x 300 box has a = 2 and b = 1, so it takes the full width: 300 x
// 150 at left 0, top 75. A very thin picture can round to a side of 0, which LargestCrop then
// refuses.
std::optional<IntRect> FitPicture(int32_t width, int32_t height, double boxWidth, double boxHeight) {
  if (width <= 0 || height <= 0 || !Usable(boxWidth) || !Usable(boxHeight)) return std::nullopt;
  const double a = static_cast<double>(width) / height;
  const double b = boxWidth / boxHeight;
  IntRect f;
  if (b < a) {  // relatively wider than the box: full width
    f.Width = VbRound(boxWidth);
    f.Height = VbRound(boxWidth / a);
  } else {  // also when the aspects are equal: full height
    f.Width = VbRound(boxHeight * a);
    f.Height = VbRound(boxHeight);
  }
  f.Left = VbRound((boxWidth - f.Width) / 2);
  f.Top = VbRound((boxHeight - f.Height) / 2);
  return f;
}

// Height over width, the inverse of the ratio FitPicture works with. Negative sides are not
// refused here; LargestCrop and ResizeByGrip reject a negative aspect.
std::optional<float> AspectOf(int32_t width, int32_t height) {
  if (width == 0 || height == 0) return std::nullopt;
  return static_cast<float>(height) / static_cast<float>(width);
}

std::optional<IntRect> LargestCrop(const IntRect& fitted, float aspect) {
  if (fitted.Width <= 0 || fitted.Height <= 0 || !Usable(aspect)) return std::nullopt;
  const float f = static_cast<float>(fitted.Height) / static_cast<float>(fitted.Width);
  IntRect m;
  // In a fitted 300 x 150 at (0, 75), aspect 1 is at least f = 0.5, so the crop takes the full
  // height: 150 x 150 at left 75, top 75.
  if (aspect >= f) {  // the crop is relatively taller than the photograph
    m.Height = fitted.Height;
    m.Width = VbRound(fitted.Height / static_cast<double>(aspect));
    m.Top = fitted.Top;
    m.Left = VbRound((fitted.Width - m.Width) / 2.0 + fitted.Left);
  } else {
    m.Width = fitted.Width;
    m.Height = VbRound(static_cast<double>(aspect) * fitted.Width);
    m.Left = fitted.Left;
    m.Top = VbRound((fitted.Height - m.Height) / 2.0 + fitted.Top);
  }
  return m;
}

FrameRect FrameOnCrop(const IntRect& maxCrop, float aspect) {
  FrameRect r;
  r.Left = static_cast<float>(maxCrop.Left);
  r.Top = static_cast<float>(maxCrop.Top);
  r.Width = static_cast<float>(maxCrop.Width);
  // Can differ from maxCrop.Height by a fraction: width 101 at aspect 0.5 gives 50.5, where
  // LargestCrop rounded to 50.
  r.Height = r.Width * aspect;
  return r;
}

FrameRect FrameOf(const IntRect& c) {
  return {static_cast<float>(c.Left), static_cast<float>(c.Top), static_cast<float>(c.Width),
          static_cast<float>(c.Height)};
}

// Position and size are rounded separately, so the right edge can differ from the rounded true
// edge: left 10.4 and width 20.4 give 10 + 20 = 30, not 31.
IntRect RoundedFrame(const FrameRect& f) {
  return {VbRound(f.Left), VbRound(f.Top), VbRound(f.Width), VbRound(f.Height)};
}

IntRect MapCrop(const IntRect& c, const IntRect& from, const IntRect& to) {
  // With an empty source there is no scale to compute, so the crop stays as stored.
  if (from.Width <= 0 || from.Height <= 0 || from == to) return c;
  // Each axis has its own scale. From 200 x 100 at (0, 0) to 400 x 200 at (50, 0), a crop at (20,
  // 10) of 100 x 50 becomes (90, 20) of 200 x 100.
  const double sx = static_cast<double>(to.Width) / from.Width;
  const double sy = static_cast<double>(to.Height) / from.Height;
  return {VbRound(to.Left + (c.Left - from.Left) * sx), VbRound(to.Top + (c.Top - from.Top) * sy),
          VbRound(c.Width * sx), VbRound(c.Height * sy)};
}

GripPlaces PlaceGrips(const FrameRect& fr) {
  const double L = fr.Left, T = fr.Top, W = fr.Width, H = fr.Height, g = kGripSize;
  GripPlaces p;
  p.Grips = {QPointF(L, T),
             QPointF(L + (W - g) / 2, T),
             QPointF(L + W - g, T),
             QPointF(L, T + H / 2 - g / 2),
             QPointF(L + W - g, T + H / 2 - g / 2),
             QPointF(L, T + H - g),
             QPointF(L + (W - g) / 2, T + H - g),
             QPointF(L + W - g, T + H - g)};
  p.Marks = {QPointF(L, T),
             QPointF(L + W / 2 - 3, T),
             QPointF(L + W - 7, T),
             QPointF(L, T + H / 2 - 3),
             QPointF(L + W - 7, T + H / 2 - 3),
             QPointF(L, T + H - 7),
             QPointF(L + W / 2 - 3, T + H - 7),
             QPointF(L + W - 7, T + H - 7)};
  // The order runs around the frame, because the editor builds the hit polygon from these points
  // in turn.
  p.Corners = {IntPoint{VbRound(L), VbRound(T)}, IntPoint{VbRound(L + W), VbRound(T)},
               IntPoint{VbRound(L + W), VbRound(T + H)}, IntPoint{VbRound(L), VbRound(T + H)}};
  return p;
}

ResizeStart ResizeStart::Of(const FrameRect& f) {
  ResizeStart s;
  s.Top = VbRound(f.Top);
  s.Left = VbRound(f.Left);
  s.Height = VbRound(f.Height);
  s.Width = VbRound(f.Width);
  // Summed from rounded values, so Left + Width equals Right exactly and an anchored edge does not
  // shift during a resize.
  s.Bottom = s.Top + s.Height;
  s.Right = s.Left + s.Width;
  return s;
}

std::optional<IntRect> ResizeByGrip(int grip, const ResizeStart& s, float dx, float dy, const ResizeLimits& lim) {
  if (grip != 1 && grip != 3 && grip != 4 && grip != 6) return std::nullopt;
  if (dx == 0 && dy == 0) return std::nullopt;
  const float A = lim.Aspect;
  if (!Usable(A)) return std::nullopt;
  const double a = A;
  // The fixed corner is bottom-left for grip 1, bottom-right for 3, top-left for 4 and top-right
  // for 6.
  const bool anchorLeft = grip == 1 || grip == 4;  // the left edge stays; else the right edge
  const bool anchorTop = grip == 4 || grip == 6;   // the top edge stays; else the bottom edge
  // Turns a sideways move into a height change. With grip 4, aspect 0.5 and a 100 x 50 start, dx =
  // 20 gives e = 10, so H = 60 and W = 120.
  const float e = dx * A;

  int32_t L = 0, T = 0, W = 0, H = 0;
  switch (grip) {
    case 1: T = VbRound(s.Top + static_cast<double>(dy)), H = VbRound(s.Height - static_cast<double>(dy)); break;
    case 3: T = VbRound(s.Top + static_cast<double>(e)), H = VbRound(s.Height - static_cast<double>(e)); break;
    case 4: T = s.Top, H = VbRound(s.Height + static_cast<double>(e)); break;
    default: T = s.Top, H = VbRound(s.Height + static_cast<double>(dy)); break;
  }
  W = VbRound(H / a);
  L = anchorLeft ? s.Left : s.Right - W;

  auto anchoredLeft = [&] { L = anchorLeft ? s.Left : s.Right - W; };
  auto anchoredTop = [&] { T = anchorTop ? s.Top : s.Bottom - H; };

  if (H <= lim.MinHeight || W <= lim.MinWidth) {
    H = lim.MinHeight;
    W = VbRound(lim.MinHeight / a);
    anchoredLeft();
    anchoredTop();
    return IntRect{L, T, W, H};
  }

  const IntRect& F = lim.Fitted;
  const int32_t right = F.Left + F.Width, bottom = F.Top + F.Height;
  // Each limit below cuts one side, derives the other by the aspect and puts the anchored corner
  // back. With Bottom 100 and the photograph's top at 10, H becomes 90 and, at aspect 0.5, W
  // becomes 180.
  if ((grip == 1 || grip == 3) && T < F.Top) {
    T = F.Top;
    H = s.Bottom - F.Top;
    W = VbRound(H / a);
    anchoredLeft();
  }
  if ((grip == 4 || grip == 6) && T + H > bottom) {
    H = bottom - s.Top;
    T = s.Top;
    W = VbRound(H / a);
    anchoredLeft();
  }
  if ((grip == 3 || grip == 6) && L < F.Left) {
    L = F.Left;
    W = s.Right - F.Left;
    H = VbRound(a * W);
    anchoredTop();
  }
  // Reached by growth from grips 1 and 4; for 3 and 6 the sum L + W is still the right edge of the
  // start.
  if (L + W > right) {
    W = right - s.Left;
    L = s.Left;
    H = VbRound(a * W);
    anchoredTop();
  }
  if (W > lim.MaxWidth) {
    W = lim.MaxWidth;
    H = VbRound(a * W);
  }
  if (H > lim.MaxHeight) {
    H = lim.MaxHeight;
    W = VbRound(H / a);
  }
  return IntRect{L, T, W, H};
}

QPointF MoveFrame(FrameRect& anchor, float dx, float dy, const std::optional<IntRect>& fitted) {
  anchor.Left += dx;
  anchor.Top += dy;
  if (fitted) {
    const IntRect& F = *fitted;
    const float right = static_cast<float>(F.Left + F.Width), bottom = static_cast<float>(F.Top + F.Height);
    if (anchor.Left < F.Left) anchor.Left = static_cast<float>(F.Left);
    if (anchor.Top < F.Top) anchor.Top = static_cast<float>(F.Top);
    // These checks come after left and top, so a frame larger than the photograph ends up aligned
    // to its right and bottom edges.
    if (anchor.Left + anchor.Width > right) anchor.Left = right - anchor.Width;
    if (anchor.Top + anchor.Height > bottom) anchor.Top = bottom - anchor.Height;
  }
  const QPointF placed(anchor.Left, anchor.Top);
  // Takes the displacement back out, so that the anchor keeps any correction. Left 10 with dx =
  // -30 and a limit of 0 is placed at 0 and leaves the anchor at 30; a next dx of -25 gives 5, so
  // the frame turns back at once with the pointer.
  anchor.Left -= dx;
  anchor.Top -= dy;
  return placed;
}

// With a frame at 0 of width 800, a view at 0 of height 600 and a box 300 wide, left may run from
// -200 to 700 and top from 10 to 500.
bool EditorBoxMayMove(float left, float top, float boxWidth, const BoxBounds& b) {
  return left <= b.FrameLeft + b.FrameWidth - 100 && left + boxWidth - 100 >= b.FrameLeft &&
         top <= b.DisplayTop + b.DisplayHeight - 100 && top - 10 >= b.DisplayTop;
}

}  // namespace panels
