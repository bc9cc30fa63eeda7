// The pure rules behind the languages and dialogs: finding caption pictures by name, the
// picture names of a language, the numbers a size box accepts, and which help page shows.
#include <gtest/gtest.h>

#include "common/lang_pic_names.h"
#include "common/program_state.h"
#include "shell/frm_help.h"
#include "shell/frm_size.h"
#include "shell/picture_languages.h"

using common::FindLangPic;
using common::LangPicCompare;
using common::Program;

namespace {
std::array<QString, common::kLangPicNames> Names(std::initializer_list<const char*> entries) {
  std::array<QString, common::kLangPicNames> names;
  for (auto& n : names) n = "Blank";
  names[0] = "pic names";
  int i = 1;
  for (const char* e : entries) names[static_cast<size_t>(i++)] = e;
  return names;
}
}  // namespace

// The main window compares the trimmed names exactly; the dialogs compare the entry in
// lower case with their lower-case key.
TEST(CaptionPictureNames, FoundByTrimmedNameExactlyOrInLowerCase) {
  const auto names = Names({"save", "Cancel ", "move to front"});
  EXPECT_EQ(FindLangPic(names, "cancel", true, LangPicCompare::Exact).index, -1);
  EXPECT_EQ(FindLangPic(names, "Cancel", true, LangPicCompare::Exact).index, 2);
  EXPECT_EQ(FindLangPic(names, "cancel", true, LangPicCompare::LowerCase).index, 2);
  EXPECT_EQ(FindLangPic(names, "  save ", true, LangPicCompare::Exact).index, 1);
  EXPECT_EQ(FindLangPic(names, "move to front", false, LangPicCompare::Exact).index, 3);
  // The header entry is no picture.
  EXPECT_EQ(FindLangPic(names, "pic names", false, LangPicCompare::LowerCase).index, -1);
}

TEST(CaptionPictureNames, ButtonsStopAtTheFirstBlankLabelsSearchAll) {
  auto names = Names({"save", "print"});
  names[5] = "shapes";  // beyond a gap
  const auto button = FindLangPic(names, "shapes", true, LangPicCompare::Exact);
  EXPECT_EQ(button.index, -1);
  EXPECT_TRUE(button.hitBlank);
  const auto label = FindLangPic(names, "shapes", false, LangPicCompare::Exact);
  EXPECT_EQ(label.index, 5);
  // All 110 entries hold names and none matches: no Blank was hit.
  std::array<QString, common::kLangPicNames> full;
  for (int i = 0; i < common::kLangPicNames; ++i) full[static_cast<size_t>(i)] = "n" + QString::number(i);
  const auto missing = FindLangPic(full, "zoom", true, LangPicCompare::Exact);
  EXPECT_EQ(missing.index, -1);
  EXPECT_FALSE(missing.hitBlank);
  // A name that reads like the marker is not found in a Blank entry.
  EXPECT_EQ(FindLangPic(Names({}), "blank", false, LangPicCompare::LowerCase).index, -1);
}

TEST(CaptionPictureNames, EnglishNameIsPhraseOfLanguageZeroTrimmedInLowerCase) {
  common::ResetProgram();
  Program().TextTable[5] = QString("Border ").leftJustified(30);
  Program().TextTable[101 + 5] = QString("Bordure").leftJustified(30);
  Program().LanguageOffset = "101";
  EXPECT_EQ(common::EnglishPicName(5), "border");
  EXPECT_EQ(common::EnglishPicName(101), "");
  common::ResetProgram();
}

TEST(LangPicNamesOfALanguage, CodeComparedExactlyNamesInTableOrder) {
  const std::vector<QString> rows = {"KOsave.jpg", "CSsave.jpg", " KOcancel.jpg ", "kOprint.jpg", "KOmove up.jpg", "KO"};
  std::array<QString, common::kLangPicNames> names;
  EXPECT_EQ(shell::LoadLangPicNames(rows, 3, names), 3);
  EXPECT_EQ(names[0], "pic names");
  EXPECT_EQ(names[1], "save");
  EXPECT_EQ(names[2], "cancel");
  EXPECT_EQ(names[3], "move up");
  EXPECT_EQ(names[4], "Blank");
  EXPECT_EQ(names[110], "Blank");
  EXPECT_EQ(shell::LoadLangPicNames(rows, 0, names), 1);
  EXPECT_EQ(names[1], "save");
  // No rows at all: not even the header.
  EXPECT_EQ(shell::LoadLangPicNames({}, 3, names), 0);
  EXPECT_EQ(names[0], "Blank");
}

TEST(LangPicNamesOfALanguage, AtMost110Pictures) {
  std::vector<QString> rows;
  for (int i = 0; i < 130; ++i) rows.push_back("JPname" + QString::number(i) + ".jpg");
  std::array<QString, common::kLangPicNames> names;
  EXPECT_EQ(shell::LoadLangPicNames(rows, 1, names), 110);
  EXPECT_EQ(names[110], "name109");
}

TEST(LangPicsDatabase, MissingFileIsNotReadable) {
  shell::LangPicsDatabase db;
  EXPECT_FALSE(db.Read("/nonexistent/LangPics.mdb"));
  EXPECT_FALSE(db.Ok());
  EXPECT_EQ(db.RecordCount(), 0);
  EXPECT_TRUE(db.Picture("KOcancel.jpg").isNull());
  EXPECT_FALSE(shell::LangPicsReadable("/nonexistent/LangPics.mdb"));
}

TEST(SizeBox, OnlyWholeNumbersOfTheScrollBarsRange) {
  const struct { const char* text; int value; } cases[] = {
      {"1920", 1920}, {"0", 0}, {"32767", 32767}, {" 200 ", 200}, {"007", 7},
      {"32768", -1},  {"99999", -1}, {"123456", -1}, {"-5", -1},   {"12a", -1},
      {"1e3", -1},    {"", -1},      {"  ", -1},     {"+5", -1},   {"2.5", -1},
  };
  for (const auto& c : cases) {
    const auto v = shell::SideValue(c.text);
    if (c.value < 0) EXPECT_FALSE(v.has_value()) << c.text;
    else EXPECT_EQ(v.value_or(-1), c.value) << c.text;
  }
}

TEST(HelpPages, EachLanguageHasItsPage) {
  const struct { const char* picture; const char* offset; int page; const char* name; } cases[] = {
      {"none", "0", 0, "English"},      {"none", "505", 5, "Portugese"}, {"none", "2323", 23, "Czech"},
      {"none", "1919", 19, "Albanian"}, {"0", "0", 24, "Chinese Simplified"}, {"3", "0", 27, "Korean"},
      {"none", "77", 0, ""},            {"none", "abc", 0, ""},
      // A picture language outside 0..3 shows the English page.
      {"5", "0", 0, ""}, {"-1", "0", 0, ""}, {"x", "0", 0, ""}, {"", "0", 0, ""},
  };
  for (const auto& c : cases) {
    QString name = "?";
    EXPECT_EQ(shell::HelpPageOf(c.picture, c.offset, &name), c.page) << c.picture << " " << c.offset;
    EXPECT_EQ(name, c.name) << c.picture << " " << c.offset;
  }
}
