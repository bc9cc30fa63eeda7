#pragma once
// Pictures named by the sources: PNG and JPEG files stored as their bytes, and recipes
// (*.json) that are drawn here with Qt.
#include <QByteArray>
#include <QImage>
#include <QMap>
#include <QString>
#include <filesystem>

#include "databuilder/source_error.h"

namespace databuilder {

struct Picture {
  QByteArray bytes;  // the stored file
  QString format;    // "png" or "jpg"
  QImage image;      // decoded
};

class PictureSource {
 public:
  explicit PictureSource(std::filesystem::path folder) : folder_(std::move(folder)) {}
  // ref is a path under the pictures folder; where names the source that asked for it.
  const Picture& Load(const QString& ref, const QString& where);

 private:
  std::filesystem::path folder_;
  QMap<QString, Picture> cache_;
};

QByteArray EncodePng(const QImage& image);
QByteArray EncodeJpeg(const QImage& image);  // flattened on white
// The picture scaled to fit width x height, centred on white.
QImage FitInto(const QImage& image, int width, int height);
// Draws a recipe; its "format" (or the default) comes back in format.
QImage DrawRecipe(Node& recipe, QString& format);

}  // namespace databuilder
