// The object button bar, the region chooser, the caption labels and " Picture" on a main
// form: frames shown, panel state, messages, and the region-1 photograph in the document.
#include <QFileInfo>
#include <QPainter>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "panel_fixture.h"
#include "support/test_env.h"

namespace {

using paneltest::Message;
using paneltest::PanelTest;

using SidePanelsTest = PanelTest;

// Button 0, the background, is left out here and has its own test. The others must give exactly
// one message and stop before they touch the active region.
TEST_F(SidePanelsTest, ButtonsOnTheSelectionTellWhenNothingIsSelected) {
  for (int button : {1, 2, 3, 4, 5, 6, 7}) {
    SCOPED_TRACE(button);
    messages.clear();
    w.FraFill->show();
    w.FraRegion->show();
    // No region has this number here, so a handler that sets the region before checking the
    // selection would be noticed.
    w.W.ActiveRegion = 7;
    w.cmdShape[button]->Press();
    EXPECT_EQ(messages, (std::vector<Message>{{0, 0, 1}}));
    EXPECT_FALSE(Shown(w.FraFill));  // every button hides the panels first
    EXPECT_EQ(w.W.ActiveRegion, 7);
  }
  EXPECT_TRUE(dialogs::script::Shown().empty());  // " Picture" asked for no file
  EXPECT_EQ(redraws, 0);
}

TEST_F(SidePanelsTest, RegionButtonsOpenTheirPanelOnTheirPath) {
  // The slot goes into UserPicSlot, the option is the index expected in OptRegion, and the path is
  // the number expected in both ActiveRegion and EditorRegion.
  struct Case {
    int button;
    int16_t slot;
    int option;
    bool fill;
    int16_t path;
    QWidget* regionFrame;
  } cases[] = {
      {2, 0, 2, true, 1, w.FraMainShape},
      {2, -1, 3, false, 1, w.FraMainShape},  // a user-picture slot offers only its border
      {1, 0, 1, true, 2, w.FraSubShape},
  };
  for (const Case& c : cases) {
    // The trace number tells the cases apart: 2 * 10 + 0 = 20, 2 * 10 - 1 = 19 and 1 * 10 + 0 =
    // 10.
    SCOPED_TRACE(c.button * 10 + c.slot);
    Sp().UserPicSlot = c.slot;
    int16_t one = 1;
    // Mode 1 hides the region chooser along with the panels, so frames left open by the case
    // before cannot satisfy the checks.
    panels.HidePropertyPanels(one);
    w.W.EditorRegion = 9;
    Select();
    w.cmdShape[c.button]->Press();
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(w.OptRegion[c.option]->Value());
    EXPECT_TRUE(Shown(w.FraRegion));
    EXPECT_TRUE(Shown(c.regionFrame));
    EXPECT_EQ(Shown(w.FraFill), c.fill);
    EXPECT_EQ(Shown(w.FraBorder), !c.fill);
    EXPECT_EQ(w.W.ActiveRegion, c.path);
    EXPECT_EQ(w.W.EditorRegion, c.path);
    // The colour wheel works on the fill with target 3 and on the border with target 2, so the
    // target has to change together with the panel.
    EXPECT_EQ(w.W.ColorTarget, c.fill ? 3 : 2);
  }
}

TEST_F(SidePanelsTest, RegionOptionsSwitchPanelsButNotWhileCodeSetsThem) {
  Select();
  w.cmdShape[2]->Press();
  ASSERT_TRUE(Shown(w.FraFill));
  // A marker value: the button has just set the editor's region, and the option clicked next must
  // not do so.
  w.W.EditorRegion = 9;
  QTest::mouseClick(w.OptRegion[0], Qt::LeftButton);  // region 2 "Border "
  EXPECT_TRUE(Shown(w.FraSubShape));
  EXPECT_FALSE(Shown(w.FraMainShape));
  EXPECT_TRUE(Shown(w.FraBorder));
  EXPECT_FALSE(Shown(w.FraFill));
  EXPECT_EQ(w.W.ActiveRegion, 2);
  EXPECT_EQ(w.W.EditorRegion, 9);  // the options leave the editor's region alone

  // While this flag is set, a change of option is the program's own and must not switch panels.
  // Option 2 would otherwise bring back the fill panel and region 1.
  w.W.InCodeChange = true;
  w.OptRegion[2]->SetValue(true);
  w.W.InCodeChange = false;
  EXPECT_TRUE(Shown(w.FraBorder));
  EXPECT_EQ(w.W.ActiveRegion, 2);
}

TEST_F(SidePanelsTest, HidePropertyPanelsModesAndTheRegionChooser) {
  // The mode decides what happens to the region chooser: 1 hides it, 2 shows it, and 0 and 3 leave
  // it as these cases found it. The property panels are hidden in all four modes.
  struct Case { int16_t mode; bool before, after; } cases[] = {
      {0, true, true}, {1, true, false}, {2, false, true}, {3, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    w.FraRegion->setVisible(c.before);
    // The casts give the list one element type, which cannot be deduced from pointers to different
    // widget classes.
    for (QWidget* f : {static_cast<QWidget*>(w.FraFill), static_cast<QWidget*>(w.FraColorWheel),
                       static_cast<QWidget*>(w.FraMainShape)})
      f->show();
    int16_t mode = c.mode;
    panels.HidePropertyPanels(mode);
    EXPECT_EQ(Shown(w.FraRegion), c.after);
    EXPECT_FALSE(Shown(w.FraFill));
    EXPECT_FALSE(Shown(w.FraColorWheel));
    EXPECT_FALSE(Shown(w.FraMainShape));
  }
}

TEST_F(SidePanelsTest, TextColorNeedsTextAndShowsTheThumbnailOfTheObjectsPhotograph) {
  Select();
  // A known place and size, so that the refused press below can be shown not to have moved the
  // thumbnail. Its height of 128 also enters the position checked later.
  w.picLittle->setGeometry(20, 30, 128, 128);
  w.picLittle->hide();
  Sp().HasText = 0;
  w.cmdShape[4]->Press();
  EXPECT_EQ(messages, (std::vector<Message>{{5, 0, 1}}));
  EXPECT_EQ(w.picLittle->geometry(), QRect(20, 30, 128, 128));
  EXPECT_FALSE(Shown(w.picLittle));

  // With text but no photograph in the editor's region: no thumbnail, it would show the
  // photograph of another object.
  messages.clear();
  Sp().HasText = -1;
  // Set again before the presses, because the thumbnail depends on whether this region holds a
  // photograph.
  w.W.ActiveRegion = Sp().Region1Path;
  w.cmdShape[4]->Press();
  EXPECT_TRUE(messages.empty());
  EXPECT_FALSE(Shown(w.picLittle));
  EXPECT_TRUE(Shown(w.FraTextColors));

  // With a photograph in region 1 the thumbnail comes to the bottom of the view frame.
  Sp().Region1HasPic = -1;
  doc->Pic1Active[s] = -1;
  w.W.ActiveRegion = Sp().Region1Path;
  w.cmdShape[4]->Press();
  // The thumbnail sits directly above the horizontal scroll bar, so both heights are taken off the
  // height of the frame.
  EXPECT_EQ(w.picLittle->y(), w.picFrame->height() - 128 - w.HScroll->height());
  EXPECT_TRUE(Shown(w.picLittle));
  EXPECT_EQ(w.W.PicturePanelMode, 2);
  EXPECT_TRUE(Shown(w.FraTextColors));
  // The colour wheel waits right under the text-colour panel, the gradient frame under it.
  EXPECT_EQ(w.FraColorWheel->y(), w.FraTextColors->y() + w.FraTextColors->height());
  EXPECT_EQ(w.FraGrad->y(), w.FraColorWheel->y() + w.FraColorWheel->height());
}

TEST_F(SidePanelsTest, TextOpensTheTextPanelWithoutTheRegionChooser) {
  Select();
  w.FraRegion->show();
  w.W.ActiveRegion = 2;
  w.cmdShape[3]->Press();
  EXPECT_TRUE(Shown(w.FraText));
  EXPECT_FALSE(Shown(w.FraRegion));
  // The text button carries the active region over to the editor, although it hides the region
  // chooser.
  EXPECT_EQ(w.W.EditorRegion, 2);
}

TEST_F(SidePanelsTest, BackgroundButtonPointsTheWheelAtTheBackgroundColour) {
  Select();
  w.lblcolor[2]->SetBackColor(0x123456);
  w.optBackground[1]->SetValue(true);
  for (int16_t converted : {0, -1}) {
    SCOPED_TRACE(converted);
    // The selection is set again in each round, so that the second press starts from the same
    // state as the first.
    doc->CurSprite = static_cast<int16_t>(s);
    doc->PicFromFile[0].Region1 = converted;
    w.cmdShape[0]->Press();
    EXPECT_TRUE(Shown(w.FraBackground));
    EXPECT_TRUE(Shown(w.FraColorWheel));
    EXPECT_FALSE(Shown(w.FraRegion));
    EXPECT_EQ(w.lblCurcolor->BackColor(), 0x123456u);
    EXPECT_EQ(w.lblColorWheel->Caption(), w.Label[25]->Caption());
    // A background with transparent parts, marked by -1, gets its own target, 5, because its
    // colour is changed in another way than that of a plain one, 1.
    EXPECT_EQ(w.W.ColorTarget, converted ? 5 : 1);
  }
}

TEST_F(SidePanelsTest, CaptionLabelsSelectTheirOptions) {
  Select();
  w.cmdShape[2]->Press();
  QTest::mouseClick(w.Label[36], Qt::LeftButton);  // region 2 "Fill": its handler runs
  EXPECT_TRUE(w.OptRegion[1]->Value());
  EXPECT_TRUE(Shown(w.FraSubShape));
  EXPECT_EQ(w.W.ActiveRegion, 2);
  QTest::mouseClick(w.Label[34], Qt::LeftButton);
  EXPECT_TRUE(w.optFillType[3]->Value());
  QTest::mouseClick(w.Label[28], Qt::LeftButton);
  EXPECT_TRUE(w.optcolorGrad[1]->Value());

  // The region-1 "Fill" caption of a user-picture slot does nothing.
  Sp().UserPicSlot = -1;
  // Region 1's border option is ticked without running its handler. At the end ActiveRegion is
  // still 2, which shows that neither this line nor the click on the caption switched to region 1.
  w.OptRegion[3]->setChecked(true);
  QTest::mouseClick(w.Label[37], Qt::LeftButton);
  EXPECT_FALSE(w.OptRegion[2]->Value());
  EXPECT_EQ(w.W.ActiveRegion, 2);
}

TEST_F(SidePanelsTest, CloseButtonsHideTheirFrame) {
  // The index of a close button belongs to one frame, and the order is fixed by the form. The
  // frame is shown first, so that the press has something to hide.
  struct Case { int index; QWidget* frame; } cases[] = {
      {0, w.FraFill}, {1, w.FraTextColors}, {2, w.FraBorder}, {3, w.FraBackIcon}, {4, w.FraBackground},
      {5, w.FraText}, {6, w.fraFlag}};
  for (const Case& c : cases) {
    c.frame->show();
    w.cmdDone[c.index]->Press();
    EXPECT_FALSE(Shown(c.frame)) << c.index;
  }
}

// ---- " Picture"

class RegionPictureTest : public PanelTest {
 protected:
  std::filesystem::path dir = qmtest::MakeTempDir("region1");

  void SetUp() override {
    PanelTest::SetUp();
    auto& p = common::Program();
    p.LanguageOffset = "0";
    // Phrases in the table are padded to a fixed width, so a comparison with an object's text has
    // to ignore the trailing blanks.
    p.TextTable[11] = QString("Click to select").leftJustified(common::kPhraseWidth);
    Select();
  }
  QString Write(const char* name, const QImage& img) {
    const QString path = QString::fromStdString((dir / name).string());
    EXPECT_TRUE(img.save(path));
    return path;
  }
  // 300 x 300, blue, with its top-left quadrant transparent when `hole`.
  static QImage Photo(bool hole) {
    QImage img(300, 300, QImage::Format_ARGB32);
    // The value is an opaque blue in ARGB order. The hole is written with alpha 0, which a PNG
    // keeps and a JPEG cannot store.
    img.fill(0xFF0000FF);
    if (hole)
      for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 150; ++x) img.setPixel(x, y, 0);
    return img;
  }
  void Choose(const QString& path) {
    // The file has to be queued before the press, because the open dialog is answered inside it.
    dialogs::script::PushFile(path);
    w.cmdShape[5]->Press();
  }
};

TEST_F(RegionPictureTest, ChosenFileFillsRegionOne) {
  // The last case has a hole in the image, but JPEG drops the alpha channel, so the file counts as
  // opaque and is used directly, without a working copy.
  struct Case { const char* name; bool hole; int16_t fromFile; } cases[] = {
      {"hole.png", true, -1}, {"solid.png", false, 0}, {"hole.jpg", true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each field starts with a value that a finished load must replace. The 7 below is neither 0
    // nor -1, so a field that was skipped would show up.
    Sp().Pic1Orientation = 6;  // left from an earlier picture
    Sp().Pic1Mirror = 1;
    Sp().Region1HasPic = 0;
    Path(1).FillType = records::FillColor;
    doc->PicFromFile[s].Region1 = 7;
    w.W.PicturePanelMode = 0;
    common::Program().NothingToSave = true;
    const QString path = Write(c.name, Photo(c.hole));
    Choose(path);
    EXPECT_EQ(doc->PicFromFile[s].Region1, c.fromFile);
    if (c.fromFile) {
      // Drawn from a keyed working copy in the scratch folder, never from the user's file.
      const QString copy = Sp().Pic1File.Trimmed();
      EXPECT_NE(copy, path);
      EXPECT_TRUE(copy.contains("TempFiles")) << copy.toStdString();
      EXPECT_TRUE(QFileInfo::exists(copy));
    } else {
      EXPECT_EQ(Sp().Pic1File.Trimmed(), path);
    }
    EXPECT_EQ(Path(1).FillType, records::FillPicture);
    EXPECT_EQ(Sp().Region1HasPic, -1);
    EXPECT_EQ(doc->Pic1Active[s], -1);
    EXPECT_EQ(Sp().Refit1, -1);
    EXPECT_EQ(Sp().Pic1Orientation, 0);
    EXPECT_EQ(Sp().Pic1Mirror, 0);
    EXPECT_EQ(doc->picBoxClip[s].size(), QSize(300, 300));
    EXPECT_FALSE(common::Program().NothingToSave);
    EXPECT_TRUE(w.optFillType[3]->Value());
    EXPECT_EQ(w.W.ActiveRegion, 1);
    EXPECT_EQ(w.W.EditorRegion, 1);
    EXPECT_EQ(w.W.PicturePanelMode, 2);
    EXPECT_TRUE(Shown(w.picLittle));
    EXPECT_FALSE(Shown(w.cmdfullshape));
  }
  EXPECT_EQ(dialogs::script::Shown().back().kind, "open");
  EXPECT_TRUE(dialogs::script::Shown().back().filter.contains("*.tga"));
}

TEST_F(RegionPictureTest, EditorStaysOpenWhenItWasOpen) {
  // Mode 1 is the open editor and must survive the load. In the test above the mode starts at 0
  // and becomes 2, which shows the thumbnail instead.
  w.W.PicturePanelMode = 1;
  Choose(Write("a.png", Photo(false)));
  EXPECT_EQ(w.W.PicturePanelMode, 1);
  EXPECT_TRUE(Shown(w.fraInsertPic));
  EXPECT_FALSE(Shown(w.picLittle));
}

TEST_F(RegionPictureTest, CancelledOrUnreadableFileChangesNothing) {
  Sp().Pic1File = u"old.png";
  // This is the placeholder that a successful load removes, so HasText staying at -1 shows that
  // the text is not cleared before the file has been read.
  Sp().Text.Text = u"Click to select";
  Sp().HasText = -1;
  Path(1).FillType = records::FillColor;
  const std::filesystem::path bad = dir / "broken.png";
  // The stream is a temporary and closes at the end of the statement, so the file is complete
  // before the dialog returns its name.
  std::ofstream(bad) << "not a picture";
  // Nothing is reset between the rounds: the cancelled one must leave the start values in place
  // for the unreadable file.
  for (bool cancel : {true, false}) {
    SCOPED_TRACE(cancel);
    if (cancel) {
      dialogs::script::PushClose();
      w.cmdShape[5]->Press();
    } else {
      Choose(QString::fromStdString(bad.string()));
    }
    EXPECT_EQ(Sp().Pic1File.Trimmed(), "old.png");
    EXPECT_TRUE(common::Program().NothingToSave);
    EXPECT_EQ(Path(1).FillType, records::FillColor);
    EXPECT_EQ(Sp().Region1HasPic, 0);
    EXPECT_EQ(Sp().HasText, -1);
    EXPECT_EQ(redraws, 0);
  }
}

TEST_F(RegionPictureTest, PlaceholderTextGoesOtherTextStays) {
  // The placeholder is recognised without regard to case or surrounding blanks, and any other text
  // belongs to the user and stays.
  struct Case { const char16_t* text; bool cleared; } cases[] = {
      {u"  CLICK TO SELECT ", true}, {u"click to select", true}, {u"Hello", false}};
  const QString path = Write("p.png", Photo(false));
  for (const Case& c : cases) {
    SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
    Sp().Text.Text = QString::fromUtf16(c.text);
    Sp().HasText = -1;
    Choose(path);
    EXPECT_EQ(Sp().HasText, c.cleared ? 0 : -1);
    // The text itself must go along with the flag, or the placeholder would return as soon as
    // HasText is set again.
    EXPECT_EQ(Sp().Text.Text.Trimmed().isEmpty(), c.cleared);
  }
}

TEST_F(RegionPictureTest, TemplateIsNoLongerUntouched) {
  w.W.TemplateMode = 1;
  // The load has to clear this flag, or the template would still pass for one that the user has
  // not changed.
  w.W.TemplateUntouched = true;
  Choose(Write("t.png", Photo(false)));
  EXPECT_FALSE(w.W.TemplateUntouched);
  EXPECT_GE(redraws, 1);
  // The composed picture shows the photograph in region 1.
  EXPECT_EQ(Pixel(60, 60), 0x0000FFu);
}

}  // namespace
