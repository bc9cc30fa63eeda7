#pragma once
// The picture languages' caption pictures as the database "\ShapeData\LangPics.mdb" holds
// them: one row per picture, named by the language's two-letter code, the English name
// of the picture and ".jpg". The whole table is read in one pass and every picture is
// then found by its name in memory; no query text is built from the names.
#include <QPixmap>
#include <QString>
#include <array>
#include <vector>

#include "common/program_state.h"

namespace shell {

// Picture-name prefix of picture language 0..3: Chinese Simplified, Japanese, Chinese
// Traditional, Korean.
inline constexpr std::array<const char*, 4> kPictureLanguageCodes = {"CS", "JP", "CT", "KO"};

QString LangPicsPath();

// LangPicNames from the image names of the table in table order: every entry "Blank";
// when there is any row, entry 0 "pic names" and entries 1.. the names (without code and
// extension) of the rows whose trimmed name starts with the code (compared exactly), at
// most 110. Returns the number of names stored.
int LoadLangPicNames(const std::vector<QString>& imageNames, int pictureLanguage,
                     std::array<QString, common::kLangPicNames>& names);

class LangPicsDatabase {
 public:
  // Reads every row of the table; false when the file is missing or cannot be read.
  bool Read(const QString& path);
  bool Ok() const { return ok_; }
  int RecordCount() const { return static_cast<int>(rows_.size()); }
  std::vector<QString> ImageNames() const;
  // The picture of the first row of that name (letter case ignored), or a null pixmap.
  QPixmap Picture(const QString& imageName) const;

 private:
  struct Row {
    QString name;
    QByteArray bytes;
  };
  std::vector<Row> rows_;
  bool ok_ = false;
};

// True when the database can be read and holds pictures: without it the picture
// languages are not offered.
bool LangPicsReadable(const QString& path = LangPicsPath());

}  // namespace shell
