// The retouch dialog's layout for the screen, its hue strip, and its captions in a text
// language and in a picture language.
#include <QPainter>

#include "platform/toolkit/control_array.h"
#include "retouch/retouch_layout.h"
#include "retouch_dialog_fixture.h"

namespace retouch::test {
namespace {

// 0.7 * 1280 is 896 and 0.8 * 1024 is 819.2, cut to 819; half of the remaining 205 rows gives top
// 102. The 131 rows taken from the view are 27 above it, 4 for the separator and 100 for the
// controls.
TEST(RetouchLayout, WindowIsCentredAtSevenAndEightTenthsOfTheScreen) {
  const RetouchLayout l = ComputeRetouchLayout(QSize(1280, 1024));
  EXPECT_EQ(l.window, QRect(192, 102, 896, 819));
  EXPECT_EQ(l.mainButtons[0].left(), (896 - 620) / 2);
  // QRect::right() and bottom() name the last pixel inside, so the edge itself is one further.
  EXPECT_EQ(l.mainButtons[4].right() + 1, (896 - 620) / 2 + 620);
  EXPECT_EQ(l.view, QRect(0, 27, 896, 819 - 131));
  EXPECT_EQ(l.separator.top(), l.view.bottom() + 1);
  EXPECT_EQ(l.controls, QRect((896 - 580) / 2, l.separator.bottom() + 1, 580, 100));
}

TEST_F(RetouchDialogTest, DialogTakesItsLayoutOnTheScreen) {
  auto& d = OpenBackground(Solid(300, 200, qRgb(1, 1, 1)));
  // 1344 by 864 is 0.7 and 0.8 of a 1920 by 1080 screen, so this test depends on the screen it
  // runs on.
  EXPECT_EQ(d.size(), QSize(1344, 864));
  EXPECT_EQ(d.picDisplay->geometry(), QRect(0, 27, 1344, 733));
  EXPECT_EQ(d.cmdMain[3]->geometry(), QRect((1344 - 620) / 2 + 438, 9, 91, 17));
  EXPECT_EQ(d.picFraControls->geometry(), QRect(382, 764, 580, 100));
}

// Sixty columns make one hue unit and column 0 is hue -1: column 180 is 180 / 60 - 1 = 2, green.
TEST_F(RetouchDialogTest, HueStripRunsFromMagentaThroughRedGreenAndBlue) {
  auto& d = OpenBackground(Solid(300, 200, qRgb(1, 1, 1)));
  const QImage& strip = d.picHueDemo->Image();
  EXPECT_EQ(strip.pixel(0, 7), qRgb(255, 0, 255));
  EXPECT_EQ(strip.pixel(60, 7), qRgb(255, 0, 0));
  EXPECT_EQ(strip.pixel(120, 7), qRgb(255, 255, 0));
  EXPECT_EQ(strip.pixel(180, 7), qRgb(0, 255, 0));
  EXPECT_EQ(strip.pixel(300, 7), qRgb(0, 0, 255));
}

// Padding is trimmed, the remaining letters go to lower case, and the result is cut to 50
// characters.
TEST(RetouchCaptionRule, OnlyTheFirstLetterInUpperCase) {
  EXPECT_EQ(RetouchCaption("UNDO                          "), "Undo");
  EXPECT_EQ(RetouchCaption("  reset IMAGE "), "Reset image");
  EXPECT_EQ(RetouchCaption(QString(60, 'a')).size(), 50);
  EXPECT_EQ(RetouchCaption(""), "");
}

TEST_F(RetouchDialogTest, TextLanguageCaptionsComeFromTheLanguagesPhrases) {
  auto& P = common::Program();
  // The offset is text but counts rows: phrase 82 of this language is read from row 101 + 82, not
  // from the English rows filled by SetUp.
  P.LanguageOffset = "101";
  P.TextTable[101 + 82] = QString("RÜCKGÄNGIG").leftJustified(30);
  P.TextTable[101 + 52] = QString("ok").leftJustified(30);
  P.TextTable[101 + 74] = QString("sepia").leftJustified(30);
  auto& d = OpenBackground(Solid(300, 200, qRgb(1, 1, 1)));
  EXPECT_EQ(d.cmdMain[1]->Caption(), "Rückgängig");
  EXPECT_EQ(d.cmdOK[5]->Caption(), "Ok");
  EXPECT_EQ(d.lbl[5]->Caption(), "Sepia");
  EXPECT_EQ(d.cmdMain[2]->Caption(), "");  // the language has no phrase for it
}

// Sets up a language whose captions are pictures. Name j in LangPicNames belongs to picture j,
// slot 0 is only a heading, and unused slots hold "Blank".
class PictureLanguageTest : public RetouchDialogTest {
 protected:
  void SetUp() override {
    RetouchDialogTest::SetUp();
    auto& P = common::Program();
    P.PictureLanguage = "1";
    P.LangPicNames.fill("Blank");
    P.LangPicNames[0] = "pic names";
    host_ = std::make_unique<QWidget>();
    const char* names[] = {"Redo", "Sepia", "Sepia Invert", "hue invert", "OK"};
    for (int j = 1; j <= 5; ++j) {
      P.LangPicNames[j] = names[j - 1];
      // Each picture has its own width, so a test can tell by it which one was taken.
      QPixmap pm(24 + j, 12);
      pm.fill(QColor(j * 40, 0, 0));
      pictures_.Load(j, new toolkit::ImageBox(host_.get()))->SetPicture(pm);
    }
    // Open() passes this pointer to the dialog, so it must be set before a test opens one.
    // TearDown destroys the dialog while pictures_ still exists.
    langPictures = &pictures_;
  }
  std::unique_ptr<QWidget> host_;
  toolkit::ControlArray<toolkit::ImageBox> pictures_;
};

// Names match whatever their case: both "Sepia Invert" and "hue invert" are found.
TEST_F(PictureLanguageTest, ButtonsTakeTheirPicturesAndPanelCaptionsTheInvertedOnes) {
  auto& d = OpenBackground(Solid(300, 200, qRgb(1, 1, 1)));
  EXPECT_EQ(d.cmdMain[2]->Caption(), "");
  EXPECT_FALSE(d.cmdMain[2]->icon().isNull());
  EXPECT_EQ(d.cmdMain[1]->Caption(), "Undo");  // no picture: the design caption stays
  EXPECT_EQ(d.cmdMasterControl[3]->Caption(), "");  // the Sepia button: the bare phrase
  EXPECT_EQ(d.imgLangx[5]->Picture().width(), 24 + 3);  // the Sepia panel: "sepia invert"
  // The panel is closed, so isVisible() would be false in either case; isHidden() tells the
  // picture's own state.
  EXPECT_FALSE(d.imgLangx[5]->isHidden());
  EXPECT_TRUE(d.imgLangx[0]->isHidden());  // no picture: the caption's place stays empty
  EXPECT_TRUE(d.lbl[0]->isHidden());
  const auto* hue = d.imgLangx[7];
  EXPECT_EQ(hue->x(), d.picHueDemo->x() + (360 - hue->width()) / 2);
}

TEST_F(PictureLanguageTest, ANameListStartingWithBlankGivesNoPictures) {
  // The first name decides for the whole list: "OK" and "Sepia Invert" are still in slots 5 and 3,
  // yet neither picture is used.
  common::Program().LangPicNames[1] = "Blank";
  auto& d = OpenBackground(Solid(300, 200, qRgb(1, 1, 1)));
  EXPECT_EQ(d.cmdMain[2]->Caption(), "Redo");
  EXPECT_EQ(d.cmdOK[0]->Caption(), "OK");
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(d.imgLangx[i]->isHidden()) << i;
}

}  // namespace
}  // namespace retouch::test
