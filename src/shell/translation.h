#pragma once
// The translation table: reading "Language Trans.txt" and the caption rule.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace shell {

// Items of the comma-delimited sequential format: items are separated by commas or line
// ends; an item in double quotes may hold commas (the quotes are dropped); unquoted items
// lose the blanks around them. Blank lines hold no item. UTF-8, or Windows-1252 when the
// bytes are not valid UTF-8.
QStringList ParseSequentialItems(const QByteArray& bytes);

// Reads the table into TextTable: item i becomes entry i, cut or padded with blanks to
// 30 characters. Entries the file does not reach (a short or missing file) are 30 blanks;
// items beyond the 2424th are ignored. Returns the number of items stored.
int ReadTranslationTable(const QString& path);

// The caption rule: the phrase without blanks at both ends, its first character in upper
// case and the rest unchanged.
QString CaptionRule(const QString& phrase);
// A menu entry: the whole field (trailing blanks kept), its first character in upper case.
QString MenuCaption(const QString& field);
// The caption of phrase `phrase` of the current text language.
QString Caption(int phrase);

// True for the 24 language offsets "0", "101", ... "2323".
bool IsLanguageOffset(const QString& offset);
// True for "none" and the picture languages "0".."3".
bool IsPictureLanguage(const QString& value);

}  // namespace shell
