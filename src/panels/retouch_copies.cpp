/*
 * Finds, reads and writes the scratch files behind retouched pictures. RetouchCopyFor picks the
 * file, RegionPictureOnKey reads one as it is drawn, and WriteUprightCopy undoes the drawing turn
 * before storing, so the next drawing turns the picture only once.
 */
#include "panels/retouch_copies.h"

#include "canvas/load_picture_gdiplus.h"
#include "canvas/object_commands.h"
#include "canvas/region_pictures.h"
#include "panels/working_copy.h"
#include "platform/files/files.h"

namespace panels {

namespace fs = std::filesystem;

QString RetouchCopyFor(canvas::Document& doc, const QString& name) {
  const fs::path programFolder = files::AppPath().toStdString();
  std::error_code ec;
  // The folder need not exist yet, as it is created below when a new copy is needed.
  const fs::path scratch = fs::weakly_canonical(programFolder / "TempFiles", ec);
  if (const auto file = canvas::ResolvePictureName(name, programFolder); file && file->parent_path() == scratch)
    return QString::fromStdString(file->string());
  files::CreateFolder(QString::fromStdString(scratch.string()));
  QString plain = PlainFileName(name.trimmed());
  // A blank name still needs a file name to build the copy's name from.
  if (plain.isEmpty()) plain = QStringLiteral("picture.png");
  return QString::fromStdString(canvas::WorkingCopyName(doc, scratch, plain).string());
}

std::optional<QImage> RegionPictureOnKey(const QString& file, int orientation, QSize box, uint32_t key) {
  const QImage decoded = canvas::LoadWorkingPicture(file.toStdString());
  if (decoded.isNull()) return std::nullopt;
  canvas::LoadPictureOptions o;
  o.BackColor = static_cast<int32_t>(key);
  o.RetainRatio = true;
  int32_t width = -1, height = -1;
  QImage onKey = canvas::ApplyOrientation(canvas::LoadPictureGDIPlus(decoded, width, height, o), orientation);
  // Compared after the turn, because a quarter turn swaps width and height: a 40 x 30 file fills a
  // 30 x 40 box.
  if (onKey.size() != box) return std::nullopt;
  return onKey;
}

void WriteUprightCopy(const QImage& shown, int orientation, const QString& file, uint32_t key) {
  if (orientation == 0 || shown.isNull()) return;
  WriteKeyedCopy(canvas::ApplyOrientation(shown, canvas::InverseOrientation(orientation)), file, key);
}

}  // namespace panels
