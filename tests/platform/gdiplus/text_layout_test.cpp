// Font families by the names users know them.
#include <gtest/gtest.h>

#include "platform/gdiplus/text_layout.h"

namespace {

TEST(FontFamilies, TheFoundryIsNoPartOfTheName) {
  // Only a bracketed part at the end is dropped, with the space before it. Brackets in the middle
  // stay, as does a name that is nothing else, and outer spaces are trimmed.
  struct Case { const char* database; const char* plain; } cases[] = {
      {"C059 [UKWN]", "C059"},          {"Nimbus Sans [URW ]", "Nimbus Sans"}, {"DejaVu Sans", "DejaVu Sans"},
      {"Odd [Name] Family", "Odd [Name] Family"}, {"[urw]", "[urw]"},         {"  Serif ", "Serif"},
  };
  for (const Case& c : cases) EXPECT_EQ(gdiplus::PlainFamilyName(c.database), c.plain) << c.database;
}

TEST(FontFamilies, EveryInstalledFamilyIsFoundByItsPlainName) {
  QStringList families = gdiplus::InstalledFontFamilies();
  ASSERT_FALSE(families.isEmpty());
  // removeDuplicates returns how many entries it removed, so zero means the list had no repeats.
  EXPECT_EQ(families.removeDuplicates(), 0);
  for (const QString& name : families) {
    gdiplus::FontFamily f;
    ASSERT_EQ(gdiplus::FontFamily::FromName(name.toUpper(), &f), gdiplus::Ok) << name.toStdString();
    EXPECT_EQ(f.Name(), name);
  }
}

}  // namespace
