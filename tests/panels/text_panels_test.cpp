// The text and text-colour panels: the typed-size, font-arrow, alignment and transparency
// rules, and the panels on a main form driven with real clicks and typing, checked in the
// object's record and in the composed picture.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

#include "canvas/doc_builder.h"
#include "canvas/window_link.h"
#include "common/program_state.h"
#include "form/main_form.h"
#include "panels/panels_services.h"
#include "panels/text_rules.h"
#include "panels/widget_events.h"
#include "support/mouse_events.h"

namespace {

using canvastest::SpriteBuilder;
using panels::TypedSize;

// ---- Rules

TEST(TextRules, TypedSizesAreEmptiedLimitedOrAccepted) {
  // `value` is compared only when the kind is not Empty, so the 0 in the Empty rows is filler.
  struct Row {
    const char* typed;
    int limit;
    TypedSize::Kind kind;
    double value;
  };
  // The upper limit is inclusive: 500 is accepted as it is, while 500.4 is already limited to 500.
  // At the lower end 0.4 counts as empty just as 0 does. Spaces around a number are tolerated, a
  // letter behind it is not.
  const Row rows[] = {
      {"12", 500, TypedSize::Accept, 12},  {" 12.5 ", 500, TypedSize::Accept, 12.5}, {"500", 500, TypedSize::Accept, 500},
      {"600", 500, TypedSize::Limit, 500}, {"500.4", 500, TypedSize::Limit, 500},   {"100", 72, TypedSize::Limit, 72},
      {"0", 500, TypedSize::Empty, 0},     {"0.4", 500, TypedSize::Empty, 0},       {"ab", 500, TypedSize::Empty, 0},
      {"", 500, TypedSize::Empty, 0},      {"-5", 500, TypedSize::Empty, 0},        {"1x", 500, TypedSize::Empty, 0},
  };
  for (const Row& r : rows) {
    const TypedSize t = panels::CheckTypedSize(r.typed, r.limit);
    EXPECT_EQ(t.kind, r.kind) << r.typed;
    if (t.kind != TypedSize::Empty) {
      EXPECT_DOUBLE_EQ(t.value, r.value) << r.typed;
    }
  }
  // Both ties go to the even neighbour: rounding halves up would turn 12.5 into 13, and cutting
  // off the fraction would turn 13.5 into 13.
  EXPECT_EQ(panels::WholeSize("12.5"), 12) << "halves to even";
  EXPECT_EQ(panels::WholeSize("13.5"), 14);
  EXPECT_EQ(panels::WholeSize("06"), 6);
  // -1 stands for "no usable size", whether the text is empty or the number is too large; unlike a
  // typed size, 700 is not brought down to a limit here.
  EXPECT_EQ(panels::WholeSize(""), -1);
  EXPECT_EQ(panels::WholeSize("700"), -1);
}

TEST(TextRules, FontArrowsWrapRoundTheList) {
  EXPECT_EQ(panels::NextFontIndex(0, 3), 1);
  EXPECT_EQ(panels::NextFontIndex(2, 3), 0);
  // Index -1 means that no entry is selected: next then starts at the first entry and previous at
  // the last.
  EXPECT_EQ(panels::NextFontIndex(-1, 3), 0);
  EXPECT_EQ(panels::PreviousFontIndex(2, 3), 1);
  EXPECT_EQ(panels::PreviousFontIndex(0, 3), 2);
  EXPECT_EQ(panels::PreviousFontIndex(-1, 3), 2);
  // An empty list has nothing to wrap to and gives -1; a bare remainder by the count would divide
  // by zero here.
  EXPECT_EQ(panels::NextFontIndex(0, 0), -1);
  EXPECT_EQ(panels::PreviousFontIndex(-1, 0), -1);
}

TEST(TextRules, StoredValuesNameTheirButtonsAndListEntries) {
  // One run of six buttons serves both directions: 0 to 2 across, 3 to 5 up and down, so a stored
  // up-down value of 2 is button 2 + 3 = 5. A value outside 0 to 2 has no button and gives -1.
  EXPECT_EQ(panels::AcrossButton(0), 0);
  EXPECT_EQ(panels::AcrossButton(2), 2);
  EXPECT_EQ(panels::AcrossButton(3), -1);
  EXPECT_EQ(panels::UpDownButton(0), 3);
  EXPECT_EQ(panels::UpDownButton(2), 5);
  EXPECT_EQ(panels::UpDownButton(-1), -1);
  // The expected entries equal alpha * 10 / 255 rounded to the nearest: 38 gives 1.49 and entry 1,
  // 64 gives 2.51 and entry 3, and both 127 and 128 land on 5.
  for (auto [alpha, entry] : {std::pair{0, 0}, {128, 5}, {38, 1}, {255, 10}, {64, 3}, {127, 5}})
    EXPECT_EQ(panels::TransparencyEntry(static_cast<int16_t>(alpha)), entry) << alpha;
  // Only spaces at the two ends go. The line break stops the trimming from the right, so the space
  // in front of it stays.
  EXPECT_EQ(panels::TrimSpaces("  a b \r\n "), "a b \r\n");
}

// ---- The panels on a form

class TextPanelsTest : public ::testing::Test {
 protected:
  // `link` is built from the form and the document, and `panels` from the form, so those two are
  // declared first. Members are constructed in this order and destroyed in reverse.
  form::MainForm w;
  std::unique_ptr<canvas::Document> doc = canvas::Document::Create();
  canvas::CanvasWindowLink link{w, *doc};
  panels::PanelServices panels{w};
  int s = 0;
  // Counts the calls of the link's DrawPickMap hook, which the tests take as the number of
  // recompositions.
  int redraws = 0;

  // Leaves one selected object with the text "Hello", attached panels and filled lists. Tests
  // change the record directly and then open a panel, so each starts from these values.
  void SetUp() override {
    common::ResetProgram();
    panels::PanelNeighbours n;
    n.Doc = doc.get();
    n.Canvas = &link;
    panels.Attach(n);
    panels.ConnectTextPanels();
    panels.ConnectColourTools();
    link.DrawPickMap = [this] { ++redraws; };
    // The positions matter to the tests: 0 is the object's own font, 1 the second choice, and 2
    // the last entry, where the arrows wrap.
    for (const char* f : {"DejaVu Sans", "DejaVu Serif", "Zeta Missing"}) w.cmbFontType->AddItem(f);
    // Eleven entries in steps of ten, so the list index is the percentage divided by 10: index 5
    // reads "50".
    for (int v = 0; v <= 100; v += 10) w.cmbTransparency[2]->AddItem(QString::number(v));
    w.picDisplay->setGeometry(18, 18, 800, 600);
    w.PicOriginal->SetPicture(canvastest::Plain(400, 300), true);
    // The box covers x from 50 to 350, so its middle is x = 200; the ink checks use these numbers
    // to tell left from right.
    SpriteBuilder b(*doc, {50, 50, 300, 200});
    b.Path(1, true, canvastest::kWhiteOle);  // the shape, white on the white picture
    b.Box(1, records::CurveRectangle, 50, 50, 300, 200);
    b.Path(2, true, canvastest::kBlackOle);  // the text box, coloured by its own fill
    b.Box(2, records::CurveTextBox, 50, 50, 300, 200);
    s = b.Slot();
    auto& sp = doc->Sprites[s];
    sp.Center = {200, 150};
    // The text takes its colour from path 2, the same path that TextPath() returns.
    sp.TextColorPath = 2;
    // The record keeps its flags as -1 for true and 0 for false, and the tests compare with those
    // exact values.
    sp.HasText = -1;
    sp.Text.Text = u"Hello";
    sp.Text.FontName = u"DejaVu Sans";
    sp.Text.FontSize = 20;
    sp.Text.TextAlign = 0;
    sp.Text.LineAlign = 1;
    doc->CurSprite = static_cast<int16_t>(s);
  }
  void TearDown() override { common::ResetProgram(); }
  // Goes by the stored slot and not by CurSprite, so the object can still be read after a test has
  // cleared the selection.
  records::SpriteRecord& Sp() { return doc->Sprites[s]; }
  records::PathRecord& TextPath() { return doc->PathTable[s][2]; }
  // Columns of the picture that hold dark text pixels.
  std::pair<int, int> InkColumns() {
    const QImage& img = w.picActual->Image();
    // The bounds start crossed, at the width and -1. A picture without dark pixels returns them
    // that way, and first > second is how the tests recognise that no text is drawn.
    int lo = img.width(), hi = -1;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        if (qGray(img.pixel(x, y)) < 100) lo = std::min(lo, x), hi = std::max(hi, x);
    return {lo, hi};
  }
  static void Send(QWidget* target, QEvent::Type type, QPoint p, Qt::MouseButton b, Qt::MouseButtons bs) {
    qmtest::SendMouse(target, type, p, b, bs);
  }
  static void Click(QWidget* c, QPoint p = {2, 2}) { qmtest::ClickAt(c, p); }
  static void Type(toolkit::ComboBox* box, const QString& text) {
    // Clearing comes first so that nothing of the previous text is left in front.
    box->lineEdit()->clear();
    // One key event goes out per character, so a check on the box meets every intermediate text:
    // "600" arrives as "6", "60" and "600".
    QTest::keyClicks(box->lineEdit(), text);
  }
};

TEST_F(TextPanelsTest, OpeningShowsTheObjectWithoutChangingIt) {
  // The alignments, font, text and size all differ from SetUp's, so the checks below cannot pass
  // on values that were merely left standing.
  Sp().Text.Bold = -1;
  Sp().Text.Underline = -1;
  Sp().Text.TextAlign = 2;
  Sp().Text.LineAlign = 2;
  Sp().Text.FontName = u"DejaVu Serif";
  Sp().Text.Text = u"Two\r\nlines";
  Sp().Text.FontSize = 7;
  // `auto` drops the reference, so this is a snapshot to compare with and not another name for the
  // live record.
  const auto before = Sp();
  panels.ShowTextPanel();
  EXPECT_EQ(Sp(), before);
  EXPECT_EQ(redraws, 0);
  EXPECT_FALSE(w.FraText->isHidden());
  EXPECT_EQ(w.cmbFontType->currentText(), "DejaVu Serif");
  EXPECT_EQ(w.txtSprite->font().family(), "DejaVu Serif");
  // The record separates lines with "\r\n", the edit box with "\n"; opening converts the text for
  // display only.
  EXPECT_EQ(w.txtSprite->toPlainText(), "Two\nlines");
  // The boxes run bold, italic, underline, and a checked one holds 1 where the record holds -1.
  EXPECT_EQ(w.chkFont[0]->Value(), 1);
  EXPECT_EQ(w.chkFont[1]->Value(), 0);
  EXPECT_EQ(w.chkFont[2]->Value(), 1);
  EXPECT_TRUE(w.optalign[2]->Value()) << "right";
  EXPECT_TRUE(w.optalign[5]->Value()) << "bottom";
  EXPECT_EQ(w.cmbFontSize->currentText(), "07") << "the size box shows the object's size";

  Sp().Text.TextAlign = 7;  // no button of its own
  panels.ShowTextPanel();
  // Button 2 was checked by the first opening, so reopening has to clear it and not just skip an
  // unknown value. The up-down group is judged on its own and keeps its button.
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(w.optalign[i]->Value()) << i;
  EXPECT_TRUE(w.optalign[5]->Value());
}

TEST_F(TextPanelsTest, OpeningOnAnEmptyTextMakesTheTextColourSolidBlack) {
  TextPath().FillType = 3;
  TextPath().FillColor = 0x00FF00;
  panels.ShowTextPanel();
  EXPECT_EQ(TextPath().FillType, 3) << "a text keeps its colour";
  // Three spaces count as an empty text. This is the one case here where opening writes to the
  // path: type 3 becomes 1 and the green becomes 0.
  Sp().Text.Text = u"   ";
  panels.ShowTextPanel();
  EXPECT_EQ(TextPath().FillType, 1);
  EXPECT_EQ(TextPath().FillColor, 0);
}

TEST_F(TextPanelsTest, StyleAndAlignmentClicksWriteThroughAndRecompose) {
  panels.ShowTextPanel();
  // Opening the panel does not recompose the picture, so it is drawn once here to give the ink
  // something to be measured on.
  link.RedrawPicture();
  const auto left = InkColumns();
  ASSERT_GE(left.second, left.first) << "the text is drawn";
  EXPECT_LT(left.second, 200) << "left-aligned ink stays in the box's left half";

  QTest::mouseClick(w.optalign[2], Qt::LeftButton);
  EXPECT_EQ(Sp().Text.TextAlign, 2);
  // The two groups of buttons write separate fields: SetUp's 1 survives a click on an across
  // button.
  EXPECT_EQ(Sp().Text.LineAlign, 1);
  // No RedrawPicture call stands before this, so the moved ink shows that the click recomposed by
  // itself.
  const auto right = InkColumns();
  EXPECT_GT(right.first, 200) << "right-aligned ink lies in the right half";
  EXPECT_LE(right.second, 350);

  QTest::mouseClick(w.optalign[3], Qt::LeftButton);
  EXPECT_EQ(Sp().Text.LineAlign, 0);
  QTest::mouseClick(w.chkFont[0], Qt::LeftButton);
  EXPECT_EQ(Sp().Text.Bold, -1);
  EXPECT_TRUE(w.txtSprite->font().bold());
  QTest::mouseClick(w.chkFont[0], Qt::LeftButton);
  EXPECT_EQ(Sp().Text.Bold, 0);
  QTest::mouseClick(w.chkFont[1], Qt::LeftButton);
  EXPECT_EQ(Sp().Text.Italic, -1);

  // -1 selects nothing. The clicks still reach the widgets, but the record must keep what the
  // earlier clicks stored.
  doc->CurSprite = -1;
  const int before = redraws;
  QTest::mouseClick(w.chkFont[2], Qt::LeftButton);
  QTest::mouseClick(w.optalign[0], Qt::LeftButton);
  EXPECT_EQ(Sp().Text.Underline, 0);
  EXPECT_EQ(Sp().Text.TextAlign, 2);
  EXPECT_EQ(redraws, before) << "nothing selected, nothing done";
}

TEST_F(TextPanelsTest, TypedSizesAreCheckedAsTheyAreTyped) {
  panels.ShowTextPanel();
  struct Row {
    const char* typed;
    const char* shown;
    int16_t size;
  };
  // Each keystroke is checked: a lone "-" is no number, so "-5" ends as "5".
  const Row rows[] = {{"600", "500", 500}, {"0", "", 500}, {"ab", "", 500}, {"-5", "5", 5}, {"12.5", "12.5", 12}, {"36", "36", 36}};
  // The rows build on each other: an emptied box leaves the record alone, so "0" and "ab" still
  // find the 500 stored by "600". "12.5" stays in the box as typed, while the record takes the
  // whole size 12.
  for (const Row& r : rows) {
    Type(w.cmbFontSize, r.typed);
    EXPECT_EQ(w.cmbFontSize->currentText(), r.shown) << r.typed;
    EXPECT_EQ(Sp().Text.FontSize, r.size) << r.typed;
  }
  // A pick from the list sends no key events and must reach the record all the same. 156 has to be
  // an entry, since findText gives -1 for a text it does not find.
  w.cmbFontSize->SetListIndex(w.cmbFontSize->findText("156"));
  EXPECT_EQ(Sp().Text.FontSize, 156);

  const auto before = Sp();
  // This box sets only the font of the edit box. Its limit is 72 and it keeps fractions such as
  // 9.5, where the object's size is limited at 500 and stored whole.
  Type(w.cmbtxtspritesize, "100");
  EXPECT_EQ(w.cmbtxtspritesize->currentText(), "72");
  EXPECT_DOUBLE_EQ(w.txtSprite->font().pointSizeF(), 72);
  Type(w.cmbtxtspritesize, "9.5");
  EXPECT_DOUBLE_EQ(w.txtSprite->font().pointSizeF(), 9.5);
  Type(w.cmbtxtspritesize, "x");
  EXPECT_EQ(w.cmbtxtspritesize->currentText(), "");
  w.cmbtxtspritesize->SetListIndex(w.cmbtxtspritesize->findText("28"));
  EXPECT_DOUBLE_EQ(w.txtSprite->font().pointSizeF(), 28);
  EXPECT_EQ(Sp(), before) << "the edit box's size never reaches the object";
}

TEST_F(TextPanelsTest, FontArrowsStepThroughTheListAndWrapRound) {
  panels.ShowTextPanel();  // "DejaVu Sans", the first entry
  // Pictures 5 and 4 are the previous and next arrows; the index goes 0, 2, 0 here and the list
  // pick below makes it 1.
  Click(w.imgInsert[5]);
  EXPECT_EQ(w.cmbFontType->ListIndex(), 2) << "previous on the first gives the last";
  EXPECT_EQ(Sp().Text.FontName.Trimmed(), "Zeta Missing");
  EXPECT_EQ(w.txtSprite->font().family(), "Zeta Missing");
  // Taken after the first arrow, so only the second step is counted; a step that recomposed twice
  // would give before + 2.
  const int before = redraws;
  Click(w.imgInsert[4]);
  EXPECT_EQ(w.cmbFontType->ListIndex(), 0) << "next on the last gives the first";
  EXPECT_EQ(Sp().Text.FontName.Trimmed(), "DejaVu Sans");
  EXPECT_EQ(redraws, before + 1) << "one step, one recomposition";
  w.cmbFontType->SetListIndex(1);
  EXPECT_EQ(Sp().Text.FontName.Trimmed(), "DejaVu Serif") << "picking in the list";
}

TEST_F(TextPanelsTest, EnterStoresTheWholePanel) {
  panels.ShowTextPanel();
  w.txtSprite->setPlainText("  New\ntext  ");
  w.cmbFontType->SetListIndex(1);
  Type(w.cmbFontSize, "30");
  Sp().Text.FontSize = 20;  // typed sizes write through; "Enter" stores the box again
  w.W.InCodeChange = true;
  w.chkFont[1]->SetValue(1);
  w.optalign[1]->SetValue(true);
  w.optalign[3]->SetValue(true);
  w.W.InCodeChange = false;
  // Set to true so that the false expected below can only come from the click.
  common::Program().NothingToSave = true;
  QTest::mouseClick(w.cmdChangeText, Qt::LeftButton);
  EXPECT_EQ(Sp().HasText, -1);
  // The edit box's "\n" is stored as "\r\n", the reverse of what opening the panel does.
  EXPECT_EQ(Sp().Text.Text.Trimmed(), "New\r\ntext");
  EXPECT_EQ(Sp().Text.FontName.Trimmed(), "DejaVu Serif");
  // The record was put back to 20 by hand, so 30 shows that the click read the size box.
  EXPECT_EQ(Sp().Text.FontSize, 30);
  EXPECT_EQ(Sp().Text.Italic, -1);
  EXPECT_EQ(Sp().Text.Bold, 0);
  EXPECT_EQ(Sp().Text.TextAlign, 1);
  EXPECT_EQ(Sp().Text.LineAlign, 0);
  EXPECT_FALSE(common::Program().NothingToSave);
  const auto ink = InkColumns();
  EXPECT_LT(ink.first, ink.second) << "the new text is drawn";

  // A box without a usable size keeps the object's size; an empty text means no text.
  w.cmbFontSize->setEditText("");
  // Only spaces, which must clear the HasText flag as well as the text.
  w.txtSprite->setPlainText("   ");
  QTest::mouseClick(w.cmdChangeText, Qt::LeftButton);
  EXPECT_EQ(Sp().Text.FontSize, 30);
  EXPECT_EQ(Sp().HasText, 0);
  EXPECT_EQ(Sp().Text.Text.Trimmed(), "");
  EXPECT_GT(InkColumns().first, InkColumns().second) << "no text pixels are left";
}

TEST_F(TextPanelsTest, TextColourPanelShowsThePathsColourKind) {
  struct Row {
    int16_t fillType;
    int option;  // optcolortext checked, -1 none
    int grad;    // optGrad checked, -1 not looked at
    int16_t slot;
    bool gradPanel;
  };
  // The gradient buttons do not follow the order of the stored types: type 2 is button 1, type 3
  // button 0 and type 4 button 2. Type 9 is unknown and checks neither option.
  const Row rows[] = {{1, 0, -1, 0, false}, {2, 1, 1, 1, true}, {3, 1, 0, 1, true}, {4, 1, 2, 1, true}, {9, -1, -1, -1, false}};
  TextPath().FillColor = 0x0000FF;
  TextPath().FillGrad1 = 0x00FF00;
  TextPath().FillGrad2 = 0xFF0000;
  TextPath().FillAlpha = 128;
  w.Label[25]->SetCaption("Colour");
  w.Label[27]->SetCaption("Colour 1");
  for (const Row& r : rows) {
    // Puts the panel state back before each row, so no row can pass on what the previous one left.
    // For type 9 the expected slot is the -1 set here: it must stay untouched.
    w.FraGrad->hide();
    w.W.ColorSlot = -1;
    w.W.ActiveRegion = 0;
    w.lblColorWheel->SetCaption("?");
    TextPath().FillType = r.fillType;
    // Copies all paths of the object, so a change to the shape's path would be noticed too.
    const auto before = doc->PathTable[s];
    panels.ShowTextColorPanel();
    EXPECT_EQ(doc->PathTable[s], before) << "opening changes nothing, type " << r.fillType;
    EXPECT_EQ(w.W.ActiveRegion, 2);
    EXPECT_EQ(w.W.ColorTarget, 4);
    EXPECT_EQ(w.W.ColorSlot, r.slot) << r.fillType;
    EXPECT_EQ(w.optcolortext[0]->Value(), r.option == 0) << r.fillType;
    EXPECT_EQ(w.optcolortext[1]->Value(), r.option == 1) << r.fillType;
    if (r.grad >= 0) {
      EXPECT_TRUE(w.optGrad[r.grad]->Value()) << r.fillType;
    }
    EXPECT_EQ(!w.FraGrad->isHidden(), r.gradPanel) << r.fillType;
    EXPECT_FALSE(w.FraTextColors->isHidden());
    EXPECT_FALSE(w.FraColorWheel->isHidden());
    // The three colour fields are filled for every type, even those the type does not use.
    EXPECT_EQ(w.lblcolor[1]->BackColor(), 0x0000FFu);
    EXPECT_EQ(w.lblcolor[4]->BackColor(), 0x00FF00u);
    EXPECT_EQ(w.lblcolor[5]->BackColor(), 0xFF0000u);
    // Alpha 128 is 50.2 percent of 255 and selects entry 5.
    EXPECT_EQ(w.cmbTransparency[2]->ListIndex(), 5);
    EXPECT_TRUE(w.optcolorGrad[0]->Value());
    // The wheel takes its caption and current colour from the active slot: the single colour for a
    // solid fill, the first gradient colour for a gradient.
    if (r.option == 0) {
      EXPECT_EQ(w.lblColorWheel->Caption(), "Colour");
      EXPECT_EQ(w.lblCurcolor->BackColor(), 0x0000FFu);
    } else if (r.option == 1) {
      EXPECT_EQ(w.lblColorWheel->Caption(), "Colour 1") << r.fillType;
      EXPECT_EQ(w.lblCurcolor->BackColor(), 0x00FF00u) << r.fillType;
    }
  }
}

TEST_F(TextPanelsTest, ChoosingGradientGivesAHorizontalGradientBetweenTheTwoColours) {
  TextPath().FillType = 1;
  TextPath().FillGrad1 = 0x0000FF;
  TextPath().FillGrad2 = 0xFF0000;
  panels.ShowTextColorPanel();
  // Shown by hand so that its closing can be observed.
  w.FraText->show();
  QTest::mouseClick(w.optcolortext[1], Qt::LeftButton);
  EXPECT_EQ(TextPath().FillType, 3);
  EXPECT_EQ(w.W.ColorTarget, 4);
  EXPECT_EQ(w.W.ColorSlot, 1);
  EXPECT_TRUE(w.FraText->isHidden()) << "the text panels closed first";
  EXPECT_FALSE(w.FraGrad->isHidden());
  EXPECT_FALSE(w.FraColorWheel->isHidden());
  // The next picked colour is the gradient's first colour.
  uint32_t green = 0x00FF00;
  // The target and slot left by the click decide where the colour goes: slot 1 is FillGrad1, and
  // FillColor keeps SetUp's black.
  panels.ApplyPickedColor(green);
  EXPECT_EQ(TextPath().FillGrad1, 0x00FF00);
  EXPECT_EQ(TextPath().FillColor, 0);

  // Going back to solid returns to slot 0 and closes the gradient panel, so the next pick would no
  // longer land in the gradient.
  QTest::mouseClick(w.optcolortext[0], Qt::LeftButton);
  EXPECT_EQ(TextPath().FillType, 1);
  EXPECT_EQ(w.W.ColorSlot, 0);
  EXPECT_TRUE(w.FraGrad->isHidden());
}

TEST_F(TextPanelsTest, EditorCornersFoldTheEditorIntoItsThumbnail) {
  w.picFrame->setGeometry(0, 124, 1920, 800);
  w.fraInsertPic->show();
  w.picLittle->hide();
  for (int corner = 0; corner < 4; ++corner) {
    // Each click leaves mode 2 and a moved thumbnail, so both are put back before the next corner
    // is tried.
    w.W.PicturePanelMode = 1;
    w.picLittle->move(20, 5);
    Click(w.imgInsert[corner]);
    EXPECT_EQ(w.W.PicturePanelMode, 2) << corner;
    // The thumbnail rests on the lower edge of the frame, just above the horizontal scroll bar;
    // only y is set by this rule, starting from 5.
    EXPECT_EQ(w.picLittle->y(), w.picFrame->height() - w.picLittle->height() - w.HScroll->height()) << corner;
    EXPECT_TRUE(w.fraInsertPic->isHidden());
    EXPECT_FALSE(w.picLittle->isHidden());
  }
}

}  // namespace
