#pragma once
// What a picture name stored in a template means: no picture, a file (the "QMRpng" rule
// points into "\PNG files\"), or a picture of the sample database.
#include <QString>

namespace templates {

struct PictureSource {
  enum Kind { None, File, Database } kind = None;
  QString path;  // File: the full path; Database: the name looked up
};

// name: the stored name (trimmed here); fromFile: the PicFromFile flag of that picture;
// region2: a region-2 picture, whose name is always a path as it stands. The "none"
// marker is for region pictures only (background: none false).
PictureSource ResolvePictureSource(const QString& name, bool fromFile, bool region2, const QString& programFolder,
                                   bool noneMarker = true);

}  // namespace templates
