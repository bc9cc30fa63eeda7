/*
 * Follows a translation file from bytes to captions: the text is split into items, the items
 * become 30-character fields in the shared TextTable, and a caption is the field at the language
 * offset plus the phrase number, trimmed and with its first character raised. The table has 2424
 * entries, 24 languages of 101 phrases each, so offsets are multiples of 101.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "common/program_state.h"
#include "shell/translation.h"
#include "support/test_env.h"

using namespace shell;

TEST(SequentialItems, CommasLineEndsAndQuotes) {
  // Unquoted items are trimmed while quoted ones keep their blanks, and a comma at the end of a
  // line still opens an empty item. A lone E9 byte is not valid UTF-8 and reads as é, while C5 84
  // is valid and reads as ń.
  struct Case { QByteArray in; QStringList out; } cases[] = {
      {"\"a,b\",c\n", {"a,b", "c"}},
      {"a , b\r\nc\n", {"a", "b", "c"}},
      {"a,\n", {"a", ""}},
      {"\"\"\n\n\"x\"", {"", "x"}},          // blank lines hold no item; the last line needs no end
      {"\"  keep blanks \"\n", {"  keep blanks "}},
      {"\"q\" junk,r\n", {"q", "r"}},       // text after the closing quote is dropped
      {"\xEF\xBB\xBF\"bom\"\n", {"bom"}},
      {"\"caf\xE9\"\n", {QString::fromUtf8("café")}},  // not UTF-8: the single-byte code page
      {"\"Espa\xC5\x84ol\"\n", {QString::fromUtf8("Espańol")}},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseSequentialItems(c.in), c.out) << c.in.toStdString();
}

class TranslationFile : public ::testing::Test {
 protected:
  QString Write(const QByteArray& bytes) {
    const QString path = QString::fromStdString((qmtest::MakeTempDir("trans") / "Language Trans.txt").string());
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    // The file object closes on return, so the bytes are on disk before a test reads the path.
    return path;
  }
  static QByteArray Items(int count) {
    QByteArray out;
    // The number in an item is its index, so entry 2423 must hold "p2423".
    for (int i = 0; i < count; ++i) out += "\"p" + QByteArray::number(i) + "\"\r\n";
    return out;
  }
  // Bound to the shared table, so it shows what the latest read stored.
  const std::array<QString, common::kTextTableSize>& T = common::Program().TextTable;
};

TEST_F(TranslationFile, ItemsAreCutOrPaddedToThirtyCharacters) {
  const QString path = Write("\"" + QByteArray(31, 'x') + "\",abc\n");
  EXPECT_EQ(ReadTranslationTable(path), 2);
  EXPECT_EQ(T[0], QString(30, 'x'));
  EXPECT_EQ(T[1], "abc" + QString(27, ' '));
  EXPECT_EQ(T[2], QString(30, ' '));  // a short file leaves blank fields
  EXPECT_EQ(T[2423], QString(30, ' '));
}

TEST_F(TranslationFile, ExactlyFullAndOverfull) {
  EXPECT_EQ(ReadTranslationTable(Write(Items(2424))), 2424);
  EXPECT_EQ(T[2423].trimmed(), "p2423");
  EXPECT_EQ(ReadTranslationTable(Write(Items(2500))), 2424);  // the rest is ignored
  EXPECT_EQ(T[2423].trimmed(), "p2423");
}

TEST_F(TranslationFile, MissingFileGivesBlankPhrases) {
  EXPECT_EQ(ReadTranslationTable("/nonexistent/Language Trans.txt"), 0);
  // Blank fields are also required where an earlier read had left phrases. The assert stops at the
  // first wrong entry.
  for (const QString& e : T) ASSERT_EQ(e, QString(30, ' '));
}

TEST(CaptionRule, TrimsAndRaisesOnlyTheFirstCharacter) {
  struct Case { QString in, out; } cases[] = {
      {"  save  ", "Save"}, {QString::fromUtf8("éditer"), QString::fromUtf8("Éditer")}, {"3D view", "3D view"},
      {"mIxed", "MIxed"},   {"", ""},                                                     {"   ", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(CaptionRule(c.in), c.out) << c.in.toStdString();
  const QString field = QString("delete").leftJustified(30);
  // Unlike CaptionRule, this keeps the padding, so the field stays 30 characters long.
  EXPECT_EQ(MenuCaption(field), QString("Delete").leftJustified(30));
  EXPECT_EQ(MenuCaption(field).size(), 30);
}

TEST(CaptionRule, PhraseOfTheCurrentLanguage) {
  common::ResetProgram();
  common::Program().TextTable[2394] = QString::fromUtf8(" uložit").leftJustified(30);
  common::Program().LanguageOffset = "2323";
  EXPECT_EQ(Caption(71), QString::fromUtf8("Uložit"));  // language 23, phrase 71: entry 2394
  common::ResetProgram();
}

TEST(SettingsValues, LanguageOffsetsAndPictureLanguages) {
  for (int n = 0; n < 24; ++n) EXPECT_TRUE(IsLanguageOffset(QString::number(n * 101)));
  // 2424 is a multiple of 101 but lies just past the last language, 2323, and " 0" fails because
  // blanks are not trimmed.
  for (const char* bad : {"", "5000", "100", "abc", "-101", "2424", " 0"}) EXPECT_FALSE(IsLanguageOffset(bad)) << bad;
  for (const char* ok : {"none", "0", "1", "2", "3"}) EXPECT_TRUE(IsPictureLanguage(ok));
  for (const char* bad : {"None", "4", "9", "", "-1"}) EXPECT_FALSE(IsPictureLanguage(bad)) << bad;
}
