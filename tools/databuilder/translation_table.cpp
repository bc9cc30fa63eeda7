/*
 * Assembles the phrase files of all languages into one table and writes it to the program folder.
 * BuildTranslationTable has ReadTranslationSources parse and compare the files, and errors from
 * all of them are gathered so that one run shows as many as possible. Only an empty error list
 * lets the table be written. FormatTranslationTable checks nothing itself and relies on getting
 * the full list sorted by number.
 */
#include "databuilder/translation_table.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace databuilder::content {
namespace fs = std::filesystem;

std::size_t Utf8Length(const std::string& text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    // Bytes of the form 10xxxxxx continue a character and are not counted, so a two-byte "é"
    // counts as 1. The text is assumed to be valid UTF-8, which ParsePhraseFile checks first.
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

namespace {

std::string ReadFile(const fs::path& path, bool& ok) {
  std::ifstream in(path, std::ios::binary);
  // Taken right after opening, so an empty file still counts as read.
  ok = static_cast<bool>(in);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool ValidUtf8(const std::string& s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte tells how many bytes follow: 0xC3 >> 5 is 6, so one. A continuation byte in
    // this place gives -1 and is refused.
    const int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    // Catches a character cut off by the end of the text before the loop reads past it.
    if (extra < 0 || i + extra >= s.size()) return false;
    for (int k = 1; k <= extra; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += extra + 1;
  }
  return true;
}

}  // namespace

PhraseMap ParsePhraseFile(const std::string& text, const std::string& file,
                          std::vector<std::string>& errors) {
  PhraseMap phrases;
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  auto fault = [&](const std::string& what) {
    errors.push_back(file + ":" + std::to_string(lineNo) + ": " + what);
  };
  while (std::getline(in, line)) {
    ++lineNo;
    // Files with Windows line ends leave a carriage return here, which would otherwise become part
    // of the phrase.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const auto tab = line.find('\t');
    const std::string number = line.substr(0, tab);
    // At most three digits are let through, so std::stoi below can neither fail nor overflow.
    // Leading zeros are fine: "007" is phrase 7.
    if (tab == std::string::npos || number.empty() || number.size() > 3 ||
        !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      fault("expected a phrase number, a tab and the phrase");
      continue;
    }
    const int n = std::stoi(number);
    const std::string phrase = line.substr(tab + 1);
    // The first test that fails gives the line's only message, and the phrase is not stored. A
    // faulty phrase can therefore be reported again later as not translated. Of two lines with one
    // number the stored one stays. UTF-8 is tested before the length, which is counted in
    // characters.
    if (n >= kPhrases) fault("phrase number " + number + " is beyond " + std::to_string(kPhrases - 1));
    else if (phrases.count(n)) fault("phrase " + number + " is given twice");
    else if (!ValidUtf8(phrase)) fault("phrase " + number + " is not UTF-8 text");
    else if (phrase.find('"') != std::string::npos)
      fault("phrase " + number + " holds a double quote, which the table cannot carry");
    else if (Utf8Length(phrase) > kPhraseWidth)
      fault("phrase " + number + " has " + std::to_string(Utf8Length(phrase)) +
            " characters, more than " + std::to_string(kPhraseWidth));
    else if (phrase.empty() || phrase.front() == ' ' || phrase.back() == ' ')
      fault("phrase " + number + " is empty or has blanks at an end");
    else
      phrases[n] = phrase;
  }
  return phrases;
}

TranslationSources ReadTranslationSources(const fs::path& folder) {
  TranslationSources result;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    result.errors.push_back("no translation folder " + folder.string());
    return result;
  }
  // Two digits, a dash and lower-case letters, such as "00-english.txt". Files with other names
  // are passed over without a message.
  static const std::regex kName(R"(([0-9]{2})-[a-z]+\.txt)");
  std::map<int, LanguageSource> byNumber;
  // If the folder cannot be listed, the loop does not run and each language is reported as missing
  // below.
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    std::smatch m;
    if (!entry.is_regular_file() || !std::regex_match(name, m, kName)) continue;
    const int number = std::stoi(m[1].str());
    if (number >= kLanguages) {
      result.errors.push_back(name + ": language number beyond " + std::to_string(kLanguages - 1));
      continue;
    }
    if (byNumber.count(number)) {
      result.errors.push_back(name + ": language " + std::to_string(number) + " has two files");
      continue;
    }
    bool ok = false;
    const std::string text = ReadFile(entry.path(), ok);
    if (!ok) {
      result.errors.push_back(name + ": cannot be read");
      continue;
    }
    // Parse errors join the same list, and the phrases that did parse are kept for the comparison
    // with English.
    byNumber[number] = LanguageSource{number, name, ParsePhraseFile(text, name, result.errors)};
  }
  for (int n = 0; n < kLanguages; ++n)
    if (!byNumber.count(n)) result.errors.push_back("no file for language " + std::to_string(n));
  // The map runs in ascending order of number, which gives the sorted list the table needs.
  for (auto& [n, lang] : byNumber) result.languages.push_back(std::move(lang));
  // Without English there is nothing to compare with; its absence is already in the errors.
  if (result.languages.empty() || result.languages.front().number != 0) return result;

  const PhraseMap& english = result.languages.front().phrases;
  // DrawTemplateIcon paints these same words on its picture slots, so a change here has to be made
  // there too.
  const auto eleven = english.find(11);
  if (eleven == english.end() || eleven->second != "Click to select")
    result.errors.push_back(result.languages.front().file +
                            ": phrase 11 must read exactly \"Click to select\"");
  // Compares in both directions, so each language ends up with exactly the English set of numbers.
  for (const auto& lang : result.languages) {
    for (const auto& [n, text] : english)
      if (!lang.phrases.count(n))
        result.errors.push_back(lang.file + ": phrase " + std::to_string(n) + " (" + text +
                                ") is not translated");
    for (const auto& [n, text] : lang.phrases)
      if (!english.count(n))
        result.errors.push_back(lang.file + ": phrase " + std::to_string(n) +
                                " has no English meaning and must stay empty");
  }
  return result;
}

std::string FormatTranslationTable(const std::vector<LanguageSource>& languages) {
  std::string out;
  for (const auto& lang : languages) {
    // A missing phrase is written as an empty pair of quotes, because an item is found by its
    // position alone. Counted from 0, phrase 11 of language 2 is item 2 * 101 + 11 = 213.
    for (int n = 0; n < kPhrases; ++n) {
      const auto it = lang.phrases.find(n);
      out += '"';
      if (it != lang.phrases.end()) out += it->second;
      out += "\"\n";
    }
  }
  return out;
}

bool BuildTranslationTable(const fs::path& dataSrc, const fs::path& programFolder,
                           std::string& error) {
  const TranslationSources sources = ReadTranslationSources(dataSrc / "translations");
  if (!sources.errors.empty()) {
    error = "translation table:";
    for (const auto& e : sources.errors) error += "\n  " + e;
    return false;
  }
  const fs::path folder = programFolder / "ShapeData";
  std::error_code ec;
  fs::create_directories(folder, ec);
  // A folder that could not be created shows up as a failed open and is reported below. Binary
  // mode keeps the line ends as single newlines on every platform.
  std::ofstream out(folder / "Language Trans.txt", std::ios::binary | std::ios::trunc);
  out << FormatTranslationTable(sources.languages);
  // Closing flushes the buffer, so the test that follows also catches a write that fails only at
  // the end, as on a full disk.
  out.close();
  if (!out) {
    error = "translation table: cannot write " + (folder / "Language Trans.txt").string();
    return false;
  }
  return true;
}

}  // namespace databuilder::content
