/*
 * Builds the translation table by reading one text file per language, checking each and joining
 * their lines as quoted items. English is read first because it also fills in for languages
 * without a file. The row count stays fixed, so a phrase is found by its position alone.
 */
#include "databuilder/translations.h"

#include <QFile>
#include <QStringList>

#include "databuilder/source_error.h"

namespace databuilder {
namespace {

QStringList ReadLanguage(const std::filesystem::path& file, const QString& shown) {
  QFile f(Shown(file));
  if (!f.open(QIODevice::ReadOnly)) Fail(shown, "cannot be read");
  const QByteArray bytes = f.readAll();
  QString text = QString::fromUtf8(bytes);
  // Malformed bytes decode to replacement characters, so encoding the text back gives different
  // bytes.
  if (text.toUtf8() != bytes) Fail(shown, "is not UTF-8 text");
  text.remove('\r');
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  // Drops one final newline, which split would otherwise turn into an extra empty line; a second
  // one still counts as a phrase.
  if (text.endsWith('\n')) text.chop(1);
  const QStringList lines = text.split('\n');
  if (lines.size() != kPhrases) Fail(shown, QString("has %1 lines; it needs exactly %2, one per phrase").arg(lines.size()).arg(kPhrases));
  for (int i = 0; i < lines.size(); ++i) {
    const QString where = shown + QString(": line %1 (phrase %2)").arg(i + 1).arg(i);
    // The size counts UTF-16 units, not UTF-8 bytes.
    if (lines[i].size() > kPhraseWidth) Fail(where, QString("has more than %1 characters").arg(kPhraseWidth));
    // Items are later quoted without escaping, so a quote would end one early.
    if (lines[i].contains('"')) Fail(where, "holds a double quote");
  }
  return lines;
}

}  // namespace

QByteArray BuildTranslationTable(const std::filesystem::path& folder, std::vector<std::string>& notes) {
  const QString englishName = "translations/00.txt";
  if (!std::filesystem::exists(folder / "00.txt")) Fail(englishName, "is missing: the English phrases are required");
  const QStringList english = ReadLanguage(folder / "00.txt", englishName);
  if (english[11] != "Click to select") Fail(englishName + ": line 12 (phrase 11)", "must be \"Click to select\"");
  QByteArray out;
  QStringList repeated;
  for (int lang = 0; lang < kLanguages; ++lang) {
    const QString name = QString("%1.txt").arg(lang, 2, 10, QChar('0'));
    const auto file = folder / name.toStdString();
    // Starting from English keeps 101 rows for a language whose file is absent.
    QStringList lines = english;
    if (lang > 0 && std::filesystem::exists(file)) lines = ReadLanguage(file, "translations/" + name);
    else if (lang > 0) repeated << QString::number(lang);
    for (const QString& line : lines) out += "\"" + line.toUtf8() + "\"\n";
  }
  if (!repeated.isEmpty()) notes.push_back(("languages " + repeated.join(", ") + " repeat English").toStdString());
  return out;
}

}  // namespace databuilder
