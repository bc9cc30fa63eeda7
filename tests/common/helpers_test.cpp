/*
 * Checks the small shared helpers by value: rounding, angle conversion, colour packing, path
 * splitting and phrase lookup. All but the last are tested as plain functions of their arguments.
 * Program() is state shared by the whole process, so its test resets it before use and again at
 * the end.
 */
#include <gtest/gtest.h>

#include "common/colors.h"
#include "common/paths.h"
#include "common/program_state.h"
#include "common/vb_math.h"

using namespace common;

TEST(VbRound, HalvesGoToTheEvenNeighbour) {
  // Ties go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4, where std::round would give 3
  // and 4.
  struct Case { double in; int32_t out; } cases[] = {
      {0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2},
      {2.4999, 2}, {2.5001, 3}, {729.6, 730}, {371.26, 371}, {408.74, 409}, {22.5, 22},
  };
  for (const auto& c : cases) EXPECT_EQ(VbRound(c.in), c.out) << c.in;
}

TEST(VbMath, DegreesAndRadiansUseOneFactorBothWays) {
  EXPECT_DOUBLE_EQ(DegToRad(180.0), 180.0 * 0.0174532925);
  EXPECT_DOUBLE_EQ(RadToDeg(0.0174532925 * 30.0), 30.0);
  // Not pi / 180: the two differ in the tenth decimal place.
  EXPECT_NE(DegToRad(180.0), 3.14159265358979);
}

TEST(Colors, PackAndSplit) {
  EXPECT_EQ(static_cast<uint32_t>(ColorARGB(255, 0x12, 0x34, 0x56)), 0xFF123456u);
  EXPECT_LT(ColorARGB(255, 0x12, 0x34, 0x56), 0);  // opaque colours are negative
  // The unpacked form holds red in its low byte, 0xBBGGRR, so converting to ARGB swaps red and
  // blue.
  EXPECT_EQ(static_cast<uint32_t>(ColorToARGB(0x563412, 255)), 0xFF123456u);
  EXPECT_EQ(ARGBToColor(static_cast<int32_t>(0xFF123456u)), 0x563412u);
  // The top byte 0x7F of the colour is dropped; alpha comes only from the second argument.
  EXPECT_EQ(static_cast<uint32_t>(ColorToARGB(0x7F563412, 0)), 0x00123456u);
  EXPECT_EQ(GetRed(0x123456), 0x56);
  EXPECT_EQ(GetGreen(0x123456), 0x34);
  EXPECT_EQ(GetBlue(0x123456), 0x12);
  EXPECT_EQ(GetGreen(0x0100FF00), 255);
  EXPECT_EQ(OleToRgb(0xAEFFFF), 0xFFFFFFAEu);
  EXPECT_EQ(RgbToOle(0xFFC880BFu), 0xBF80C8u);
}

TEST(Paths, FileNameAndExtension) {
  EXPECT_EQ(GetFileName("C:\\pictures\\sea.jpg"), "sea.jpg");
  EXPECT_EQ(GetFileName("sea.jpg"), "sea.jpg");
  EXPECT_EQ(GetFileName("C:\\pictures\\"), "");
  EXPECT_EQ(GetFileName("/home/u/pictures/sea.jpg"), "sea.jpg");
  EXPECT_EQ(GetFileName("/home/u/mixed\\sea.jpg"), "sea.jpg");
  EXPECT_EQ(GetFileExtension("C:\\pictures\\Sea.PNG"), "png");
  // The last dot of the whole path counts, even one in a folder name.
  EXPECT_EQ(GetFileExtension("C:\\pic.tures\\sea"), "tures\\sea");
  EXPECT_EQ(GetFileExtension("noext"), "");
  // Extensions are lower-cased and cut to 12 characters.
  EXPECT_EQ(GetFileExtension("a.ABCDEFGHIJKLMNO"), "abcdefghijkl");
  EXPECT_EQ(GetFileExtension("trailing."), "");
}

TEST(ProgramState, ResetAndPhraseLookup) {
  ResetProgram();
  EXPECT_EQ(Program().LanguageOffset, "0");
  EXPECT_EQ(Program().PictureLanguage, "none");
  EXPECT_FALSE(Program().NothingToSave);
  Program().TextTable[2394] = QString("Save").leftJustified(30);
  Program().LanguageOffset = "2323";
  EXPECT_EQ(LanguageBase(), 2323);
  // Phrase adds its number to the language base: 2323 + 71 = 2394, the entry filled above. The
  // padding to 30 characters is kept.
  EXPECT_EQ(Phrase(71), QString("Save").leftJustified(30));
  EXPECT_EQ(Phrase(101), "");  // past the table's end
  // Text that isn't a number counts as base 0 rather than an error.
  Program().LanguageOffset = "abc";
  EXPECT_EQ(LanguageBase(), 0);
  Program().MsgId = 4;
  ResetProgram();
  EXPECT_EQ(Program().MsgId, 0);
  EXPECT_TRUE(Program().TextTable[2394].isEmpty());
}
