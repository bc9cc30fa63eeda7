/*
 * Turns a picture reference into stored bytes, a format name and a decoded image.
 * PictureSource::Load keeps finished pictures by reference. A JSON recipe goes through DrawRecipe,
 * which paints the ground and hands the items in order to DrawItem, and the result is then encoded
 * as PNG or JPEG. Other files keep their bytes unchanged and are only decoded. Bad input ends in
 * Fail, and the code after those calls relies on Fail not returning.
 */
#include "databuilder/pictures.h"
#include "databuilder/recipe_effects.h"

#include "codecs/jpeg_writer.h"
#include "codecs/png_writer.h"
#include "databuilder/image_host.h"

#include <QFile>
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace databuilder {
namespace {

// Red sits in the lowest byte and blue in the third: 0xFF8000 gives red 0, green 128, blue 255.
// The top byte is dropped, so the colour is opaque.
QColor ToQColor(int32_t ole) { return QColor(ole & 0xFF, ole >> 8 & 0xFF, ole >> 16 & 0xFF); }

QColor ColorAt(Node& n, const QString& key) { return ToQColor(ParseColor(n.Value(key), n.At(key))); }

// The four numbers are x, y, width and height, not two corners: [10, 20, 30, 40] reaches to x 40
// and y 60.
QRectF Box(Node& n, const QString& key) {
  const std::vector<int> b = n.Ints(key, 4, true);
  return QRectF(b[0], b[1], b[2], b[3]);
}

QPolygonF PointList(Node& n, const QString& key, int minimum) {
  QPolygonF poly;
  for (const QJsonValue& v : n.Array(key, true)) {
    const QJsonArray p = v.toArray();
    if (!v.isArray() || p.size() != 2 || !p[0].isDouble() || !p[1].isDouble()) Fail(n.At(key), "points are [x, y]");
    poly << QPointF(p[0].toDouble(), p[1].toDouble());
  }
  if (poly.size() < minimum) Fail(n.At(key), QString("needs at least %1 points").arg(minimum));
  return poly;
}

void SetPenAndBrush(QPainter& p, Node& item) {
  p.setBrush(item.Has("fill") ? QBrush(ColorAt(item, "fill")) : Qt::NoBrush);
  if (item.Has("pen")) {
    QPen pen(ColorAt(item, "pen"));
    pen.setWidthF(item.Double("penWidth", 1));
    p.setPen(pen);
  } else {
    // The value is dropped: without a "pen" no outline is drawn, whatever its width.
    item.Value("penWidth");
    p.setPen(Qt::NoPen);
  }
}

// The first key found in this chain decides the kind, so an item with both "rect" and "ellipse" is
// drawn as a rectangle. The painter's state is not saved between items, so a branch must set the
// pen, brush or font it depends on.
void DrawItem(QPainter& p, Node& item) {
  if (item.Has("rect")) {
    SetPenAndBrush(p, item);
    const double r = item.Double("radius", 0);
    p.drawRoundedRect(Box(item, "rect"), r, r);
  } else if (item.Has("ellipse")) {
    SetPenAndBrush(p, item);
    p.drawEllipse(Box(item, "ellipse"));
  } else if (item.Has("polygon")) {
    SetPenAndBrush(p, item);
    p.drawPolygon(PointList(item, "polygon", 3));
  } else if (item.Has("line")) {
    // drawPolyline does not fill, so only "pen" makes a line visible; without one the item leaves
    // no mark.
    SetPenAndBrush(p, item);
    p.drawPolyline(PointList(item, "line", 2));
  } else if (item.Has("text")) {
    const QString text = item.String("text");
    QFont font(item.String("font", "DejaVu Sans"));
    font.setPixelSize(item.Int("pixelSize", 20, 1, 2000));
    font.setBold(item.Bool("bold", false));
    font.setItalic(item.Bool("italic", false));
    p.setFont(font);
    // Text takes its colour from "color" alone; "pen" and "fill" are not read in this branch.
    p.setPen(item.Has("color") ? ColorAt(item, "color") : QColor(Qt::black));
    const QString align = item.String("align", "center");
    int flags = Qt::AlignVCenter | Qt::TextWordWrap;
    if (align == "near") flags |= Qt::AlignLeft;
    else if (align == "far") flags |= Qt::AlignRight;
    else if (align == "center") flags |= Qt::AlignHCenter;
    else Fail(item.At("align"), "is \"near\", \"center\" or \"far\"");
    p.drawText(Box(item, "box"), flags, text);
  } else if (DrawEffectItem(p, item)) {
    // soft light, textures and patterns (recipe_effects.h)
  } else {
    Fail(item.where(), "an item is a \"rect\", \"ellipse\", \"polygon\", \"line\", \"text\" or an effect (recipe_effects.h)");
  }
  item.Finish();
}

}  // namespace

// Pictures are written by the program's own encoders, the ones the program saves with.
QByteArray EncodePng(const QImage& image) {
  const ImageHost host(image);
  codecs::cPNGwriter writer;
  std::vector<uint8_t> out;
  // An empty result counts as a failure too, even when the writer reports success.
  if (!writer.SaveAsPNG(host, "", out) || out.empty()) Fail("PNG encoder", "failed on a picture");
  // This QByteArray constructor copies the data, so the result outlives the local vector.
  return QByteArray(reinterpret_cast<const char*>(out.data()), static_cast<qsizetype>(out.size()));
}

QByteArray EncodeJpeg(const QImage& image) {
  const ImageHost host(image);
  codecs::cJPGWriter writer;
  std::vector<uint8_t> out;
  // Transparent pixels go white, as a JPEG holds no transparency.
  if (!writer.SaveAsJPG("", out, &host, 90, 0xFFFFFF) || out.empty()) Fail("JPEG encoder", "failed on a picture");
  return QByteArray(reinterpret_cast<const char*>(out.data()), static_cast<qsizetype>(out.size()));
}

// A 400 x 200 picture put into 100 x 100 is scaled to 100 x 50 and drawn at (0, 25). Smaller
// pictures are enlarged. The target has no alpha channel, so transparent parts show the white
// fill.
QImage FitInto(const QImage& image, int width, int height) {
  QImage out(width, height, QImage::Format_RGB32);
  out.fill(Qt::white);
  const QImage scaled = image.scaled(width, height, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  // The temporary painter ends with this statement, before the image is returned.
  QPainter(&out).drawImage((width - scaled.width()) / 2, (height - scaled.height()) / 2, scaled);
  return out;
}

QImage DrawRecipe(Node& recipe, QString& format) {
  const std::vector<int> size = recipe.Ints("size", 2, true);
  if (size[0] < 1 || size[1] < 1 || size[0] > 8000 || size[1] > 8000) Fail(recipe.At("size"), "must be 1..8000 each");
  const bool transparent = recipe.Bool("transparent", false);
  // "transparent" only picks the default format. An explicit "jpg" is still accepted, and
  // EncodeJpeg then flattens the picture on white.
  format = recipe.String("format", transparent ? "png" : "jpg");
  if (format != "png" && format != "jpg") Fail(recipe.At("format"), "is \"png\" or \"jpg\"");
  QImage image(size[0], size[1], QImage::Format_ARGB32_Premultiplied);
  image.fill(transparent ? QColor(Qt::transparent) : QColor(Qt::white));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  // A gradient takes precedence over "background". ColorAt gives opaque colours, so either one
  // covers the whole picture, even in a transparent recipe.
  if (recipe.Has("gradient")) {
    Node g = recipe.Object("gradient");
    const QString dir = g.String("direction", "vertical");
    if (dir != "vertical" && dir != "horizontal" && dir != "diagonal")
      Fail(g.At("direction"), "is \"vertical\", \"horizontal\" or \"diagonal\"");
    // vertical: top to bottom; horizontal: left to right; diagonal: corner to corner
    QLinearGradient lg(0, 0, dir == "vertical" ? 0 : size[0], dir == "horizontal" ? 0 : size[1]);
    lg.setColorAt(0, ColorAt(g, "from"));
    lg.setColorAt(1, ColorAt(g, "to"));
    g.Finish();
    p.fillRect(image.rect(), lg);
  } else if (recipe.Has("background")) {
    p.fillRect(image.rect(), ColorAt(recipe, "background"));
  }
  // Numbers the items for error messages, from items[0] up.
  int index = 0;
  for (const QJsonValue& v : recipe.Array("items")) {
    const QString where = recipe.At("items") + QString("[%1]").arg(index++);
    if (!v.isObject()) Fail(where, "must be an object {...}");
    Node item(v.toObject(), where);
    DrawItem(p, item);
  }
  recipe.Finish();
  // Ends painting before the image leaves the function.
  p.end();
  return image;
}

// The returned reference points into cache_, so it must not be used after this PictureSource is
// gone. Later calls with the same ref neither read the file nor draw the recipe again.
const Picture& PictureSource::Load(const QString& ref, const QString& where) {
  auto it = cache_.find(ref);
  if (it != cache_.end()) return *it;
  // The test for ".." covers the whole text, so a name such as "a..b.png" is refused as well.
  if (ref.isEmpty() || ref.contains("..") || ref.startsWith('/')) Fail(where, "\"" + ref + "\" is not a path under pictures/");
  const std::filesystem::path file = folder_ / ref.toStdString();
  const QString shown = "pictures/" + ref;
  Picture pic;
  if (ref.endsWith(".json", Qt::CaseInsensitive)) {
    Node recipe = LoadJson(file, shown);
    // DrawRecipe sets pic.format, so it has to run before the encoder is chosen. The image kept is
    // the drawing itself, not what a reader would decode from the JPEG bytes.
    pic.image = DrawRecipe(recipe, pic.format);
    pic.bytes = pic.format == "png" ? EncodePng(pic.image) : EncodeJpeg(pic.image);
  } else {
    QFile f(Shown(file));
    if (!f.open(QIODevice::ReadOnly)) Fail(where, "the picture " + shown + " cannot be read");
    pic.bytes = f.readAll();
    // The leading bytes decide the format, not the extension: a PNG named x.jpg is stored as
    // "png".
    if (pic.bytes.startsWith("\x89PNG\r\n\x1a\n")) pic.format = "png";
    else if (pic.bytes.startsWith("\xFF\xD8\xFF")) pic.format = "jpg";
    else Fail(shown, "is neither a PNG nor a JPEG file");
    if (!pic.image.loadFromData(pic.bytes)) Fail(shown, "cannot be decoded");
  }
  return *cache_.insert(ref, pic);
}

}  // namespace databuilder
