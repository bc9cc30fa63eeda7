/*
 * Derives the save format from the file name alone. LastComponentExtension feeds
 * FormatOfExtension, and WithDefaultExtension uses both to decide whether a name needs an
 * extension added; no file is opened.
 */
#include "output/save_target.h"

namespace output {

QString LastComponentExtension(const QString& path) {
  // Without a separator both searches give -1, so the name starts at 0. A dot in a folder name, as
  // in "a.b/photo", does not count.
  const qsizetype slash = std::max(path.lastIndexOf('/'), path.lastIndexOf('\\'));
  const QString name = path.mid(slash + 1);
  const qsizetype dot = name.lastIndexOf('.');
  if (dot < 0) return QString();
  return name.mid(dot + 1).toLower();
}

SaveFormat FormatOfExtension(const QString& ext) {
  const QString e = ext.toLower();
  if (e == "png") return SaveFormat::Png;
  if (e == "bmp") return SaveFormat::Bmp;
  if (e == "gif") return SaveFormat::Gif;
  if (e == "jpg" || e == "jpeg" || e == "jpe") return SaveFormat::Jpg;
  if (e == "tga") return SaveFormat::Tga;
  return SaveFormat::None;
}

// A known extension wins over the dialog's type: "a.png" stays as it is. "photo.v2" becomes
// "photo.v2.JPG" by default, since "v2" names no format; an empty choice stays empty.
QString WithDefaultExtension(const QString& chosen, const QString& typeExtension) {
  if (chosen.isEmpty() || FormatOfExtension(LastComponentExtension(chosen)) != SaveFormat::None) return chosen;
  return chosen + u'.' + (typeExtension.isEmpty() ? QStringLiteral("JPG") : typeExtension);
}

// TGA is not offered here, though FormatOfExtension accepts it when typed.
QString SaveFilter(bool pngOnly, bool transparent) {
  if (pngOnly) return "PNG (*.png)";
  if (transparent) return "PNG (*.png);;JPG (*.jpg);;GIF (*.gif);;Bitmap (*.bmp)";
  return "JPG (*.jpg);;PNG (*.png);;GIF (*.gif);;Bitmap (*.bmp)";
}

QString FailureText(SaveFormat format) {
  switch (format) {
    case SaveFormat::Png: return "PNG failed to be created";
    case SaveFormat::Bmp: return "BMP failed to be created";
    case SaveFormat::Gif: return "GIF failed to be created";
    case SaveFormat::Jpg: return "JPG failed to be created";
    case SaveFormat::Tga: return "TGA failed to be created";
    case SaveFormat::None: break;
  }
  return QString();
}

}  // namespace output
