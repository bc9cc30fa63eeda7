#pragma once
// Shape and template definitions (JSON) turned into the records of the file sets.
#include <QImage>
#include <QMap>
#include <QSize>
#include <QString>
#include <functional>
#include <optional>

#include "databuilder/source_error.h"
#include "records/stored_composition.h"

namespace databuilder {

// A shape as defined: paths numbered 1..n and curves 1..m within the shape, points as
// given (absolute in the shape's own frame).
struct ShapeDef {
  QString name;
  records::StoredObject object;
  QString icon;  // a picture reference, or empty
};

// Reads a shape definition. Keys beyond the shape's own are left for the caller when
// `finish` is false (template objects add their own).
ShapeDef ReadShapeDef(Node& node, bool finish = true);

// Library shapes by "<group>/<name>" (the name compared without letter case).
using ShapeLibrary = QMap<QString, ShapeDef>;
inline QString LibraryKey(int group, const QString& name) { return QString::number(group) + "/" + name.toLower(); }

// Size of a named picture: fromFile names a "QMRpng" file of "PNG files", otherwise a
// picture of Samples.mdb. Empty when there is none.
using PictureLookup = std::function<std::optional<QSize>(const QString& name, bool fromFile)>;

struct TemplateDef {
  records::StoredComposition composition;
  QString icon;
};
TemplateDef ReadTemplateDef(Node& node, const ShapeLibrary& library, const PictureLookup& pictures);

// The outlines of objects in stacking order, drawn into a picture of the given size: the
// frame (picture pixels) is fitted into it, on the background colour.
QImage DrawOutlines(const std::vector<const records::StoredObject*>& objects, const QRect& frame, QSize size,
                    QColor background, bool transparentBackground = false);

}  // namespace databuilder
