/*
 * Paints small flag pictures in code, with no image files. The two flag functions start from a
 * white canvas, pick a drawing by number, and finish with a translucent one-pixel frame over the
 * outermost pixels. Simple flags are just arguments to the shared stripe and cross painters; the
 * others have a function that lays shapes over a background, so later shapes cover earlier ones.
 * Helpers share one painter and leave their pen and brush set on it. A separate function renders a
 * language's name as text on a transparent image.
 */
#include "databuilder/flags.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <functional>

namespace databuilder::content {
namespace {

constexpr double W = kFlagWidth;
constexpr double H = kFlagHeight;

// Starts opaque, so antialiased edges blend into solid colour and the finished flag has no
// transparent pixels.
QImage Canvas() {
  QImage image(kFlagWidth, kFlagHeight, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  return image;
}

// Weights are relative, not pixels: {2, 1, 2} across a height of 34 gives bands of 13.6, 6.8 and
// 13.6.
void Stripes(QPainter& p, bool vertical, std::initializer_list<std::pair<double, QColor>> bands) {
  double total = 0;
  for (const auto& b : bands) total += b.first;
  double at = 0;
  for (const auto& [weight, color] : bands) {
    const double size = (vertical ? W : H) * weight / total;
    // Each band runs half a pixel too far and the next one paints over the excess. Without that
    // overlap, two antialiased edges meeting at a fractional position would let the white canvas
    // show through as a pale seam.
    p.fillRect(vertical ? QRectF(at, 0, size + 0.5, H) : QRectF(0, at, W, size + 0.5), color);
    at += size;
  }
}

// A Nordic cross: the field, then the cross (optionally edged in a second colour).
void NordicCross(QPainter& p, QColor field, QColor cross, QColor edge = QColor()) {
  p.fillRect(QRectF(0, 0, W, H), field);
  // The upright sits left of the middle, at 52 * 0.36 = 18.72, while the crossbar is centred at
  // 17.
  const double cx = W * 0.36, cy = H / 2;
  // A default-constructed QColor is invalid, which is how a caller asks for a cross without an
  // edge.
  if (edge.isValid()) {
    p.fillRect(QRectF(cx - 7, 0, 14, H), edge);
    p.fillRect(QRectF(0, cy - 7, W, 14), edge);
  }
  // With an edge the cross is 9 wide on a 14 wide band, leaving 2.5 of edge colour on both sides;
  // without one it is 12 wide.
  const double t = edge.isValid() ? 4.5 : 6;
  p.fillRect(QRectF(cx - t, 0, 2 * t, H), cross);
  p.fillRect(QRectF(0, cy - t, W, 2 * t), cross);
}

// Ten corners, 36 degrees apart, alternate between the outer and inner radius to make five points.
// The y axis runs downward, so the default -90 puts the first tip straight up, and 180 turns it to
// the left.
QPolygonF Star(QPointF c, double outer, double inner, double rotation = -90) {
  QPolygonF poly;
  for (int i = 0; i < 10; ++i) {
    const double a = (rotation + i * 36) * M_PI / 180;
    const double r = i % 2 ? inner : outer;
    poly << QPointF(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
  }
  return poly;
}

// Switches the painter's pen off and leaves it off, so a caller that draws lines or text
// afterwards has to set a pen again.
void Fill(QPainter& p, const QPolygonF& poly, QColor c) {
  p.setPen(Qt::NoPen);
  p.setBrush(c);
  p.drawPolygon(poly);
}

// Works from back to front: blue field, white diagonals, thin red diagonals, then the white and
// red upright cross, which hides the place where the diagonals meet.
void UnionJack(QPainter& p) {
  const QColor blue(1, 33, 105), red(200, 16, 46);
  p.fillRect(QRectF(0, 0, W, H), blue);
  p.setPen(QPen(Qt::white, 7));
  p.drawLine(QPointF(0, 0), QPointF(W, H));
  p.drawLine(QPointF(W, 0), QPointF(0, H));
  // The red saltire, each arm offset clockwise from the white one as on the flag.
  p.save();
  p.setClipRect(QRectF(0, 0, W, H));
  p.setPen(QPen(red, 2.2, Qt::SolidLine, Qt::FlatCap));
  // The offset is vertical: the left arms move down and the right arms move up by half the red
  // pen's width, so red lies off the middle of the white diagonal.
  const double o = 1.1;
  p.drawLine(QPointF(0, o), QPointF(W / 2, H / 2 + o));        // top-left arm
  p.drawLine(QPointF(W / 2, H / 2 - o), QPointF(W, -o));       // top-right arm
  p.drawLine(QPointF(W / 2, H / 2 - o), QPointF(W, H - o));    // bottom-right arm
  p.drawLine(QPointF(0, H + o), QPointF(W / 2, H / 2 + o));    // bottom-left arm
  p.restore();
  p.fillRect(QRectF(W / 2 - 5.5, 0, 11, H), Qt::white);
  p.fillRect(QRectF(0, H / 2 - 5.5, W, 11), Qt::white);
  // 6.6 of red on 11 of white leaves a white border of 2.2 along both sides of the cross.
  p.fillRect(QRectF(W / 2 - 3.3, 0, 6.6, H), red);
  p.fillRect(QRectF(0, H / 2 - 3.3, W, 6.6), red);
}

// Straight sides run down to 55% of the box height, then two curves meet at the middle of the
// bottom edge. The callback gets the same box and may draw past the outline, because the painter
// is clipped to the shield while it runs.
void Shield(QPainter& p, QRectF box, QColor field, QColor edge, const std::function<void(QPainter&, QRectF)>& inside) {
  QPainterPath shield;
  shield.moveTo(box.topLeft());
  shield.lineTo(box.topRight());
  shield.lineTo(box.right(), box.top() + box.height() * 0.55);
  shield.quadTo(box.right(), box.bottom(), box.center().x(), box.bottom());
  shield.quadTo(box.left(), box.bottom(), box.left(), box.top() + box.height() * 0.55);
  shield.closeSubpath();
  p.setPen(QPen(edge, 1));
  p.setBrush(field);
  p.drawPath(shield);
  // Saved here so that the clip, and whatever pen and brush the callback sets, end with the
  // shield. The outline is already drawn, so the callback can cover the inner half of its line.
  p.save();
  p.setClipPath(shield);
  inside(p, box);
  p.restore();
}

void Slovakia(QPainter& p) {
  Stripes(p, false, {{1, Qt::white}, {1, QColor(11, 78, 162)}, {1, QColor(238, 28, 37)}});
  Shield(p, QRectF(10, 6, 15, 21), QColor(238, 28, 37), Qt::white, [](QPainter& q, QRectF b) {
    q.setPen(Qt::NoPen);
    q.setBrush(QColor(11, 78, 162));
    // Wider than the shield by 2 on both sides and reaching 4 below it; the clip trims the ellipse
    // to a rounded hill.
    q.drawEllipse(QRectF(b.left() - 2, b.bottom() - 6, b.width() + 4, 10));
    const double x = b.center().x();
    q.setBrush(Qt::white);
    q.drawRect(QRectF(x - 1, b.top() + 2, 2, 13));
    q.drawRect(QRectF(x - 4.5, b.top() + 4.5, 9, 1.8));
    q.drawRect(QRectF(x - 3.5, b.top() + 8.5, 7, 1.8));
  });
}

void Slovenia(QPainter& p) {
  Stripes(p, false, {{1, Qt::white}, {1, QColor(0, 94, 184)}, {1, QColor(237, 28, 36)}});
  Shield(p, QRectF(9, 4, 13, 15), QColor(0, 94, 184), QColor(237, 28, 36), [](QPainter& q, QRectF b) {
    q.setPen(Qt::NoPen);
    q.setBrush(Qt::white);
    // A three-peaked outline closed along the bottom of the box; the clip cuts its lower corners
    // to the curve of the shield.
    q.drawPolygon(QPolygonF({QPointF(b.left(), b.bottom() - 3), QPointF(b.left() + 4, b.top() + 8),
                             QPointF(b.center().x(), b.top() + 5), QPointF(b.right() - 4, b.top() + 8),
                             QPointF(b.right(), b.bottom() - 3), QPointF(b.right(), b.bottom()),
                             QPointF(b.left(), b.bottom())}));
    q.setBrush(QColor(255, 210, 0));
    for (double dx : {-3.0, 0.0, 3.0}) q.drawEllipse(QPointF(b.center().x() + dx, b.top() + 2.5), 0.9, 0.9);
  });
}

void Albania(QPainter& p) {
  p.fillRect(QRectF(0, 0, W, H), QColor(228, 30, 32));
  // A plain double-headed eagle: two heads, spread wings, tail.
  QPainterPath eagle;
  const double cx = W / 2, cy = H / 2;
  eagle.addEllipse(QPointF(cx - 4, cy - 9), 2.6, 2.6);
  eagle.addEllipse(QPointF(cx + 4, cy - 9), 2.6, 2.6);
  QPolygonF body({QPointF(cx - 3, cy - 7), QPointF(cx + 3, cy - 7), QPointF(cx + 4, cy + 6), QPointF(cx + 2, cy + 11),
                  QPointF(cx - 2, cy + 11), QPointF(cx - 4, cy + 6)});
  eagle.addPolygon(body);
  // The wing is written once for the right side; multiplying the x offsets by -1 mirrors it to the
  // left.
  for (int side : {-1, 1}) {
    QPolygonF wing;
    wing << QPointF(cx + side * 3, cy - 5) << QPointF(cx + side * 16, cy - 12) << QPointF(cx + side * 15, cy - 6)
         << QPointF(cx + side * 17, cy - 4) << QPointF(cx + side * 14, cy) << QPointF(cx + side * 15, cy + 3)
         << QPointF(cx + side * 4, cy + 4);
    eagle.addPolygon(wing);
  }
  // A path fills by the odd-even rule unless told otherwise, and the areas where the heads overlap
  // the body would then become holes.
  eagle.setFillRule(Qt::WindingFill);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(20, 20, 20));
  p.drawPath(eagle);
}

void Philippines(QPainter& p) {
  Stripes(p, false, {{1, QColor(0, 56, 168)}, {1, QColor(206, 17, 38)}});
  // 0.866 is the height of an equilateral triangle with side 1, so the sides of this one equal the
  // flag's height and its tip lies at about x = 29.4.
  Fill(p, QPolygonF({QPointF(0, 0), QPointF(H * 0.866, H / 2), QPointF(0, H)}), Qt::white);
  const QColor gold(252, 209, 22);
  const QPointF sun(H * 0.30, H / 2);
  // Fill has just switched the pen off, so the rays need a new one.
  p.setPen(QPen(gold, 1));
  // Eight rays, 45 degrees apart, run from 4 to 7 pixels from the sun's centre; the disc of radius
  // 3.5 goes on afterwards.
  for (int i = 0; i < 8; ++i) {
    const double a = i * M_PI / 4;
    p.drawLine(sun + QPointF(4 * std::cos(a), 4 * std::sin(a)), sun + QPointF(7 * std::cos(a), 7 * std::sin(a)));
  }
  p.setPen(Qt::NoPen);
  p.setBrush(gold);
  p.drawEllipse(sun, 3.5, 3.5);
  for (QPointF c : {QPointF(3, 3.5), QPointF(3, H - 3.5), QPointF(H * 0.76, H / 2)}) Fill(p, Star(c, 2.4, 1), gold);
}

void Turkey(QPainter& p) {
  p.fillRect(QRectF(0, 0, W, H), QColor(227, 10, 23));
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  // The crescent is a white disc partly covered by a smaller one in the field colour. White spans
  // x = 10 to 28 and red 14.2 to 28.6, so the right side opens and 4.2 of white remains on the
  // left. Both reds must stay the same.
  p.drawEllipse(QPointF(19, H / 2), 9, 9);
  p.setBrush(QColor(227, 10, 23));
  p.drawEllipse(QPointF(21.4, H / 2), 7.2, 7.2);
  // A rotation of 180 points one tip left, towards the crescent.
  Fill(p, Star(QPointF(31, H / 2), 4.4, 1.8, 180), Qt::white);
}

void Czechia(QPainter& p) {
  Stripes(p, false, {{1, Qt::white}, {1, QColor(215, 20, 26)}});
  // Painted over both bands, with its tip at the centre of the flag.
  Fill(p, QPolygonF({QPointF(0, 0), QPointF(W / 2, H / 2), QPointF(0, H)}), QColor(17, 69, 126));
}

void Portugal(QPainter& p) {
  Stripes(p, true, {{2, QColor(0, 102, 0)}, {3, QColor(255, 0, 0)}});
  // The 2:3 bands meet at x = W * 0.4, and the ring and shield are centred on that border.
  // Changing the weights means moving them too.
  p.setPen(QPen(QColor(255, 204, 0), 1.6));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QPointF(W * 0.4, H / 2), 7.5, 7.5);
  p.setPen(QPen(Qt::white, 0.8));
  p.setBrush(QColor(255, 0, 0));
  p.drawRoundedRect(QRectF(W * 0.4 - 4, H / 2 - 4.5, 8, 9), 2, 2);
  p.setBrush(Qt::white);
  p.setPen(Qt::NoPen);
  p.drawRoundedRect(QRectF(W * 0.4 - 2.2, H / 2 - 2.7, 4.4, 5.4), 1.5, 1.5);
}

void Spain(QPainter& p) {
  // The double weight gives bands of 8.5, 17 and 8.5, so the emblem, from y = 12 to 22, stays
  // inside the yellow.
  Stripes(p, false, {{1, QColor(198, 11, 30)}, {2, QColor(255, 196, 0)}, {1, QColor(198, 11, 30)}});
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(198, 11, 30));
  p.drawRoundedRect(QRectF(12, 12, 7, 10), 2, 2);
}

}  // namespace

QImage DrawLanguageFlag(int language) {
  // Keep this range in step with the switch: a number let through without a case would come back
  // as a framed white picture.
  if (language < 0 || language > 23) return {};
  QImage image = Canvas();
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  switch (language) {
    case 0: UnionJack(p); break;
    case 1: Stripes(p, true, {{1, QColor(0, 35, 149)}, {1, Qt::white}, {1, QColor(237, 41, 57)}}); break;
    case 2: Stripes(p, false, {{1, Qt::black}, {1, QColor(221, 0, 0)}, {1, QColor(255, 206, 0)}}); break;
    case 3: Stripes(p, true, {{1, QColor(0, 146, 70)}, {1, Qt::white}, {1, QColor(206, 43, 55)}}); break;
    case 4: Spain(p); break;
    case 5: Portugal(p); break;
    case 6: NordicCross(p, QColor(200, 16, 46), Qt::white); break;
    case 7: Stripes(p, false, {{1, QColor(174, 28, 40)}, {1, Qt::white}, {1, QColor(33, 70, 139)}}); break;
    case 8: NordicCross(p, Qt::white, QColor(0, 47, 108)); break;
    case 9: Stripes(p, false, {{1, QColor(205, 42, 62)}, {1, Qt::white}, {1, QColor(67, 111, 77)}}); break;
    case 10: Stripes(p, false, {{1, QColor(255, 0, 0)}, {1, Qt::white}}); break;
    case 11: Stripes(p, false, {{2, QColor(158, 48, 57)}, {1, Qt::white}, {2, QColor(158, 48, 57)}}); break;
    case 12: Stripes(p, false, {{1, QColor(253, 185, 19)}, {1, QColor(0, 106, 68)}, {1, QColor(193, 39, 45)}}); break;
    case 13: NordicCross(p, QColor(186, 12, 47), QColor(0, 32, 91), Qt::white); break;
    case 14: Stripes(p, false, {{1, Qt::white}, {1, QColor(220, 20, 60)}}); break;
    case 15: Stripes(p, true, {{1, QColor(0, 43, 127)}, {1, QColor(252, 209, 22)}, {1, QColor(206, 17, 38)}}); break;
    case 16: Slovakia(p); break;
    case 17: Slovenia(p); break;
    case 18: NordicCross(p, QColor(0, 106, 167), QColor(254, 204, 0)); break;
    case 19: Albania(p); break;
    case 20: Philippines(p); break;
    case 21: NordicCross(p, QColor(2, 82, 156), QColor(220, 30, 53), Qt::white); break;
    case 22: Turkey(p); break;
    case 23: Czechia(p); break;
  }
  // With antialiasing on, a one-pixel line at whole coordinates would smear over two rows of
  // pixels. The frame is black at alpha 90, so it darkens the flag's own edge instead of replacing
  // it.
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QColor(0, 0, 0, 90));
  p.setBrush(Qt::NoBrush);
  // An outlined rectangle covers one pixel more than its width and height, hence the - 1 to keep
  // the right and bottom lines inside the image.
  p.drawRect(0, 0, kFlagWidth - 1, kFlagHeight - 1);
  return image;
}

QImage DrawPictureLanguageFlag(int k) {
  if (k < 0 || k > 3) return {};
  QImage image = Canvas();
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor gold(255, 222, 0);
  if (k == 0) {
    p.fillRect(image.rect(), QColor(238, 28, 37));
    Fill(p, Star(QPointF(9, 9), 6, 2.3), gold);
    const QPointF small[] = {{17, 3.5}, {20, 7}, {20, 11.5}, {17, 15}};
    // Each small star is turned so that one tip points at the large star's centre (9, 9). For the
    // star at (20, 7) that is atan2(2, -11), about 170 degrees.
    for (const QPointF& c : small) Fill(p, Star(c, 2, 0.8, std::atan2(9 - c.y(), 9 - c.x()) * 180 / M_PI), gold);
  } else if (k == 1) {
    p.fillRect(image.rect(), Qt::white);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(188, 0, 45));
    p.drawEllipse(QPointF(W / 2, H / 2), H * 0.3, H * 0.3);
  } else if (k == 2) {
    // Traditional characters: the word for them, in gold on red.
    p.fillRect(image.rect(), QColor(170, 20, 30));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 10, 20));
    p.drawEllipse(QPointF(W / 2, H / 2), 14, 14);
    QFont font("WenQuanYi Micro Hei");
    // A pixel size keeps the character the same size whatever the screen's resolution. Qt
    // substitutes another font if the named one is not installed.
    font.setPixelSize(22);
    p.setFont(font);
    p.setPen(gold);
    p.drawText(QRectF(0, 0, W, H), Qt::AlignCenter, QString::fromUtf8("繁"));
  } else {
    p.fillRect(image.rect(), Qt::white);
    const QPointF c(W / 2, H / 2);
    const double r = 8.5;
    p.save();
    // From here to the restore, coordinates are relative to the flag's centre.
    p.translate(c);
    p.rotate(213.7);  // red half above, blue below
    QPainterPath red, blue;
    red.moveTo(-r, 0);
    // A large half circle runs from (-r, 0) to (r, 0), then two half circles of half that size
    // lead back through the centre, bending opposite ways to form the S-shaped border.
    red.arcTo(QRectF(-r, -r, 2 * r, 2 * r), 180, -180);
    red.arcTo(QRectF(0, -r / 2, r, r), 0, -180);
    red.arcTo(QRectF(-r, -r / 2, r, r), 0, 180);
    blue.addEllipse(QRectF(-r, -r, 2 * r, 2 * r));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 71, 160));
    // Blue is a whole disc with red laid over it, so no gap can show along the curved border.
    p.drawPath(blue);
    p.setBrush(QColor(205, 46, 58));
    p.drawPath(red);
    p.restore();
    // The four trigrams, drawn as bars at the corners.
    const int bars[4][3] = {{1, 1, 1}, {0, 0, 0}, {1, 0, 1}, {0, 1, 0}};
    const QPointF at[4] = {{9, 7}, {W - 9, H - 7}, {W - 9, 7}, {9, H - 7}};
    // These tilts set the bars roughly square to the line from their corner to the centre.
    const double angle[4] = {-56.3, -56.3, 56.3, 56.3};
    for (int i = 0; i < 4; ++i) {
      p.save();
      p.translate(at[i]);
      p.rotate(angle[i]);
      for (int b = 0; b < 3; ++b) {
        // Bars sit at -2.2, 0 and 2.2, and their thickness of 1.4 leaves gaps of 0.8.
        const double y = (b - 1) * 2.2;
        if (bars[i][b]) p.fillRect(QRectF(-3.5, y - 0.7, 7, 1.4), Qt::black);
        else {
          p.fillRect(QRectF(-3.5, y - 0.7, 3, 1.4), Qt::black);
          p.fillRect(QRectF(0.5, y - 0.7, 3, 1.4), Qt::black);
        }
      }
      p.restore();
    }
  }
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QColor(0, 0, 0, 90));
  p.setBrush(Qt::NoBrush);
  p.drawRect(0, 0, kFlagWidth - 1, kFlagHeight - 1);
  return image;
}

QImage DrawPictureLanguageName(int k) {
  static const char* const names[4] = {"简体中文", "日本語", "繁體中文", "한국어"};
  if (k < 0 || k > 3) return {};
  QFont font("WenQuanYi Micro Hei");
  font.setPixelSize(14);
  font.setBold(true);
  const QString text = QString::fromUtf8(names[k]);
  // Measured with the same font that paints the text, so the image fits each name, with 2 pixels
  // to spare on both sides. Qt needs its GUI application object to exist before fonts are used.
  const int width = QFontMetrics(font).horizontalAdvance(text) + 4;
  QImage image(width, 21, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setFont(font);
  p.setPen(QColor(224, 224, 224));
  p.drawText(image.rect(), Qt::AlignCenter, text);
  return image;
}

}  // namespace databuilder::content
