#pragma once
// Windows-1252, the fixed single-byte code page of every text field in the record files.
// Bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D have no character of their own and map to the
// C1 controls of the same value, so every byte decodes and re-encodes to itself.
#include <QString>
#include <QStringView>
#include <string>

namespace records {

// Decodes code-page bytes.
QString FromCp1252(const char* bytes, size_t length);
inline QString FromCp1252(const std::string& bytes) { return FromCp1252(bytes.data(), bytes.size()); }

// Encodes text; characters the code page cannot hold become '?', and `lossless` (when
// given) tells whether every character was kept.
std::string ToCp1252(QStringView text, bool* lossless = nullptr);

// The text with each character the code page cannot hold replaced by '_': a name that a
// record keeps and gives back unchanged.
QString Cp1252Only(QStringView text);

}  // namespace records
