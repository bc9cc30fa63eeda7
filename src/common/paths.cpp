/*
 * Cuts file names and extensions out of path text alone, without touching the disk.
 */
#include "common/paths.h"

namespace common {

QString GetFileName(const QString& path) {
  // A missing separator counts as -1, so the later one wins.
  const qsizetype cut = std::max(path.lastIndexOf('\\'), path.lastIndexOf('/'));
  return cut < 0 ? path : path.mid(cut + 1);
}

QString GetFileExtension(const QString& name) {
  const qsizetype dot = name.lastIndexOf('.');
  if (dot < 0) return {};
  return name.mid(dot + 1, 12).toLower();
}

}  // namespace common
