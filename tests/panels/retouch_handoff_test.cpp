// The "Retouch" buttons hand the background or a region picture to the retouch dialog and
// bring the result back into the canvas and the editor. The dialog is driven through the
// dialog script: a grey commit, then Update (or Cancel).
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <gtest/gtest.h>

#include "canvas/document.h"
#include "canvas/load_picture_gdiplus.h"
#include "canvas/window_link.h"
#include "common/program_state.h"
#include "form/main_form.h"
#include "panels/panels_services.h"
#include "platform/dialogs/script.h"
#include "platform/files/files.h"
#include "platform/toolkit/screen.h"
#include "retouch/frm_colormatrix1.h"

namespace {

QImage Photo(int w, int h, QRgb colour) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(colour);
  return img;
}

// Equal channels count as grey. The test pictures and the green background have unequal channels,
// so a pixel passes only after the retouch has reached it.
bool IsGrey(QRgb p) { return qRed(p) == qGreen(p) && qGreen(p) == qBlue(p); }

// A test puts a picture in place, queues the dialog's answers and presses a Retouch button: index
// 0 for the background, index 1 for the region picture. The results are then read from the program
// state, the document, the form and the files on disk.
class RetouchHandoff : public ::testing::Test {
 protected:
  RetouchHandoff() : doc(canvas::Document::Create()), link(form, *doc), panels(form) {
    common::ResetProgram();
    common::Program().MinPixels = 40000;
    common::Program().PictureLanguage = "none";
    // Scripted answers stand in for a user while a test runs; the destructor switches them off
    // again so that later tests are not affected.
    dialogs::script::Enable(true);
    dialogs::script::Reset();
    panels::PanelNeighbours n;
    n.Doc = doc.get();
    n.Canvas = &link;
    panels.Attach(n);
    panels.ConnectControls();
    // The composition's colour shows through the transparent parts of a background and becomes the
    // key colour there. Pure green reads the same in both byte orders, so it needs no conversion
    // in the checks.
    doc->TemplateMaster.BackColor = 0x00FF00;  // green
    form.picDisplay->SetSize(200, 100);
  }
  ~RetouchHandoff() override { dialogs::script::Enable(false); }

  // The dialog's answers: Grey and its OK, then Update (3) or Cancel (4).
  void RetouchGreyThen(int button) {
    // The answers must be queued before the Retouch button is pressed, because the dialog runs
    // inside that press. The cast is unchecked, so this answer fits no other dialog.
    dialogs::script::PushAct([](QWidget* w) {
      auto* d = static_cast<retouch::frmcolormatrix1*>(w);
      d->cmdMasterControl[4]->Press();
      d->cmdOK[4]->Press();
    });
    dialogs::script::PushPress(button);
  }
  // Region 1 of sprite 1, being edited, holding `picture`.
  void RegionPicture(const QImage& picture) {
    // ActiveRegion holds a path number, so 1 means region 1 here because Region1Path is 1, and a
    // test that wants region 2 sets it to 2 afterwards.
    doc->SpriteCount = 1;
    doc->CurSprite = 1;
    doc->Sprites[1].Region1Path = 1;
    doc->Sprites[1].Region2Path = 2;
    form.W.ActiveRegion = 1;
    doc->picBoxClip[1] = picture;
  }

  // Members are built in this order: the link needs the form and the document, and the panels need
  // the form. Moving one of them up would hand it an object that does not exist yet.
  form::MainForm form;
  std::unique_ptr<canvas::Document> doc;
  canvas::CanvasWindowLink link;
  panels::PanelServices panels;
};

TEST_F(RetouchHandoff, APlainBackgroundIsRecomposedWithItsFileUntouched) {
  form.PicOriginal->SetPicture(Photo(400, 300, qRgb(200, 100, 50)));
  doc->TemplateMaster.BackgroundFile = u"C:\\photos\\holiday.jpg";
  RetouchGreyThen(3);
  form.cmdRetouch[0]->Press();
  // Update leaves -1 here and Cancel leaves 0, as the cancel test shows.
  EXPECT_EQ(common::Program().RetouchResult, -1);
  EXPECT_EQ(common::Program().RetouchTarget, 0);
  EXPECT_FALSE(common::Program().RetouchHasKey);
  EXPECT_TRUE(IsGrey(form.PicOriginal->Image().pixel(10, 10)));
  EXPECT_TRUE(IsGrey(form.picActual->Image().pixel(10, 10)));  // the composition was redrawn
  EXPECT_EQ(doc->TemplateMaster.BackgroundFile.Trimmed(), "C:\\photos\\holiday.jpg");
}

TEST_F(RetouchHandoff, ATransparentBackgroundIsReloadedFromItsRewrittenWorkingCopy) {
  files::CreateFolder(files::AppPathJoin("\\TempFiles"));
  const QString file = files::AppPathJoin("\\TempFiles\\back.png");
  QImage png(300, 240, QImage::Format_ARGB32);
  png.fill(Qt::transparent);
  // The opaque block covers x 100 to 199 and y 80 to 159, so the checks at (150, 120) fall inside
  // it and those at (5, 5) outside. The painter is a temporary that ends with the statement, which
  // frees the image for saving.
  QPainter(&png).fillRect(100, 80, 100, 80, QColor(200, 100, 50));
  ASSERT_TRUE(png.save(file));
  // As the background panel shows it: the transparent parts in the composition's colour.
  QImage shown = Photo(300, 240, qRgb(0, 255, 0));
  QPainter(&shown).drawImage(0, 0, png);
  form.PicOriginal->SetPicture(shown);
  // This value marks the background as one with transparent parts, which makes the retouch pass a
  // key colour and rewrite the file.
  doc->PicFromFile[0].Region1 = -1;
  doc->TemplateMaster.BackgroundFile = file;
  RetouchGreyThen(3);
  form.cmdRetouch[0]->Press();
  auto& P = common::Program();
  EXPECT_TRUE(P.RetouchHasKey);
  EXPECT_EQ(P.RetouchKeyColor, 0x00FF00u);
  const QImage rewritten(file);
  EXPECT_EQ(qAlpha(rewritten.pixel(5, 5)), 0);  // still transparent
  EXPECT_TRUE(IsGrey(rewritten.pixel(150, 120)));
  // The file keeps real transparency, while the picture on the form has the key colour in the same
  // place.
  EXPECT_EQ(form.PicOriginal->Image().pixel(5, 5), qRgb(0, 255, 0));
  EXPECT_TRUE(IsGrey(form.PicOriginal->Image().pixel(150, 120)));
  EXPECT_EQ(form.picActual->Image().size(), QSize(300, 240));
}

TEST_F(RetouchHandoff, ARegionPictureComesBackAndTheEditorIsShown) {
  RegionPicture(Photo(160, 120, qRgb(30, 140, 220)));
  RetouchGreyThen(3);
  form.cmdRetouch[1]->Press();
  // Target 2 stands for a region picture, where the background test has 0. The region number
  // counts from 0, so region 1 is reported as 0.
  EXPECT_EQ(common::Program().RetouchTarget, 2);
  EXPECT_EQ(common::Program().RetouchSprite, 1);
  EXPECT_EQ(common::Program().RetouchRegion, 0);
  EXPECT_TRUE(IsGrey(doc->picBoxClip[1].pixel(3, 3)));
  EXPECT_EQ(form.W.PicturePanelMode, 1);
  EXPECT_FALSE(form.fraInsertPic->isHidden());
}

// Left half transparent, right half opaque blue, as a PNG.
QImage HalfClear() {
  // The halves meet at x = 80; the tests read (5, 5) for the clear half and (120, 60) for the
  // opaque one.
  QImage png(160, 120, QImage::Format_ARGB32);
  png.fill(Qt::transparent);
  QPainter(&png).fillRect(80, 0, 80, 120, QColor(30, 60, 220));
  return png;
}

TEST_F(RetouchHandoff, ARegionTwoPictureHeldOnTheLoadersColourKeepsItsTransparency) {
  // As a user template leaves it: the working file named from the program folder, the
  // box holding the picture on the loader's colour &HC2C1C0.
  files::CreateFolder(files::AppPathJoin("\\TempFiles"));
  const QString file = files::AppPathJoin("\\TempFiles\\User PartySprite1 Region 2.png");
  ASSERT_TRUE(HalfClear().save(file));
  RegionPicture(QImage());
  // Without this Kind the object takes no picture in region 2 and the button does nothing.
  doc->Sprites[1].Kind = records::SpriteRegion2Picture;
  form.W.ActiveRegion = 2;
  doc->PicFromFile[1].Region2 = -1;
  doc->Sprites[1].Pic2File = u"\\TempFiles\\User PartySprite1 Region 2.png";
  int32_t w = -1, h = -1;
  doc->picBoxClipBpath[1] = canvas::LoadPictureGDIPlus(file, w, h);
  // This must hold before the retouch, or the test would not cover the change from one key colour
  // to the other. In QRgb order &HC2C1C0 reads as 0xC0C1C2.
  ASSERT_EQ(doc->picBoxClipBpath[1].pixel(5, 5) & 0xFFFFFF, 0xC0C1C2u);
  RetouchGreyThen(3);
  form.cmdRetouch[1]->Press();
  ASSERT_EQ(common::Program().RetouchResult, -1);
  // The dialog works with the region key, not with the colour the box was loaded on. If the clear
  // half were still on the old colour, it would not match the key and would be written as opaque.
  EXPECT_EQ(common::Program().RetouchKeyColor, 0x41403Fu);
  const QImage rewritten(file);
  ASSERT_EQ(rewritten.size(), QSize(160, 120));
  EXPECT_EQ(qAlpha(rewritten.pixel(5, 5)), 0) << "still transparent";
  EXPECT_TRUE(IsGrey(rewritten.pixel(120, 60)));
  EXPECT_EQ(qAlpha(rewritten.pixel(120, 60)), 255);
  EXPECT_EQ(doc->picBoxClipBpath[1].pixel(5, 5) & 0xFFFFFF, 0x3F4041u) << "now on the region key";
  // QFileInfo compares the files rather than the strings, so the record may spell the path in
  // another way.
  EXPECT_EQ(QFileInfo(doc->Sprites[1].Pic2File.Trimmed()), QFileInfo(file));
}

TEST_F(RetouchHandoff, APictureOfTheDataFolderIsRetouchedIntoANewWorkingCopy) {
  const QString shipped = files::AppPathJoin("\\PNG files\\pngdots.png");
  files::CreateFolder(files::AppPathJoin("\\PNG files"));
  ASSERT_TRUE(HalfClear().save(shipped));
  RegionPicture(QImage());
  doc->PicFromFile[1].Region1 = -1;
  // The record holds the bare file name with QMR in front and no folder, unlike the path of a
  // working copy.
  doc->Sprites[1].Pic1File = u"QMRpngdots.png";
  int32_t w = -1, h = -1;
  doc->picBoxClip[1] = canvas::LoadPictureGDIPlus(shipped, w, h);
  RetouchGreyThen(3);
  form.cmdRetouch[1]->Press();
  // The pixel still has its first colour, so the grey went into the copy that the record now
  // names.
  EXPECT_EQ(QImage(shipped).pixel(120, 60), qRgb(30, 60, 220)) << "the data folder's picture is not written";
  const QString copy = doc->Sprites[1].Pic1File.Trimmed();
  EXPECT_TRUE(copy.startsWith(files::AppPathJoin("\\TempFiles"))) << copy.toStdString();
  const QImage retouched(copy);
  EXPECT_EQ(qAlpha(retouched.pixel(5, 5)), 0);
  EXPECT_TRUE(IsGrey(retouched.pixel(120, 60)));
}

TEST_F(RetouchHandoff, CancelChangesNothing) {
  RegionPicture(Photo(160, 120, qRgb(30, 140, 220)));
  // Grey is committed inside the dialog before Cancel, so this also shows that a committed step
  // does not leak into the document.
  RetouchGreyThen(4);
  form.cmdRetouch[1]->Press();
  EXPECT_EQ(common::Program().RetouchResult, 0);
  EXPECT_EQ(doc->picBoxClip[1].pixel(3, 3), qRgb(30, 140, 220));
  EXPECT_EQ(form.W.PicturePanelMode, 0);
}

TEST_F(RetouchHandoff, RegionTwoOfASpriteWithoutASecondPictureDoesNothing) {
  RegionPicture(Photo(160, 120, qRgb(30, 140, 220)));
  form.W.ActiveRegion = 2;  // the sprite's Kind is not 3
  form.cmdRetouch[1]->Press();
  EXPECT_TRUE(dialogs::script::Shown().empty());
}

TEST_F(RetouchHandoff, TheMouseOverTheEditorsButtonGivesTheToolBarItsDefaultPointer) {
  // The tool bar gets a pointer of its own first, since otherwise the check would pass without the
  // handler. Qt drops WA_SetCursor once a widget goes back to the default pointer.
  toolkit::SetMousePointer(form.picfratools, toolkit::MousePointer::SizeAll);
  QEvent enter(QEvent::Enter);
  QApplication::sendEvent(form.cmdRetouch[1], &enter);
  EXPECT_FALSE(form.picfratools->testAttribute(Qt::WA_SetCursor));
}

}  // namespace
