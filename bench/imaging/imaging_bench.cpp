// The image object's own drawing against Qt on the same pictures in one run: the blender
// at full and reduced opacity against QPainter::drawImage, bilinear and nearest-pixel
// scaling against QImage::scaled, and (for information) a 15 degree bilinear rotation
// against a turned QPainter. Pictures: the benchmark photograph made translucent (alpha
// 64..255) and cut out by a soft-edged ellipse, and the flat graphic, at 2 and 12 M pixels.
//
// Run it pinned to one core (`taskset -c N`): Qt then runs its helper threads on that core
// too, and the times, process CPU times of interleaved rounds, count them (each row gives
// the median of each side and of the rounds' ratios). Before a row is timed both outputs
// are checked: the own result at the best vector level must equal the plain loops byte
// for byte, and Qt's must agree with it within Qt's rounding.
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "imaging/c32bppdib.h"
#include "imaging/simd_level.h"
#include "support/bench_args.h"
#include "support/bench_pairs.h"
#include "support/bench_pictures.h"

namespace {

using imaging::c32bppDIB;
using imaging::WorkArray;

// A benchmark picture in an image object (premultiplied, bottom-up), with the alpha of
// `kind`: 0 as it is, 1 translucent (64 at the top left to 255 at the bottom right), 2 cut
// out by an ellipse whose edge fades over about a sixtieth of its radius.
std::unique_ptr<c32bppDIB> ToImage(const qmbench::Picture& p, int kind) {
  auto d = std::make_unique<c32bppDIB>();
  d->InitializeDIB(p.w, p.h);
  d->SetGDIplusEnabled(false);
  d->SetAlphaBlendFriendly(false);
  for (int32_t y = 0; y < p.h; ++y) {
    uint8_t* b = d->BitsPointer() + static_cast<size_t>(p.h - 1 - y) * p.w * 4;
    for (int32_t x = 0; x < p.w; ++x, b += 4) {
      const uint8_t* q = p.Px(x, y);
      uint32_t a = q[3];
      if (kind == 1) a = std::min<uint32_t>(255, (x * 255 / p.w + y * 255 / p.h) / 2 + 64);
      if (kind == 2) {
        const double dx = (x - p.w / 2.0) / (p.w * 0.45), dy = (y - p.h / 2.0) / (p.h * 0.45);
        a = static_cast<uint32_t>(std::clamp((1.0 - std::hypot(dx, dy)) * 60.0 * 255.0, 0.0, 255.0));
      }
      b[0] = static_cast<uint8_t>(q[2] * a / 255), b[1] = static_cast<uint8_t>(q[1] * a / 255);
      b[2] = static_cast<uint8_t>(q[0] * a / 255), b[3] = static_cast<uint8_t>(a);
    }
  }
  d->SetAlpha(2);
  return d;
}

// The same memory as Qt sees it: Qt's first row is the image object's bottom row, so both
// sides' rows pair up in memory order.
QImage View(const c32bppDIB& d) {
  return QImage(d.BitsPointer(), d.Width(), d.Height(), d.Width() * 4, QImage::Format_ARGB32_Premultiplied);
}

std::vector<uint8_t> Bytes(const c32bppDIB& d) {
  return std::vector<uint8_t>(d.BitsPointer(), d.BitsPointer() + static_cast<size_t>(d.Width()) * d.Height() * 4);
}

// The largest and the mean difference of one byte between equal-sized pixel memories.
struct Difference {
  int worst = 0;
  double mean = 0;
};
Difference Compare(const uint8_t* own, const QImage& qt) {
  Difference d;
  double sum = 0;
  for (int y = 0; y < qt.height(); ++y) {
    const uint8_t* o = own + static_cast<size_t>(y) * qt.width() * 4;
    const uint8_t* q = qt.constScanLine(y);
    for (int x = 0; x < qt.width() * 4; ++x) {
      const int e = std::abs(o[x] - q[x]);
      d.worst = std::max(d.worst, e);
      sum += e;
    }
  }
  d.mean = sum / (4.0 * qt.width() * qt.height());
  return d;
}

std::string Differs(const Difference& d) {
  char text[64];
  std::snprintf(text, sizeof text, "Qt differs by %d at most, %.2f on average", d.worst, d.mean);
  return text;
}

void BlendRow(const qmbench::Picture& p, int kind, int opacity, qmbench::Table& table) {
  const std::unique_ptr<c32bppDIB> pic = ToImage(p, kind);
  c32bppDIB host;
  host.InitializeDIB(p.w, p.h);
  const auto reset = [&] { std::memset(host.BitsPointer(), 200, static_cast<size_t>(p.w) * p.h * 4); };
  const auto own = [&] {
    WorkArray none;
    pic->BlendToTarget(0, none, 0, 0, 0, 0, p.w, p.h, opacity, &host, -1, 0);
  };
  QImage dst = View(host);
  const QImage src = View(*pic);
  const auto qt = [&] {
    QPainter painter(&dst);
    painter.setOpacity(opacity / 255.0);
    painter.drawImage(0, 0, src);
  };
  // Checks: the vector loops against the plain ones, and Qt against the own result.
  imaging::LimitSimdLevel(imaging::SimdLevel::Plain);
  reset(), own();
  const std::vector<uint8_t> plain = Bytes(host);
  imaging::LimitSimdLevel(imaging::SimdLevel::Avx2);
  reset(), own();
  const bool same = Bytes(host) == plain;
  reset(), qt();
  const Difference diff = Compare(plain.data(), dst);
  reset();
  const int rounds = p.w * p.h > 4'000'000 ? 15 : 25;
  const qmbench::Rounds t({own, qt}, rounds, qmbench::ProcessSeconds);
  static const char* kinds[] = {"", " translucent", " cut out"};
  table.Add({"blend " + std::to_string(opacity) + kinds[kind], p.name, "QPainter drawImage", t.Of(0, 1),
             same && diff.worst <= 3, Differs(diff)});
}

codecs::UnfilledBytes OwnScale(c32bppDIB& pic, bool bilinear, int32_t w, int32_t h) {
  pic.SetHighQualityInterpolation(bilinear);
  WorkArray out, none;
  float light = 0;
  pic.ScaleToArray(out, none, nullptr, 0, 0, pic.Width(), pic.Height(), 0, 0, w, h, light);
  return std::move(out.bytes);
}

// From the picture to `num`/`den` of its size.
void ScaleRow(const qmbench::Picture& p, bool bilinear, int num, int den, qmbench::Table& table) {
  const std::unique_ptr<c32bppDIB> pic = ToImage(p, 0);
  const int32_t w = p.w * num / den, h = p.h * num / den;
  codecs::UnfilledBytes out;
  const auto own = [&] { out = OwnScale(*pic, bilinear, w, h); };
  const QImage src = View(*pic);
  const auto mode = bilinear ? Qt::SmoothTransformation : Qt::FastTransformation;
  QImage scaled;
  const auto qt = [&] { scaled = src.scaled(w, h, Qt::IgnoreAspectRatio, mode); };
  imaging::LimitSimdLevel(imaging::SimdLevel::Plain);
  own();
  const codecs::UnfilledBytes plain = out;
  imaging::LimitSimdLevel(imaging::SimdLevel::Avx2);
  own();
  const bool same = out == plain && plain.size() == static_cast<size_t>(w) * h * 4;
  qt();
  // Qt averages every source pixel under a smooth downscale where the own scaler samples
  // four, places its samples half a pixel from the own ones, and picks other pixels when
  // it does not filter: only the mean difference is small.
  const Difference diff = Compare(plain.data(), scaled);
  const int rounds = p.w * p.h > 4'000'000 ? 7 : 15;
  const qmbench::Rounds t({own, qt}, rounds, qmbench::ProcessSeconds);
  table.Add({std::string(bilinear ? "scale bilinear" : "scale nearest") + " to " + std::to_string(num) + "/" +
                 std::to_string(den),
             p.name, bilinear ? "QImage::scaled smooth" : "QImage::scaled fast", t.Of(0, 1),
             same && diff.mean < (p.flat ? 6.0 : 4.0), Differs(diff)});
}

void RotateRow(const qmbench::Picture& p, qmbench::Table& table) {
  const std::unique_ptr<c32bppDIB> pic = ToImage(p, 1);
  pic->SetHighQualityInterpolation(true);
  const int32_t n = static_cast<int32_t>(std::lround(std::hypot(p.w, p.h)));
  c32bppDIB host;
  host.InitializeDIB(n, n);
  const auto own = [&] {
    pic->RenderRotated(0, 15, (n - p.w) / 2, (n - p.h) / 2, p.w, p.h, 0, 0, p.w, p.h, 100, &host, -1, 0);
  };
  QImage dst = View(host);
  const QImage src = View(*pic);
  const auto qt = [&] {
    QPainter painter(&dst);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.translate(n / 2.0, n / 2.0);
    painter.rotate(15);
    painter.drawImage(QPointF(-p.w / 2.0, -p.h / 2.0), src);
  };
  imaging::LimitSimdLevel(imaging::SimdLevel::Plain);
  own();
  const std::vector<uint8_t> plain = Bytes(host);
  imaging::LimitSimdLevel(imaging::SimdLevel::Avx2);
  std::memset(host.BitsPointer(), 0, static_cast<size_t>(n) * n * 4);
  own();
  const bool same = Bytes(host) == plain;
  const qmbench::Rounds t({own, qt}, 5, qmbench::ProcessSeconds);
  table.Add({"rotate 15 translucent (info)", p.name, "QPainter rotated", t.Of(0, 1), same,
             "exact double sums, four pixels at a time over each row's inside columns"});
}

}  // namespace

// Arguments pick rows by kind ("blend", "scale", "rotate"); none runs them all.
int main(int argc, char** argv) {
  const qmbench::Wanted wanted(argc, argv);
  qmbench::Table table("process CPU times (Qt's helper threads included); own drawing at SIMD level " +
                       std::string(imaging::SimdLevelName(imaging::BestSimdLevel())));
  if (wanted("blend"))
    for (const qmbench::Picture& p : qmbench::Pictures()) {
      for (int opacity : {255, 127}) {
        if (p.flat) {
          BlendRow(p, 0, opacity, table);
        } else {
          BlendRow(p, 1, opacity, table);
          BlendRow(p, 2, opacity, table);
        }
      }
    }
  if (wanted("scale"))
    for (const qmbench::Picture& p : qmbench::Pictures())
      for (bool bilinear : {true, false}) {
        ScaleRow(p, bilinear, 2, 3, table);
        if (p.w * p.h < 4'000'000) ScaleRow(p, bilinear, 3, 2, table);
      }
  if (wanted("rotate")) RotateRow(qmbench::Pictures()[0], table);
  return table.Print();
}
