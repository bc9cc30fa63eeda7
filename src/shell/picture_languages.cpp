/*
 * Loads the caption pictures into memory and finds them by name. LangPicsDatabase::Read must come
 * first; ImageNames then feeds LoadLangPicNames, which reduces the names to one language's list,
 * and Picture takes a full name rebuilt from such an entry. LangPicsReadable opens the file by
 * itself and needs no loaded table.
 */
#include "shell/picture_languages.h"

#include <QImage>
#include <filesystem>

#include "common/lang_pic_names.h"
#include "platform/files/files.h"
#include "platform/gdi/picture_bytes.h"
#include "platform/imagedb/image_database.h"

namespace shell {

QString LangPicsPath() { return files::AppPathJoin("\\ShapeData\\LangPics.mdb"); }

int LoadLangPicNames(const std::vector<QString>& imageNames, int pictureLanguage,
                     std::array<QString, common::kLangPicNames>& names) {
  // The entries left at the blank name mark the end of the list for the loops that walk it.
  for (auto& n : names) n = common::kBlankPicName;
  if (imageNames.empty()) return 0;
  names[0] = common::kPicNamesHeader;
  if (pictureLanguage < 0 || pictureLanguage >= static_cast<int>(kPictureLanguageCodes.size())) return 0;
  const QString code = kPictureLanguageCodes[static_cast<size_t>(pictureLanguage)];
  int a = 1;
  for (const QString& raw : imageNames) {
    if (a >= common::kLangPicNames) break;  // room for 110 pictures
    const QString name = raw.trimmed();
    if (name.size() < 6 || !name.startsWith(code, Qt::CaseSensitive)) continue;
    // Drops the two-letter code and the last four characters: "CSdelete.jpg" has 12, so mid(2, 6)
    // gives "delete". The size test above keeps the length from going negative.
    names[static_cast<size_t>(a++)] = name.mid(2, name.size() - 6);
  }
  return a - 1;
}

bool LangPicsDatabase::Read(const QString& path) {
  // Cleared first, so a failed read leaves no rows of an earlier one.
  rows_.clear();
  ok_ = false;
  if (!files::FileExists(path)) return false;
  imagedb::ImageDatabase db;
  const std::filesystem::path p = path.toStdString();
  std::vector<imagedb::ImageDatabase::Row> rows;
  if (!db.Open(p) || !db.ReadAll(rows)) return false;
  for (auto& r : rows)
    rows_.push_back({r.name, QByteArray(reinterpret_cast<const char*>(r.bytes.data()), static_cast<qsizetype>(r.bytes.size()))});
  ok_ = true;
  return true;
}

std::vector<QString> LangPicsDatabase::ImageNames() const {
  std::vector<QString> names;
  names.reserve(rows_.size());
  for (const Row& r : rows_) names.push_back(r.name);
  return names;
}

QPixmap LangPicsDatabase::Picture(const QString& imageName) const {
  const QString wanted = imageName.trimmed();
  for (const Row& r : rows_) {
    if (r.name.trimmed().compare(wanted, Qt::CaseInsensitive) != 0) continue;
    QImage image = gdi::DecodePictureBytes(r.bytes.constData(), static_cast<size_t>(r.bytes.size()));
    if (image.isNull()) {
      // A picture wrapped in a header of its own: start at the first known signature.
      for (const char* sig : {"\x89PNG", "\xFF\xD8\xFF", "GIF8", "BM"}) {
        const qsizetype at = r.bytes.indexOf(sig);
        // Offset 0 was already tried as the whole data, and -1 means the signature is absent.
        if (at <= 0) continue;
        image = gdi::DecodePictureBytes(r.bytes.constData() + at, static_cast<size_t>(r.bytes.size() - at));
        if (!image.isNull()) break;
      }
    }
    // The first row of the name decides: if its bytes cannot be decoded the result is null, and
    // later rows are not tried.
    return QPixmap::fromImage(image);
  }
  return {};
}

bool LangPicsReadable(const QString& path) {
  if (!files::FileExists(path)) return false;
  std::vector<QString> names;
  return imagedb::ListImageNames(path.toStdString(), names) && !names.empty();
}

}  // namespace shell
