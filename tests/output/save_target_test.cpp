// The worker's text rules: which part of a path is the extension, which format it names.
#include <gtest/gtest.h>

#include "output/save_target.h"

using namespace output;

// Checks on plain strings how a save path gives an extension, a format and a default suffix, where
// a dot counts only behind the last slash or backslash and the extension comes out in lower case.
TEST(SaveTarget, ExtensionIsTakenFromTheLastComponent) {
  const struct {
    const char* path;
    const char* ext;
  } cases[] = {
      {"card.JPG", "jpg"},           {"/tmp/Poster.PNG", "png"},      {"/tmp/my.pictures/card.png", "png"},
      {"/tmp/my.pictures/card", ""}, {"D:\\my.pictures\\card", ""},   {"a.b.gif", "gif"},
      {"card.", ""},                 {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(LastComponentExtension(c.path), c.ext) << c.path;
}

TEST(SaveTarget, FormatsAndTheDefaultExtension) {
  EXPECT_EQ(FormatOfExtension("PNG"), SaveFormat::Png);
  EXPECT_EQ(FormatOfExtension("jpeg"), SaveFormat::Jpg);
  EXPECT_EQ(FormatOfExtension("JPE"), SaveFormat::Jpg);
  EXPECT_EQ(FormatOfExtension("tga"), SaveFormat::Tga);
  EXPECT_EQ(FormatOfExtension("tif"), SaveFormat::None);
  EXPECT_EQ(WithDefaultExtension("/x/card"), "/x/card.JPG");
  // An extension that names no known format counts as part of the name, so .JPG is added behind it
  // and does not replace it.
  EXPECT_EQ(WithDefaultExtension("/x/card.doc"), "/x/card.doc.JPG");
  EXPECT_EQ(WithDefaultExtension("/x/card.jpeg"), "/x/card.jpeg");
  EXPECT_EQ(WithDefaultExtension("/x.y/card.Gif"), "/x.y/card.Gif");
  // With the first flag set PNG is the sole choice; without it the second flag decides whether PNG
  // or JPG heads the list.
  EXPECT_EQ(SaveFilter(true, true), "PNG (*.png)");
  EXPECT_TRUE(SaveFilter(false, true).startsWith("PNG"));
  EXPECT_TRUE(SaveFilter(false, false).startsWith("JPG"));
  EXPECT_EQ(FailureText(SaveFormat::Gif), "GIF failed to be created");
}
