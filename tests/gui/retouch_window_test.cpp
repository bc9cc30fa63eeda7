// Retouching a turned or mirrored picture with transparent parts, as a user does it in the
// window: the picture comes back with its colours changed and nothing else, however it was
// turned or mirrored before, and later redraws from its working copy agree.
#include "cut_out_pictures.h"
#include "default_data.h"
#include "window_fixture.h"

namespace {

namespace fs = std::filesystem;
using dialogs::script::PushFile;

class RetouchWindowTest : public qmtest::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    qmtest::CopyDefaultData(home);
    WriteManifest();
  }
  QString TransparentPng(const char* name) { return qmtest::WriteCutOutPng(home / name); }
  // Which pixels of `picture` within `area` differ from the colour `back` (0xRRGGBB).
  static std::vector<bool> Covered(const QImage& picture, const QRect& area, QRgb back) {
    std::vector<bool> mask;
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x) mask.push_back((picture.pixel(x, y) & 0xFFFFFF) != back);
    return mask;
  }
  static bool IsGrey(QRgb p) { return std::abs(qRed(p) - qGreen(p)) <= 2 && std::abs(qGreen(p) - qBlue(p)) <= 2; }
};

TEST_F(RetouchWindowTest, ATurnedTransparentRegionPictureIsTurnedOnceAfterARetouch) {
  auto& w = Start();
  dialogs::script::Reset();
  qmtest::InsertShapeWithPicture(w, TransparentPng("cut-out.png"));
  auto& doc = *w.Doc;
  ASSERT_EQ(doc.CurSprite, 1);
  const auto& sp = doc.Sprites[1];
  ASSERT_EQ(doc.PicFromFile[1].Region1, -1) << "a picture with transparent parts, drawn from its working copy";
  Click(w.Label9);  // the thumbnail opens the editor
  emit w.imgRotpicinsert[1]->Click();  // a quarter turn clockwise
  ASSERT_EQ(sp.Pic1Orientation, 1);

  const QRect area(sp.Bounds.Left, sp.Bounds.Top, sp.Bounds.Width, sp.Bounds.Height);
  const QRgb back = w.picActual->Image().pixel(5, 5) & 0xFFFFFF;
  const std::vector<bool> turned = Covered(w.picActual->Image(), area, back);
  EXPECT_GT(qmtest::Reds(w.picActual->Image(), area), 1000);
  qmtest::PushRetouchGrey();
  w.cmdRetouch[1]->Press();
  ASSERT_EQ(common::Program().RetouchResult, -1);

  // The working copy keeps the picture upright and transparent; the turn stays the object's.
  const QImage copy(sp.Pic1File.Trimmed());
  ASSERT_EQ(copy.size(), QSize(300, 200));
  EXPECT_EQ(qAlpha(copy.pixel(250, 100)), 0);
  EXPECT_TRUE(IsGrey(copy.pixel(50, 100)));
  EXPECT_EQ(sp.Pic1Orientation, 1);
  EXPECT_EQ(doc.picBoxClip[1].size(), QSize(200, 300)) << "the editor's picture stays turned";
  // The composed picture covers what it covered before, now in grey.
  EXPECT_EQ(Covered(w.picActual->Image(), area, back), turned);
  EXPECT_EQ(qmtest::Reds(w.picActual->Image(), area), 0) << "the picture is grey now";
  EXPECT_EQ(dialogs::script::Misses(), 0);
}

TEST_F(RetouchWindowTest, AMirroredTransparentBackgroundStaysMirroredWhenItsColourChanges) {
  auto& w = Start();
  dialogs::script::Reset();
  w.lblcolor[2]->SetBackColor(0xFFFFFF);
  PushFile(TransparentPng("back.png"));
  w.cmdBackpic->Press();
  auto& doc = *w.Doc;
  ASSERT_EQ(doc.PicFromFile[0].Region1, -1);
  w.cmdMirror[1]->Press();
  ASSERT_EQ(doc.TemplateMaster.BackMirror, -1);
  const QRect all(0, 0, 300, 200);
  const std::vector<bool> mirrored = Covered(w.PicOriginal->Image(), all, 0xFFFFFF);
  ASSERT_TRUE(mirrored.back()) << "the opaque third is on the right";

  qmtest::PushRetouchGrey();
  w.cmdRetouch[0]->Press();
  EXPECT_EQ(Covered(w.PicOriginal->Image(), all, 0xFFFFFF), mirrored);
  EXPECT_TRUE(IsGrey(w.PicOriginal->Image().pixel(280, 100)));

  // Another colour behind the picture: the working copy is drawn on it, still mirrored.
  ASSERT_EQ(w.W.ColorTarget, 5);
  const QImage chart = w.Piccolpick->Image();
  Send(w.Piccolpick, QEvent::MouseMove, {0, 81}, Qt::NoButton, Qt::NoButton);
  Click(w.Piccolpick, {0, 81});
  const QRgb picked = chart.pixel(0, 81) & 0xFFFFFF;
  ASSERT_NE(picked, 0xFFFFFFu);
  EXPECT_EQ(Covered(w.PicOriginal->Image(), all, picked), mirrored);
  EXPECT_TRUE(IsGrey(w.PicOriginal->Image().pixel(280, 100)));
  EXPECT_EQ(doc.TemplateMaster.BackMirror, -1);
  EXPECT_EQ(dialogs::script::Misses(), 0);
}

}  // namespace
