/*
 * Draws a set of small sample pictures from fixed coordinates, encodes them in various image
 * formats and writes them below the program's sample resource folder. ExportSampleFile joins a
 * drawing function to an encoder by sample number; BuildExportSamples walks the numbers, takes
 * name and kind from the output module's list and adds two tile bitmaps. Empty bytes stand for
 * failure on the whole path: the encoders here return them, and Write turns them into the error
 * that ends the run. Nothing is random, so the same shapes are drawn on every run.
 */
#include "databuilder/export_samples.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>
#include <fstream>

#include "codecs/gif_writer.h"
#include "codecs/tga_writer.h"
#include "databuilder/image_host.h"
#include "databuilder/pictures.h"
#include "databuilder/sample_formats.h"
#include "output/sample_resources.h"

namespace databuilder::content {
namespace fs = std::filesystem;
namespace {

QImage Canvas(int w, int h, QColor fill = Qt::transparent) {
  QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels, so the fill is needed even for a clear canvas.
  image.fill(fill);
  return image;
}

// Corners alternate between the two radii, 180/points degrees apart. With y pointing down, a turn
// of -90 puts the first tip on top: five points give a tip at -90, a notch at -54 and the next tip
// at -18.
QPolygonF Star(QPointF c, double outer, double inner, int points, double turn = -90) {
  QPolygonF p;
  for (int i = 0; i < 2 * points; ++i) {
    const double a = qDegreesToRadians(turn + 180.0 * i / points);
    const double r = i % 2 ? inner : outer;
    p << QPointF(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
  }
  return p;
}

// Sky, sun, hills and rows of pines on grass.
QImage Forest() {
  QImage img = Canvas(320, 240);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, 150);
  sky.setColorAt(0, QColor(90, 150, 215));
  sky.setColorAt(1, QColor(205, 225, 240));
  // The sky covers the whole canvas, which leaves no clear pixel for the 24-bit bitmap to lose.
  // Below y 150 the gradient keeps its last colour.
  p.fillRect(img.rect(), sky);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 230, 140));
  p.drawEllipse(QPointF(250, 50), 22, 22);
  p.setBrush(QColor(120, 150, 125));
  p.drawEllipse(QRectF(-60, 110, 260, 120));
  p.drawEllipse(QRectF(130, 100, 280, 140));
  p.setBrush(QColor(95, 150, 60));
  p.drawRect(0, 180, 320, 60);
  // Rows go from back to front, so nearer trees cover farther ones.
  for (int row = 0; row < 3; ++row)
    for (int i = 0; i < 9; ++i) {
      // Odd rows shift by 18, about half a step, to stand in the gaps. The remainder varies the
      // heights without a random source: i = 0, 1, 2, 3 add 0, 7, 1, 8.
      const double x = 12 + i * 37 + (row % 2) * 18, base = 168 + row * 26, h = 70 - row * 8 + (i * 7) % 13;
      p.setBrush(QColor(110, 75, 40));
      p.drawRect(QRectF(x - 3, base - 8, 6, 14));
      p.setBrush(QColor(30 + row * 12, 90 + row * 18, 45 + row * 6));
      for (int tier = 0; tier < 3; ++tier) {
        // Tiers start a quarter of the height apart but are h/2.2 high, so they overlap. For h =
        // 70 and base = 168 the tops are 98, 115.5 and 133, and the last tier ends near 165, over
        // the trunk that begins at 160.
        const double top = base - h + tier * h / 4, half = 10 + tier * 5;
        p.drawPolygon(QPolygonF{{x, top}, {x + half, top + h / 2.2}, {x - half, top + h / 2.2}});
      }
    }
  return img;
}

// A warm disc whose alpha falls from opaque in the middle to clear at the rim.
QImage FadingDisc() {
  QImage img = Canvas(200, 200);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  // The gradient has the radius of the disc, so alpha reaches 0 just at the rim and no edge shows.
  QRadialGradient g(QPointF(100, 100), 95);
  g.setColorAt(0, QColor(255, 190, 40, 255));
  g.setColorAt(0.6, QColor(255, 90, 20, 170));
  g.setColorAt(1, QColor(200, 0, 60, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(g);
  p.drawEllipse(QPointF(100, 100), 95, 95);
  return img;
}

// A rounded square of blue glass over its own soft shadow.
QImage GlassSquare() {
  QImage img = Canvas(200, 200);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  // Twelve faint layers, largest first, add up to a soft edge: the outermost rim has one layer of
  // about 4 % opacity, the middle all twelve, about 38 %. The corner radius grows with the size to
  // keep the outlines parallel.
  for (int i = 12; i > 0; --i) {
    p.setBrush(QColor(0, 0, 40, 10));
    p.drawRoundedRect(QRectF(40 - i + 10, 40 - i + 14, 120 + 2 * i, 120 + 2 * i), 28 + i, 28 + i);
  }
  QLinearGradient glass(40, 40, 160, 160);
  glass.setColorAt(0, QColor(120, 190, 255, 230));
  glass.setColorAt(1, QColor(20, 70, 190, 200));
  p.setBrush(glass);
  p.drawRoundedRect(QRectF(40, 40, 120, 120), 28, 28);
  p.setBrush(QColor(255, 255, 255, 90));
  p.drawRoundedRect(QRectF(52, 48, 96, 40), 18, 18);
  return img;
}

// A chess knight in two greys, hard edged for the GIF's one transparent colour.
QImage Knight() {
  QImage img = Canvas(160, 200);
  QPainter p(&img);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(60, 60, 70));
  p.drawPolygon(QPolygonF{{40, 190}, {120, 190}, {120, 172}, {108, 160}, {112, 120}, {128, 96},  {124, 58},
                          {104, 30}, {92, 12},   {84, 30},   {70, 22},   {60, 40},   {34, 70},   {24, 100},
                          {36, 112}, {58, 98},   {74, 96},   {50, 130},  {48, 160},  {40, 172}});
  p.setBrush(QColor(150, 150, 165));
  p.drawPolygon(QPolygonF{{96, 40}, {112, 64}, {114, 96}, {102, 116}, {104, 70}});
  p.drawEllipse(QPointF(70, 58), 6, 6);
  p.drawRect(46, 176, 68, 6);
  return img;
}

// A monitor on its stand, in a handful of flat colours.
QImage Monitor(int size) {
  QImage img = Canvas(size, size);
  QPainter p(&img);
  // Coordinates are on a 32 unit grid; size 16 halves them. Smoothing stays off so that scaling
  // adds no mixed colours to the few that the paletted icon has to hold.
  const double k = size / 32.0;
  p.scale(k, k);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(64, 64, 64));
  p.drawRect(2, 3, 28, 21);
  p.setBrush(QColor(0, 90, 200));
  p.drawRect(4, 5, 24, 16);
  p.setBrush(QColor(0, 160, 80));
  p.drawRect(6, 15, 9, 4);
  p.setBrush(QColor(255, 255, 255));
  p.drawRect(19, 7, 6, 4);
  p.setBrush(QColor(128, 128, 128));
  p.drawRect(13, 24, 6, 3);
  p.drawRect(8, 27, 16, 3);
  return img;
}

// A glossy green ball with a soft shadow.
QImage GlossyBall(int size) {
  QImage img = Canvas(size, size);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  // All measures are fractions of the size, so each icon size is drawn afresh and not shrunk from
  // a larger one.
  const double s = size;
  p.setPen(Qt::NoPen);
  QRadialGradient shadow(QPointF(s * 0.55, s * 0.85), s * 0.35);
  shadow.setColorAt(0, QColor(0, 0, 0, 110));
  shadow.setColorAt(1, QColor(0, 0, 0, 0));
  p.setBrush(shadow);
  p.drawEllipse(QRectF(s * 0.2, s * 0.72, s * 0.7, s * 0.24));
  // The gradient's centre lies up and left of the ball's, at 0.4, 0.35 against 0.48, 0.44. Its
  // radius of 0.5 just reaches the far rim at the lower right, which gets the darkest green.
  QRadialGradient ball(QPointF(s * 0.4, s * 0.35), s * 0.5);
  ball.setColorAt(0, QColor(200, 255, 180));
  ball.setColorAt(0.5, QColor(40, 180, 60));
  ball.setColorAt(1, QColor(10, 80, 20));
  p.setBrush(ball);
  p.drawEllipse(QRectF(s * 0.1, s * 0.06, s * 0.76, s * 0.76));
  p.setBrush(QColor(255, 255, 255, 140));
  p.drawEllipse(QRectF(s * 0.24, s * 0.14, s * 0.3, s * 0.18));
  return img;
}

// A yellow folder holding a page.
QImage Folder(int size) {
  QImage img = Canvas(size, size);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(size / 256.0, size / 256.0);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(200, 150, 30));
  p.drawRoundedRect(QRectF(20, 40, 90, 40), 10, 10);
  p.drawRoundedRect(QRectF(20, 60, 216, 160), 14, 14);
  p.setBrush(QColor(250, 250, 245));
  // The page is drawn between back and front, which makes it look tucked in. The front begins at y
  // 100, so only the text lines at y 52, 70 and 88 show.
  p.drawRect(QRectF(50, 30, 150, 150));
  p.setBrush(QColor(170, 180, 200));
  for (int i = 0; i < 6; ++i) p.drawRect(QRectF(66, 52 + 18 * i, 118 - (i % 3) * 20, 7));
  QLinearGradient front(0, 100, 0, 230);
  front.setColorAt(0, QColor(255, 215, 90));
  front.setColorAt(1, QColor(230, 165, 35));
  p.setBrush(front);
  p.drawRoundedRect(QRectF(14, 100, 228, 130), 14, 14);
  return img;
}

// A board of sea and coloured lands under a grid.
QImage Board() {
  QImage img = Canvas(320, 240, QColor(40, 110, 180));
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(20, 40, 60), 2));
  const QColor lands[] = {{200, 60, 50}, {230, 190, 60}, {70, 160, 80}, {150, 90, 170}, {230, 130, 50}, {120, 190, 200}};
  const QPolygonF shapes[] = {
      {{20, 30}, {110, 20}, {130, 70}, {90, 110}, {30, 90}},    {{150, 20}, {240, 30}, {230, 90}, {160, 80}},
      {{250, 40}, {305, 60}, {300, 130}, {245, 110}},           {{40, 130}, {120, 125}, {110, 210}, {50, 220}},
      {{140, 110}, {230, 120}, {220, 200}, {150, 215}, {130, 170}}, {{250, 150}, {305, 160}, {290, 225}, {245, 210}}};
  // Colours and shapes are paired by index, so both arrays must keep as many entries as this loop
  // counts.
  for (int i = 0; i < 6; ++i) {
    p.setBrush(lands[i]);
    p.drawPolygon(shapes[i]);
  }
  // The grid comes last and is translucent, so that the lands show through it.
  p.setPen(QPen(QColor(255, 255, 255, 60), 1));
  for (int x = 0; x < 320; x += 40) p.drawLine(x, 0, x, 240);
  for (int y = 0; y < 240; y += 40) p.drawLine(0, y, 320, y);
  return img;
}

// A spider on its web, the web half transparent, nothing behind.
QImage Spider() {
  QImage img = Canvas(256, 256);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  const QPointF c(128, 128);
  p.setPen(QPen(QColor(200, 200, 210, 150), 1.5));
  for (int i = 0; i < 12; ++i) {
    const double a = qDegreesToRadians(30.0 * i);
    p.drawLine(c, c + QPointF(124 * std::cos(a), 124 * std::sin(a)));
  }
  // Ten rings, from r = 14 to r = 122, just inside the spokes' length of 124.
  for (double r = 14; r < 124; r += 12) {
    QPolygonF ring;
    // Thirteen points for twelve spokes: the last repeats the first and closes the ring, since
    // drawPolyline does not.
    for (int i = 0; i <= 12; ++i) {
      const double a = qDegreesToRadians(30.0 * i);
      ring << c + QPointF(r * std::cos(a), r * std::sin(a));
    }
    p.drawPolyline(ring);
  }
  p.setPen(QPen(QColor(25, 20, 20), 4, Qt::SolidLine, Qt::RoundCap));
  for (int side : {-1, 1})
    for (int i = 0; i < 4; ++i) {
      // Legs fan out from front to rear: the first starts at y 112 and ends higher, at 104; the
      // last starts at 145 and ends at 197. No brush is set yet, so the curves are not filled, and
      // the body drawn afterwards hides where they start.
      const double y = 112 + 11 * i;
      QPainterPath leg(QPointF(128, y));
      leg.quadTo(QPointF(128 + side * 38, y - 34 + 8 * i), QPointF(128 + side * 62, y - 8 + 20 * i));
      p.drawPath(leg);
    }
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(30, 25, 25));
  p.drawEllipse(QPointF(128, 146), 22, 28);
  p.drawEllipse(QPointF(128, 108), 14, 13);
  p.setBrush(QColor(200, 30, 30));
  p.drawPolygon(QPolygonF{{128, 136}, {136, 148}, {128, 160}, {120, 148}});
  return img;
}

// A lion's head of flat shapes, as a metafile.
QByteArray Lion() {
  std::vector<MetafileShape> shapes;
  QPolygon mane;
  // The metafile shapes take whole-number points, so the star's corners are rounded.
  for (const QPointF& q : Star({100, 100}, 92, 68, 16)) mane << q.toPoint();
  // Shapes are listed from back to front, and each fills either the polygon or the rectangle and
  // leaves the other empty.
  shapes.push_back({QColor(190, 100, 20), mane, {}});
  shapes.push_back({QColor(240, 190, 80), {}, QRect(45, 45, 110, 115)});
  shapes.push_back({QColor(250, 235, 200), {}, QRect(72, 110, 56, 40)});
  shapes.push_back({QColor(40, 30, 20), {}, QRect(72, 82, 14, 14)});
  shapes.push_back({QColor(40, 30, 20), {}, QRect(114, 82, 14, 14)});
  shapes.push_back({QColor(90, 50, 30), QPolygon({QPoint(88, 112), QPoint(112, 112), QPoint(100, 128)}), {}});
  return MetafileOf({200, 200}, shapes);
}

// A white pointing hand with a black outline; its fingertip is the hot spot (10, 1).
QImage Hand() {
  QImage img = Canvas(32, 32);
  QPainter p(&img);
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(Qt::white);
  // The fingertip is at (10, 0); moving it means changing the hot spot that ExportSampleFile
  // passes for this picture.
  p.drawPolygon(QPolygon({QPoint(8, 2),   QPoint(10, 0),  QPoint(12, 2),  QPoint(12, 11), QPoint(14, 10),
                          QPoint(16, 11), QPoint(18, 11), QPoint(20, 12), QPoint(22, 13), QPoint(24, 14),
                          QPoint(24, 22), QPoint(21, 28), QPoint(10, 28), QPoint(4, 20),  QPoint(3, 16),
                          QPoint(5, 15),  QPoint(8, 18)}));
  p.setPen(QPen(QColor(128, 128, 128), 1));
  p.drawLine(16, 13, 16, 18);
  p.drawLine(20, 14, 20, 19);
  p.setBrush(QColor(0, 90, 200));
  p.setPen(Qt::NoPen);
  p.drawRect(11, 26, 10, 4);
  return img;
}

// A globe under a magnifying glass whose lens is half clear.
QImage GlobalSearch() {
  QImage img = Canvas(128, 128);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  const QPointF c(56, 56);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(30, 110, 200));
  p.drawEllipse(c, 44, 44);
  p.setBrush(QColor(60, 170, 70));
  p.drawPolygon(QPolygonF{{30, 30}, {60, 22}, {70, 40}, {52, 60}, {34, 52}});
  p.drawPolygon(QPolygonF{{62, 66}, {88, 58}, {92, 80}, {70, 94}});
  p.setPen(QPen(QColor(255, 255, 255, 110), 1.5));
  // Without this reset the two ellipses would be filled with the green of the lands.
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(c, 44, 16);
  p.drawEllipse(c, 16, 44);
  p.drawLine(QPointF(12, 56), QPointF(100, 56));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(200, 230, 255, 90));
  p.drawEllipse(QPointF(78, 78), 26, 26);
  p.setPen(QPen(QColor(70, 70, 80), 7));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QPointF(78, 78), 26, 26);
  p.setPen(QPen(QColor(120, 70, 30), 11, Qt::SolidLine, Qt::RoundCap));
  // The handle starts at the ring's outer edge, and its round cap ends at 125.5, still inside the
  // 128 px canvas.
  p.drawLine(QPointF(98, 98), QPointF(120, 120));
  return img;
}

// The bytes are copied into the result, because the vector ends with the function. A failed writer
// gives an empty array, which Write reports.
QByteArray Gif(const QImage& image) {
  const ImageHost host(image);
  std::vector<uint8_t> out;
  bool adaptive = true;
  if (!codecs::cGIFwriter().SaveAsGIF(host, "", out, adaptive, 128)) return {};
  return QByteArray(reinterpret_cast<const char*>(out.data()), static_cast<qsizetype>(out.size()));
}

QByteArray Tga(const QImage& image) {
  const ImageHost host(image);
  std::vector<uint8_t> out;
  // Uncompressed, the form that every TGA reader takes.
  if (!codecs::cTGAwriter().SaveAsTGA("", out, &host, false, false, false)) return {};
  return QByteArray(reinterpret_cast<const char*>(out.data()), static_cast<qsizetype>(out.size()));
}

bool Write(const fs::path& file, const QByteArray& bytes, std::string& error) {
  std::error_code ec;
  // A folder that cannot be made is not reported here; opening the file then fails and the check
  // below catches it.
  fs::create_directories(file.parent_path(), ec);
  std::ofstream out(file, std::ios::binary);
  out.write(bytes.constData(), bytes.size());
  // Empty bytes count as a write error too, so a failed encoder is told under the name of its
  // file.
  if (bytes.isEmpty() || !out.good()) {
    error = "cannot write " + file.string();
    return false;
  }
  return true;
}

}  // namespace

// The numbers start at 1 and must follow the order of output::kSampleList, which supplies name and
// kind. A number without a case gives empty bytes, so lengthening the list without adding a
// drawing makes the build fail.
QByteArray ExportSampleFile(int number) {
  using F = IconEntry::Form;
  switch (number) {
    case 1: return BmpFile(Forest(), BmpPixels::Rgb24);
    // This sample and the next cover the two ways to store colour with alpha: white at alpha 128
    // is kept as 255 in the straight form and as 128 in the premultiplied one.
    case 2: return BmpFile(FadingDisc(), BmpPixels::Straight32);
    case 3: return BmpFile(GlassSquare(), BmpPixels::Premultiplied32);
    case 4: return Gif(Knight());
    case 5: return IconFile({{Monitor(32), F::Paletted4}, {Monitor(16), F::Paletted4}});
    case 6: return IconFile({{GlossyBall(48), F::Argb32}, {GlossyBall(32), F::Argb32}, {GlossyBall(16), F::Argb32}});
    case 7: return IconFile({{Folder(256), F::Png}, {Folder(48), F::Argb32}, {Folder(32), F::Argb32}});
    case 8: return EncodeJpeg(Board());
    case 9: return EncodePng(Spider());
    case 10: return Lion();
    case 11: return IconFile({{Hand(), F::Paletted4}}, true, 10, 1);
    case 12: return Tga(GlobalSearch());
    default: return {};
  }
}

QByteArray TileSampleFile() {
  // Quarter discs in the corners meet the neighbours' into whole discs.
  QImage img = Canvas(48, 48, QColor(240, 228, 200));
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(60, 120, 150));
  // The canvas cuts each disc to the quarter inside it. Radius 12 leaves them clear of the
  // diamond, whose edges pass about 24 from the corners.
  for (const QPointF& corner : {QPointF(0, 0), QPointF(48, 0), QPointF(0, 48), QPointF(48, 48)}) p.drawEllipse(corner, 12, 12);
  p.setBrush(QColor(190, 80, 60));
  p.drawPolygon(QPolygonF{{24, 10}, {38, 24}, {24, 38}, {10, 24}});
  return BmpFile(img, BmpPixels::Rgb24);
}

QByteArray OverlayTileSampleFile() {
  // A 24-bit bitmap has no alpha, so one colour that the star does not use marks what is to be
  // clear.
  QImage img = Canvas(96, 96, QColor(255, 0, 255));
  QPainter p(&img);  // no smoothing: the edge never mixes with the colour that goes
  p.setPen(QPen(QColor(170, 30, 20), 3));
  p.setBrush(QColor(250, 210, 40));
  // The tips reach from about y 6 to y 86 and x 6 to x 90, so the tile cuts nothing off, outline
  // included.
  p.drawPolygon(Star({48, 50}, 44, 19, 5));
  return BmpFile(img, BmpPixels::Rgb24);
}

// Writes each sample to a folder named after its kind and stops at the first failure, leaving the
// files already written.
bool BuildExportSamples(const fs::path& programFolder, std::string& error) {
  const fs::path root = programFolder / output::kSampleResourceFolder;
  for (int n = 1; n <= output::kSampleResources; ++n) {
    const QByteArray file = ExportSampleFile(n);
    const std::string name = output::SampleResourceName(n);
    // Sample numbers count from 1, the list from 0.
    const std::string kind = output::kSampleList[static_cast<size_t>(n - 1)].kind;
    if (!Write(root / kind / name, file, error)) return false;
    // Raw data for ExtractSampleImages wherever "From Resource" loads another kind.
    if (kind != "Custom" && !output::ExtractedAsPicture(n) && !Write(root / "Custom" / name, file, error)) return false;
  }
  // The tiles are outside the numbered list; the second is drawn only if the first was written.
  return Write(root / "Bitmap" / output::kTileSample, TileSampleFile(), error) &&
         Write(root / "Bitmap" / output::kOverlayTileSample, OverlayTileSampleFile(), error);
}

}  // namespace databuilder::content
