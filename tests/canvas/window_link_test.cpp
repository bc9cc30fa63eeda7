/*
 * Drives the canvas link through a real form and document, as a user's clicks and scrolls would.
 * The fixture wires the controls once and puts one red box on a 400 x 200 picture; the tests then
 * redraw, emit control signals and read back the picture boxes, the scroll bars and the session's
 * view. Dialogs are scripted, so messages are recorded for the tests to count.
 */
#include <gtest/gtest.h>

#include "canvas/window_link.h"
#include "common/program_state.h"
#include "doc_builder.h"
#include "platform/dialogs/script.h"

namespace canvastest {
namespace {

using namespace records;

class WindowLink : public ::testing::Test {
 protected:
  // The link is built on the form and the document, so both must be declared before it; members
  // are then also destroyed in the reverse order, link first.
  WindowLink() : doc(Document::Create()), link(form, *doc) {
    dialogs::script::Enable(true);
    dialogs::script::Reset();
    common::ResetProgram();
    form.PicOriginal->SetPicture(Plain(400, 200), true);
    form.picDisplay->resize(200, 100);
    form.picDisplay->SetSize(200, 100);
    link.ConnectControls();
    SpriteBuilder b(*doc, {0, 0, 100, 100});
    b.Path(1);
    b.Box(1, CurveRectangle, 0, 0, 100, 100);
  }
  ~WindowLink() override { dialogs::script::Enable(false); }

  form::MainForm form;
  std::unique_ptr<Document> doc;
  canvas::CanvasWindowLink link;
};

TEST_F(WindowLink, RedrawFillsThePictureBoxesAndTheSizeLabel) {
  int picks = 0;
  link.DrawPickMap = [&] { ++picks; };
  link.RedrawPicture();
  link.FitOrFullViewForNewPicture();
  EXPECT_EQ(form.picActual->Image().size(), QSize(400, 200));
  EXPECT_EQ(form.picActual->Image().pixel(50, 50) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(form.lblpicsize->Caption(), "400 X 200");
  EXPECT_EQ(common::Program().CanvasWidth, 400);
  EXPECT_EQ(picks, 1);
  // Display pixel (25, 25) shows picture pixel (50, 50), inside the box; (150, 75) shows (300,
  // 150), outside it.
  EXPECT_EQ(form.picDisplay->Image().pixel(25, 25) & 0xFFFFFF, 0xFF0000u);  // fitted: half scale
  EXPECT_EQ(form.picDisplay->Image().pixel(150, 75) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(form.shpTruePic->geometry(), QRect(0, 0, 200, 100));
}

TEST_F(WindowLink, ZoomAndScrollControlsDriveTheView) {
  link.RedrawPicture();
  link.FitOrFullView(1);
  EXPECT_FALSE(form.HScroll->isHidden());
  EXPECT_EQ(form.HScroll->maximum(), 200);
  EXPECT_EQ(form.HScroll->Value(), 100);
  EXPECT_EQ(link.Session().View().ViewRect, (IntRect{100, 50, 200, 100}));
  form.HScroll->SetValue(0);  // the user's move
  EXPECT_EQ(link.Session().View().ViewRect.Left, 0);
  // With the view at (0, 50), this display pixel shows picture pixel (50, 70), still in the box.
  EXPECT_EQ(form.picDisplay->Image().pixel(50, 20) & 0xFFFFFF, 0xFF0000u);
  emit form.lblcmdzoom[3]->Click();
  // The width of 200 divided by 1.1 is 181.8, which rounds to 182.
  EXPECT_EQ(link.Session().View().ViewRect.Width, 182);
  emit form.imgRot[1]->Click();
  EXPECT_EQ(form.PicOriginal->Image().size(), QSize(200, 400));
  EXPECT_EQ(form.picActual->Image().size(), QSize(200, 400));
  EXPECT_EQ(doc->TemplateMaster.BackTurns, 1);
}

TEST_F(WindowLink, AnUnloadablePictureIsToldOnceInAMessage) {
  auto& sp = doc->Sprites[1];
  sp.Region1Path = 1;
  sp.Region1HasPic = -1;
  sp.Pic1File = u"TempFiles\\lost.png";
  doc->PicFromFile[1].Region1 = -1;
  doc->PathTable[1][1].FillType = FillPicture;
  doc->Pic1Frame[1] = {0, 0, 100, 100};
  sp.Crop1 = {0, 0, 100, 100};
  link.RedrawPicture();
  link.RedrawPicture();
  // Two redraws meet the same missing file, but the second must not repeat the message.
  ASSERT_EQ(dialogs::script::Shown().size(), 1u);
  EXPECT_EQ(dialogs::script::Shown()[0].text, "Error loading picture TempFiles\\lost.png");
  EXPECT_TRUE(form.picDisplay->cursor().shape() != Qt::WaitCursor);
}

}  // namespace
}  // namespace canvastest
