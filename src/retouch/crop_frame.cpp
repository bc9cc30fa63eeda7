/*
 * Keeps the crop frame as floats in view pixels and converts it to whole picture pixels only when
 * the crop rectangle is asked for. Resizing works on the current frame and reports the moves
 * really made through dx and dy, whereas moving starts from the position held at the drag start.
 * Both limit the frame to the preview, and CropMinimumSide supplies the smallest side that
 * resizing accepts.
 */
#include "retouch/crop_frame.h"

#include <algorithm>

#include "common/vb_math.h"

namespace retouch {

using common::VbRound;
using common::VbRound16;

float CropOpeningFactor(int32_t w, int32_t h) {
  // The area is computed in 64 bits because two 32-bit sides can overflow. A 400 x 1000 picture
  // has the area but fails the side test, so it gets 1.1.
  const bool large = static_cast<int64_t>(w) * h >= 160000 && w > 400 && h > 400;
  return large ? 2.0f : 1.1f;
}

CropFrame OpenCropFrame(const IntRect& fit, float factor) {
  CropFrame f;
  f.width = fit.width / factor;
  f.height = fit.height / factor;
  // Half the space left over goes on each side: a fit 300 wide at 10 with factor 2 gives width 150
  // and left 85.
  f.left = (fit.width - f.width) / 2 + fit.left;
  f.top = (fit.height - f.height) / 2 + fit.top;
  return f;
}

double CropMinimumSide(int32_t pictureWidth, const IntRect& preview) {
  if (pictureWidth <= 0) return 0;
  // A picture 1000 wide in a preview 500 wide has 2 picture pixels per view pixel, so the minimum
  // is 100.
  return 200.0 / (static_cast<double>(pictureWidth) / preview.width);
}

IntRect CropRectangle(const CropFrame& frame, const IntRect& fit, int32_t pw, int32_t ph) {
  IntRect r;
  if (fit.width <= 0 || fit.height <= 0) return r;
  // The offset is taken from the fit's corner, then scaled: left 85 in a fit at 10, 300 wide, of a
  // picture 1200 wide gives 300.
  r.left = VbRound((static_cast<double>(frame.left) - fit.left) / fit.width * pw);
  r.top = VbRound((static_cast<double>(frame.top) - fit.top) / fit.height * ph);
  r.width = VbRound(static_cast<double>(pw) * frame.width / fit.width);
  r.height = VbRound(static_cast<double>(ph) * frame.height / fit.height);
  return r;
}

IntRect ClampToPicture(IntRect r, int32_t pw, int32_t ph) {
  // Left and top come first because the room for width and height depends on them. The inner max
  // calls keep each upper bound from dropping below the lower one, which std::clamp requires.
  r.left = std::clamp(r.left, 0, std::max(pw - 1, 0));
  r.top = std::clamp(r.top, 0, std::max(ph - 1, 0));
  r.width = std::clamp(r.width, 1, std::max(pw - r.left, 1));
  r.height = std::clamp(r.height, 1, std::max(ph - r.top, 1));
  return r;
}

namespace {

// The preview limit is applied first and the minimum side second, so the minimum wins if they
// conflict. Left and width change by opposite amounts, which keeps the right edge in place: width
// 120, minimum 100 and dx 30 cut dx to 20.
void LeftEdge(CropFrame& f, int16_t& dx, const IntRect& p, double m) {
  if (f.left + dx < p.left) dx = VbRound16(p.left - f.left);
  if (m > VbRound(f.width - dx)) dx = VbRound16(f.width - m);
  f.left = f.left + dx;
  f.width = f.width - dx;
}
void RightEdge(CropFrame& f, int16_t& dx, const IntRect& p, double m) {
  if (f.left + f.width + dx > p.left + p.width) dx = VbRound16(p.left + p.width - (f.left + f.width));
  if (m > VbRound(dx + f.width)) dx = VbRound16(m - f.width);
  f.width = f.width + dx;
}
void TopEdge(CropFrame& f, int16_t& dy, const IntRect& p, double m) {
  if (f.top + dy < p.top) dy = VbRound16(p.top - f.top);
  if (m > VbRound(f.height - dy)) dy = VbRound16(f.height - m);
  f.top = f.top + dy;
  f.height = f.height - dy;
}
void BottomEdge(CropFrame& f, int16_t& dy, const IntRect& p, double m) {
  if (f.top + f.height + dy > p.top + p.height) dy = VbRound16(p.top + p.height - (f.top + f.height));
  if (m > VbRound(dy + f.height)) dy = VbRound16(m - f.height);
  f.height = f.height + dy;
}

}  // namespace

// Corner handles combine two edges on separate axes, so neither call affects the other. A side
// handle leaves the other axis's delta as it came, and an unknown handle changes nothing.
void ResizeCropFrame(CropFrame& f, int16_t& dx, int16_t& dy, int handle, const IntRect& p, double m) {
  switch (handle) {
    case 0: LeftEdge(f, dx, p, m); TopEdge(f, dy, p, m); break;
    case 1: TopEdge(f, dy, p, m); break;
    case 2: RightEdge(f, dx, p, m); TopEdge(f, dy, p, m); break;
    case 3: RightEdge(f, dx, p, m); break;
    case 4: RightEdge(f, dx, p, m); BottomEdge(f, dy, p, m); break;
    case 5: BottomEdge(f, dy, p, m); break;
    case 6: LeftEdge(f, dx, p, m); BottomEdge(f, dy, p, m); break;
    case 7: LeftEdge(f, dx, p, m); break;
    default: break;
  }
}

void MoveCropFrame(CropFrame& f, int32_t sl, int32_t st, int16_t dx, int16_t dy, const IntRect& p) {
  const int32_t r = VbRound(f.width + sl + dx);
  const int32_t b = VbRound(f.height + st + dy);
  int32_t mx = dx, my = dy;
  if (sl + dx < p.left) mx = p.left - sl;
  // Tested after the left edge, so the right limit wins for a frame wider than the preview. Start
  // 50, width 150, dx 120 in a preview from 0 to 300 would end at 320, so the move becomes 100.
  if (r > p.left + p.width) mx = VbRound(p.left + p.width - (f.width + sl));
  if (st + dy < p.top) my = p.top - st;
  if (b > p.top + p.height) my = VbRound(p.top + p.height - (f.height + st));
  f.left = static_cast<float>(sl + mx);
  f.top = static_cast<float>(st + my);
}

}  // namespace retouch
