// The image object's own drawing against Qt's QPainter and QImage on the same pictures in
// one run: the blender at full and reduced opacity, bilinear and nearest-pixel scaling,
// and a 15 degree bilinear rotation. Pictures: a translucent gradient (alpha 64..255) and
// a photograph cut out by an ellipse with a soft edge (opaque inside, transparent outside),
// at 2.3 M pixels (1920 x 1200) and 12 M pixels (4000 x 3000).
//
// Fair on one core: run it under `taskset -c N` (see bench_report.h for how times are
// taken and compared; below 1 the own code is faster). Before a pair is timed, both sides'
// outputs are checked once: the own result at the best vector level must equal the plain
// loops byte for byte, and Qt's must agree with it within Qt's rounding.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <utility>
#include <string>
#include <vector>

#include "bench_report.h"
#include "imaging/c32bppdib.h"
#include "imaging/simd_level.h"

namespace {

using imaging::c32bppDIB;
using imaging::WorkArray;

struct Size {
  int w, h;
};
constexpr Size kSizes[] = {{1920, 1200}, {4000, 3000}};

// Picture kind 0: translucent gradient; 1: photograph in a soft-edged ellipse.
c32bppDIB& Picture(int kind, int sizeIndex) {
  static std::map<std::pair<int, int>, std::unique_ptr<c32bppDIB>> pictures;
  auto& p = pictures[{kind, sizeIndex}];
  if (p) return *p;
  const auto [W, H] = kSizes[sizeIndex];
  p = std::make_unique<c32bppDIB>();
  p->InitializeDIB(W, H);
  p->SetGDIplusEnabled(false);
  p->SetAlphaBlendFriendly(false);
  std::mt19937 rng(5);
  for (int y = 0; y < H; ++y) {
    uint8_t* b = p->BitsPointer() + static_cast<size_t>(H - 1 - y) * W * 4;
    for (int x = 0; x < W; ++x, b += 4) {
      uint32_t alpha, c[3];
      if (kind == 0) {
        alpha = std::min(255, (x * 255 / W + y * 255 / H) / 2 + 64);
        c[0] = x & 255, c[1] = y & 255, c[2] = (x + y) & 255;
      } else {
        const double dx = (x - W / 2.0) / (W * 0.45), dy = (y - H / 2.0) / (H * 0.45);
        const double edge = (1.0 - std::sqrt(dx * dx + dy * dy)) * 60.0;  // soft over about 1/60 of the radius
        alpha = static_cast<uint32_t>(std::clamp(edge * 255.0, 0.0, 255.0));
        const double fx = double(x) / W, fy = double(y) / H;
        c[0] = std::clamp(static_cast<int>(128 + 100 * std::sin(fx * 9 + fy * 2)) + static_cast<int>(rng() % 7) - 3, 0, 255);
        c[1] = std::clamp(static_cast<int>(128 + 90 * std::cos(fy * 11 - fx * 3)) + static_cast<int>(rng() % 7) - 3, 0, 255);
        c[2] = std::clamp(static_cast<int>(128 + 80 * std::sin((fx + fy) * 13)) + static_cast<int>(rng() % 7) - 3, 0, 255);
      }
      for (int k = 0; k < 3; ++k) b[k] = static_cast<uint8_t>(c[k] * alpha / 255);
      b[3] = static_cast<uint8_t>(alpha);
    }
  }
  p->SetAlpha(2);
  return *p;
}

QImage View(const c32bppDIB& d) {
  return QImage(d.BitsPointer(), d.Width(), d.Height(), d.Width() * 4, QImage::Format_ARGB32_Premultiplied);
}

c32bppDIB& Host(int w, int h) {
  static std::map<std::pair<int, int>, std::unique_ptr<c32bppDIB>> hosts;
  auto& h2 = hosts[{w, h}];
  if (!h2) {
    h2 = std::make_unique<c32bppDIB>();
    h2->InitializeDIB(w, h);
  }
  return *h2;
}
void ResetHost(c32bppDIB& host) { std::memset(host.BitsPointer(), 200, static_cast<size_t>(host.Width()) * host.Height() * 4); }

std::vector<uint8_t> Bytes(const uint8_t* p, size_t n) { return std::vector<uint8_t>(p, p + n); }

// The largest difference of one byte between the own result and Qt's. Qt sees the own
// pictures' memory rows in memory order, so both sides' rows pair up in memory order.
int MaxDifference(const uint8_t* own, const QImage& qt) {
  int worst = 0;
  for (int y = 0; y < qt.height(); ++y) {
    const uint8_t* o = own + static_cast<size_t>(y) * qt.width() * 4;
    const uint8_t* q = qt.constScanLine(y);
    for (int x = 0; x < qt.width() * 4; ++x) worst = std::max(worst, std::abs(o[x] - q[x]));
  }
  return worst;
}


// ---- Blend ------------------------------------------------------------------------------

void OwnBlendOnce(c32bppDIB& pic, c32bppDIB& host, int opacity) {
  WorkArray none;
  pic.BlendToTarget(0, none, 0, 0, 0, 0, pic.Width(), pic.Height(), opacity, &host, -1, 0);
}
void QtBlendOnce(const QImage& src, QImage& dst, int opacity) {
  QPainter p(&dst);
  p.setOpacity(opacity / 255.0);
  p.drawImage(0, 0, src);
}

// Each check runs once for its arguments; later repetitions reuse the answer.
bool Once(const std::string& key, const std::function<bool()>& check) {
  static std::map<std::string, bool> answers;
  auto it = answers.find(key);
  if (it == answers.end()) it = answers.emplace(key, check()).first;
  return it->second;
}

// Opacity, picture kind, size index.
bool CheckBlend(int opacity, int kind, int size) {
  c32bppDIB& pic = Picture(kind, size);
  c32bppDIB& host = Host(pic.Width(), pic.Height());
  const size_t n = static_cast<size_t>(pic.Width()) * pic.Height() * 4;
  imaging::LimitSimdLevel(imaging::SimdLevel::Plain);
  ResetHost(host);
  OwnBlendOnce(pic, host, opacity);
  const std::vector<uint8_t> plain = Bytes(host.BitsPointer(), n);
  imaging::LimitSimdLevel(imaging::SimdLevel::Avx2);
  ResetHost(host);
  OwnBlendOnce(pic, host, opacity);
  if (Bytes(host.BitsPointer(), n) != plain) return std::fprintf(stderr, "blend: vector and plain loops differ\n"), false;
  QImage dst(pic.Width(), pic.Height(), QImage::Format_ARGB32_Premultiplied);
  dst.fill(QColor(200, 200, 200, 200));
  std::memset(dst.bits(), 200, n);
  QtBlendOnce(View(pic), dst, opacity);
  const int diff = MaxDifference(plain.data(), dst);
  if (diff > 3) std::fprintf(stderr, "blend: Qt differs by up to %d\n", diff);
  return diff <= 3;
}

void OwnBlend(benchmark::State& s) {
  const int opacity = static_cast<int>(s.range(0)), kind = static_cast<int>(s.range(1)), size = static_cast<int>(s.range(2));
  if (!Once("blend" + std::to_string(opacity) + std::to_string(kind) + std::to_string(size),
            [&] { return CheckBlend(opacity, kind, size); }))
    return s.SkipWithError("blend results differ");
  c32bppDIB& pic = Picture(kind, size);
  c32bppDIB& host = Host(pic.Width(), pic.Height());
  ResetHost(host);
  for (auto _ : s) OwnBlendOnce(pic, host, opacity);
}
void QtBlend(benchmark::State& s) {
  const int opacity = static_cast<int>(s.range(0)), kind = static_cast<int>(s.range(1)), size = static_cast<int>(s.range(2));
  c32bppDIB& pic = Picture(kind, size);
  c32bppDIB& host = Host(pic.Width(), pic.Height());
  ResetHost(host);
  const QImage src = View(pic);
  for (auto _ : s) {
    QImage dst = View(host);
    QtBlendOnce(src, dst, opacity);
  }
}

// ---- Scale ------------------------------------------------------------------------------

// Bilinear (1) or nearest (0); from the picture of the size index to 2/3 of its size, or
// (up) to 3/2 of it.
Size ScaledSize(int size, bool up) {
  return up ? Size{kSizes[size].w * 3 / 2, kSizes[size].h * 3 / 2} : Size{kSizes[size].w * 2 / 3, kSizes[size].h * 2 / 3};
}

std::vector<uint8_t> OwnScaleOnce(c32bppDIB& pic, bool bilinear, Size to) {
  pic.SetHighQualityInterpolation(bilinear);
  WorkArray out, none;
  int32_t w = to.w, h = to.h;
  float light = 0;
  pic.ScaleToArray(out, none, nullptr, 0, 0, pic.Width(), pic.Height(), 0, 0, w, h, light);
  return std::move(out.bytes);
}

bool CheckScale(bool bilinear, int size, bool up) {
  c32bppDIB& pic = Picture(1, size);
  const Size to = ScaledSize(size, up);
  imaging::LimitSimdLevel(imaging::SimdLevel::Plain);
  const std::vector<uint8_t> plain = OwnScaleOnce(pic, bilinear, to);
  imaging::LimitSimdLevel(imaging::SimdLevel::Avx2);
  if (OwnScaleOnce(pic, bilinear, to) != plain || plain.size() != static_cast<size_t>(to.w) * to.h * 4) return false;
  const QImage qt = View(pic).scaled(to.w, to.h, Qt::IgnoreAspectRatio, bilinear ? Qt::SmoothTransformation : Qt::FastTransformation);
  // Qt averages every source pixel under a smooth downscale where the own scaler samples
  // four, places its samples half a pixel apart from the own ones, and picks other pixels
  // when it does not filter: compare the mean difference.
  double sum = 0;
  for (int y = 0; y < to.h; ++y) {
    const uint8_t* o = plain.data() + static_cast<size_t>(y) * to.w * 4;
    const uint8_t* q = qt.constScanLine(y);
    for (int x = 0; x < to.w * 4; ++x) sum += std::abs(o[x] - q[x]);
  }
  return sum / (4.0 * to.w * to.h) < 4.0;
}

void OwnScale(benchmark::State& s) {
  const bool bilinear = s.range(0) != 0, up = s.range(2) != 0;
  const int size = static_cast<int>(s.range(1));
  if (!Once("scale" + std::to_string(bilinear) + std::to_string(size) + std::to_string(up),
            [&] { return CheckScale(bilinear, size, up); }))
    return s.SkipWithError("scale results differ");
  c32bppDIB& pic = Picture(1, size);
  for (auto _ : s) benchmark::DoNotOptimize(OwnScaleOnce(pic, bilinear, ScaledSize(size, up)).data());
}
void QtScale(benchmark::State& s) {
  const bool bilinear = s.range(0) != 0, up = s.range(2) != 0;
  const int size = static_cast<int>(s.range(1));
  const QImage src = View(Picture(1, size));
  const Size to = ScaledSize(size, up);
  const auto mode = bilinear ? Qt::SmoothTransformation : Qt::FastTransformation;
  for (auto _ : s) {
    QImage out = src.scaled(to.w, to.h, Qt::IgnoreAspectRatio, mode);
    benchmark::DoNotOptimize(out.constBits());
  }
}

// ---- Rotate (shown for information) ------------------------------------------------------

constexpr int kSquare = 2264;  // round(sqrt(1920^2 + 1200^2))

void OwnRotate(benchmark::State& s) {
  c32bppDIB& pic = Picture(0, 0);
  pic.SetHighQualityInterpolation(true);
  const int x = (kSquare - pic.Width()) / 2, y = (kSquare - pic.Height()) / 2;
  c32bppDIB& host = Host(kSquare, kSquare);
  for (auto _ : s)
    pic.RenderRotated(0, 15, x, y, pic.Width(), pic.Height(), 0, 0, pic.Width(), pic.Height(), 100, &host, -1, 0);
}
void QtRotate(benchmark::State& s) {
  const QImage src = View(Picture(0, 0));
  for (auto _ : s) {
    QImage dst = View(Host(kSquare, kSquare));
    QPainter p(&dst);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.translate(kSquare / 2.0, kSquare / 2.0);
    p.rotate(15);
    p.drawImage(QPointF(-src.width() / 2.0, -src.height() / 2.0), src);
  }
}

// ---- Report -----------------------------------------------------------------------------

void Summary() {
  const char* sizes[] = {"2.3M", "12M"};
  const char* kinds[] = {"gradient", "photo"};
  std::printf("(own drawing at SIMD level %s; peer: Qt)\n", imaging::SimdLevelName(imaging::BestSimdLevel()));
  for (int opacity : {255, 127})
    for (int kind : {0, 1})
      for (int size : {0, 1}) {
        const std::string args = "/" + std::to_string(opacity) + "/" + std::to_string(kind) + "/" + std::to_string(size);
        qmbench::PrintRatio("blend " + std::to_string(opacity) + ", " + kinds[kind] + " " + sizes[size],
                            "OwnBlend" + args, "QtBlend" + args);
      }
  for (int bilinear : {1, 0})
    for (const auto& [size, up] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{0, 1}}) {
      const std::string args = "/" + std::to_string(bilinear) + "/" + std::to_string(size) + "/" + std::to_string(up);
      qmbench::PrintRatio(std::string(bilinear ? "scale bilinear, " : "scale nearest, ") + sizes[size] +
                              (up ? " to 3/2" : " to 2/3"),
                          "OwnScale" + args, "QtScale" + args);
    }
  qmbench::PrintRatio("rotate 15, bilinear, 2.3M", "OwnRotate", "QtRotate");
}

void BlendArgs(benchmark::internal::Benchmark* b) {
  qmbench::Repeated(b);
  for (int opacity : {255, 127})
    for (int kind : {0, 1})
      for (int size : {0, 1}) b->Args({opacity, kind, size});
}
void ScaleArgs(benchmark::internal::Benchmark* b) {
  qmbench::Repeated(b);
  for (int bilinear : {1, 0})
    for (const auto& [size, up] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{0, 1}}) b->Args({bilinear, size, up});
}

}  // namespace

BENCHMARK(OwnBlend)->Apply(BlendArgs);
BENCHMARK(QtBlend)->Apply(BlendArgs);
BENCHMARK(OwnScale)->Apply(ScaleArgs);
BENCHMARK(QtScale)->Apply(ScaleArgs);
BENCHMARK(OwnRotate)->Apply(qmbench::Repeated);
BENCHMARK(QtRotate)->Apply(qmbench::Repeated);

int main(int argc, char** argv) { return qmbench::Run(argc, argv, Summary); }
