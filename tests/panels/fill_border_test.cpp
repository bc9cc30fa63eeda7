// The fill and border panels: the list and option mappings, what the panels show of a
// stored style, what the user's choices store, and the composed pixels.
#include <QTest>
#include <cstdlib>

#include "panel_fixture.h"
#include "panels/style_choices.h"

namespace {

using paneltest::PanelTest;

// The two mappings round differently. Showing rounds alpha * 10 / 255 to the nearest item, so 12
// (0.47) gives item 0 and 13 (0.51) gives item 1. Storing cuts off the fraction of index * 25.5,
// so item 5 stores 127 and not 128.
TEST(StyleChoices, TransparencyListShowsAndStoresOpacity) {
  struct Case { int alpha, index; } shown[] = {{128, 5}, {38, 1}, {255, 10}, {0, 0}, {127, 5}, {12, 0}, {13, 1}};
  for (const Case& c : shown) EXPECT_EQ(panels::TransparencyIndex(c.alpha), c.index) << c.alpha;
  const int16_t stored[] = {0, 25, 51, 76, 102, 127, 153, 178, 204, 229, 255};
  // Storing 127 for item 5 loses nothing visible, because 127 and 128 both show as item 5.
  for (int i = 0; i <= 10; ++i) EXPECT_EQ(panels::OpacityForIndex(i), stored[i]) << i;
  // Every item shows itself again once stored.
  for (int i = 0; i <= 10; ++i) EXPECT_EQ(panels::TransparencyIndex(panels::OpacityForIndex(i)), i);
}

// The list holds even widths from 0 to 192, so the index is half the width. Halves go to the even
// neighbour: 5 gives 2.5 and item 2, 7 gives 3.5 and item 4. Results outside the list are held at
// its ends, 0 and 96.
TEST(StyleChoices, WidthListRoundsHalvesToEvenAndStaysInTheList) {
  struct Case { int width, index; } cases[] = {{5, 2}, {3, 2}, {4, 2}, {7, 4}, {0, 0}, {192, 96}, {193, 96}, {400, 96}, {-3, 0}};
  for (const Case& c : cases) EXPECT_EQ(panels::WidthIndex(c.width), c.index) << c.width;
}

TEST(StyleChoices, GradientDirectionsAndTypes) {
  // The order of the direction options is not the numeric order of the stored types, so the index
  // cannot simply be offset to get the type.
  const int16_t types[] = {3, 2, 4};  // Horizontal, Vertical, Diagonal
  for (int d = 0; d < 3; ++d) {
    EXPECT_EQ(panels::GradientTypeForDirection(d), types[d]);
    EXPECT_EQ(panels::DirectionForGradientType(types[d]), d);
  }
  // Types that are not gradients have no direction. The -1 must not be used as an option index.
  for (int t : {0, 1, 5, 9}) EXPECT_EQ(panels::DirectionForGradientType(t), -1) << t;
}

using FillBorderTest = PanelTest;

TEST_F(FillBorderTest, OpeningTheFillPanelShowsTheStyleWithoutChangingIt) {
  // A direction of -1 marks a type without a gradient, for which no direction option is checked.
  struct Case { int16_t type; int option, direction; bool wheel, grad, trans; } cases[] = {
      {0, 0, -1, false, false, false}, {1, 1, -1, true, false, true},  {2, 2, 1, true, true, true},
      {3, 2, 0, true, true, true},     {4, 2, 2, true, true, true},     {5, 3, -1, false, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // Clearing the whole record keeps values of the previous case from deciding what the panel
    // shows.
    Path(1) = {};
    Path(1).FillType = c.type;
    Path(1).FillAlpha = 128;
    Path(1).FillColor = 0x112233;
    Path(1).FillGrad1 = 0x445566;
    // The copy is taken after the setup and before the panel opens, so the comparison finds a
    // change to any field that the record's equality covers.
    const records::PathRecord before = Path(1);
    redraws = 0;
    OpenRegion1();
    EXPECT_TRUE(Path(1) == before);
    EXPECT_TRUE(common::Program().NothingToSave);
    EXPECT_EQ(redraws, 0);
    // Alpha 128 shows as 50, although choosing 50 would store 127. Storing the shown item on
    // opening would therefore alter the style, which the record comparison above would catch.
    EXPECT_EQ(w.cmbTransparency[1]->currentText(), "50");
    EXPECT_TRUE(w.optFillType[c.option]->Value());
    if (c.direction >= 0) {
      EXPECT_TRUE(w.optGrad[c.direction]->Value());
    }
    EXPECT_TRUE(Shown(w.FraFill));
    EXPECT_EQ(Shown(w.FraColorWheel), c.wheel);
    EXPECT_EQ(Shown(w.FraGrad), c.grad);
    EXPECT_EQ(Shown(w.FraFillTrans), c.trans);
    // This swatch shows the solid colour for each of the six types, even while the current colour
    // comes from a gradient slot.
    EXPECT_EQ(w.lblcolor[3]->BackColor(), 0x112233u);
    if (c.type == 1) {
      EXPECT_EQ(w.lblCurcolor->BackColor(), 0x112233u);
    }
    // A gradient opens with the wheel on its first colour, so the current colour is FillGrad1 and
    // the wheel's caption is that slot's label.
    if (c.type >= 2 && c.type <= 4) {
      EXPECT_EQ(w.lblCurcolor->BackColor(), 0x445566u);
      EXPECT_EQ(w.W.ColorSlot, 1);
      EXPECT_EQ(w.lblColorWheel->Caption(), w.Label[27]->Caption());
    }
    if (c.type != 0) {
      EXPECT_EQ(w.lblNcolor->BackColor(), w.lblCurcolor->BackColor());
    }
    // The wheel frame sits directly below the fill frame, without a gap or an overlap.
    EXPECT_EQ(w.FraColorWheel->y(), w.FraFill->y() + w.FraFill->height());
  }
}

TEST_F(FillBorderTest, OpeningTheBorderPanelKeepsEveryBorderType) {
  struct Case { int16_t type; int option, direction; bool dim, grad; } cases[] = {
      {0, 0, -1, false, false}, {1, 1, -1, true, false}, {2, 2, 1, true, true},
      {3, 2, 0, true, true},    {4, 2, 2, true, true}};
  Sp().UserPicSlot = -1;  // "Region 1" opens the border panel
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Path(1).BorderType = c.type;
    // Neither 5 nor 38 matches what its list would store. They show as 4 and 10 and must still be
    // in the record after the panel opens.
    Path(1).BorderWidth = 5;
    Path(1).BorderAlpha = 38;
    OpenRegion1();
    EXPECT_EQ(Path(1).BorderType, c.type);
    EXPECT_EQ(Path(1).BorderWidth, 5);
    EXPECT_EQ(Path(1).BorderAlpha, 38);
    EXPECT_EQ(w.cmbBorderwidth->currentText(), "4");
    EXPECT_EQ(w.cmbTransparency[0]->currentText(), "10");
    EXPECT_TRUE(w.optBordType[c.option]->Value());
    if (c.direction >= 0) {
      EXPECT_TRUE(w.optGrad[c.direction]->Value());
    }
    EXPECT_TRUE(Shown(w.FraBorder));
    EXPECT_EQ(Shown(w.FraBordDim), c.dim);
    EXPECT_EQ(Shown(w.FraGrad), c.grad);
    EXPECT_EQ(w.W.ColorTarget, 2);
  }
  // One check after the loop is enough: nothing in the loop sets the flag back to true, so a
  // single case that cleared it would show here.
  EXPECT_TRUE(common::Program().NothingToSave);
}

TEST_F(FillBorderTest, FillOptionsStoreTheirType) {
  // The gradient option stores Horizontal (3) whatever direction was stored before, so 2 and 4
  // both become 3. A target or slot of -1 means that the value is not checked.
  struct Case { int16_t before; int option; int16_t after; int target, slot; } cases[] = {
      {1, 0, 0, -1, -1}, {0, 1, 1, 3, 0}, {2, 2, 3, 3, 1}, {4, 2, 3, 3, 1}, {0, 2, 3, 3, 1}};
  for (const Case& c : cases) {
    // The trace number joins both inputs: 42 is stored type 4 with option 2 clicked.
    SCOPED_TRACE(c.before * 10 + c.option);
    Path(1).FillType = c.before;
    OpenRegion1();
    // The flag and the counter are reset after the panel opens, so that what follows measures the
    // click alone. Without this the flag would still be false from the previous case.
    common::Program().NothingToSave = true;
    redraws = 0;
    QTest::mouseClick(w.optFillType[c.option], Qt::LeftButton);
    EXPECT_EQ(Path(1).FillType, c.after);
    EXPECT_EQ(redraws, 1);
    if (c.target >= 0) {
      EXPECT_EQ(w.W.ColorTarget, c.target);
    }
    if (c.slot >= 0) {
      EXPECT_EQ(w.W.ColorSlot, c.slot);
    }
    EXPECT_EQ(Shown(w.FraFillTrans), c.option != 0);
    if (c.option == 2) {
      EXPECT_TRUE(w.optGrad[0]->Value());
      EXPECT_TRUE(w.optcolorGrad[0]->Value());
      EXPECT_TRUE(Shown(w.FraGrad));
    }
    // The stored type changes in all five cases, so each click has to clear the flag.
    EXPECT_EQ(common::Program().NothingToSave, c.before == c.after);
  }
}

TEST_F(FillBorderTest, BorderOptionsStoreTheirType) {
  Sp().UserPicSlot = -1;
  // As with fills, the gradient option turns a stored Diagonal (4) into Horizontal (3).
  struct Case { int16_t before; int option; int16_t after; bool dim; } cases[] = {
      {1, 0, 0, false}, {0, 1, 1, true}, {0, 2, 3, true}, {4, 2, 3, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before * 10 + c.option);
    Path(1).BorderType = c.before;
    OpenRegion1();
    redraws = 0;
    QTest::mouseClick(w.optBordType[c.option], Qt::LeftButton);
    EXPECT_EQ(Path(1).BorderType, c.after);
    EXPECT_EQ(Shown(w.FraBordDim), c.dim);
    EXPECT_EQ(redraws, 1);
    // For None the test leaves the colour target open. The other options must point the colour
    // tools at the border, target 2.
    if (c.option != 0) {
      EXPECT_EQ(w.W.ColorTarget, 2);
    }
  }
}

TEST_F(FillBorderTest, DirectionGoesToTheTargetOfTheColourTools) {
  // Target 2 sends the direction to the border, targets 3 and 4 send it to the fill, and 1 and 5
  // store it nowhere. Diagonal is stored as type 4.
  struct Case { int target; int16_t fill, border; } cases[] = {{1, 1, 1}, {2, 1, 4}, {3, 4, 1}, {4, 4, 1}, {5, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    Select();
    w.W.ActiveRegion = 1;
    Path(1).FillType = 1;
    Path(1).BorderType = 1;
    // The previous case ended on Diagonal. Going back to Horizontal first makes the next click a
    // change of option.
    w.optGrad[0]->setChecked(true);
    w.W.ColorTarget = static_cast<int16_t>(c.target);
    redraws = 0;
    QTest::mouseClick(w.optGrad[2], Qt::LeftButton);  // Diagonal
    EXPECT_EQ(Path(1).FillType, c.fill);
    EXPECT_EQ(Path(1).BorderType, c.border);
    // The redraw is expected for targets 1 and 5 as well, where neither type changes.
    EXPECT_EQ(redraws, 1);
  }
}

TEST_F(FillBorderTest, ColourSlotOptionsAndSwatchesPointTheWheel) {
  Path(1).FillType = 3;
  Path(1).FillGrad1 = 0x010203;
  Path(1).FillGrad2 = 0x040506;
  OpenRegion1();
  // A click on a swatch has to do the whole job of its slot option: check the option, set the
  // slot, and load the colour and the caption.
  QTest::mouseClick(w.lblcolor[5], Qt::LeftButton);
  EXPECT_TRUE(w.optcolorGrad[1]->Value());
  EXPECT_EQ(w.W.ColorSlot, 2);
  EXPECT_EQ(w.lblCurcolor->BackColor(), 0x040506u);
  EXPECT_EQ(w.lblColorWheel->Caption(), w.Label[28]->Caption());
  QTest::mouseClick(w.lblcolor[4], Qt::LeftButton);
  EXPECT_EQ(w.W.ColorSlot, 1);
  EXPECT_EQ(w.lblCurcolor->BackColor(), 0x010203u);
  // Without a region target (the background) the slot options store and point nothing.
  w.W.ColorTarget = 1;
  // Slot 1 was chosen last, so a handler that ignored the target would move the slot to 2 here.
  QTest::mouseClick(w.optcolorGrad[1], Qt::LeftButton);
  EXPECT_EQ(w.W.ColorSlot, 1);
  EXPECT_EQ(Path(1).FillType, 3);
}

TEST_F(FillBorderTest, WidthBeyondTheListShowsTheLastItemAndStaysStored) {
  Sp().UserPicSlot = -1;
  Path(1).BorderType = 1;
  Path(1).BorderWidth = 250;  // only template or library data holds such a width
  OpenRegion1();
  // Half of 250 is 125, beyond the last index 96, so the list stops at 192. Only the display is
  // limited.
  EXPECT_EQ(w.cmbBorderwidth->currentText(), "192");
  EXPECT_EQ(Path(1).BorderWidth, 250);
}

TEST_F(FillBorderTest, WidthListStoresTheWidthAndZeroMeansNoBorder) {
  Sp().UserPicSlot = -1;
  Path(1).BorderType = 1;
  Path(1).BorderWidth = 8;
  Path(1).BorderColor = canvastest::kBlackOle;
  OpenRegion1();
  redraws = 0;
  // Choosing width 0 also sets the type to None, but the way back is not symmetrical: a later
  // width above 0 leaves the type at None.
  w.cmbBorderwidth->SetListIndex(0);  // "0"
  EXPECT_EQ(Path(1).BorderWidth, 0);
  EXPECT_EQ(Path(1).BorderType, 0);
  EXPECT_TRUE(w.optBordType[0]->Value());
  EXPECT_TRUE(Shown(w.FraBordDim));  // the None option's own handler did not run
  EXPECT_EQ(redraws, 1);

  w.cmbBorderwidth->SetListIndex(3);  // "6" on a border of type None
  EXPECT_EQ(Path(1).BorderWidth, 6);
  EXPECT_EQ(Path(1).BorderType, 0);
  // The object spans x from 50 to 150, so x = 50 lies on its left edge and x = 30 outside it on
  // the white picture.
  EXPECT_EQ(Pixel(50, 100), 0xFF0000u);  // the edge shows the red fill, no black border
  EXPECT_EQ(Pixel(30, 100), 0xFFFFFFu);

  // The width of 6 stored while the type was None takes effect now, without being chosen again.
  QTest::mouseClick(w.optBordType[1], Qt::LeftButton);
  EXPECT_EQ(Pixel(50, 100), 0x000000u);
}

TEST_F(FillBorderTest, FillOpacityIsStoredAndComposed) {
  Path(1).FillType = 1;
  Path(1).FillColor = canvastest::kRedOle;
  Path(2).FillType = 0;  // region 2 empty, so region 1 shows at the centre
  OpenRegion1();
  w.cmbTransparency[1]->SetListIndex(10);
  EXPECT_EQ(Path(1).FillAlpha, 255);
  EXPECT_EQ(Pixel(100, 100), 0xFF0000u);
  w.cmbTransparency[1]->SetListIndex(5);
  EXPECT_EQ(Path(1).FillAlpha, 127);
  const QRgb p = Pixel(100, 100);
  // Red over white keeps the red channel at 255. Green and blue become 255 - 127 = 128, with one
  // step of tolerance for rounding in the blend.
  EXPECT_EQ(qRed(p), 255);
  EXPECT_LE(std::abs(qGreen(p) - 128), 1);
  EXPECT_LE(std::abs(qBlue(p) - 128), 1);
  EXPECT_FALSE(common::Program().NothingToSave);
}

TEST_F(FillBorderTest, BorderAndTextListsStoreTheirOpacity) {
  Select();
  w.W.ActiveRegion = 2;
  w.cmbTransparency[0]->SetListIndex(2);
  // The third list writes FillAlpha, the same field that the fill list stores, while the first
  // writes BorderAlpha.
  w.cmbTransparency[2]->SetListIndex(7);
  EXPECT_EQ(Path(2).BorderAlpha, 51);
  EXPECT_EQ(Path(2).FillAlpha, 178);
  w.W.InCodeChange = true;
  // Item 9 would store 229. While InCodeChange is set the handler must ignore the list, otherwise
  // filling a panel from code would write back rounded values.
  w.cmbTransparency[0]->SetListIndex(9);
  w.W.InCodeChange = false;
  EXPECT_EQ(Path(2).BorderAlpha, 51);
}

TEST_F(FillBorderTest, PictureFillCanBeSwitchedOffAndBack) {
  Sp().Region1HasPic = -1;
  doc->Pic1Active[s] = -1;
  doc->picBoxClip[s] = canvastest::Plain(100, 100, 0xFF0000FF);
  Path(1).FillType = records::FillPicture;
  w.W.PicturePanelMode = 1;
  OpenRegion1();
  EXPECT_TRUE(w.optFillType[3]->Value());
  EXPECT_TRUE(Shown(w.fraInsertPic));
  EXPECT_EQ(w.W.RedrawReason, 4);

  QTest::mouseClick(w.optFillType[1], Qt::LeftButton);
  // Switching off clears only the active flag. Region1HasPic stays set, which is what lets the
  // picture option bring the picture back below.
  EXPECT_EQ(doc->Pic1Active[s], 0);
  EXPECT_EQ(Sp().Region1HasPic, -1);  // the picture stays with the object
  EXPECT_FALSE(Shown(w.fraInsertPic));
  EXPECT_FALSE(Shown(w.picLittle));

  // Opening the panel already left 4 here, so it is cleared to prove that the click sets it again.
  w.W.RedrawReason = 0;
  QTest::mouseClick(w.optFillType[3], Qt::LeftButton);
  EXPECT_EQ(Path(1).FillType, records::FillPicture);
  EXPECT_EQ(doc->Pic1Active[s], -1);
  EXPECT_EQ(w.W.RedrawReason, 4);
  EXPECT_TRUE(Shown(w.fraInsertPic));
}

TEST_F(FillBorderTest, PictureOnARegionWithoutPictureStoresNothing) {
  Path(1).FillType = 1;
  OpenRegion1();
  redraws = 0;
  QTest::mouseClick(w.optFillType[3], Qt::LeftButton);
  // The option stays checked although the stored type is still 1, so here the panel and the record
  // differ on purpose.
  EXPECT_TRUE(w.optFillType[3]->Value());
  EXPECT_EQ(Path(1).FillType, 1);
  EXPECT_EQ(redraws, 0);
  EXPECT_FALSE(Shown(w.fraInsertPic));
  EXPECT_FALSE(Shown(w.picLittle));
}

TEST_F(FillBorderTest, LibraryButtonNamesTheRegionItFills) {
  Select();
  w.cmdShape[1]->Press();  // region 2's fill panel
  QTest::mouseClick(w.cmdFillPic, Qt::LeftButton);
  EXPECT_EQ(w.W.LibraryTarget, 2);
  EXPECT_TRUE(Shown(w.FraBackIcon));
  // Region 2 is active at this point, so the button has to move both the active region and the
  // library target to region 1.
  w.cmdShape[7]->Press();  // "Library": region 1
  EXPECT_EQ(w.W.LibraryTarget, 1);
  EXPECT_EQ(w.W.ActiveRegion, 1);
  EXPECT_TRUE(Shown(w.FraBackIcon));
}

}  // namespace
