/*
 * Tests the text, keyword and date rules of PNG properties, first on the free cleaning functions
 * and then through the writer that stores the values. Properties are addressed by numeric ID, and
 * 1024 also needs a keyword. The steps within SetGetRemove share one writer, so later checks
 * depend on what earlier ones stored or removed.
 */
#include "codecs/png_properties.h"

#include <gtest/gtest.h>

#include "codecs/png_writer.h"

using codecs::cPNGwriter;
using codecs::PngValue;
namespace pt = codecs::png_text;

namespace {
// std::get throws on any other alternative, so a wrongly typed value fails the test instead of
// reading as empty text.
std::string Text(const PngValue& v) { return std::get<std::string>(v); }
}  // namespace

TEST(PngPropertiesTest, TextsAndKeywordRules) {
  EXPECT_EQ(pt::CleanText(std::string(32701, 'a')).size(), 32700u);
  // A forbidden control character empties the whole text instead of being dropped from it.
  EXPECT_EQ(pt::CleanText("a\fb"), "");
  EXPECT_EQ(pt::CleanText("a\r\nb\rc\td"), "a\nb\nc\td");
  std::string kw = "  title  ";
  // The keyword is trimmed and matched without regard to case, which yields the predefined ID.
  EXPECT_EQ(pt::CleanKeyword(kw), codecs::pngTitle);
  kw = std::string(85, 'k');
  // -1 marks a usable custom keyword and 0 a refused one. The string is edited in place, here cut
  // to PNG's limit of 79.
  EXPECT_EQ(pt::CleanKeyword(kw), -1);
  EXPECT_EQ(kw.size(), 79u);
  kw = "a\tb";
  EXPECT_EQ(pt::CleanKeyword(kw), 0);
  kw = "caf\xD6";
  EXPECT_EQ(pt::CleanKeyword(kw), -1);
  kw = "a    b";
  pt::CleanKeyword(kw);
  EXPECT_EQ(kw, "a b");
  kw = "\xA0" "x";
  pt::CleanKeyword(kw);
  // The non-breaking space becomes a plain one and is still there at the front.
  EXPECT_EQ(kw, " x");
}

TEST(PngPropertiesTest, SetGetRemove) {
  cPNGwriter w;
  EXPECT_TRUE(w.SetPngProperty(1, std::string("one"), ""));
  EXPECT_TRUE(w.SetPngProperty(1, std::string("two"), ""));
  EXPECT_EQ(Text(w.GetPngProperty(1, "")), "two");
  // 3 is the bits of IDs 1 and 2 together, not an ID itself.
  EXPECT_TRUE(std::holds_alternative<std::monostate>(w.GetPngProperty(3, "")));
  EXPECT_FALSE(w.SetPngProperty(3, std::string("x"), ""));
  EXPECT_FALSE(w.SetPngProperty(1, codecs::PngNull{}, ""));
  EXPECT_FALSE(w.SetPngProperty(1, codecs::PngObject{}, ""));
  // Setting succeeds although cleaning leaves no text; the entry exists, as the first removal
  // below shows.
  EXPECT_TRUE(w.SetPngProperty(2, std::string("a\fb"), ""));
  EXPECT_EQ(Text(w.GetPngProperty(2, "")), "");
  EXPECT_TRUE(w.RemovePngProperty(2, ""));
  EXPECT_FALSE(w.RemovePngProperty(2, ""));

  // Custom keywords: predefined names map to their IDs; letter case matches on set and get.
  EXPECT_TRUE(w.SetPngProperty(1024, std::string("src"), "Source"));
  EXPECT_EQ(Text(w.GetPngProperty(256, "")), "src");
  EXPECT_EQ(Text(w.GetPngProperty(1024, "Source")), "");  // no custom keyword stored yet
  EXPECT_TRUE(w.SetPngProperty(1024, std::string("1"), "Mood"));
  EXPECT_TRUE(w.SetPngProperty(1024, std::string("2"), "MOOD"));
  EXPECT_EQ(Text(w.GetPngProperty(1024, "mood")), "2");
  // Removal compares case exactly, and the second set replaced the stored spelling with "MOOD".
  EXPECT_FALSE(w.RemovePngProperty(1024, "Mood"));
  EXPECT_TRUE(w.RemovePngProperty(1024, "MOOD"));
  EXPECT_FALSE(w.RemovePngProperty(1024, "MOOD"));
  EXPECT_FALSE(w.SetPngProperty(1024, std::string("x"), " "));

  // Taking out the first of three must leave the other two reachable by name.
  for (const char* k : {"A", "B", "C"}) w.SetPngProperty(1024, std::string(k), k);
  EXPECT_TRUE(w.RemovePngProperty(1024, "A"));
  EXPECT_EQ(Text(w.GetPngProperty(1024, "C")), "C");
  EXPECT_EQ(Text(w.GetPngProperty(1024, "B")), "B");

  EXPECT_FALSE(w.SetPngProperty(2048, std::string("no date"), ""));
  EXPECT_TRUE(w.SetPngProperty(2048, std::string("2024-05-06 07:08:09"), ""));
  // A refused value leaves the earlier date in place.
  EXPECT_FALSE(w.SetPngProperty(2048, std::string("tomorrow"), ""));
  const auto date = std::get<codecs::PngDate>(w.GetPngProperty(2048, ""));
  EXPECT_EQ(pt::DateText(date), "2024-05-06 07:08:09");
  EXPECT_TRUE(w.RemovePngProperty(2048, ""));
  EXPECT_EQ(std::get<codecs::PngDate>(w.GetPngProperty(2048, "")).serial, 0);
  EXPECT_EQ(Text(w.GetPngProperty(1024, "C")), "C");

  EXPECT_EQ(std::get<int32_t>(w.GetPngProperty(4096, "")), -1);
  // The top byte is dropped, so 0x7F123456 reads back as 0x123456; -1 above means no colour is
  // set.
  EXPECT_TRUE(w.SetPngProperty(4096, int32_t(0x7F123456), ""));
  EXPECT_EQ(std::get<int32_t>(w.GetPngProperty(4096, "")), 0x123456);
  EXPECT_EQ(std::get<int32_t>(w.GetPngProperty(8192, "")), 0);
  EXPECT_TRUE(w.SetPngProperty(8192, int32_t(9), ""));
  EXPECT_EQ(std::get<int32_t>(w.GetPngProperty(8192, "")), 9);
  EXPECT_TRUE(w.RemovePngProperty(8192, ""));
  EXPECT_EQ(std::get<int32_t>(w.GetPngProperty(8192, "")), 0);
}

TEST(PngPropertiesTest, DatesRoundTrip) {
  const pt::DateParts p{1899, 12, 30, 0, 0, 0};
  // Serial dates count days from this midnight.
  EXPECT_EQ(pt::MakeDate(p).serial, 0);
  const auto d = pt::MakeDate({2000, 1, 1, 12, 0, 0});
  // 36526 days after the base date, plus half a day for noon.
  EXPECT_DOUBLE_EQ(d.serial, 36526.5);
  EXPECT_FALSE(pt::ToDate(std::string("2023-02-29")).has_value());
}
