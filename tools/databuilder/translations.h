#pragma once
// The translation table: one source file of 101 phrases per text language, joined into
// "Language Trans.txt" (24 x 101 double-quoted items in language order).
#include <QByteArray>
#include <filesystem>
#include <string>
#include <vector>

namespace databuilder {

inline constexpr int kLanguages = 24;
inline constexpr int kPhrases = 101;
inline constexpr int kPhraseWidth = 30;

// The file's bytes; notes receives the languages that repeat English.
QByteArray BuildTranslationTable(const std::filesystem::path& folder, std::vector<std::string>& notes);

}  // namespace databuilder
