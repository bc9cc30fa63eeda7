#pragma once
// The translation table "Language Trans.txt": 24 languages x 101 phrases, assembled from
// one reviewable source file per language (data/translations/NN-name.txt).
#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace databuilder::content {

inline constexpr int kLanguages = 24;
inline constexpr int kPhrases = 101;
inline constexpr int kPhraseWidth = 30;  // characters of one TextTable field

// The phrases of one language, by number; a number that is missing is an empty phrase.
using PhraseMap = std::map<int, std::string>;

struct LanguageSource {
  int number = -1;          // 0 English ... 23 Czech: the NN of the file name
  std::string file;         // file name, for messages
  PhraseMap phrases;
};

struct TranslationSources {
  std::vector<LanguageSource> languages;  // sorted by number
  std::vector<std::string> errors;        // empty when every check passed
};

// Number of characters (code points) of UTF-8 text.
std::size_t Utf8Length(const std::string& text);

// Parses one source file: lines "number<TAB>phrase"; '#' lines and blank lines are skipped.
// Malformed lines, numbers outside 0..100, duplicates, phrases over 30 characters or with
// a double quote are reported in `errors` with the file name and line.
PhraseMap ParsePhraseFile(const std::string& text, const std::string& file,
                          std::vector<std::string>& errors);

// Reads data/translations: exactly one file per language number 0..23, and checks that
// every language translates exactly the phrases English has, and English phrase 11 reads
// "Click to select".
TranslationSources ReadTranslationSources(const std::filesystem::path& folder);

// The file text: 2424 items in language order, each in double quotes on a line of its
// own (so a comma inside a phrase stays part of it), UTF-8, no byte-order mark.
std::string FormatTranslationTable(const std::vector<LanguageSource>& languages);

// Reads the sources under `dataSrc`/translations and writes
// `programFolder`/ShapeData/Language Trans.txt. False with `error` set on any fault.
bool BuildTranslationTable(const std::filesystem::path& dataSrc,
                           const std::filesystem::path& programFolder, std::string& error);

}  // namespace databuilder::content
