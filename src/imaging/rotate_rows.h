#pragma once
// The own rotation's inverse mapping into its square work array. Square pixel
// (c, r) samples the source at
//   x = cx + (u cos + v sin) / xScale,  y = cy + (v cos - u sin) / yScale,
// u = c - ox - cx, v = r - oy - cy, each position formed from its own whole (u, v) so that
// a position lying exactly on a pixel edge stays there. A pixel whose position lies
// outside the source rectangle stays transparent; one inside takes the nearest source
// pixel or the bilinear sample.
#include <cstdint>

#include "imaging/simd_level.h"

namespace imaging {

struct Rotation {
  const uint8_t* bits = nullptr;  // source pixels, bottom-up rows of `width` pixels
  int32_t width = 0;
  int32_t left = 0, bottom = 0, right = 0, top = 0;  // the source rectangle; right, top exclusive
  int32_t cx = 0, cy = 0, ox = 0, oy = 0;
  double cosT = 1, sinT = 0, xScale = 1, yScale = 1;
  bool bilinear = false;
  int32_t n = 0;  // the square's side
};

// Writes every pixel of the t.n x t.n square (rows bottom-up). Plain tests every pixel,
// the reference; Sse2 samples only the run of each row's columns that lies inside the
// rectangle (x and y each move one way along a row, as every step of their forming
// rounds monotonically, so the inside columns are one run) and clears the rest; Avx2 does
// the same with four pixels at a time. All give the same bytes.
void RotateSquare(SimdLevel level, const Rotation& t, uint8_t* square);

}  // namespace imaging
