#pragma once
// File formats of the export form's samples that the program's own writers do not make:
// bitmaps in their three pixel forms, icon and cursor files of paletted, alpha and PNG
// entries, and placeable Windows metafiles of filled polygons and ellipses.
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPolygon>
#include <QRect>
#include <vector>

namespace databuilder::content {

enum class BmpPixels {
  Rgb24,           // opaque, 24 bits a pixel
  Straight32,      // 32 bits, colour not multiplied by alpha (ARGB)
  Premultiplied32  // 32 bits, colour multiplied by alpha (pARGB)
};
QByteArray BmpFile(const QImage& image, BmpPixels pixels);

struct IconEntry {
  enum class Form {
    Paletted4,  // 16 colours of the picture's opaque pixels, an AND mask for the rest
    Argb32,     // 32 bits with straight alpha, and an AND mask
    Png         // the entry is a PNG file
  };
  QImage image;
  Form form = Form::Argb32;
};
// An icon file, or a cursor file whose every entry has the hot spot (hotX, hotY). Null
// for a picture above 256 pixels or a paletted one of more than 16 colours.
QByteArray IconFile(const std::vector<IconEntry>& entries, bool cursor = false, int hotX = 0, int hotY = 0);

// A placeable metafile of `size` logical units (96 to the inch): each shape filled in its
// colour without an outline, in order.
struct MetafileShape {
  QColor colour;
  QPolygon polygon;  // used when not empty
  QRect ellipse;     // else the ellipse in this box
};
QByteArray MetafileOf(QSize size, const std::vector<MetafileShape>& shapes);

}  // namespace databuilder::content
