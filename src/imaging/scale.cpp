// Scaling and rotation: the fitting size, resampling into a work array or another image,
// and the own rotation by inverse mapping.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "imaging/bilinear_rows.h"
#include "imaging/c32bppdib.h"
#include "imaging/c_gdiplus.h"
#include "imaging/nearest_rows.h"
#include "imaging/rotate_rows.h"

namespace imaging {
namespace {

// Bottom-up pixels: (x, row) with row 0 the bottom row.
struct Pixels {
  const uint8_t* bits = nullptr;
  int32_t width = 0, height = 0;
  const uint8_t* at(int32_t x, int32_t row) const {
    return bits + (static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
  }
};

}  // namespace

void c32bppDIB::ScaleImage(int32_t destWidth, int32_t destHeight, int32_t& newWidth, int32_t& newHeight,
                           int32_t ScaleMode) const {
  if (!handle_) return;
  if (ScaleMode == 2) {
    newWidth = destWidth;
    newHeight = destHeight;
    return;
  }
  if (ScaleMode != 0 && ScaleMode != 1) {
    newWidth = width_;
    newHeight = height_;
    return;
  }
  float xRatio = static_cast<float>(static_cast<double>(destWidth) / width_);
  float yRatio = static_cast<float>(static_cast<double>(destHeight) / height_);
  if (ScaleMode == 1 && xRatio > 1 && yRatio > 1) xRatio = yRatio = 1;
  const float scale = yRatio < xRatio ? yRatio : xRatio;
  newWidth = static_cast<int32_t>(std::floor(static_cast<double>(scale) * width_));
  newHeight = static_cast<int32_t>(std::floor(static_cast<double>(scale) * height_));
}

bool c32bppDIB::ScaleToArray(WorkArray& outArray, WorkArray& srcArray, c32bppDIB* destDIB, int32_t SrcX,
                             int32_t SrcY, int32_t srcWidth, int32_t srcHeight, int32_t destX, int32_t destY,
                             int32_t& destWidth, int32_t& destHeight, float& LightAdjustment, int32_t visibleWidth,
                             int32_t visibleHeight) const {
  if (srcWidth == 0) srcWidth = width_;
  if (srcHeight == 0) srcHeight = height_;
  if (srcWidth < 1 || srcHeight < 1) return false;
  int32_t outW, outH, offX = 0, offY = 0;
  double xRatio, yRatio;
  if (!destDIB) {
    outW = std::abs(destWidth);
    outH = std::abs(destHeight);
    if (outW < 1 || outH < 1) return false;
    xRatio = static_cast<double>(srcWidth) / outW;
    yRatio = static_cast<double>(srcHeight) / outH;
    if (destX < 0) { outW += destX; offX = -destX; }
    if (destY < 0) outH += destY;
    // Columns right of the visible surface and rows below it are not produced; rows come
    // from the bottom, so leaving out bottom rows moves the first row produced up.
    const int64_t columnsSeen = int64_t{visibleWidth} - std::max(destX, 0);
    if (outW > columnsSeen) outW = static_cast<int32_t>(std::max<int64_t>(columnsSeen, 0));
    const int64_t rowsSeen = int64_t{visibleHeight} - std::max(destY, 0);
    if (outH > rowsSeen) {
      offY = static_cast<int32_t>(outH - std::max<int64_t>(rowsSeen, 0));
      outH -= offY;
    }
  } else {
    outW = destDIB->Width();
    outH = destDIB->Height();
    if (outW < 1 || outH < 1) return false;
    xRatio = static_cast<double>(srcWidth) / outW;
    yRatio = static_cast<double>(srcHeight) / outH;
    offX = destX;
    offY = destY;
  }
  if (outW < 1 || outH < 1) return false;
  // The source: a work array when it holds data, else the image's own pixels.
  Pixels src = srcArray.empty() ? Pixels{bits_, width_, height_} : Pixels{srcArray.bytes.data(), srcArray.width, srcArray.height};
  if (!src.bits) return false;
  const int32_t srcYb = src.height - srcHeight - SrcY;
  if (SrcX < 0 || srcYb < 0 || SrcX + int64_t{srcWidth} > src.width) return false;
  // The target.
  uint8_t* target;
  if (destDIB) {
    target = destDIB->BitsPointer();
    if (!target) return false;
  } else {
    // Every output pixel is written below, so the array is not zero-filled first.
    if (!outArray.allocateUnfilled(outW, outH)) return false;
    target = outArray.bytes.data();
  }
  const int32_t R = SrcX + srcWidth - 1, T = srcYb + srcHeight - 1;
  // Per output column, computed once: the first source column, its neighbour (itself at
  // the rectangle's last column) and their factors.
  std::vector<BilinearColumn> columns(static_cast<size_t>(outW));
  for (int32_t i = 0; i < outW; ++i) {
    const double x = std::min<double>((i + offX) * xRatio + SrcX, R);
    const double fxi = std::floor(x);
    const int32_t xi = std::clamp(static_cast<int32_t>(fxi), SrcX, R);
    BilinearColumn& c = columns[i];
    c.o0 = xi * 4;
    if (xi < R) { c.o1 = (xi + 1) * 4; c.h0 = 1.0 - (x - fxi); c.h1 = x - fxi; }
    else { c.o1 = c.o0; c.h0 = 1.0; c.h1 = 0.0; }
  }
  const SimdLevel level = BestSimdLevel();
  // Nearest pixel: the columns' byte offsets side by side. In the plain loop a row that
  // samples the same source row as the row before it is a copy of that row; the streaming
  // form gathers it again from the source row, still in the cache, rather than read back
  // the output row it has just sent to memory.
  std::vector<int32_t> offsets;
  if (!highQuality_) {
    offsets.reserve(columns.size());
    for (const BilinearColumn& c : columns) offsets.push_back(c.o0);
  }
  const auto rowOf = [&](int32_t j) {
    return std::clamp(static_cast<int32_t>(std::floor((j + offY) * yRatio)) + srcYb, srcYb, T);
  };
  int32_t lastRow = -1;
  const uint8_t* lastOut = nullptr;
  for (int32_t j = outH - 1; j >= 0; --j) {
    uint8_t* out = target + static_cast<size_t>(j) * static_cast<size_t>(outW) * 4;
    if (!highQuality_) {
      const int32_t row = rowOf(j);
      if (row == lastRow && level == SimdLevel::Plain) {
        std::memcpy(out, lastOut, static_cast<size_t>(outW) * 4);
        continue;
      }
      NearestRow(level, src.at(0, row), offsets.data(), outW, out, j > 0 ? src.at(0, rowOf(j - 1)) : nullptr);
      lastRow = row;
      lastOut = out;
      continue;
    }
    // Bilinear: the four weighted pixels are summed row by row, column by column, and a
    // factor of exactly 0 is not read.
    const double y = std::min<double>((j + offY) * yRatio + srcYb, T);
    const double fyi = std::floor(y);
    const int32_t yi = std::clamp(static_cast<int32_t>(fyi), srcYb, T);
    const double v0 = yi < T ? 1.0 - (y - fyi) : 1.0, v1 = yi < T ? y - fyi : 0.0;
    BilinearRow(level, src.at(0, yi), src.at(0, yi < T ? yi + 1 : yi), v0, v1, columns.data(), outW, out);
  }
  if (!highQuality_) NearestRowsDone(level);
  destWidth = outW;
  destHeight = outH;
  srcArray.clear();
  if (LightAdjustment != 0 && !destDIB) {
    int32_t zx = 0, zy = 0;
    AdjustLightness(nullptr, LightAdjustment, outArray, zx, zy, outW, outH);
    LightAdjustment = 0;
  }
  return true;
}

bool c32bppDIB::RenderRotated(gdi::HDC destinationDC, float Angle, int32_t destX, int32_t destY, int32_t destWidth,
                              int32_t destHeight, int32_t SrcX, int32_t SrcY, int32_t srcWidth, int32_t srcHeight,
                              int32_t Opacity, c32bppDIB* destHostDIB, int32_t grayScale, float LightAdjustment) {
  if (isGDIplusEnabled()) {
    std::unique_ptr<cGDIPlus> scratch;
    cGDIPlus* bridge = BridgeForCall(scratch, false);
    if (bridge->RenderDIB(*this, destinationDC, Angle, Opacity, destX, destY, destWidth, destHeight, SrcX, SrcY,
                          srcWidth, srcHeight, highQuality_, grayScale, gdiToken_, LightAdjustment))
      return true;
  }
  if (srcWidth < 1 || srcHeight < 1 || !handle_) return false;
  // Source preparation: mirrored, or lightened, into a work array; else the own pixels.
  WorkArray prepared;
  if (!MirrorToArray(SrcX, SrcY, srcWidth, srcHeight, destWidth, destHeight, prepared, nullptr, LightAdjustment) &&
      LightAdjustment != 0) {
    AdjustLightness(this, LightAdjustment, prepared, SrcX, SrcY, srcWidth, srcHeight);
  }
  const Pixels src = prepared.empty() ? Pixels{bits_, width_, height_}
                                      : Pixels{prepared.bytes.data(), prepared.width, prepared.height};
  if (!prepared.empty() && (prepared.width != srcWidth || prepared.height != srcHeight)) return false;
  const double xScale = static_cast<double>(destWidth) / srcWidth;
  const double yScale = static_cast<double>(destHeight) / srcHeight;
  if (xScale == 0 || yScale == 0) return false;
  const double r = std::fmod(std::nearbyint(static_cast<double>(Angle)), 360.0);
  const double pi = 4.0 * std::atan(1.0);
  const double theta = -r * pi / 180.0;
  // The square work area, 64-bit so that large destinations cannot overflow.
  const int64_t sq = int64_t{destWidth} * destWidth + int64_t{destHeight} * destHeight;
  const int64_t n64 = static_cast<int64_t>(std::nearbyint(std::sqrt(static_cast<double>(sq))));
  if (n64 < 1 || n64 > INT32_MAX) return false;
  const int32_t N = static_cast<int32_t>(n64);
  // Every byte of the square is written below, clear or drawn, so it is not zero-filled first.
  WorkArray square;
  if (!square.allocateUnfilled(N, N)) return false;
  const int32_t srcYb = src.height - srcHeight - SrcY;
  if (SrcX < 0 || srcYb < 0 || SrcX + int64_t{srcWidth} > src.width) return false;
  Rotation t;
  t.bits = src.bits;
  t.width = src.width;
  t.left = SrcX, t.bottom = srcYb, t.right = SrcX + srcWidth, t.top = srcYb + srcHeight;
  t.cx = srcWidth / 2 + SrcX, t.cy = srcHeight / 2 + srcYb;
  t.ox = (N - srcWidth) / 2 - SrcX, t.oy = (N - srcHeight) / 2 - srcYb;
  t.xScale = xScale, t.yScale = yScale;
  t.bilinear = highQuality_;
  t.n = N;
  // Quarter and half turns take their sine and cosine exactly (the library's values of
  // cos(pi / 2) and sin(pi) are not 0), and every position is formed from its own whole
  // (u, v) rather than by adding steps along the row: a position that lies exactly on a
  // pixel edge stays there, so no edge line of the picture is added or dropped.
  t.cosT = std::cos(theta), t.sinT = std::sin(theta);
  if (std::fmod(r, 90.0) == 0) {
    const int quarter = static_cast<int>(((static_cast<int64_t>(-r) / 90) % 4 + 4) % 4);
    static constexpr int kCos[4] = {1, 0, -1, 0}, kSin[4] = {0, 1, 0, -1};
    t.cosT = kCos[quarter];
    t.sinT = kSin[quarter];
  }
  RotateSquare(BestSimdLevel(), t, square.bytes.data());
  prepared.clear();
  const int32_t left = destX + destWidth / 2 - N / 2;
  const int32_t topY = destY + destHeight / 2 - N / 2;
  return BlendToTarget(destinationDC, square, 0, 0, left, topY, N, N, Opacity * 255 / 100, destHostDIB, grayScale, 0);
}

}  // namespace imaging
