/*
 * Builds 5 x 5 matrices, row per output channel, for the caller to hand to the drawing layer
 * through ToColorMatrix.
 */
#include "retouch/adjust_matrix.h"

namespace retouch {

AdjustMatrix IdentityMatrix() {
  AdjustMatrix m{};
  for (int i = 0; i < 5; ++i) m[i][i] = 1.0f;
  return m;
}

AdjustMatrix GreyMatrix() {
  AdjustMatrix m{};
  for (int o = 0; o < 3; ++o) {
    m[o][0] = 0.222f;
    m[o][1] = 0.707f;
    m[o][2] = 0.071f;
  }
  m[3][3] = 1.0f;
  m[4][4] = 1.0f;
  return m;
}

// Each colour row sums to 1, so greys keep their value at any s; s = 2 gives the red row 1.6914,
// -0.6094, -0.082.
AdjustMatrix SaturationMatrix(float s) {
  const float t = 1.0f - s;
  const float sr = 0.3086f * t;
  const float sg = 0.6094f * t;
  const float sb = 0.082f * t;
  AdjustMatrix m{};
  m[0] = {s + sr, sg, sb, 0, 0};
  m[1] = {sr, s + sg, sb, 0, 0};
  m[2] = {sr, sg, s + sb, 0, 0};
  m[3] = {0, 0, 0, 1, 0};
  m[4] = {0, 0, 0, 0, 1};
  return m;
}

gdiplus::ColorMatrix ToColorMatrix(const AdjustMatrix& adjust) {
  gdiplus::ColorMatrix c;
  for (int o = 0; o < 5; ++o)
    for (int i = 0; i < 5; ++i) c.m[i][o] = adjust[o][i];
  return c;
}

}  // namespace retouch
