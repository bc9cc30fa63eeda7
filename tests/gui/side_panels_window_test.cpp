// The side panels in the whole window on the default data folder: a library shape styled
// through its region panel, and a template placeholder filled by " Picture".
#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <cstdlib>

#include "canvas/document.h"
#include "gui/default_data.h"
#include "gui/window_fixture.h"

namespace {

using common::Program;

class SidePanelsWindowTest : public qmtest::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    qmtest::CopyDefaultData(home);
    WriteManifest();
    Setting("Options", "LanguageOffset", "0");
    Setting("Options", "PictureLanguage", "none");
  }
  // Presses and releases the left button on the display at picture pixel `p`.
  static void Click(shell::frmQMRMain& w, QPoint p) {
    const auto& v = w.Canvas->Session().View();
    const double sx = double(v.TruePicRect.Width) / v.ViewRect.Width, sy = double(v.TruePicRect.Height) / v.ViewRect.Height;
    const QPointF d(v.TruePicRect.Left + (p.x() - v.ViewRect.Left) * sx, v.TruePicRect.Top + (p.y() - v.ViewRect.Top) * sy);
    for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent e(type, d, w.picDisplay->mapToGlobal(d), Qt::LeftButton,
                    type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(w.picDisplay, &e);
    }
  }
  static bool Shown(shell::frmQMRMain& w, const QWidget* c) { return c->isVisibleTo(&w); }
};

TEST_F(SidePanelsWindowTest, ALibraryShapeOpensOnItsRegionOneFillAndTakesAGradient) {
  auto& w = Start();
  dialogs::script::Reset();
  w.W.AskCanvasSize = false;
  w.cmdMain[2]->Press();  // Shapes
  emit w.imgShape[0]->Click();
  auto& doc = *w.Doc;
  ASSERT_EQ(doc.CurSprite, 1);
  const auto& sp = doc.Sprites[1];
  // The insert pressed "Shape" and "Region 1": the region-1 fill panel is open.
  EXPECT_TRUE(Shown(w, w.FraRegion));
  EXPECT_TRUE(Shown(w, w.FraMainShape));
  EXPECT_TRUE(Shown(w, w.FraFill));
  EXPECT_EQ(w.W.ActiveRegion, sp.Region1Path);
  EXPECT_EQ(w.W.ColorTarget, 3);
  auto& path = doc.PathTable[1][sp.Region1Path];
  path.FillColor = 0x0000FF;
  path.FillGrad1 = 0x0000FF;
  path.FillGrad2 = 0xFF0000;
  const QImage before = w.picActual->Image();

  QTest::mouseClick(w.Label[30], Qt::LeftButton);  // the "Gradient" caption
  EXPECT_EQ(path.FillType, records::FillHorizontal);
  EXPECT_TRUE(Shown(w, w.FraGrad));
  EXPECT_EQ(w.FraGrad->y(), w.FraColorWheel->y() + w.FraColorWheel->height());
  const QImage horizontal = w.picActual->Image();
  EXPECT_NE(horizontal, before);
  QTest::mouseClick(w.optGrad[1], Qt::LeftButton);  // Vertical
  EXPECT_EQ(path.FillType, records::FillVertical);
  EXPECT_NE(w.picActual->Image(), horizontal);
  w.cmbTransparency[1]->SetListIndex(0);  // "0": fully transparent
  EXPECT_EQ(path.FillAlpha, 0);
  EXPECT_FALSE(Program().NothingToSave);

  // A click beside the object ends the selection and closes the panels.
  Click(w, {5, 5});
  EXPECT_EQ(doc.CurSprite, -1);
  EXPECT_FALSE(Shown(w, w.FraFill));
  EXPECT_FALSE(Shown(w, w.FraRegion));
  EXPECT_EQ(dialogs::script::Misses(), 0);
}

TEST_F(SidePanelsWindowTest, AnObjectPickedAfterATemplatePictureOffersItsRegionOneFillAgain) {
  auto& w = Start();
  dialogs::script::Reset();
  w.W.AskCanvasSize = false;
  w.cmdMain[2]->Press();  // Shapes
  emit w.imgShape[0]->Click();
  w.cmdUserShape[0]->Press();  // "Yes": the object becomes a template picture
  EXPECT_FALSE(Shown(w, w.Label[37]));
  Click(w, {5, 5});
  emit w.imgShape[1]->Click();  // a plain object, in front of the first
  auto& doc = *w.Doc;
  ASSERT_EQ(doc.CurSprite, 2);
  const auto& sp = doc.Sprites[2];
  Click(w, {5, 5});
  Click(w, {sp.Bounds.Left + sp.Bounds.Width / 2, sp.Bounds.Top + sp.Bounds.Height / 2});
  ASSERT_EQ(doc.CurSprite, 2);

  w.cmdShape[2]->Press();  // "Region 1"
  EXPECT_TRUE(Shown(w, w.OptRegion[2]));
  EXPECT_TRUE(w.OptRegion[2]->isEnabled());
  EXPECT_TRUE(Shown(w, w.Label[37]));
  EXPECT_TRUE(w.Label[37]->isEnabled());
  // From the border back to the fill by the "Fill" caption, as on any plain object.
  QTest::mouseClick(w.Label[38], Qt::LeftButton);
  EXPECT_TRUE(Shown(w, w.FraBorder));
  QTest::mouseClick(w.Label[37], Qt::LeftButton);
  EXPECT_TRUE(w.OptRegion[2]->Value());
  EXPECT_TRUE(Shown(w, w.FraFill));
  EXPECT_EQ(dialogs::script::Misses(), 0);
}

TEST_F(SidePanelsWindowTest, PictureFillsThePickedPlaceholderAndItsTextGoes) {
  auto& w = Start();
  dialogs::script::Reset();
  w.cmdMain[3]->Press();  // Templates
  emit w.imgTemplate[0]->Click();
  auto& doc = *w.Doc;
  int slot = 0;
  for (int i = 1; i <= doc.SpriteCount && !slot; ++i)
    if (doc.Sprites[i].UserPicSlot == -1) slot = i;
  ASSERT_NE(slot, 0);
  const auto& sp = doc.Sprites[slot];
  const QPoint centre(sp.Bounds.Left + sp.Bounds.Width / 2, sp.Bounds.Top + sp.Bounds.Height / 2);
  Click(w, centre);
  ASSERT_EQ(doc.CurSprite, slot);
  EXPECT_TRUE(w.cmdShape[5]->isEnabled());

  QImage photo(400, 300, QImage::Format_RGB32);
  photo.fill(0xFF00C000);
  const QString file = QString::fromStdString((home / "photo.jpg").string());
  ASSERT_TRUE(photo.save(file, "JPG", 100));
  dialogs::script::PushFile(file);
  w.cmdShape[5]->Press();
  EXPECT_EQ(sp.Region1HasPic, -1);
  EXPECT_EQ(sp.HasText, 0);
  EXPECT_TRUE(sp.Text.Text.Trimmed().isEmpty());
  EXPECT_FALSE(w.W.TemplateUntouched);
  EXPECT_TRUE(Shown(w, w.picLittle));
  const QRgb c = w.picActual->Image().pixel(centre);
  EXPECT_LE(std::abs(qRed(c) - 0), 8);
  EXPECT_LE(std::abs(qGreen(c) - 0xC0), 8);
  EXPECT_LE(std::abs(qBlue(c) - 0), 8);
  EXPECT_EQ(dialogs::script::Misses(), 0);
}

}  // namespace
