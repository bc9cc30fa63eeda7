// Copy, paste, delete and the stacking moves on the document.
#include <gtest/gtest.h>

#include <fstream>

#include "canvas/object_commands.h"
#include "doc_builder.h"
#include "support/test_env.h"

namespace {

using namespace canvastest;
using canvas::StackMove;

// Slots 1 to 5, each 200 x 100 and 10 further right than the one before, stacked in slot order
// with a key colour of their own.
std::unique_ptr<Document> Five() {
  auto doc = Document::Create();
  for (int i = 0; i < 5; ++i) {
    SpriteBuilder b(*doc, {10 * i, 10, 200, 100});
    b.Path(1);
    b.Box(1, records::CurveRectangle, 10 * i, 10, 200, 100);
    b.Sprite().KeyColor = doc->NextKeyColor();
  }
  return doc;
}

// Entry 0 of ZOrder is not a stacking position, so the list starts at 1. It runs from back to
// front, and a freed position shows as 999.
std::vector<int> Order(const Document& d) { return {d.ZOrder.begin() + 1, d.ZOrder.begin() + 1 + d.SpriteCount}; }

TEST(StackingCommands, Table) {
  struct Case {
    StackMove move;
    int sprite;
    bool freeAt3;
    std::vector<int> want;
    bool changed;
  } cases[] = {
      {StackMove::ToFront, 2, false, {1, 3, 4, 5, 2}, true},
      {StackMove::ToBack, 4, false, {4, 1, 2, 3, 5}, true},
      {StackMove::Up, 5, false, {1, 2, 3, 4, 5}, false},
      {StackMove::Back, 1, false, {1, 2, 3, 4, 5}, false},
      {StackMove::ToFront, 5, false, {1, 2, 3, 4, 5}, false},
      {StackMove::ToBack, 1, false, {1, 2, 3, 4, 5}, false},
      {StackMove::Up, 2, true, {1, 999, 2, 4, 5}, true},
      {StackMove::Back, 4, false, {1, 2, 4, 3, 5}, true},
  };
  for (const Case& c : cases) {
    auto doc = Five();
    // Sprite 3 drops out of the order and leaves a free position. Up then trades places with that
    // position alone: sprite 2 goes from 2 to 3, still behind 4, and the move counts as a change.
    if (c.freeAt3) doc->ZOrder[3] = 999;
    doc->CurSprite = static_cast<int16_t>(c.sprite);
    EXPECT_EQ(canvas::MoveInStack(*doc, c.move), c.changed) << int(c.move) << " on " << c.sprite;
    EXPECT_EQ(Order(*doc), c.want) << int(c.move) << " on " << c.sprite;
    // CurSprite holds a slot number, not a stacking position, so a move must leave it alone.
    EXPECT_EQ(doc->CurSprite, c.sprite);
  }
}

struct PasteTest : ::testing::Test {
  std::filesystem::path home = qmtest::ProgramFolder();
  std::unique_ptr<Document> doc = Five();
  // Display and picture have the same size, so a paste point has the same coordinates in both.
  const canvas::DisplayMap map{{0, 0, 1920, 1200}, {1920, 1200}};
  canvas::PasteOutcome Paste(IntPoint at) {
    // Nothing may be selected, or PasteObject answers Nothing, as the last test shows; each paste
    // selects its new object, so this is needed before every one.
    doc->CurSprite = -1;
    doc->PastePoint = at;
    return canvas::PasteObject(*doc, map, {1920, 1200}, home);
  }
};

TEST_F(PasteTest, PlacedAtThePointOrCentredWhenItWouldStickOut) {
  doc->CurSprite = 2;
  canvas::CopyObject(*doc);
  EXPECT_EQ(doc->CopiedSprite, 2);
  // The 200 x 100 copy is centred on the point: 500,400 puts its corner at 400,350. At 1900,400
  // its right edge would reach 2000, past 1920, so it goes to the middle of the picture: (1920 -
  // 200) / 2 = 860 and (1200 - 100) / 2 = 550.
  struct Case { IntPoint at; IntPoint corner; } cases[] = {
      {{500, 400}, {400, 350}}, {{1900, 400}, {860, 550}}, {{100, 50}, {0, 0}}, {{101, 51}, {1, 1}}};
  for (const Case& c : cases) {
    ASSERT_EQ(Paste(c.at), canvas::PasteOutcome::Pasted);
    const auto& sp = doc->Sprites[doc->CurSprite];
    if (c.at.X == 100) {  // touching the corner exactly counts as inside
      EXPECT_EQ((IntPoint{sp.Bounds.Left, sp.Bounds.Top}), (IntPoint{0, 0}));
    } else {
      EXPECT_EQ((IntPoint{sp.Bounds.Left, sp.Bounds.Top}), c.corner);
    }
    // The points moved with the bounds.
    EXPECT_EQ(doc->SpritePts[doc->CurSprite].Pt[1], (IntPoint{sp.Bounds.Left, sp.Bounds.Top}));
    EXPECT_EQ(doc->Pic1Active[doc->CurSprite], -1);
  }
  // A copy larger than the picture is always centred.
  doc->Sprites[0].Bounds.Width = 4000;
  // Slot 0 holds the copy, so widening it there changes what is pasted. Half of 4000 left of the
  // middle gives -1040, a start outside the picture that is accepted.
  ASSERT_EQ(Paste({500, 400}), canvas::PasteOutcome::Pasted);
  EXPECT_EQ(doc->Sprites[doc->CurSprite].Bounds.Left, 960 - 2000);
}

TEST_F(PasteTest, CopyDeletePasteTwiceGivesOwnKeysAndWorkingFiles) {
  std::filesystem::create_directories(home / "TempFiles");
  const auto source = home / "TempFiles" / "photo.png";
  std::ofstream(source) << "picture";
  // A name of the unseparated style that a careless counter would collide with.
  std::ofstream(home / "TempFiles" / "1_photo.png") << "another object's picture";
  doc->PicFromFile[3].Region1 = -1;
  doc->Sprites[3].Pic1File = QString::fromStdString(source.string());
  doc->CurSprite = 3;
  canvas::CopyObject(*doc);
  // Read before the pastes, each of which must take the next key from the counter and not reuse
  // the copied object's.
  const int32_t key = doc->KeyColorCounter;
  // The source object goes before the first paste, so the paste can rely only on what CopyObject
  // kept.
  canvas::DeleteObject(*doc);
  EXPECT_EQ(doc->CurSprite, -1);
  EXPECT_EQ(doc->Sprites[3].Name.Trimmed(), "Deleted");
  EXPECT_EQ(doc->ZOrder[3], 999);
  // Deleting frees the slot without shortening the table, so the other objects keep their numbers.
  EXPECT_EQ(doc->SpriteCount, 5);

  ASSERT_EQ(Paste({500, 400}), canvas::PasteOutcome::Pasted);
  const int first = doc->CurSprite;
  EXPECT_EQ(first, 3);  // the freed slot, at its stacking position
  EXPECT_EQ(doc->ZOrder[3], 3);
  ASSERT_EQ(Paste({700, 400}), canvas::PasteOutcome::Pasted);
  const int second = doc->CurSprite;
  // The first paste used up the only free slot, so this one extends the table.
  EXPECT_EQ(second, 6);
  EXPECT_EQ(doc->Sprites[first].KeyColor, key + 1);
  EXPECT_EQ(doc->Sprites[second].KeyColor, key + 2);
  const QString f1 = doc->Sprites[first].Pic1File.Trimmed(), f2 = doc->Sprites[second].Pic1File.Trimmed();
  EXPECT_NE(f1, f2);
  EXPECT_TRUE(std::filesystem::exists(f1.toStdString()));
  EXPECT_TRUE(std::filesystem::exists(f2.toStdString()));
  // The content is read back because an overwritten file would still exist.
  std::ifstream other(home / "TempFiles" / "1_photo.png");
  std::string text;
  std::getline(other, text);
  EXPECT_EQ(text, "another object's picture");
}

TEST_F(PasteTest, MissingWorkingFileIsNamedAsBeforeAndFullTableRefuses) {
  doc->PicFromFile[1].Region1 = -1;
  doc->Sprites[1].Pic1File = QString::fromStdString((home / "TempFiles" / "gone.png").string());
  doc->CurSprite = 1;
  canvas::CopyObject(*doc);
  ASSERT_EQ(Paste({500, 400}), canvas::PasteOutcome::Pasted);
  // With no file to duplicate, the paste still succeeds and keeps the old name.
  EXPECT_EQ(doc->Sprites[doc->CurSprite].Pic1File.Trimmed(), doc->Sprites[1].Pic1File.Trimmed());
  doc->SpriteCount = 99;
  // Each position names its own slot, so no 999 is left to reuse and the table is full at 99.
  for (int p = 1; p <= 99; ++p) doc->ZOrder[p] = static_cast<int16_t>(p);
  EXPECT_EQ(Paste({500, 400}), canvas::PasteOutcome::NoRoom);
  // The table is still full, yet the answer changes to Nothing: a selected object is noticed
  // before the lack of room.
  doc->CurSprite = 1;
  EXPECT_EQ(canvas::PasteObject(*doc, map, {1920, 1200}, home), canvas::PasteOutcome::Nothing);
}

}  // namespace
