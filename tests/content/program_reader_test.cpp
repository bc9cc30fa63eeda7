// The built translation table read back through the program's own reader.
#include <gtest/gtest.h>

#include "common/program_state.h"
#include "databuilder/translation_table.h"
#include "shell/translation.h"
#include "support/test_env.h"

namespace {
namespace fs = std::filesystem;

// Builds the translation table into a temporary folder, loads it with the program's reader and
// compares each entry with the phrase in the sources. The reader fills the program-wide TextTable,
// so it has to run before the table is looked at. Its result, 2424, is 24 languages of 101
// phrases.
TEST(TranslationTableInTheProgram, EveryEntryReadsBackAsWritten) {
  const fs::path program = qmtest::MakeTempDir("reader");
  std::string error;
  ASSERT_TRUE(databuilder::content::BuildTranslationTable(QM_DATA_SRC, program, error)) << error;
  const auto sources = databuilder::content::ReadTranslationSources(fs::path(QM_DATA_SRC) / "translations");
  ASSERT_TRUE(sources.errors.empty());

  const QString file = QString::fromStdString((program / "ShapeData" / "Language Trans.txt").string());
  ASSERT_EQ(shell::ReadTranslationTable(file), 2424);
  const auto& table = common::Program().TextTable;
  for (const auto& lang : sources.languages) {
    for (int n = 0; n < 101; ++n) {
      const auto it = lang.phrases.find(n);
      const QString expected = it == lang.phrases.end() ? QString() : QString::fromStdString(it->second);
      // Phrase 71 of language 1 is entry 1 * 101 + 71 = 172. Entries are padded to 30 characters,
      // so a phrase absent from the source reads as 30 blanks and trims to the expected empty
      // string.
      const QString& entry = table[static_cast<size_t>(lang.number * 101 + n)];
      ASSERT_EQ(entry.size(), 30) << lang.file << " phrase " << n;
      EXPECT_EQ(entry.trimmed(), expected) << lang.file << " phrase " << n;
    }
  }
  EXPECT_EQ(table[11].trimmed(), "Click to select");
  EXPECT_EQ(table[202 + 13].trimmed(), QString::fromUtf8("Schließen"));
  EXPECT_EQ(table[2323 + 28].trimmed(), QString::fromUtf8("Výplň"));
}

}  // namespace
