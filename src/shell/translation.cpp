/*
 * Loads a table of fixed-width phrases into the shared program state and turns phrases into
 * captions. ParseSequentialItems decodes the whole byte array and cuts it into items;
 * ReadTranslationTable stores them by position, so one item too many or too few shifts the phrases
 * after it. The caption functions change only the first character and differ in whether the
 * padding is kept. The last two functions test setting values by exact text and use no shared
 * state.
 */
#include "shell/translation.h"

#include <QFile>
#include <QStringDecoder>

#include "common/program_state.h"
#include "records/cp1252.h"

namespace shell {
namespace {
QString Decode(const QByteArray& bytes) {
  // Stateless makes a sequence cut off at the end of the bytes count as an error, so such a text
  // also takes the Windows-1252 path.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(bytes);
  if (!utf8.hasError()) return text;
  return records::FromCp1252(bytes.constData(), static_cast<size_t>(bytes.size()));
}

QString Field(const QString& item) {
  return item.left(common::kPhraseWidth).leftJustified(common::kPhraseWidth, ' ');
}
}  // namespace

QStringList ParseSequentialItems(const QByteArray& bytes) {
  QString text = Decode(bytes);
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  QStringList items;
  const qsizetype n = text.size();
  qsizetype i = 0;
  while (i < n) {
    // One line: items up to its end.
    qsizetype lineEnd = i;
    while (lineEnd < n && text[lineEnd] != '\n' && text[lineEnd] != '\r') ++lineEnd;
    // Skipping blank lines keeps the positions right and also absorbs the second half of a CR LF
    // pair. A line holding just a comma is not blank and gives two empty items.
    if (text.mid(i, lineEnd - i).trimmed().isEmpty()) {
      i = lineEnd + 1;
      continue;
    }
    while (true) {
      while (i < lineEnd && (text[i] == ' ' || text[i] == '\t')) ++i;
      QString item;
      if (i < lineEnd && text[i] == '"') {
        // A quote not closed on its own line ends at the line end. Doubled quotes are no escape:
        // "a""b" gives a, and the rest up to the comma is dropped.
        const qsizetype close = text.indexOf('"', i + 1);
        const qsizetype stop = (close < 0 || close > lineEnd) ? lineEnd : close;
        item = text.mid(i + 1, stop - i - 1);
        i = stop + 1;
        while (i < lineEnd && text[i] != ',') ++i;  // anything after the closing quote
      } else {
        qsizetype comma = i;
        while (comma < lineEnd && text[comma] != ',') ++comma;
        item = text.mid(i, comma - i).trimmed();
        i = comma;
      }
      items << item;
      if (i < lineEnd && text[i] == ',') {
        ++i;  // a comma that ends the line leaves an empty item after it
        continue;
      }
      break;
    }
    i = lineEnd + 1;
  }
  return items;
}

int ReadTranslationTable(const QString& path) {
  auto& table = common::Program().TextTable;
  const QString blank = QString(common::kPhraseWidth, ' ');
  // Blanking first keeps phrases of an earlier, longer table from surviving a reload, even when
  // the open below fails.
  for (auto& entry : table) entry = blank;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return 0;
  const QStringList items = ParseSequentialItems(f.readAll());
  const int count = std::min<int>(static_cast<int>(items.size()), common::kTextTableSize);
  for (int i = 0; i < count; ++i) table[i] = Field(items[i]);
  return count;
}

QString CaptionRule(const QString& phrase) {
  QString s = phrase.trimmed();
  if (!s.isEmpty()) s[0] = s[0].toUpper();
  return s;
}

QString MenuCaption(const QString& field) {
  QString s = field;
  if (!s.isEmpty()) s[0] = s[0].toUpper();
  return s;
}

QString Caption(int phrase) { return CaptionRule(common::Phrase(phrase)); }

bool IsLanguageOffset(const QString& offset) {
  for (int n = 0; n < 24; ++n)
    if (offset == QString::number(n * common::kPhrasesPerLanguage)) return true;
  return false;
}

bool IsPictureLanguage(const QString& value) {
  return value == "none" || value == "0" || value == "1" || value == "2" || value == "3";
}

}  // namespace shell
