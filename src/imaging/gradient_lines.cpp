#include "imaging/gradient_lines.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace imaging {

namespace {

constexpr int32_t kPointChunk = 1000;

// Nearest integer, halves to even; false outside the 32-bit range (or not a number).
bool ToInt32(double value, int32_t& out) {
  if (!std::isfinite(value)) return false;
  const double r = std::nearbyint(value);
  if (r < static_cast<double>(std::numeric_limits<int32_t>::min()) ||
      r > static_cast<double>(std::numeric_limits<int32_t>::max()))
    return false;
  out = static_cast<int32_t>(r);
  return true;
}

int32_t RoundChannel(double value) { return static_cast<int32_t>(std::nearbyint(value)); }

}  // namespace

float NormalizeGradientAngle(double a) {
  return static_cast<float>(a - std::floor(std::floor(a / 360.0) * 360.0));
}

void RotateGradientPoint(const GradientPointF& centre, GradientPointF& point, float degrees) {
  const float radians = static_cast<float>(degrees * 0.017453292519943278);
  const float dx = point.x - centre.x;
  const float dy = point.y - centre.y;
  const double c = std::cos(static_cast<double>(radians));
  const double s = std::sin(static_cast<double>(radians));
  point.x = static_cast<float>(centre.x + dx * c + dy * s);
  point.y = static_cast<float>(centre.y + dy * c - dx * s);
}

double SafeDivide(double a, double b) { return b == 0.0 ? 0.0 : a / b; }

int32_t BlendGradientColors(int32_t color1, int32_t color2, int32_t steps, std::vector<int32_t>& colors) {
  if (steps < 2) steps = 2;
  const int32_t r1 = color1 & 0xFF, g1 = (color1 >> 8) & 0xFF, b1 = (color1 >> 16) & 0xFF;
  const int32_t r2 = color2 & 0xFF, g2 = (color2 >> 8) & 0xFF, b2 = (color2 >> 16) & 0xFF;
  const float fs = static_cast<float>(steps);
  const float incR = static_cast<float>(SafeDivide(static_cast<float>(r2 - r1), fs));
  const float incG = static_cast<float>(SafeDivide(static_cast<float>(g2 - g1), fs));
  const float incB = static_cast<float>(SafeDivide(static_cast<float>(b2 - b1), fs));

  colors.assign(static_cast<size_t>(steps), 0);
  colors.front() = color1;
  colors.back() = color2;
  for (int32_t i = 1; i <= steps - 2; ++i) {
    const int32_t r = RoundChannel(r1 + static_cast<double>(i) * incR);
    const int32_t g = RoundChannel(g1 + static_cast<double>(i) * incG);
    const int32_t b = RoundChannel(b1 + static_cast<double>(i) * incB);
    colors[static_cast<size_t>(i)] = r + 256 * g + 65536 * b;
  }
  return steps;
}

std::optional<std::vector<GradientPoint>> GradientLinePoints(float angle, int32_t W, int32_t H) {
  // The colour line runs through the centre, long enough to cross an L x L square on the
  // diagonal, and is turned to stand at right angles to the gradient's direction.
  const GradientPointF centre{static_cast<float>(std::floor(W / 2.0)), static_cast<float>(std::floor(H / 2.0))};
  const double L = std::max(W, H);
  const float reach = static_cast<float>((std::sqrt(L * L + L * L) + 2.0) / 2.0);
  GradientPointF p0{centre.x - reach, centre.y};
  GradientPointF p1{centre.x + reach, centre.y};
  const float turn = NormalizeGradientAngle(static_cast<double>(angle) + 90.0);
  RotateGradientPoint(centre, p0, turn);
  RotateGradientPoint(centre, p1, turn);

  // Shift the line to (or just beyond) one edge and step it one pixel at a time towards
  // the opposite edge: along x when the line is steep, along y when it is flat.
  const float extentX = std::fabs(p0.x - p1.x);
  const float extentY = std::fabs(p0.y - p1.y);
  const bool steep = extentY >= extentX;
  const float maxX = std::max(p0.x, p1.x), minX = std::min(p0.x, p1.x);
  const float maxY = std::max(p0.y, p1.y), minY = std::min(p0.y, p1.y);
  float dX = 0.0f, dY = 0.0f;
  int32_t sX = 0, sY = 0;
  if (steep) {
    const bool fromLeft = angle <= 90.0f || angle > 270.0f;
    if (fromLeft) {
      dX = -maxX;
      sX = 1;
    } else {
      dX = static_cast<float>(static_cast<double>(W) - minX);
      sX = -1;
    }
  } else {
    const bool fromBottom = angle <= 180.0f;
    if (fromBottom) {
      dY = static_cast<float>(static_cast<double>(H) - minY);
      sY = -1;
    } else {
      dY = -maxY;
      sY = 1;
    }
  }

  std::vector<GradientPoint> points;
  points.reserve(kPointChunk);
  GradientPoint first, second;
  if (!ToInt32(dX + p0.x, first.x) || !ToInt32(dY + p0.y, first.y) || !ToInt32(dX + p1.x, second.x) ||
      !ToInt32(dY + p1.y, second.y))
    return std::nullopt;
  points.push_back(first);
  points.push_back(second);

  // Step until the two most recent points, whatever their pairing, lie beyond the far edge.
  const auto beyond = [&](const GradientPoint& p) {
    if (sX > 0) return p.x > W;
    if (sX < 0) return p.x < 0;
    if (sY > 0) return p.y > H;
    return p.y < 0;
  };
  for (;;) {
    const GradientPoint& from = points[points.size() - 2];
    const int64_t nx = static_cast<int64_t>(from.x) + sX;
    const int64_t ny = static_cast<int64_t>(from.y) + sY;
    if (nx < std::numeric_limits<int32_t>::min() || nx > std::numeric_limits<int32_t>::max() ||
        ny < std::numeric_limits<int32_t>::min() || ny > std::numeric_limits<int32_t>::max())
      return std::nullopt;
    points.push_back({static_cast<int32_t>(nx), static_cast<int32_t>(ny)});
    const size_t i = points.size();
    if (beyond(points[i - 1]) && beyond(points[i - 2])) break;
    if (i % kPointChunk == 0) points.reserve(i + kPointChunk);
  }
  return points;
}

}  // namespace imaging
