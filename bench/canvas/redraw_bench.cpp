// One redraw of a 1920 x 1200 composition of 20 objects (gradients, inset borders, two
// region pictures, text), as the window runs it (the picture composed, the pick map drawn,
// the view refreshed), against a bare painter pass that draws the same with plain painter
// calls: the same paths built from the same points on every pass, filled, their borders
// stroked inside a clip to the path, the pictures drawn clipped, the text as outlines; the
// same paths again in key colours for the pick map; the view scaled from the picture.
// Before timing, the bench checks that both sides give the same picture, pick map and view,
// pixel for pixel (how the pairs are run and compared: pairs.h).
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "canvas/canvas_session.h"
#include "canvas/pick_map.h"
#include "pairs.h"

namespace {

using namespace records;

constexpr QSize kDisplay(1000, 625);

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
    sp.KeyColor = d.NextKeyColor();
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

// ---- The bare pass: plain painter calls, nothing of the program's drawing code. ----

double Even(double v) { return std::nearbyint(v); }  // the default rounding mode: halves to even

QColor Argb(int32_t ole, int alpha) { return QColor(ole & 0xFF, (ole >> 8) & 0xFF, (ole >> 16) & 0xFF, alpha); }

QBrush Paint(int kind, int32_t solid, int32_t c1, int32_t c2, int alpha, const QRect& b) {
  if (kind == 1) return QBrush(Argb(solid, alpha));
  const QPoint to = kind == 2 ? QPoint(b.x(), b.bottom() + 1) : kind == 3 ? QPoint(b.right() + 1, b.y()) : b.bottomRight() + QPoint(1, 1);
  QLinearGradient g(b.topLeft(), to);
  g.setColorAt(0, Argb(c1, alpha));
  g.setColorAt(1, Argb(c2, alpha));
  g.setSpread(QGradient::RepeatSpread);
  return QBrush(g);
}

// The outline of the path's one curve in the object's unturned coordinates.
QPainterPath Outline(const canvas::Document& d, int s, const CurveRecord& c) {
  const auto& q = d.SpritePts[s].Pt;
  const auto at = [&](int k) { return QPointF(q[c.FirstPt + k].X, q[c.FirstPt + k].Y); };
  QPainterPath path;
  const QRectF box(at(0), QSizeF(std::abs(at(c.Kind == CurveRoundRect || c.Kind == CurveEllipse ? 1 : 2).x() - at(0).x()),
                                 std::abs(at(2).y() - at(1).y())));
  const double x = box.x(), y = box.y(), w = box.width(), h = box.height();
  switch (c.Kind) {
    case CurveRectangle: path.addRect(box); break;
    case CurveEllipse:
      path.arcMoveTo(box, 0);
      path.arcTo(box, 0, -360);
      path.closeSubpath();
      break;
    case CurveRoundRect: {
      const double e = Even(0.5 * std::min(w, h));
      path.moveTo(x + e, y);
      path.lineTo(x + w - e, y);
      path.arcTo(QRectF(x + w - e, y, e, e), -270, -90);
      path.lineTo(x + w, y + e);
      path.lineTo(x + w, y + h - e);
      path.arcTo(QRectF(x + w - e, y + h - e, e, e), 0, -90);
      path.lineTo(x + w - e, y + h);
      path.lineTo(x + e, y + h);
      path.arcTo(QRectF(x, y + h - e, e, e), -90, -90);
      path.lineTo(x, y + h - e);
      path.lineTo(x, y + e);
      path.arcTo(QRectF(x, y, e, e), -180, -90);
      path.closeSubpath();
      break;
    }
    case CurveCardinal: {
      // Cardinal spline of tension 0.5 as cubic segments.
      const int n = c.PtCount;
      const double k = 0.5 / 3.0;
      path.moveTo(at(0));
      for (int i = 0; i + 1 < n; ++i) {
        const QPointF prev = at(i == 0 ? 0 : i - 1), next2 = at(i + 2 < n ? i + 2 : n - 1);
        path.cubicTo(at(i) + (at(i + 1) - prev) * k, at(i + 1) - (next2 - at(i)) * k, at(i + 1));
      }
      path.closeSubpath();
      break;
    }
    case CurveTextBox: {
      const auto& t = d.Sprites[s].Text;
      QFont f(t.FontName.Trimmed());
      f.setPixelSize(static_cast<int>(Even(t.FontSize * 2.0)));
      f.setKerning(true);
      f.setStyleStrategy(QFont::PreferOutline);
      const QFontMetricsF fm(f);
      const QString text = t.Text.Trimmed();
      const double left = x + (w - fm.horizontalAdvance(text)) / 2;  // one centred line
      const double baseline = y + (h - fm.lineSpacing()) / 2 + fm.ascent();
      QPainterPath glyphs;
      glyphs.addText(QPointF(left, baseline), f, text);
      path.addPath(glyphs);
      break;
    }
    default: break;
  }
  return path;
}

struct BareOutput {
  QImage picture, pickMap, display{kDisplay, QImage::Format_RGB32};
};

void BarePass(const canvas::Document& d, const QImage& background, BareOutput& o) {
  QImage& out = o.picture;
  out = background;
  if (o.pickMap.size() != out.size()) o.pickMap = QImage(out.size(), QImage::Format_RGB32);
  o.pickMap.fill(QColor(0xC8, 0x80, 0xBF));
  QPainter p(&out), k(&o.pickMap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  for (int z = 1; z <= d.SpriteCount; ++z) {
    const int s = d.ZOrder[z];
    const auto& sp = d.Sprites[s];
    // Turned about the centre with a whole-pixel shift.
    const double cx = Even(sp.Bounds.Left + sp.Bounds.Width / 2.0), cy = Even(sp.Bounds.Top + sp.Bounds.Height / 2.0);
    const double th = sp.Angle * 0.0174532925;
    QTransform turn;
    turn.rotate(static_cast<float>(sp.Angle));
    QTransform around = turn;
    turn *= QTransform::fromTranslate(Even(cx - (cx * std::cos(th) - cy * std::sin(th))),
                                      Even(cy - (cx * std::sin(th) + cy * std::cos(th))));
    around *= QTransform::fromTranslate(cx, cy);
    for (int i = 1; i <= sp.PathCount; ++i) {
      const int n = sp.PathList[i];
      const auto& rec = d.PathTable[s][n];
      QPainterPath path = Outline(d, s, d.CurveTable[s][rec.FirstCurve]);
      path.setFillRule(Qt::OddEvenFill);
      p.setWorldTransform(turn);
      QRect b = path.boundingRect().toAlignedRect();
      if (rec.FillType == FillPicture) {
        // The crop scaled to the object's width, centred on the object's centre.
        const auto& F = d.Pic1Frame[s];
        const auto& C = sp.Crop1;
        const float k = static_cast<float>(static_cast<double>(sp.Bounds.Width) / C.Width);
        const double ox = Even(-(C.Width / 2.0 + (C.Left - F.Left))), oy = Even(-(C.Height / 2.0 + (C.Top - F.Top)));
        p.setClipPath(path);
        p.setWorldTransform(around);
        p.translate(Even(k * ox), Even(k * oy));
        p.drawImage(QRectF(0, 0, Even(double(k) * F.Width), Even(double(k) * F.Height)), d.picBoxClip[s],
                    QRectF(d.picBoxClip[s].rect()));
        p.setClipping(false);
        p.setWorldTransform(turn);
      } else {
        b.adjust(-1, -1, 1, 1);
        p.fillPath(path, Paint(rec.FillType, rec.FillColor, rec.FillGrad1, rec.FillGrad2, rec.FillAlpha, b));
      }
      if (rec.BorderType != BorderNone) {
        // Inset: the inner half of a stroke twice as wide.
        QPen pen(Paint(rec.BorderType, rec.BorderColor, rec.BorderGrad1, rec.BorderGrad2, rec.BorderAlpha, b),
                 2.0 * rec.BorderWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        pen.setMiterLimit(rec.BorderType == 1 ? 2 : 4);
        p.setClipPath(path);
        p.strokePath(path, pen);
        p.setClipping(false);
      }
      // The pick map: the inside in the key colour, then a band inside the outline, both
      // without smoothing; text paths get no band.
      const QColor key = Argb(sp.KeyColor, 255);
      k.setWorldTransform(turn);
      k.fillPath(path, key);
      if (n != sp.TextColorPath && rec.BorderType != BorderNone) {
        QPen band(QBrush(key), 2.0 * std::max<int>(rec.BorderWidth, 14), Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        band.setMiterLimit(10);
        k.setClipPath(path);
        k.strokePath(path, band);
        k.setClipping(false);
      }
    }
  }
  p.end();
  k.end();
  QPainter v(&o.display);
  v.setRenderHint(QPainter::SmoothPixmapTransform);
  v.drawImage(QRectF(QPointF(0, 0), kDisplay), out, QRectF(out.rect()));
}

struct Redraw {
  canvas::CanvasSession session;
  explicit Redraw(Composition& c) : session(*c.doc, c.surfaces, {}) {
    session.Hooks().DrawPickMap = [&c, this] {
      canvas::DrawPickMap(*c.doc, c.surfaces.picActualColor, c.surfaces.picActual.size(), false, &session.Cache());
    };
    session.SetDisplaySize(kDisplay);
    session.RedrawPicture();
    session.FitOrFullView(0);
  }
};

void BM_RedrawPicture(benchmark::State& state) {
  Composition& c = Scene();
  Redraw r(c);
  for (auto _ : state) {
    r.session.RedrawPicture();
    benchmark::DoNotOptimize(r.session.Display().constBits());
  }
}

void BM_BareQPainter(benchmark::State& state) {
  Composition& c = Scene();
  BareOutput out;
  for (auto _ : state) {
    BarePass(*c.doc, c.surfaces.PicOriginal, out);
    benchmark::DoNotOptimize(out.display.constBits());
  }
}

BENCHMARK(BM_RedrawPicture)->Apply(canvasbench::Repeated);
BENCHMARK(BM_BareQPainter)->Apply(canvasbench::Repeated);

// Both sides draw the same picture, pick map and view, and the picture holds every object.
bool SameOutput() {
  Composition& c = Scene();
  Redraw r(c);
  r.session.RedrawPicture();
  BareOutput out;
  BarePass(*c.doc, c.surfaces.PicOriginal, out);
  using canvasbench::Differences;
  const int picture = Differences(c.surfaces.picActual, out.picture);
  const int pick = Differences(c.surfaces.picActualColor, out.pickMap);
  const int view = Differences(r.session.Display(), out.display);
  const int drawn = Differences(c.surfaces.picActual, c.surfaces.PicOriginal);
  int picked = 0;
  for (int s = 1; s <= c.doc->SpriteCount; ++s) {
    const auto& b = c.doc->Sprites[s].Bounds;
    picked += canvas::HitTest(*c.doc, c.surfaces.picActualColor, {b.Left + b.Width / 2, b.Top + b.Height / 2}) == s;
  }
  std::printf("output check: %d picture, %d pick map and %d view pixels differ between the sides; %d pixels drawn,"
              " %d of %d objects picked at their centres\n",
              picture, pick, view, drawn, picked, c.doc->SpriteCount);
  return picture == 0 && pick == 0 && view == 0 && drawn > 200000 && picked == c.doc->SpriteCount;
}

[[maybe_unused]] const bool kPair =
    canvasbench::AddPair({"RedrawPicture / bare painter pass", "BM_RedrawPicture", "BM_BareQPainter", 1.2, SameOutput});

}  // namespace
