// The redraws of the window keep text outlines and pictures between them: on the default
// data, after template clicks and language changes (the placeholder text and picture change
// with the language), the window's picture and pick map are those of a composition made
// afresh, and coming back to a state gives back its picture exactly.
#include <QTest>

#include "canvas/compositor.h"
#include "canvas/pick_map.h"
#include "gui/default_data.h"
#include "gui/window_fixture.h"

namespace {

class RedrawCacheWindow : public qmtest::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    qmtest::CopyDefaultData(home);
  }
  void Click(QWidget* c) { QTest::mouseClick(c, Qt::LeftButton, {}, c->rect().center()); }

  // The window's picture and pick map equal those of the same document composed afresh.
  void ExpectAsFresh(shell::frmQMRMain& w, const std::string& when) {
    canvas::ComposeEnvironment env = w.Canvas->Environment();
    env.Cache = nullptr;
    canvas::Surfaces fresh;
    fresh.PicOriginal = w.PicOriginal->Image();
    fresh.pictemplateclick = w.pictemplateclick->Image();
    canvas::ComposePicture(*w.Doc, fresh, env);
    QImage map;
    canvas::DrawPickMap(*w.Doc, map, fresh.picActual.size(), w.W.TemplateMode == 1);
    EXPECT_TRUE(w.picActual->Image() == fresh.picActual) << when;
    EXPECT_TRUE(w.picActualColor->Image() == map) << when;
    EXPECT_NE(w.picActual->Image(), w.PicOriginal->Image()) << when;
  }
};

TEST_F(RedrawCacheWindow, TemplateClicksAndLanguageChangesDrawWhatAFreshCompositionDraws) {
  auto& w = StartIn("0", "none");
  Click(w.cmdMain[3]);  // Templates
  Click(w.imgTemplate[0]);
  ExpectAsFresh(w, "template in English");
  const QImage english = w.picActual->Image();

  Click(w.imgFlag[1]);
  Click(w.lblFlag[2]);  // German: the placeholders show its phrase
  ExpectAsFresh(w, "German");
  EXPECT_NE(w.picActual->Image(), english);

  Click(w.imgFlag[1]);
  Click(w.imgLangCharacter[1]);  // a picture language: the placeholder picture
  ExpectAsFresh(w, "picture language");
  EXPECT_NE(w.picActual->Image(), english);

  Click(w.imgFlag[1]);
  Click(w.imgFlagList[3]);  // English again
  ExpectAsFresh(w, "English again");
  EXPECT_EQ(w.picActual->Image(), english);

  // Templates whose decorations are drawn from their files, one after the other and back.
  ASSERT_GE(w.cmbCategories[1]->ListCount(), 2);
  w.cmbCategories[1]->SetListIndex(1);
  ASSERT_GE(w.Templates->LstTemplateBox->ListCount(), 2);
  Click(w.imgTemplate[0]);
  ExpectAsFresh(w, "decorated template");
  const QImage decorated = w.picActual->Image();
  Click(w.imgTemplate[1]);
  ExpectAsFresh(w, "the next template");
  Click(w.imgTemplate[0]);
  ExpectAsFresh(w, "the decorated template again");
  EXPECT_EQ(w.picActual->Image(), decorated);
}

}  // namespace
