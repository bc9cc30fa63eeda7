/*
 * Draws one recipe item as soft light, texture or pattern onto the painter's picture.
 * DrawEffectItem picks the kind by the first matching key, so an item with two such keys draws
 * only the one tested earlier. Pattern and Noise do the longer jobs, and Random supplies the
 * chance values for bokeh, noise and fibres. Noise edits pixels directly, so it ends and reopens
 * the painter, and later drawing starts from fresh painter state.
 */
#include "databuilder/recipe_effects.h"

#include <QImage>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace databuilder {
namespace {

// A small generator whose sequence is fixed by the seed on every platform.
class Random {
 public:
  // The added 1 gives seed 0 the state 1; a xorshift generator whose state is 0 would return 0
  // forever.
  explicit Random(uint32_t seed) : state_(seed * 2654435761u + 1u) {}
  uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  // Drops the low 8 bits and divides the other 24 by 2^24, so the largest result is
  // 16777215/16777216, just below 1.
  double Unit() { return (Next() >> 8) / 16777216.0; }  // [0, 1)
  double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }

 private:
  uint32_t state_;
};

// Red sits in the lowest byte of the parsed colour: 0xAEFFFF becomes red 255, green 255, blue 174.
QColor Color(Node& n, const QString& key, int alpha = 255) {
  const int32_t ole = ParseColor(n.Value(key), n.At(key));
  return QColor(ole & 0xFF, ole >> 8 & 0xFF, ole >> 16 & 0xFF, alpha);
}

int Alpha(Node& n, const QString& key, int fallback) { return n.Int(key, fallback, 0, 255); }

// Noise needs the pixels themselves, so any other paint device ends in Fail, which does not
// return.
QImage* Target(QPainter& p, Node& item) {
  auto* image = dynamic_cast<QImage*>(p.device());
  if (!image) Fail(item.where(), "draws only into a picture");
  return image;
}

// The notch starts at 0.3s and the tip at 0.9s; the final shift centres the heart on the origin,
// so s = 20 puts the notch at y = -3 and the tip at y = 9.
QPainterPath HeartPath(double s) {
  QPainterPath path;
  path.moveTo(0, s * 0.3);
  path.cubicTo(0, 0, -s * 0.5, 0, -s * 0.5, s * 0.3);
  path.cubicTo(-s * 0.5, s * 0.55, -s * 0.1, s * 0.7, 0, s * 0.9);
  path.cubicTo(s * 0.1, s * 0.7, s * 0.5, s * 0.55, s * 0.5, s * 0.3);
  path.cubicTo(s * 0.5, 0, 0, 0, 0, s * 0.3);
  path.translate(0, -s * 0.45);
  return path;
}

// Ten corners 36 degrees apart, starting straight up because y grows downwards; the odd ones lie
// at 0.42 of the radius and form the inner corners.
QPainterPath StarPath(double r) {
  QPolygonF poly;
  for (int i = 0; i < 10; ++i) {
    const double a = (-90 + i * 36) * M_PI / 180;
    const double rr = i % 2 ? r * 0.42 : r;
    poly << QPointF(rr * std::cos(a), rr * std::sin(a));
  }
  QPainterPath path;
  path.addPolygon(poly);
  path.closeSubpath();
  return path;
}

void Pattern(QPainter& p, Node& item, const QSize& size) {
  const QString kind = item.String("pattern");
  const QColor color = Color(item, "color", Alpha(item, "alpha", 255));
  const double spacing = item.Double("spacing", 60);
  const double s = item.Double("size", spacing / 3);
  const double angle = item.Double("angle", 0);
  // Must come before the divisions by spacing below, and it also bounds the number of cells drawn.
  if (spacing < 4) Fail(item.At("spacing"), "must be at least 4");
  p.save();
  p.setPen(Qt::NoPen);
  p.setBrush(color);
  p.translate(size.width() / 2.0, size.height() / 2.0);
  p.rotate(angle);
  // Half the diagonal plus one cell covers the corners at any angle. A 400 x 300 picture with
  // spacing 60 gives reach 310 and n = 6, so rows and columns run from -6 to 6.
  const double reach = std::hypot(size.width(), size.height()) / 2 + spacing;
  const int n = static_cast<int>(reach / spacing) + 1;
  for (int row = -n; row <= n; ++row) {
    for (int col = -n; col <= n; ++col) {
      const double x = col * spacing + ((kind == "dots" || kind == "hearts" || kind == "stars") && (row & 1) ? spacing / 2 : 0);
      const double y = row * spacing;
      if (kind == "dots") {
        p.drawEllipse(QPointF(x, y), s / 2, s / 2);
      } else if (kind == "checks") {
        if ((row + col) & 1) p.drawRect(QRectF(x, y, spacing, spacing));
      } else if (kind == "diamonds") {
        p.drawPolygon(QPolygonF({QPointF(x, y - s / 2), QPointF(x + s / 2, y), QPointF(x, y + s / 2), QPointF(x - s / 2, y)}));
      } else if (kind == "hearts") {
        p.drawPath(HeartPath(s).translated(x, y));
      } else if (kind == "stars") {
        p.drawPath(StarPath(s / 2).translated(x, y));
      } else if (kind == "stripes") {
        // Stripes and waves span the full width, so they are drawn once per row; repeating them
        // for each column would stack up a translucent colour.
        if (col == 0) p.drawRect(QRectF(-reach, y, 2 * reach, s));
      } else if (kind == "waves") {
        if (col != 0) continue;
        QPainterPath wave;
        wave.moveTo(-reach, y);
        for (double wx = -reach; wx < reach; wx += spacing)
          wave.cubicTo(wx + spacing / 3, y - s, wx + 2 * spacing / 3, y + s, wx + spacing, y);
        p.strokePath(wave, QPen(color, std::max(1.0, s / 3)));
      } else {
        Fail(item.At("pattern"), "is dots, stripes, checks, hearts, stars, waves or diamonds");
      }
    }
  }
  p.restore();
}

void Noise(QPainter& p, Node& item) {
  QImage* image = Target(p, item);
  const int amount = item.Int("noise", 12, 0, 128);
  Random rnd(static_cast<uint32_t>(item.Int("seed", 1, 0, 1 << 30)));
  const int grain = item.Int("grain", 1, 1, 64);
  // Ending the painter also drops its pen, brush, transform and clip; begin() below starts with
  // defaults, which is why both render hints are set again.
  p.end();  // pixels are changed directly
  const int w = image->width(), h = image->height();
  // Rounded up so that a partial last cell has a value too: width 10 with grain 4 needs 3 cells.
  const int gw = (w + grain - 1) / grain;
  std::vector<int> rowValues(static_cast<size_t>(gw));
  for (int gy = 0; gy * grain < h; ++gy) {
    // The cast cuts towards zero, so amount 12 draws from [-12, 13) and yields -12 to 12, with 0
    // twice as likely as the others.
    for (int& v : rowValues) v = static_cast<int>(rnd.Range(-amount, amount + 1));
    for (int y = gy * grain; y < std::min(h, (gy + 1) * grain); ++y) {
      auto* line = reinterpret_cast<QRgb*>(image->scanLine(y));
      for (int x = 0; x < w; ++x) {
        const QRgb c = line[x];
        const int a = qAlpha(c);
        if (a == 0) continue;
        // The shift shrinks with opacity: 12 at alpha 128 becomes 6. Clamping to the alpha keeps
        // each channel within what a premultiplied pixel may hold.
        const int d = rowValues[static_cast<size_t>(x / grain)] * a / 255;
        line[x] = qRgba(std::clamp(qRed(c) + d, 0, a), std::clamp(qGreen(c) + d, 0, a), std::clamp(qBlue(c) + d, 0, a), a);
      }
    }
  }
  p.begin(image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
}

}  // namespace

bool DrawEffectItem(QPainter& p, Node& item) {
  QImage* image = dynamic_cast<QImage*>(p.device());
  const QSize size = image ? image->size() : QSize(1, 1);
  if (item.Has("radial")) {
    const std::vector<int> c = item.Ints("radial", 3, true);
    QRadialGradient g(c[0], c[1], c[2]);
    g.setColorAt(0, Color(item, "from", Alpha(item, "fromAlpha", 255)));
    // Beyond the radius the gradient keeps its end colour, so the default alpha of 0 leaves the
    // rest of the picture as it was.
    g.setColorAt(1, Color(item, "to", Alpha(item, "toAlpha", 0)));
    p.fillRect(QRect(QPoint(0, 0), size), g);
  } else if (item.Has("bokeh")) {
    const int count = item.Int("bokeh", 20, 1, 2000);
    Random rnd(static_cast<uint32_t>(item.Int("seed", 1, 0, 1 << 30)));
    std::vector<QColor> colors;
    const QJsonArray list = item.Array("colors", true);
    for (int i = 0; i < list.size(); ++i) {
      const int32_t ole = ParseColor(list[i], item.At("colors"));
      colors.emplace_back(ole & 0xFF, ole >> 8 & 0xFF, ole >> 16 & 0xFF);
    }
    // The colour is picked modulo the list size, which must not be 0.
    if (colors.empty()) Fail(item.At("colors"), "needs at least one colour");
    const std::vector<int> radius = item.Ints("radius", 2, true);
    const int alpha = Alpha(item, "alpha", 120);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
      const QPointF at(rnd.Range(0, size.width()), rnd.Range(0, size.height()));
      const double r = rnd.Range(radius[0], radius[1]);
      QColor inner = colors[static_cast<size_t>(rnd.Next() % colors.size())];
      QColor outer = inner;
      inner.setAlpha(alpha);
      outer.setAlpha(0);
      QRadialGradient g(at, r);
      g.setColorAt(0, inner);
      // The disc stays fairly even and then falls off quickly: alpha 120 is 80 at 0.7 of the
      // radius and 0 at the rim.
      g.setColorAt(0.7, QColor(inner.red(), inner.green(), inner.blue(), alpha * 2 / 3));
      g.setColorAt(1, outer);
      p.setBrush(g);
      p.drawEllipse(at, r, r);
    }
  } else if (item.Has("pattern")) {
    Pattern(p, item, size);
  } else if (item.Has("rays")) {
    const int count = item.Int("rays", 16, 2, 360);
    const std::vector<int> c = item.Ints("center", 2, true);
    const QColor color = Color(item, "color", Alpha(item, "alpha", 60));
    const double reach = std::hypot(size.width(), size.height());
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    for (int i = 0; i < count; ++i) {
      // Each ray fills half of its step, leaving equal gaps: 16 rays are 11.25 degrees wide and
      // start every 22.5 degrees.
      const double a0 = 2 * M_PI * i / count, a1 = a0 + M_PI / count;
      p.drawPolygon(QPolygonF({QPointF(c[0], c[1]), QPointF(c[0] + reach * std::cos(a0), c[1] + reach * std::sin(a0)),
                               QPointF(c[0] + reach * std::cos(a1), c[1] + reach * std::sin(a1))}));
    }
  } else if (item.Has("noise")) {
    Noise(p, item);
  } else if (item.Has("fibers")) {
    const int count = item.Int("fibers", 200, 1, 20000);
    Random rnd(static_cast<uint32_t>(item.Int("seed", 1, 0, 1 << 30)));
    const QColor color = Color(item, "color", Alpha(item, "alpha", 40));
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < count; ++i) {
      const QPointF a(rnd.Range(0, size.width()), rnd.Range(0, size.height()));
      const double len = rnd.Range(10, 60), ang = rnd.Range(0, 2 * M_PI);
      const QPointF b = a + QPointF(len * std::cos(ang), len * std::sin(ang));
      QPainterPath fibre(a);
      fibre.quadTo((a + b) / 2 + QPointF(rnd.Range(-8, 8), rnd.Range(-8, 8)), b);
      p.strokePath(fibre, QPen(color, rnd.Range(0.6, 1.6)));
    }
  } else if (item.Has("vignette")) {
    const int strength = item.Int("vignette", 120, 0, 255);
    QRadialGradient g(size.width() / 2.0, size.height() / 2.0, std::hypot(size.width(), size.height()) / 2);
    g.setColorAt(0, QColor(0, 0, 0, 0));
    // Nothing darkens within 60 percent of the half diagonal. In a 400 x 300 picture that is 150
    // of 250 pixels, so the middle of the left edge, at 200, gets half the strength and the
    // corners get all of it.
    g.setColorAt(0.6, QColor(0, 0, 0, 0));
    g.setColorAt(1, QColor(0, 0, 0, strength));
    p.fillRect(QRect(QPoint(0, 0), size), g);
  } else {
    return false;
  }
  return true;
}

}  // namespace databuilder
