/*
 * Sorts a stored name into no picture, a file or a database picture; the empty name is settled
 * first, so the later branches have a name to work with.
 */
#include "templates/picture_source.h"

namespace templates {

PictureSource ResolvePictureSource(const QString& stored, bool fromFile, bool region2, const QString& programFolder,
                                   bool noneMarker) {
  const QString name = stored.trimmed();
  if ((noneMarker && name == QLatin1String("none")) || name.isEmpty()) return {};
  if (!fromFile) return {PictureSource::Database, name};
  // Three characters are dropped: QMRpngRose.png becomes pngRose.png in the PNG files folder.
  if (!region2 && name.startsWith(QLatin1String("QMRpng")))
    return {PictureSource::File, programFolder + "/PNG files/" + name.mid(3)};
  return {PictureSource::File, name};
}

}  // namespace templates
