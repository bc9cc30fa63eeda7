// The shipped translation table: its sources, the file form the program reads, and the
// checks that refuse a faulty source.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "databuilder/translation_table.h"
#include "support/test_env.h"

namespace {
namespace fs = std::filesystem;
using databuilder::content::kLanguages;
using databuilder::content::kPhrases;

// The comma-delimited sequential input of the table's reader: items end at a comma or a
// line end; a quoted item may hold commas; blanks around an unquoted item are dropped.
std::vector<std::string> ReadItems(const std::string& text) {
  std::vector<std::string> items;
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    while (i < n && text[i] == ' ') ++i;
    // Blanks after the last delimiter do not make another item.
    if (i >= n) break;
    std::string item;
    if (text[i] == '"') {
      const std::size_t close = text.find('"', i + 1);
      // The item is whatever lies between two quotes, with no way to escape a quote inside, which
      // is why the source check refuses phrases that contain one. Without a closing quote the rest
      // of the text is taken.
      item = text.substr(i + 1, (close == std::string::npos ? n : close) - i - 1);
      i = close == std::string::npos ? n : close + 1;
      while (i < n && text[i] != ',' && text[i] != '\n') ++i;
    } else {
      // The search may stop where it started, which gives an empty item: "a,,b" is three items.
      // That keeps untranslated phrases in their places.
      const std::size_t end = text.find_first_of(",\n", i);
      item = text.substr(i, (end == std::string::npos ? n : end) - i);
      while (!item.empty() && (item.back() == ' ' || item.back() == '\r')) item.pop_back();
      i = end == std::string::npos ? n : end;
    }
    items.push_back(item);
    // Exactly one delimiter is passed for each item, so two in a row still mark an empty item
    // between them. A delimiter at the very end adds none: "a," is one item.
    if (i < n && text[i] == ',') ++i;
    else if (i < n && text[i] == '\n') ++i;
  }
  return items;
}

// The sources are read on the first call and kept until the process ends, so the tests share one
// copy and may hold references into it.
const databuilder::content::TranslationSources& Shipped() {
  static const auto sources = databuilder::content::ReadTranslationSources(fs::path(QM_DATA_SRC) / "translations");
  return sources;
}

// One error to a line, and an empty string when there are none, so callers can compare the result
// with "".
std::string Errors(const std::vector<std::string>& errors) {
  std::string s;
  for (const auto& e : errors) s += e + "\n";
  return s;
}

TEST(ShippedTranslations, SourcesPassEveryCheck) {
  EXPECT_TRUE(Shipped().errors.empty()) << Errors(Shipped().errors);
  ASSERT_EQ(Shipped().languages.size(), static_cast<std::size_t>(kLanguages));
}

TEST(ShippedTranslations, FileHolds2424ItemsInLanguageOrder) {
  ASSERT_TRUE(Shipped().errors.empty());
  const std::string text = databuilder::content::FormatTranslationTable(Shipped().languages);
  const auto items = ReadItems(text);
  ASSERT_EQ(items.size(), 2424u);
  // The limit is in characters, not bytes: 30 letters with one é among them are 31 bytes and still
  // fit.
  for (const auto& item : items) EXPECT_LE(databuilder::content::Utf8Length(item), 30u) << item;

  // Entry = language x 101 + phrase, English first, Czech last.
  EXPECT_EQ(items[11], "Click to select");
  EXPECT_EQ(items[71], "Save");
  // Language 1 starts at 101, language 2 at 202 and language 23 at 2323, so the last entry is 2323
  // + 100 = 2423.
  EXPECT_EQ(items[101 + 71], "Enregistrer");
  EXPECT_EQ(items[202 + 13], "Schließen");
  EXPECT_EQ(items[2323 + 71], "Uložit");
  EXPECT_EQ(items[2323 + 86], "Ano");
}

// English is the meaning of every phrase a control carries: its design caption.
TEST(ShippedTranslations, EnglishMatchesTheDesignCaptions) {
  const std::map<int, std::string> captions = {
      {0, "More colors"}, {2, "Background"}, {3, "Blue"}, {4, "Bold"}, {5, "Border"},
      {6, "Bottom"}, {7, "Brightness"}, {8, "Brightness and contrast"}, {9, "Cancel"},
      {10, "Center"}, {11, "Click to select"}, {12, "Click to Edit"}, {13, "Close"},
      {14, "Color"}, {15, "Color 1"}, {16, "Color 2"}, {17, "Colorize"}, {19, "Contrast"},
      {20, "Copy"}, {21, "Crop"}, {22, "Delete"}, {23, "Deselect"}, {24, "Diagonal"},
      {26, "Enter"}, {27, "Enter Text"}, {28, "Fill"}, {29, "Fit Image"}, {30, "Full Image"},
      {31, "Gradient"}, {32, "Green"}, {33, "Grey"}, {34, "Group"}, {35, "Horizontal"},
      {36, "Hue"}, {37, "Invert"}, {38, "Italic"}, {39, "Landscape"}, {40, "Left"},
      {41, "Maximum"}, {42, "Mirror"}, {43, "Move Back"}, {44, "Move image with mouse"},
      {45, "Move to Back"}, {46, "Move to Front"}, {47, "Move Up"}, {48, "New picture"},
      {49, "Shapes"}, {50, "No"}, {51, "None"}, {52, "OK"}, {53, "Orientation"},
      {54, "Paper Size"}, {55, "Paste"}, {56, "Picture"}, {57, "Portrait"}, {58, "Print"},
      {60, "Red"}, {61, "Redo"}, {62, "Region 1"}, {63, "Region 2"}, {65, "Reset Image"},
      {66, "Resize"}, {67, "Retouch"}, {68, "Right"}, {69, "Library"}, {70, "Saturation"},
      {71, "Save"}, {74, "Sepia"}, {75, "Templates"}, {76, "Text"}, {77, "Text Color"},
      {78, "Top"}, {79, "Transparency"}, {81, "Underline"}, {82, "Undo"}, {83, "Update"},
      {84, "Vertical"}, {85, "Width"}, {86, "Yes"}, {87, "Zoom"}, {91, "User Templates"},
      {93, "Template Picture"}, {94, "Help"}, {96, "Save Template"}, {97, "Shape"}};
  // front() below needs at least one language.
  ASSERT_FALSE(Shipped().languages.empty());
  const auto& english = Shipped().languages.front().phrases;
  for (const auto& [n, caption] : captions) {
    // Fatal, because at() would throw for a phrase that is absent.
    ASSERT_TRUE(english.count(n)) << "phrase " << n;
    EXPECT_EQ(english.at(n), caption) << "phrase " << n;
  }
  // Phrases that only code reads: messages and hints. They must exist.
  for (int n : {1, 18, 72, 73, 80, 88, 89, 90, 92, 95}) EXPECT_TRUE(english.count(n)) << n;
  // Phrases no control or message uses stay empty.
  for (int n : {25, 59, 64, 98, 99, 100}) EXPECT_FALSE(english.count(n)) << n;
}

// A phrase left equal to English is allowed only for words the languages share.
TEST(ShippedTranslations, NoEnglishLeftInOtherLanguages) {
  const std::set<std::string> shared = {"Diagonal", "Horizontal", "Maximum", "Orientation",
                                        "Portrait", "Saturation", "Vertical", "Zoom", "Sepia",
                                        "Text", "Color", "Color 1", "Color 2", "Contrast",
                                        "Help", "Gradient", "OK", "No"};
  ASSERT_FALSE(Shipped().languages.empty());
  const auto& english = Shipped().languages.front().phrases;
  // Starts at 1, as language 0 is English itself.
  for (std::size_t l = 1; l < Shipped().languages.size(); ++l)
    for (const auto& [n, text] : Shipped().languages[l].phrases) {
      // Phrases with no English text are passed over here; there is nothing to compare them with.
      if (english.count(n) && english.at(n) == text) {
        EXPECT_TRUE(shared.count(text)) << Shipped().languages[l].file << " phrase " << n << " " << text;
      }
    }
}

TEST(TranslationTableFile, CommaInsidePhraseStaysOneItem) {
  std::vector<databuilder::content::LanguageSource> langs(1);
  // Phrase 1 is left out on purpose: it must come out as an empty item, so that "x" is still item
  // 2 and the language still fills all 101 places.
  langs[0].phrases = {{0, "Oui, non"}, {2, "x"}};
  const auto items = ReadItems(databuilder::content::FormatTranslationTable(langs));
  ASSERT_EQ(items.size(), 101u);
  EXPECT_EQ(items[0], "Oui, non");
  EXPECT_EQ(items[1], "");
  EXPECT_EQ(items[2], "x");
}

TEST(TranslationSourceCheck, FaultyLinesAreReported) {
  struct Case { const char* line; const char* what; };
  const Case cases[] = {
      {"5\tabcdefghijabcdefghijabcdefghijK", "more than 30"},
      {"5\tSay \"hi\"", "double quote"},
      {"101\tX", "beyond"},
      {"x\tX", "expected a phrase number"},
      {"5 X", "expected a phrase number"},
      {"5\t", "empty"},
      {"5\t X", "blanks"},
      {"5\tA\n5\tB", "twice"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> errors;
    // Each case is a whole file in small. The last one needs two lines, since a repeat shows only
    // at the second.
    databuilder::content::ParsePhraseFile(c.line, "f.txt", errors);
    // Exactly one error for one fault, and fatal because errors[0] is read next.
    ASSERT_EQ(errors.size(), 1u) << c.line;
    EXPECT_NE(errors[0].find(c.what), std::string::npos) << errors[0];
  }
  std::vector<std::string> errors;
  // Comment lines and empty lines are skipped, and the carriage return of a Windows line end does
  // not become part of the phrase.
  const auto ok = databuilder::content::ParsePhraseFile("# comment\n\n3\tČeský ÿ\r\n", "f.txt", errors);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(ok.at(3), "Český ÿ");
  // Thirty characters of two-byte letters fit the field.
  databuilder::content::ParsePhraseFile("4\t" + std::string(30 * 1, 'a').replace(0, 1, "é"), "f", errors);
  // The list is reused from the check above, so it must still be empty. The phrase is é followed
  // by 29 letters a: 30 characters in 31 bytes.
  EXPECT_TRUE(errors.empty());
}

// Gives each test a fresh folder of small but complete sources, one file for each language with
// the same two phrases. A test spoils one file and looks for the matching message, so the fault it
// made is the only one in the folder.
class SourceFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = qmtest::MakeTempDir("translations");
    for (int n = 0; n < kLanguages; ++n) Write(n, "11\tClick to select\n71\tSave\n");
  }
  // Writing again replaces the file of that language: Write(7, ...) always goes to 07-lang.txt.
  // Binary mode keeps the line ends as given.
  void Write(int n, const std::string& text) {
    char name[16];
    std::snprintf(name, sizeof name, "%02d-lang.txt", n);
    std::ofstream(dir_ / name, std::ios::binary | std::ios::trunc) << text;
  }
  // Reads the folder anew at each call, so it sees what the test has just changed.
  std::string ErrorsText() { return Errors(databuilder::content::ReadTranslationSources(dir_).errors); }
  fs::path dir_;
};

TEST_F(SourceFolder, CompleteFolderPasses) { EXPECT_EQ(ErrorsText(), ""); }

TEST_F(SourceFolder, MissingTranslationIsReported) {
  // Phrase 71 is dropped from language 7 while English still has it, and the message quotes the
  // English text to say which one is wanted.
  Write(7, "11\tKlik om te kiezen\n");
  EXPECT_NE(ErrorsText().find("07-lang.txt: phrase 71 (Save) is not translated"), std::string::npos);
}

TEST_F(SourceFolder, PhraseWithoutEnglishMeaningIsReported) {
  // Phrase 99 stands in language 3 alone, so there is no English entry to give it a meaning.
  Write(3, "11\tFai clic\n71\tSalva\n99\tX\n");
  EXPECT_NE(ErrorsText().find("phrase 99 has no English meaning"), std::string::npos);
}

TEST_F(SourceFolder, EnglishPlaceholderMustBeExact) {
  // Differs from the required text only in the capital S, so the comparison has to be
  // case-sensitive.
  Write(0, "11\tClick to Select\n71\tSave\n");
  EXPECT_NE(ErrorsText().find("phrase 11 must read exactly"), std::string::npos);
}

TEST_F(SourceFolder, MissingLanguageIsReported) {
  // The last language is removed, so the check must count up to the full number and not stop at
  // the last file found.
  fs::remove(dir_ / "23-lang.txt");
  EXPECT_NE(ErrorsText().find("no file for language 23"), std::string::npos);
}

TEST_F(SourceFolder, BuildWritesTheTableBesideTheShapes) {
  const fs::path src = qmtest::MakeTempDir("src");
  // The builder looks for a translations folder under its source folder. The move leaves nothing
  // at dir_, so ErrorsText cannot be used after this.
  fs::rename(dir_, src / "translations");
  const fs::path program = qmtest::MakeTempDir("program");
  std::string error;
  ASSERT_TRUE(databuilder::content::BuildTranslationTable(src, program, error)) << error;
  // Read as raw bytes, so that line ends reach ReadItems just as the builder wrote them.
  std::ifstream in(program / "ShapeData" / "Language Trans.txt", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto items = ReadItems(text);
  ASSERT_EQ(items.size(), 2424u);
  // Entry 2323 + 71 = 2394 belongs to the last language, so it is right only if all the languages
  // before it filled their 101 places. Phrase 72 is in none of the sources and stays empty.
  EXPECT_EQ(items[101 * 23 + 71], "Save");
  EXPECT_EQ(items[101 * 23 + 72], "");
}

}  // namespace
