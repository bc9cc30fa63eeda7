// The image object's own drawing against Qt's QPainter on the same 1920 x 1200 picture:
// the blender at full and reduced opacity, bilinear and nearest-pixel scaling, and a 15
// degree bilinear rotation. Prints own time / Qt time for each pair at the end.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "imaging/c32bppdib.h"

namespace {

constexpr int kW = 1920, kH = 1200;

// A premultiplied picture with a colour gradient and alpha varying across it.
imaging::c32bppDIB& Picture() {
  static imaging::c32bppDIB* d = [] {
    auto* p = new imaging::c32bppDIB;
    p->InitializeDIB(kW, kH);
    p->SetGDIplusEnabled(false);
    p->SetAlphaBlendFriendly(false);
    uint8_t* b = p->BitsPointer();
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x, b += 4) {
        const uint32_t a = (x * 255 / kW + y * 255 / kH) / 2 + 64;
        const uint32_t alpha = a > 255 ? 255 : a;
        b[0] = static_cast<uint8_t>((x & 255) * alpha / 255);
        b[1] = static_cast<uint8_t>((y & 255) * alpha / 255);
        b[2] = static_cast<uint8_t>(((x + y) & 255) * alpha / 255);
        b[3] = static_cast<uint8_t>(alpha);
      }
    p->SetAlpha(2);
    return p;
  }();
  return *d;
}

// The same pixels as a QImage (no copy).
QImage PictureView() { return QImage(Picture().BitsPointer(), kW, kH, kW * 4, QImage::Format_ARGB32_Premultiplied); }

imaging::c32bppDIB& Host(int w, int h) {
  static std::map<std::pair<int, int>, imaging::c32bppDIB*> hosts;
  auto& h2 = hosts[{w, h}];
  if (!h2) {
    h2 = new imaging::c32bppDIB;
    h2->InitializeDIB(w, h);
    std::memset(h2->BitsPointer(), 200, static_cast<size_t>(w) * h * 4);
  }
  return *h2;
}

QImage HostView(int w, int h) { return QImage(Host(w, h).BitsPointer(), w, h, w * 4, QImage::Format_ARGB32_Premultiplied); }

void OwnBlend(benchmark::State& s) {
  for (auto _ : s) {
    imaging::WorkArray none;
    Picture().BlendToTarget(0, none, 0, 0, 0, 0, kW, kH, static_cast<int32_t>(s.range(0)), &Host(kW, kH), -1, 0);
  }
}
void QtBlend(benchmark::State& s) {
  QImage src = PictureView();
  for (auto _ : s) {
    QImage dst = HostView(kW, kH);
    QPainter p(&dst);
    p.setOpacity(s.range(0) / 255.0);
    p.drawImage(0, 0, src);
  }
}

void OwnScale(benchmark::State& s) {
  Picture().SetHighQualityInterpolation(s.range(0) != 0);
  for (auto _ : s) {
    imaging::WorkArray out, none;
    int32_t w = 1280, h = 800;
    float light = 0;
    Picture().ScaleToArray(out, none, nullptr, 0, 0, kW, kH, 0, 0, w, h, light);
    benchmark::DoNotOptimize(out.bytes.data());
  }
}
void QtScale(benchmark::State& s) {
  QImage src = PictureView();
  const auto mode = s.range(0) ? Qt::SmoothTransformation : Qt::FastTransformation;
  for (auto _ : s) {
    QImage out = src.scaled(1280, 800, Qt::IgnoreAspectRatio, mode);
    benchmark::DoNotOptimize(out.constBits());
  }
}

constexpr int kSquare = 2264;  // round(sqrt(1920^2 + 1200^2))

void OwnRotate(benchmark::State& s) {
  Picture().SetHighQualityInterpolation(true);
  const int x = (kSquare - kW) / 2, y = (kSquare - kH) / 2;
  for (auto _ : s) Picture().RenderRotated(0, 15, x, y, kW, kH, 0, 0, kW, kH, 100, &Host(kSquare, kSquare), -1, 0);
}
void QtRotate(benchmark::State& s) {
  QImage src = PictureView();
  for (auto _ : s) {
    QImage dst = HostView(kSquare, kSquare);
    QPainter p(&dst);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.translate(kSquare / 2.0, kSquare / 2.0);
    p.rotate(15);
    p.drawImage(QPointF(-kW / 2.0, -kH / 2.0), src);
  }
}

std::map<std::string, double>& Times() {
  static std::map<std::string, double> t;
  return t;
}

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) Times()[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const char* pairs[][3] = {{"blend, opacity 255", "OwnBlend/255", "QtBlend/255"},
                              {"blend, opacity 127", "OwnBlend/127", "QtBlend/127"},
                              {"scale, bilinear", "OwnScale/1", "QtScale/1"},
                              {"scale, nearest", "OwnScale/0", "QtScale/0"},
                              {"rotate 15, bilinear", "OwnRotate", "QtRotate"}};
    std::printf("\n%-22s %10s %10s %10s\n", "pair", "own ms", "Qt ms", "own/Qt");
    for (const auto& p : pairs) {
      const double o = Times()[p[1]], q = Times()[p[2]];
      if (o > 0 && q > 0) std::printf("%-22s %10.2f %10.2f %9.2fx\n", p[0], o, q, o / q);
    }
  }
};

}  // namespace

BENCHMARK(OwnBlend)->Arg(255)->Arg(127)->Unit(benchmark::kMillisecond);
BENCHMARK(QtBlend)->Arg(255)->Arg(127)->Unit(benchmark::kMillisecond);
BENCHMARK(OwnScale)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(QtScale)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(OwnRotate)->Unit(benchmark::kMillisecond);
BENCHMARK(QtRotate)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
