/*
 * Supplies the small pictures of the interface. Flag and MessageIcon first try a picture file and
 * accept it only at the exact expected size; otherwise they paint a replacement of that size. The
 * other functions always paint theirs. Each call builds a new image and nothing is cached, so a
 * caller that needs a picture often should keep it.
 */
#include "form/artwork.h"

#include "platform/files/files.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace form::art {

// The data builder draws the flags and message icons into the program folder's Resources;
// the pictures drawn here stand in when that folder is missing.
static QImage FromResources(const QString& literal) {
  // A file that is missing or unreadable gives a null image, whose size fails the callers' size
  // test and leads them to the painted version.
  return QImage(files::AppPathJoin(literal));
}


// Pairs each language's name with its tag, the language number times 101 as text: 2323 is language
// 23. The list runs by name, so a position in it is not a language number. It is built once and
// the reference stays valid.
const std::vector<std::pair<QString, QString>>& FlagKeysAndTags() {
  static const std::vector<std::pair<QString, QString>> list = {
      {QString::fromUtf8("Ceský"), "2323"},       {"Dansk ", "606"},
      {"Deutsch   ", "202"},                      {"English ", "0"},
      {QString::fromUtf8("Espańol "), "404"},     {QString::fromUtf8("Français"), "101"},
      {"Icelandic", "2121"},                      {"Indonesia", "1010"},
      {"Italiano ", "303"},                       {QString::fromUtf8("Latviešu"), "1111"},
      {"Lietuviu", "1212"},                       {"Magyar ", "909"},
      {"Nederlands ", "707"},                     {"Norsk ", "1313"},
      {"Pilipino", "2020"},                       {"Polski  ", "1414"},
      {"Portugues", "505"},                       {QString::fromUtf8("Română"), "1515"},
      {"Shqiptar ", "1919"},                      {QString::fromUtf8("Slovenčina"), "1616"},
      {QString::fromUtf8("Slovenščina"), "1717"}, {"Suomi ", "808"},
      {"Svenska ", "1818"},                       {QString::fromUtf8("Türkçe"), "2222"},
  };
  return list;
}

namespace {
enum Pattern { Vertical, Horizontal, Nordic };
struct FlagSpec {
  const char* tag;
  Pattern pattern;
  QRgb a, b, c;  // stripes (or field, cross, inner cross)
};
// Found by tag, so the order is free. Each pattern paints three colours, and a simpler flag
// repeats one: tag 1414 has white in the first two stripes, giving 23 white rows above 11 red.
// Where a Nordic entry repeats its second colour, the inner cross disappears into the outer one.
const FlagSpec kFlags[] = {
    {"0", Nordic, 0x012169, 0xFFFFFF, 0xC8102E},    {"101", Vertical, 0x0055A4, 0xFFFFFF, 0xEF4135},
    {"202", Horizontal, 0x000000, 0xDD0000, 0xFFCE00}, {"303", Vertical, 0x009246, 0xFFFFFF, 0xCE2B37},
    {"404", Horizontal, 0xAA151B, 0xF1BF00, 0xAA151B}, {"505", Vertical, 0x006600, 0xFF0000, 0xFF0000},
    {"606", Nordic, 0xC8102E, 0xFFFFFF, 0xFFFFFF},  {"707", Horizontal, 0xAE1C28, 0xFFFFFF, 0x21468B},
    {"808", Nordic, 0xFFFFFF, 0x003580, 0x003580},  {"909", Horizontal, 0xCE2939, 0xFFFFFF, 0x477050},
    {"1010", Horizontal, 0xFF0000, 0xFFFFFF, 0xFFFFFF}, {"1111", Horizontal, 0x9E3039, 0xFFFFFF, 0x9E3039},
    {"1212", Horizontal, 0xFDB913, 0x006A44, 0xC1272D}, {"1313", Nordic, 0xBA0C2F, 0xFFFFFF, 0x00205B},
    {"1414", Horizontal, 0xFFFFFF, 0xFFFFFF, 0xDC143C}, {"1515", Vertical, 0x002B7F, 0xFCD116, 0xCE1126},
    {"1616", Horizontal, 0xFFFFFF, 0x0B4EA2, 0xEE1C25}, {"1717", Horizontal, 0xFFFFFF, 0x005DA4, 0xED1C24},
    {"1818", Nordic, 0x006AA7, 0xFECC00, 0xFECC00}, {"1919", Horizontal, 0xE41E20, 0xE41E20, 0xE41E20},
    {"2020", Horizontal, 0x0038A8, 0x0038A8, 0xCE1126}, {"2121", Nordic, 0x02529C, 0xFFFFFF, 0xDC1E35},
    {"2222", Horizontal, 0xE30A17, 0xE30A17, 0xE30A17}, {"2323", Horizontal, 0xFFFFFF, 0xFFFFFF, 0xD7141A},
};
}  // namespace

QPixmap Flag(const QString& tag) {
  bool number = false;
  const int offset = tag.toInt(&number);
  // The file is numbered by language, so tag 303 asks for "Flag 3.png". Text that is no number, or
  // no multiple of 101, goes straight to the painted flags.
  if (number && offset % 101 == 0) {
    const QImage drawn = FromResources(QString("\\Resources\\Flags\\Flag %1.png").arg(offset / 101));
    if (drawn.size() == QSize(52, 34)) return QPixmap::fromImage(drawn);
  }
  QImage img(52, 34, QImage::Format_RGB32);
  // This grey remains, with the frame, when no entry has the tag.
  img.fill(0x808080);
  QPainter p(&img);
  for (const FlagSpec& f : kFlags) {
    if (tag != f.tag) continue;
    const QColor a(f.a), b(f.b), c(f.c);
    switch (f.pattern) {
      case Vertical:
        // 52 columns do not divide by three, so the first stripe takes the extra one: 18 + 17 +
        // 17. The horizontal stripes share 34 rows as 12 + 11 + 11.
        p.fillRect(0, 0, 18, 34, a);
        p.fillRect(18, 0, 17, 34, b);
        p.fillRect(35, 0, 17, 34, c);
        break;
      case Horizontal:
        p.fillRect(0, 0, 52, 12, a);
        p.fillRect(0, 12, 52, 11, b);
        p.fillRect(0, 23, 52, 11, c);
        break;
      case Nordic:
        // The order matters, as each fill covers the one before: field, wide cross, then narrow
        // cross. The inner bars are 4 pixels wide in outer bars of 10, which leaves 3 on either
        // side.
        p.fillRect(0, 0, 52, 34, a);
        p.fillRect(14, 0, 10, 34, b);
        p.fillRect(0, 12, 52, 10, b);
        p.fillRect(17, 0, 4, 34, c);
        p.fillRect(0, 15, 52, 4, c);
        break;
    }
  }
  p.setPen(QColor(0x40, 0x40, 0x40));
  // A one-pixel outline reaches one pixel beyond the given width and height, so 51 and 33 frame
  // the full 52 x 34 picture.
  p.drawRect(0, 0, 51, 33);
  p.end();
  return QPixmap::fromImage(img);
}

QPixmap FlagPanelButton() {
  QImage img(18, 18, QImage::Format_RGB32);
  // The same colour as common::kWindowBackColor, whose OLE value 0x41403F has its red in the low
  // byte.
  img.fill(QColor(0x3F, 0x40, 0x41));
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(Qt::white);
  p.setPen(Qt::NoPen);
  QPainterPath arrow;
  arrow.moveTo(4, 6);
  arrow.lineTo(14, 6);
  arrow.lineTo(9, 12);
  arrow.closeSubpath();
  p.drawPath(arrow);
  p.end();
  return QPixmap::fromImage(img);
}

QPixmap EditorCorner(int i) {
  QImage img(16, 17, QImage::Format_RGB32);
  img.fill(QColor(0x5A, 0x6E, 0x8C));
  QPainter p(&img);
  p.setPen(QColor(0xC8, 0xD2, 0xE6));
  // The corners run clockwise from the top right: 0 top right, 1 top left only through the two
  // false tests, 2 bottom left, 3 bottom right.
  const bool right = i == 0 || i == 3, bottom = i == 2 || i == 3;
  p.drawLine(right ? 15 : 0, 0, right ? 15 : 0, 16);
  p.drawLine(0, bottom ? 16 : 0, 15, bottom ? 16 : 0);
  p.end();
  return QPixmap::fromImage(img);
}

QPixmap EditorDragBar() {
  QImage img(64, 17, QImage::Format_RGB32);
  QPainter p(&img);
  QLinearGradient g(0, 0, 0, 17);
  g.setColorAt(0, QColor(0x7A, 0x8E, 0xAC));
  g.setColorAt(1, QColor(0x4A, 0x5E, 0x7C));
  // The gradient covers the whole image, which is why it needs no fill after its creation.
  p.fillRect(img.rect(), g);
  p.end();
  return QPixmap::fromImage(img);
}

QPixmap RotateArrow(bool clockwise) {
  QImage img(28, 21, QImage::Format_RGB32);
  img.fill(QColor(0xF0, 0xF0, 0xF0));
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  QPen pen(QColor(0x20, 0x40, 0x80), 2);
  p.setPen(pen);
  const QRectF arc(7, 3, 14, 14);
  // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock, so a
  // negative span turns clockwise. The two arcs mirror each other: one goes from 200 degrees to
  // -50, the other from -20 to 230.
  p.drawArc(arc, clockwise ? 200 * 16 : -20 * 16, clockwise ? -250 * 16 : 250 * 16);
  p.setBrush(QColor(0x20, 0x40, 0x80));
  p.setPen(Qt::NoPen);
  QPainterPath head;
  // The head sits on the arc's right edge for clockwise and on its left edge otherwise, pointing
  // down in both cases.
  const qreal x = clockwise ? 21 : 7;
  head.moveTo(x - 4, 9);
  head.lineTo(x + 4, 9);
  head.lineTo(x, 14);
  head.closeSubpath();
  p.drawPath(head);
  p.end();
  return QPixmap::fromImage(img);
}

// Hue follows the angle and saturation the distance from the centre, at full brightness. Sizes
// below 8 are raised to 8, so the image can be larger than asked for.
QImage ColorWheel(int size) {
  size = std::max(size, 8);
  QImage img(size, size, QImage::Format_RGB32);
  img.fill(QColor(0xE0, 0xDF, 0xDE));
  const double r = size / 2.0;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Measures from the pixel's middle. At size 8 the corner pixel lies 3.5 from the centre both
      // ways, a distance of about 1.24 radii, so it keeps the background.
      const double dx = x + 0.5 - r, dy = y + 0.5 - r;
      const double d = std::sqrt(dx * dx + dy * dy) / r;
      if (d > 1.0) continue;
      double hue = std::atan2(dy, dx) / (2 * M_PI);
      // atan2 gives negative angles for the upper half, while fromHsvF needs 0 to 1: straight up
      // is -0.25 and becomes 0.75. As y grows downwards, hue increases clockwise on the screen.
      if (hue < 0) hue += 1;
      img.setPixel(x, y, QColor::fromHsvF(hue, d, 1.0).rgb());
    }
  }
  return img;
}

// Kinds 0 to 3 index the file names and select the painted versions below, so both must keep the
// same order. Any other kind gives a plain square in the background colour.
QPixmap MessageIcon(int kind) {
  static const char* const kNames[4] = {"Warning", "Information", "Error", "Question"};
  if (kind >= 0 && kind < 4) {
    const QImage drawn = FromResources(QString("\\Resources\\Icons\\%1.png").arg(kNames[kind]));
    if (drawn.size() == QSize(64, 64)) {
      QImage flat(64, 64, QImage::Format_RGB888);  // the icon is 24-bit, on the box's colour
      flat.fill(QColor(0xF0, 0xF0, 0xF0));
      // Drawing over the fill blends transparent parts into it. The unnamed painter ends with this
      // statement, before the image is converted.
      QPainter(&flat).drawImage(0, 0, drawn);
      return QPixmap::fromImage(flat);
    }
  }
  QImage img(64, 64, QImage::Format_RGB888);
  img.fill(QColor(0xF0, 0xF0, 0xF0));
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  QFont font("DejaVu Sans");
  font.setBold(true);
  font.setPixelSize(40);
  p.setFont(font);
  switch (kind) {
    case 0: {  // warning: yellow triangle with an exclamation mark
      QPainterPath t;
      t.moveTo(32, 4);
      t.lineTo(61, 58);
      t.lineTo(3, 58);
      t.closeSubpath();
      p.setPen(QPen(QColor(0x80, 0x60, 0x00), 2));
      p.setBrush(QColor(0xFF, 0xD0, 0x20));
      p.drawPath(t);
      // Text takes the pen's colour, so the outline pen must be replaced before the mark is drawn.
      p.setPen(Qt::black);
      // The text box is centred at height 36 rather than 32, which moves the mark down into the
      // wider part of the triangle.
      p.drawText(QRect(0, 14, 64, 44), Qt::AlignCenter, "!");
      break;
    }
    case 1:    // information: blue circle with the letter i
    case 3: {  // question: blue circle with a question mark
      p.setPen(QPen(QColor(0x10, 0x30, 0x80), 2));
      p.setBrush(QColor(0x30, 0x60, 0xD0));
      p.drawEllipse(QRectF(4, 4, 56, 56));
      p.setPen(Qt::white);
      p.drawText(QRect(0, 0, 64, 64), Qt::AlignCenter, kind == 1 ? "i" : "?");
      break;
    }
    case 2: {  // error: red circle with a white cross
      p.setPen(QPen(QColor(0x80, 0x10, 0x10), 2));
      p.setBrush(QColor(0xD8, 0x20, 0x20));
      p.drawEllipse(QRectF(4, 4, 56, 56));
      p.setPen(QPen(Qt::white, 7, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(21, 21, 43, 43);
      p.drawLine(43, 21, 21, 43);
      break;
    }
    default: break;
  }
  p.end();
  return QPixmap::fromImage(img);
}

}  // namespace form::art
