// Retouching a turned or mirrored picture with transparent parts, as a user does it in the
// window: the picture comes back with its colours changed and nothing else, however it was
// turned or mirrored before, and later redraws from its working copy agree.
#include <QPainter>

#include "default_data.h"
#include "retouch/frm_colormatrix1.h"
#include "window_fixture.h"

namespace {

namespace fs = std::filesystem;
using dialogs::script::PushAct;
using dialogs::script::PushFile;
using dialogs::script::PushPress;

class RetouchWindowTest : public qmtest::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    qmtest::CopyDefaultData(home);
    WriteManifest();
  }
  // 300 x 200: opaque red on the left third, fully transparent elsewhere, so a turn, a
  // mirror or a second turn each moves the opaque part somewhere else.
  QString TransparentPng(const char* name) {
    QImage png(300, 200, QImage::Format_ARGB32);
    png.fill(Qt::transparent);
    QPainter(&png).fillRect(0, 0, 100, 200, QColor(220, 40, 30));
    const QString path = QString::fromStdString((home / name).string());
    EXPECT_TRUE(png.save(path));
    return path;
  }
  // The dialog's answers: Grey and its OK, then Update.
  static void RetouchGrey() {
    PushAct([](QWidget* d) {
      auto* dialog = static_cast<retouch::frmcolormatrix1*>(d);
      dialog->cmdMasterControl[4]->Press();
      dialog->cmdOK[4]->Press();
    });
    PushPress(3);
  }
  // Which pixels of `picture` within `area` differ from the colour `back` (0xRRGGBB).
  static std::vector<bool> Covered(const QImage& picture, const QRect& area, QRgb back) {
    std::vector<bool> mask;
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x) mask.push_back((picture.pixel(x, y) & 0xFFFFFF) != back);
    return mask;
  }
  static int Reds(const QImage& picture, const QRect& area) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x) {
        const QRgb p = picture.pixel(x, y);
        n += qRed(p) > 150 && qGreen(p) < 100 && qBlue(p) < 100;
      }
    return n;
  }
  static bool IsGrey(QRgb p) { return std::abs(qRed(p) - qGreen(p)) <= 2 && std::abs(qGreen(p) - qBlue(p)) <= 2; }
};

TEST_F(RetouchWindowTest, ATurnedTransparentRegionPictureIsTurnedOnceAfterARetouch) {
  auto& w = Start();
  dialogs::script::Reset();
  w.W.AskCanvasSize = true;
  PushPress(0);  // Shapes: the size dialog's OK
  w.cmdMain[2]->Press();
  emit w.imgShape[0]->Click();
  auto& doc = *w.Doc;
  ASSERT_EQ(doc.CurSprite, 1);
  const auto& sp = doc.Sprites[1];
  w.cmdShape[2]->click();  // region 1: the fill panel
  PushFile(TransparentPng("cut-out.png"));
  w.cmdNewPicture->Press();
  ASSERT_EQ(doc.PicFromFile[1].Region1, -1) << "a picture with transparent parts, drawn from its working copy";
  Click(w.Label9);  // the thumbnail opens the editor
  emit w.imgRotpicinsert[1]->Click();  // a quarter turn clockwise
  ASSERT_EQ(sp.Pic1Orientation, 1);

  const QRect area(sp.Bounds.Left, sp.Bounds.Top, sp.Bounds.Width, sp.Bounds.Height);
  const QRgb back = w.picActual->Image().pixel(5, 5) & 0xFFFFFF;
  const std::vector<bool> turned = Covered(w.picActual->Image(), area, back);
  EXPECT_GT(Reds(w.picActual->Image(), area), 1000);
  RetouchGrey();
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
  EXPECT_EQ(Reds(w.picActual->Image(), area), 0) << "the picture is grey now";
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

  RetouchGrey();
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
