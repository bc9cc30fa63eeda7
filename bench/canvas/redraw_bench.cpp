// One redraw of a 1920 x 1200 composition of 20 objects (gradients, borders, two region
// pictures, text) against a bare painter pass that draws the same paths and pictures once.
#include <QGuiApplication>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>

#include "canvas/canvas_session.h"
#include "canvas/path_geometry.h"

namespace {

using namespace records;

struct Composition {
  std::unique_ptr<canvas::Document> doc = canvas::Document::Create();
  canvas::Surfaces surfaces;
  QImage photo;

  Composition() {
    surfaces.PicOriginal = QImage(1920, 1200, QImage::Format_RGB32);
    surfaces.PicOriginal.fill(qRgb(255, 255, 174));
    photo = QImage(800, 600, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
      for (int x = 0; x < photo.width(); ++x) photo.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
    for (int i = 0; i < 20; ++i) AddObject(i);
  }

  void AddObject(int i) {
    auto& d = *doc;
    const int s = ++d.SpriteCount;
    d.ZOrder[s] = static_cast<int16_t>(s);
    auto& sp = d.Sprites[s];
    const int x = 60 + (i % 5) * 360, y = 60 + (i / 5) * 280, w = 300, h = 220;
    sp.Name = u"Shape";
    sp.Bounds = {x, y, w, h};
    sp.Angle = (i % 3) * 15.0;
    auto& pts = d.SpritePts[s].Pt;
    int pt = 1, curve = 1;
    auto addPath = [&](int n, int16_t kind, std::initializer_list<QPoint> points) {
      sp.PathList[++sp.PathCount] = static_cast<int16_t>(n);
      auto& p = d.PathTable[s][n];
      p.Closed = -1;
      p.FirstCurve = p.LastCurve = static_cast<int16_t>(curve);
      auto& c = d.CurveTable[s][curve++];
      c.Kind = kind;
      c.FirstPt = static_cast<int16_t>(pt);
      c.PtCount = static_cast<int16_t>(points.size());
      for (QPoint q : points) pts[pt++] = {q.x(), q.y()};
      sp.PointCount = static_cast<int16_t>(pt - 1);
      p.FillType = static_cast<int16_t>(1 + i % 4);
      p.FillColor = 0x3366CC, p.FillGrad1 = 0x0000FF, p.FillGrad2 = 0xFFCC00;
      p.FillAlpha = 230;
      p.BorderType = static_cast<int16_t>(1 + (i + 1) % 4);
      p.BorderColor = 0x202020, p.BorderGrad1 = 0x00FF00, p.BorderGrad2 = 0x800080;
      p.BorderAlpha = 255;
      p.BorderWidth = 6;
      return std::ref(p);
    };
    const int16_t outline = i % 4 == 0 ? CurveRoundRect : i % 4 == 1 ? CurveEllipse : i % 4 == 2 ? CurveRectangle : CurveCardinal;
    if (outline == CurveCardinal)
      addPath(1, CurveCardinal, {{x, y + h / 2}, {x + w / 3, y}, {x + w, y + h / 3}, {x + 2 * w / 3, y + h}, {x, y + h}});
    else
      addPath(1, outline, {{x, y}, {x + w, y}, {x + w, y + h}});
    sp.Region1Path = 1;
    if (i == 3 || i == 12) {
      // Two region pictures, cropped to the object's proportions.
      d.PathTable[s][1].FillType = FillPicture;
      d.PathTable[s][1].FillAlpha = 255;
      sp.Region1HasPic = -1;
      d.picBoxClip[s] = photo;
      d.Pic1Frame[s] = {0, 0, 400, 300};
      sp.Crop1 = {50, 40, 300, 220};
    }
    if (i % 2 == 0) {
      sp.HasText = -1;
      sp.TextColorPath = 2;
      sp.Text.Text = u"Quillmoor 2026";
      sp.Text.FontName = u"DejaVu Sans";
      sp.Text.FontSize = 14;
      sp.Text.TextAlign = 1;
      sp.Text.LineAlign = 1;
      auto& t = addPath(2, CurveTextBox, {{x + 20, y + 20}, {x + w - 20, y + 20}, {x + w - 20, y + h - 20}}).get();
      t.FillType = FillColor;
      t.BorderType = BorderNone;
    }
  }
};

Composition& Scene() {
  static Composition c;
  return c;
}

void BM_RedrawPicture(benchmark::State& state) {
  Composition& c = Scene();
  canvas::CanvasSession session(*c.doc, c.surfaces, {});
  session.SetDisplaySize(QSize(1000, 625));
  session.RedrawPicture();
  session.FitOrFullView(0);
  for (auto _ : state) {
    session.RedrawPicture();
    benchmark::DoNotOptimize(c.surfaces.picActual.constBits());
  }
}

// The same drawing with plain painter calls: paths built once per pass from the same
// points, filled, stroked, the pictures drawn clipped, the text as outlines.
void BM_BareQPainter(benchmark::State& state) {
  Composition& c = Scene();
  const auto& d = *c.doc;
  QImage display(1000, 625, QImage::Format_RGB32);
  for (auto _ : state) {
    QImage out = c.surfaces.PicOriginal;
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    for (int s = 1; s <= d.SpriteCount; ++s) {
      const auto& sp = d.Sprites[s];
      const QPointF centre(sp.Bounds.Left + sp.Bounds.Width / 2.0, sp.Bounds.Top + sp.Bounds.Height / 2.0);
      QTransform t;
      t.translate(centre.x(), centre.y());
      t.rotate(sp.Angle);
      t.translate(-centre.x(), -centre.y());
      for (int i = 1; i <= sp.PathCount; ++i) {
        const int n = sp.PathList[i];
        const auto& rec = d.PathTable[s][n];
        const auto& curve = d.CurveTable[s][rec.FirstCurve];
        const auto& q = d.SpritePts[s].Pt;
        QPainterPath path;
        const QRectF box(q[curve.FirstPt].X, q[curve.FirstPt].Y, q[curve.FirstPt + 2].X - q[curve.FirstPt].X,
                         q[curve.FirstPt + 2].Y - q[curve.FirstPt].Y);
        switch (curve.Kind) {
          case CurveRoundRect: path.addRoundedRect(box, 55, 55); break;
          case CurveEllipse: path.addEllipse(box); break;
          case CurveRectangle: path.addRect(box); break;
          case CurveTextBox: {
            QFont f("DejaVu Sans");
            f.setPixelSize(28);
            path.addText(box.center() - QPointF(100, -10), f, sp.Text.Text.Trimmed());
            break;
          }
          default: {
            QPolygonF poly;
            for (int k = 0; k < curve.PtCount; ++k) poly << QPointF(q[curve.FirstPt + k].X, q[curve.FirstPt + k].Y);
            path.addPolygon(poly);
          }
        }
        p.setTransform(t);
        const QRectF b = path.boundingRect();
        if (rec.FillType == FillPicture) {
          p.setClipPath(path);
          p.drawImage(b, d.picBoxClip[s]);
          p.setClipping(false);
        } else {
          QLinearGradient g(b.topLeft(), b.bottomRight());
          g.setColorAt(0, Qt::blue);
          g.setColorAt(1, Qt::yellow);
          p.fillPath(path, rec.FillType == FillColor ? QBrush(QColor(0x33, 0x66, 0xCC, 230)) : QBrush(g));
        }
        if (rec.BorderType != BorderNone) p.strokePath(path, QPen(QColor(32, 32, 32), rec.BorderWidth));
      }
    }
    p.end();
    QPainter v(&display);
    v.setRenderHint(QPainter::SmoothPixmapTransform);
    v.drawImage(QRectF(0, 0, 1000, 625), out, QRectF(0, 0, 1920, 1200));
    benchmark::DoNotOptimize(out.constBits());
  }
}

BENCHMARK(BM_RedrawPicture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareQPainter)->Unit(benchmark::kMillisecond);

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) times_[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const double ours = times_["BM_RedrawPicture"], bare = times_["BM_BareQPainter"];
    if (ours > 0 && bare > 0) std::printf("RedrawPicture / bare painter pass: %.2f x (aim: at most 1.5 x)\n", ours / bare);
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  return 0;
}
