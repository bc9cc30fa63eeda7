/*
 * Checks how group files in a folder are counted: a name is the prefix, a number starting at 1 and
 * ".qmr". The count ends at the first number that has no file.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "shell/categories.h"
#include "support/test_env.h"

namespace {
QString Folder(std::initializer_list<std::string> names) {
  const auto dir = qmtest::MakeTempDir("groups");
  // The stream is a temporary, so each file is written and closed before the next one is made.
  for (const auto& n : names) std::ofstream(dir / n) << "x";
  return QString::fromStdString(dir.string());
}
}  // namespace

TEST(Groups, ConsecutiveNumbersFromOne) {
  EXPECT_EQ(shell::CountGroups(Folder({}), "Sprite Group "), 0);
  // Number 3 is missing, so the count stays at 2 although file 4 exists.
  EXPECT_EQ(shell::CountGroups(Folder({"Sprite Group 1.qmr", "Sprite Group 2.qmr", "Sprite Group 4.qmr"}), "Sprite Group "), 2);
  EXPECT_EQ(shell::CountGroups(Folder({"sprite group 1.qmr"}), "Sprite Group "), 0);  // letter case counts
  EXPECT_EQ(shell::CountGroups(Folder({"Sprite Group 01.qmr"}), "Sprite Group "), 0);
  EXPECT_EQ(shell::CountGroups(Folder({"mMaster Group 1.qmr"}), "mMaster Group "), 1);
  EXPECT_EQ(shell::CountGroups("/nonexistent", "Sprite Group "), 0);
}

TEST(Groups, TenAndAboveAreFoundUpToFiftyOne) {
  std::initializer_list<std::string> none{};
  const QString twelve = Folder(none);
  const QString sixty = Folder(none);
  for (int n = 1; n <= 12; ++n) std::ofstream(twelve.toStdString() + "/Sprite Group " + std::to_string(n) + ".qmr") << "x";
  for (int n = 1; n <= 60; ++n) std::ofstream(sixty.toStdString() + "/Sprite Group " + std::to_string(n) + ".qmr") << "x";
  EXPECT_EQ(shell::CountGroups(twelve, "Sprite Group "), 12);
  // Sixty files without a gap still count as 51, the upper limit.
  EXPECT_EQ(shell::CountGroups(sixty, "Sprite Group "), 51);
}
