#include <QPainter>
#include <QPainterPath>

#include "form/artwork.h"

// Pictures of the colour tools and the text panel's font arrows.
namespace form::art {
namespace {
const QColor kFace(0xF0, 0xF0, 0xF0);
const QColor kInk(0x20, 0x40, 0x80);

// A dropper lying from its tip at `tip` up to the right, `length` pixels long.
void DrawDropper(QPainter& p, QPointF tip, qreal length) {
  p.save();
  p.translate(tip);
  p.rotate(-45);
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(QColor(0xD8, 0xE8, 0xF8));
  p.drawRect(QRectF(2, -1.5, length * 0.55, 3));                  // glass tube
  p.setBrush(kInk);
  p.drawRect(QRectF(2 + length * 0.55, -3, length * 0.12, 6));    // collar
  p.setBrush(QColor(0x30, 0x30, 0x30));
  p.drawRoundedRect(QRectF(2 + length * 0.67, -2.5, length * 0.33, 5), 2, 2);  // bulb
  p.drawLine(QPointF(0, 0), QPointF(2, 0));
  p.restore();
}
}  // namespace

QImage EyedropperButton() {
  QImage img(32, 32, QImage::Format_RGB32);
  img.fill(kFace);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  DrawDropper(p, QPointF(5, 27), 30);
  return img;
}

QImage MoreColorsButton() {
  QImage img(32, 32, QImage::Format_RGB32);
  img.fill(kFace);
  QPainter p(&img);
  const QColor cells[] = {Qt::red, Qt::yellow, Qt::green, Qt::cyan, Qt::blue, Qt::magenta, Qt::white, Qt::gray, Qt::black};
  for (int i = 0; i < 9; ++i) {
    p.fillRect(3 + (i % 3) * 9, 3 + (i / 3) * 9, 8, 8, cells[i]);
    p.setPen(Qt::black);
    p.drawRect(3 + (i % 3) * 9, 3 + (i / 3) * 9, 8, 8);
  }
  return img;
}

QCursor DropperPointer() {
  // The canvas takes the colour 11 pixels left of and 11 below the pointer's hot spot,
  // so the tip is drawn there.
  QImage img(32, 32, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  const QPoint hot(20, 10);
  DrawDropper(p, QPointF(hot.x() - 11, hot.y() + 11), 26);
  p.end();
  return QCursor(QPixmap::fromImage(img), hot.x(), hot.y());
}

QPixmap FontArrow(bool up) {
  QImage img(26, 10, QImage::Format_RGB32);
  img.fill(kFace);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(kInk);
  QPainterPath head;
  head.moveTo(8, up ? 8 : 2);
  head.lineTo(18, up ? 8 : 2);
  head.lineTo(13, up ? 2 : 8);
  head.closeSubpath();
  p.drawPath(head);
  p.end();
  return QPixmap::fromImage(img);
}

}  // namespace form::art
