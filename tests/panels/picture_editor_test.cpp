// The insert-picture editor on a main form: the region photograph fitted into the editor
// box and the thumbnail, the frame placed by each kind of change, and real mouse events on
// the frame, its grips, the editor's title image and the thumbnail.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include "canvas/doc_builder.h"
#include "common/program_state.h"
#include "form/main_form.h"
#include "panels/panels_services.h"
#include "support/mouse_events.h"

namespace {

using canvastest::SpriteBuilder;
using records::IntRect;

constexpr QRgb kRed = 0xFF0000, kBlue = 0x0000FF, kKey = 0x3F4041;  // kKey: OLE &H41403F

// A 400 x 300 photograph, red on its left half and blue on its right half.
QImage Photo(int w = 400, int h = 300) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(0xFF000000 | kRed);
  for (int y = 0; y < h; ++y)
    for (int x = w / 2; x < w; ++x) img.setPixel(x, y, 0xFF000000 | kBlue);
  return img;
}

QRgb Px(const toolkit::PictureBox* box, int x, int y) { return box->Image().pixel(x, y) & 0xFFFFFF; }

class PictureEditorTest : public ::testing::Test {
 protected:
  form::MainForm w;
  std::unique_ptr<canvas::Document> doc = canvas::Document::Create();
  panels::PanelServices panels{w};
  int s = 0;

  void SetUp() override {
    common::ResetProgram();
    panels::PanelNeighbours n;
    n.Doc = doc.get();
    panels.Attach(n);
    panels.ConnectPictureEditor();
    w.picInsert->setGeometry(16, 17, 300, 300);
    w.picInsert->SetSize(300, 300);
    w.picLittle->SetSize(128, 128);
    SpriteBuilder b(*doc, {100, 100, 200, 100});  // aspect 0.5
    b.Path(1);
    b.Box(1, records::CurveRectangle, 100, 100, 200, 100);
    s = b.Slot();
    Sp().Region1Path = 1;
    Sp().Region1HasPic = -1;
    doc->picBoxClip[s] = Photo();
    doc->CurSprite = static_cast<int16_t>(s);
    w.W.ActiveRegion = w.W.EditorRegion = 1;
  }
  records::SpriteRecord& Sp() { return doc->Sprites[s]; }
  const panels::PictureEditorState& St() { return panels.EditorState(); }
  void Editor(int16_t reason, int region = 1) {
    w.W.RedrawReason = reason;
    int16_t sprite = static_cast<int16_t>(s);
    if (region == 1) panels.ShowPictureEditor(sprite);
    else panels.ShowPictureEditor2(sprite);
  }
  QRect FrameWidget() const { return w.shpSpriteInsert->geometry(); }

  static void Send(QWidget* target, QEvent::Type type, QPoint p, Qt::MouseButton b, Qt::MouseButtons bs) {
    qmtest::SendMouse(target, type, p, b, bs);
  }
  // A drag on a control, positions relative to it where the drag began; the moves keep
  // going to the pressed control, as the pointer capture does.
  void Drag(QWidget* c, QPoint from, std::initializer_list<QPoint> to, Qt::MouseButton b = Qt::LeftButton) {
    const QPoint origin = c->mapTo(&w, QPoint());
    Send(c, QEvent::MouseButtonPress, from, b, b);
    QPoint last = from;
    for (const QPoint& p : to) {
      last = p + origin - c->mapTo(&w, QPoint());
      Send(c, QEvent::MouseMove, last, Qt::NoButton, b);
    }
    Send(c, QEvent::MouseButtonRelease, last, b, Qt::NoButton);
  }
  // Puts the frame on a crop of the fitted photograph (0, 38, 300, 225).
  void FrameAt(IntRect crop) {
    Editor(0);
    Sp().Crop1 = crop;
    Editor(4);
  }
};

TEST_F(PictureEditorTest, NewPhotographIsFittedDrawnAndCroppedToTheLargestFrame) {
  Sp().Refit1 = -1;
  Editor(0);
  EXPECT_EQ(doc->Pic1Frame[s], (IntRect{0, 38, 300, 225}));
  EXPECT_FLOAT_EQ(St().CropAspect, 0.5f);
  EXPECT_EQ(St().MaxCrop, (IntRect{0, 76, 300, 150}));  // top 75.5 -> 76
  EXPECT_EQ(Sp().Crop1, St().MaxCrop);
  EXPECT_EQ(Sp().Refit1, -1);  // the editor never changes the flag
  EXPECT_EQ(FrameWidget(), QRect(0, 76, 300, 150));
  EXPECT_EQ(St().MinCropWidth, 40);

  // The editor box: the photograph inside the fitted rectangle, the key colour around it.
  EXPECT_EQ(Px(w.picInsert, 10, 150), kRed);
  EXPECT_EQ(Px(w.picInsert, 290, 150), kBlue);
  EXPECT_EQ(Px(w.picInsert, 150, 20), kKey);
  EXPECT_EQ(Px(w.picInsert, 150, 280), kKey);
  // The thumbnail: the same photograph at (0, 16, 128, 96).
  EXPECT_EQ(Px(w.picLittle, 5, 64), kRed);
  EXPECT_EQ(Px(w.picLittle, 122, 64), kBlue);
  EXPECT_EQ(Px(w.picLittle, 64, 8), kKey);
  EXPECT_EQ(Px(w.picLittle, 64, 120), kKey);

  // Grips and marks around the frame, the hit region on its corners.
  EXPECT_EQ(w.lblIns[4]->pos(), QPoint(284, 143));
  EXPECT_EQ(w.shpInsHand[6]->pos(), QPoint(147, 219));
  EXPECT_TRUE(St().CropRegion.contains(QPoint(0, 76)));
  EXPECT_TRUE(St().CropRegion.contains(QPoint(299, 225)));
  EXPECT_FALSE(St().CropRegion.contains(QPoint(300, 100)));
  EXPECT_FALSE(St().CropRegion.contains(QPoint(100, 226)));
}

TEST_F(PictureEditorTest, EachReasonDoesOnlyItsPart) {
  Sp().Refit1 = -1;
  Editor(0);
  const IntRect userCrop{20, 60, 120, 60};
  Sp().Crop1 = userCrop;
  Sp().Refit1 = 0;
  Editor(4);  // the frame goes on the stored crop
  EXPECT_EQ(FrameWidget(), QRect(20, 60, 120, 60));

  Editor(0);  // refit false: photograph redrawn, crop and frame kept
  EXPECT_EQ(Sp().Crop1, userCrop);
  EXPECT_EQ(FrameWidget(), QRect(20, 60, 120, 60));

  Sp().Crop1 = {1, 2, 3, 4};
  Editor(3);  // refit false: only the frame's size is copied into the crop
  EXPECT_EQ(Sp().Crop1, (IntRect{1, 2, 120, 60}));

  w.picInsert->Image().fill(0);
  for (int16_t reason : {1, 2, 5, 99}) {
    Editor(reason);
    EXPECT_EQ(Sp().Crop1, (IntRect{1, 2, 120, 60})) << reason;
    EXPECT_EQ(FrameWidget(), QRect(20, 60, 120, 60)) << reason;
    EXPECT_EQ(Px(w.picInsert, 10, 150), 0u) << "reason " << reason << " draws nothing";
  }

  Sp().Bounds = {100, 100, 100, 100};  // the object became square
  Sp().Refit1 = -1;
  Editor(3);  // limits for the new aspect, crop reset, nothing drawn
  EXPECT_FLOAT_EQ(St().CropAspect, 1.0f);
  EXPECT_EQ(Sp().Crop1, (IntRect{38, 38, 225, 225}));
  EXPECT_EQ(Px(w.picInsert, 10, 150), 0u);
}

TEST_F(PictureEditorTest, FullImageShownOnlyForRegionOneInFreeComposition) {
  Editor(5);
  EXPECT_FALSE(w.cmdfullshape->isHidden());
  w.W.TemplateMode = 1;
  Editor(5);
  EXPECT_TRUE(w.cmdfullshape->isHidden());
  w.W.TemplateMode = 0;
  Editor(5, 2);
  EXPECT_TRUE(w.cmdfullshape->isHidden());
}

TEST_F(PictureEditorTest, RegionTwoTakesItsAspectFromItsPictureFrame) {
  Sp().Kind = records::SpriteRegion2Picture;
  Sp().Region2Path = 2;
  Sp().Region2PicPath = 3;
  auto& pts = doc->SpritePts[s].Pt;
  auto& path = doc->PathTable[s][3];
  path.FirstCurve = 7;
  doc->CurveTable[s][7].FirstPt = 20;
  pts[20] = {110, 10}, pts[21] = {10, 10}, pts[22] = {10, 60};  // 100 wide, 50 high
  doc->picBoxClipBpath[s] = Photo(300, 300);
  Sp().Refit2 = -1;
  Editor(0, 2);
  EXPECT_FLOAT_EQ(St().CropAspect, 0.5f);
  EXPECT_EQ(doc->Pic2Frame[s], (IntRect{0, 0, 300, 300}));
  EXPECT_EQ(Sp().Crop2, (IntRect{0, 75, 300, 150}));
  EXPECT_EQ(Sp().Crop1, IntRect{});  // region 1 untouched
}

TEST_F(PictureEditorTest, NothingToMeasureLeavesTheGeometryAlone) {
  Sp().Refit1 = -1;
  Editor(0);
  const IntRect crop = Sp().Crop1;
  Sp().Bounds = {100, 100, 0, 100};
  Editor(3);
  Editor(0);
  EXPECT_EQ(Sp().Crop1, crop);
  doc->picBoxClip[s] = QImage();
  Editor(0);
  Editor(4);
  EXPECT_EQ(doc->Pic1Frame[s], (IntRect{0, 38, 300, 225}));
  EXPECT_EQ(Px(w.picInsert, 10, 150), kKey);  // cleared, nothing drawn
}

TEST_F(PictureEditorTest, CropStoredAgainstAnotherFittingIsCarriedOver) {
  doc->Pic1Frame[s] = {0, 0, 600, 450};  // as an editor twice this size stored it
  Sp().Crop1 = {100, 100, 200, 100};
  Editor(4);
  EXPECT_EQ(doc->Pic1Frame[s], (IntRect{0, 38, 300, 225}));
  EXPECT_EQ(Sp().Crop1, (IntRect{50, 88, 100, 50}));
  EXPECT_EQ(FrameWidget(), QRect(50, 88, 100, 50));
  EXPECT_EQ(St().MaxCrop, (IntRect{0, 76, 300, 150}));  // limits of this region
}

TEST_F(PictureEditorTest, GripDragResizesAtTheAspectAndReleaseStoresTheCrop) {
  FrameAt({60, 80, 100, 50});
  auto& P = common::Program();
  P.NothingToSave = true;
  QWidget* grip = w.lblIns[4];
  const QPoint gripAt = grip->pos();
  ASSERT_EQ(gripAt, QPoint(144, 97));

  Send(grip, QEvent::MouseButtonPress, {8, 8}, Qt::LeftButton, Qt::LeftButton);
  Send(grip, QEvent::MouseMove, {28, 8}, Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(FrameWidget(), QRect(60, 80, 120, 60));
  EXPECT_EQ(w.shpInsHand[4]->pos(), QPoint(173, 107));  // the marks follow the frame
  EXPECT_EQ(grip->pos(), gripAt);                       // the grip stays until the release
  Send(grip, QEvent::MouseMove, {28, 8}, Qt::NoButton, Qt::LeftButton | Qt::RightButton);
  Send(grip, QEvent::MouseMove, {308, 8}, Qt::NoButton, Qt::LeftButton);  // bottom, then right bound
  EXPECT_EQ(FrameWidget(), QRect(60, 80, 240, 120));
  EXPECT_EQ(Sp().Crop1, (IntRect{60, 80, 100, 50}));  // nothing stored during the drag
  Send(grip, QEvent::MouseButtonRelease, {308, 8}, Qt::LeftButton, Qt::NoButton);

  EXPECT_EQ(Sp().Crop1, (IntRect{60, 80, 240, 120}));
  EXPECT_EQ(Sp().Refit1, 0);
  EXPECT_EQ(w.W.RedrawReason, 1);
  EXPECT_EQ(grip->pos(), QPoint(284, 132));  // placed again around the stored frame
  EXPECT_FALSE(P.NothingToSave);
}

TEST_F(PictureEditorTest, GripPressAndReleaseWithoutMotionStoresTheFrame) {
  Sp().Refit1 = -1;
  Editor(0);
  Sp().Crop1 = {1, 1, 1, 1};
  Drag(w.lblIns[1], {8, 8}, {});
  EXPECT_EQ(Sp().Crop1, (IntRect{0, 76, 300, 150}));
  EXPECT_EQ(Sp().Refit1, 0);
}

TEST_F(PictureEditorTest, GripMovesNeedTheLeftButtonAloneAndAPictureRegion) {
  FrameAt({60, 80, 100, 50});
  QWidget* grip = w.lblIns[6];
  Send(grip, QEvent::MouseButtonPress, {8, 8}, Qt::LeftButton, Qt::LeftButton);
  Send(grip, QEvent::MouseMove, {8, 28}, Qt::NoButton, Qt::LeftButton | Qt::RightButton);
  EXPECT_EQ(FrameWidget(), QRect(60, 80, 100, 50));
  w.W.ActiveRegion = 5;  // a path without a picture: nothing bounds the frame, so it stays
  Send(grip, QEvent::MouseMove, {8, 28}, Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(FrameWidget(), QRect(60, 80, 100, 50));
  Send(grip, QEvent::MouseButtonRelease, {8, 28}, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(Sp().Crop1, (IntRect{60, 80, 100, 50}));
}

TEST_F(PictureEditorTest, FrameDragMovesInsideThePhotographAndReleaseStoresIt) {
  FrameAt({60, 80, 100, 50});
  Sp().Refit1 = -1;
  w.picInsert->unsetCursor();
  Send(w.picInsert, QEvent::MouseMove, {100, 100}, Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(w.picInsert->cursor().shape(), Qt::SizeAllCursor);
  Send(w.picInsert, QEvent::MouseMove, {20, 20}, Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(w.picInsert->cursor().shape(), Qt::ArrowCursor);

  Send(w.picInsert, QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton, Qt::LeftButton);
  Send(w.picInsert, QEvent::MouseMove, {300, 100}, Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(FrameWidget(), QRect(200, 80, 100, 50));  // right edge on the photograph's
  EXPECT_EQ(w.lblIns[4]->pos(), QPoint(284, 97));     // grips follow during a move
  Send(w.picInsert, QEvent::MouseMove, {290, 100}, Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(FrameWidget(), QRect(190, 80, 100, 50));  // follows back at once
  Send(w.picInsert, QEvent::MouseMove, {290, -400}, Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(FrameWidget(), QRect(190, 38, 100, 50));  // top edge on the photograph's
  Send(w.picInsert, QEvent::MouseButtonRelease, {290, -400}, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(Sp().Crop1, (IntRect{190, 38, 100, 50}));
  EXPECT_EQ(Sp().Refit1, -1);  // a move leaves the flag alone
  EXPECT_EQ(w.W.RedrawReason, 2);

  // A press outside the frame starts nothing.
  Drag(w.picInsert, {20, 280}, {{100, 280}, {150, 200}});
  EXPECT_EQ(Sp().Crop1, (IntRect{190, 38, 100, 50}));
  EXPECT_EQ(FrameWidget(), QRect(190, 38, 100, 50));
}

TEST_F(PictureEditorTest, RightClickStoresTheFrameAndNoSelectionTouchesNothing) {
  FrameAt({60, 80, 100, 50});
  Sp().Crop1 = {0, 0, 10, 10};
  Drag(w.picInsert, {100, 100}, {{200, 100}}, Qt::RightButton);
  EXPECT_EQ(Sp().Crop1, (IntRect{60, 80, 100, 50}));

  Sp().Crop1 = {0, 0, 10, 10};
  doc->CurSprite = -1;
  Drag(w.picInsert, {100, 100}, {{200, 100}});
  Drag(w.lblIns[4], {8, 8}, {{40, 8}});
  EXPECT_EQ(Sp().Crop1, (IntRect{0, 0, 10, 10}));
  EXPECT_EQ(FrameWidget(), QRect(60, 80, 100, 50));
}

TEST_F(PictureEditorTest, TitleImageAndToolBarMoveTheEditorBoxWithinTheCanvas) {
  w.picFrame->setGeometry(0, 0, 990, 700);
  w.picDisplay->setGeometry(0, 14, 900, 540);
  w.fraInsertPic->setGeometry(20, 100, 390, 371);
  Drag(w.imgMove, {50, 5}, {{50 - 310, 5}});
  EXPECT_EQ(w.fraInsertPic->pos(), QPoint(-290, 100));
  Drag(w.imgMove, {50, 5}, {{49, 6}});  // one pixel too far left: refused whole
  EXPECT_EQ(w.fraInsertPic->pos(), QPoint(-290, 100));
  Drag(w.picfratools, {100, 10}, {{120, 10}, {1400, 10}, {140, 10 + 354}});
  EXPECT_EQ(w.fraInsertPic->pos(), QPoint(-250, 454));
  EXPECT_EQ(w.picfratools->cursor().shape(), Qt::SizeAllCursor);
  Drag(w.picfratools, {100, 10}, {{100, -420}, {100, -421}});
  EXPECT_EQ(w.fraInsertPic->pos(), QPoint(-250, 24));
  // Only the left button drags.
  Drag(w.imgMove, {50, 5}, {{150, 5}}, Qt::RightButton);
  EXPECT_EQ(w.fraInsertPic->pos(), QPoint(-250, 24));
}

TEST_F(PictureEditorTest, ThumbnailClickUnfoldsTheEditorOnItsRegion) {
  w.show();
  w.picLittle->show();
  w.fraInsertPic->hide();
  for (QWidget* target : {static_cast<QWidget*>(w.picLittle), static_cast<QWidget*>(w.Label9)}) {
    w.W.ActiveRegion = 2;
    w.W.EditorRegion = 1;
    w.W.PicturePanelMode = 2;
    w.picLittle->show();
    Drag(target, {5, 5}, {});
    EXPECT_EQ(w.W.PicturePanelMode, 1);
    EXPECT_EQ(w.W.ActiveRegion, 1);
    EXPECT_FALSE(w.fraInsertPic->isHidden());
    EXPECT_TRUE(w.picLittle->isHidden());
  }
}

TEST_F(PictureEditorTest, MirrorBoxMirrorsTheEditedPhotograph) {
  Sp().Refit1 = -1;
  Sp().Pic1Orientation = 1;
  w.chkMirror[0]->SetValue(1);
  EXPECT_EQ(Sp().Pic1Mirror, 1);
  EXPECT_EQ(Sp().Pic1Orientation, 7);
  EXPECT_EQ(w.W.RedrawReason, 0);
  EXPECT_EQ(doc->picBoxClip[s].pixel(0, 0) & 0xFFFFFF, kBlue);
  EXPECT_EQ(Px(w.picInsert, 10, 150), kBlue);  // the editor shows the mirrored photograph
  EXPECT_FALSE(common::Program().NothingToSave);

  w.W.InCodeChange = true;
  w.chkMirror[0]->SetValue(0);
  w.W.InCodeChange = false;
  EXPECT_EQ(Sp().Pic1Mirror, 1);
  w.chkMirror[0]->SetValue(1);  // the box's own state is not read: every click mirrors
  EXPECT_EQ(Sp().Pic1Mirror, 0);
  EXPECT_EQ(Sp().Pic1Orientation, 1);
}

}  // namespace
