/*
 * Fits a source's proportions into a target and centres the result, with early exit on empty
 * sizes.
 */
#include "retouch/fit_rect.h"

#include "common/vb_math.h"

namespace retouch {

IntRect FitRect(int32_t sw, int32_t sh, int32_t tw, int32_t th) {
  if (sw <= 0 || sh <= 0 || tw <= 0 || th <= 0) return {};
  const double a = static_cast<double>(sw) / sh;
  const double t = static_cast<double>(tw) / th;
  IntRect r;
  // A relatively wider source fills the width: 1920 x 1200 into 400 x 400 gives 400 x 250 at top
  // 75.
  if (a > t) {
    r.width = tw;
    r.height = common::VbRound(tw / a);
  } else {
    r.height = th;
    r.width = common::VbRound(th * a);
  }
  r.left = common::VbRound((tw - r.width) / 2.0);
  r.top = common::VbRound((th - r.height) / 2.0);
  return r;
}

}  // namespace retouch
