/*
 * Drives a canvas session over hand-built compositions and checks what comes out of it: the
 * composed picture, the view rectangle, the display image and the calls to its hooks. The scene
 * owns the document and surfaces, the session works on them, and the hooks write into the scene's
 * fields, where the tests read them back. View rectangles are in picture pixels, so a view larger
 * than the picture starts at a negative position. A test redraws or sets a view before it reads
 * the view or the display.
 */
#include <gtest/gtest.h>

#include "canvas/canvas_session.h"
#include "doc_builder.h"

namespace canvastest {
namespace {

using namespace records;
using canvas::CanvasSession;

// The base Scene is constructed first, so the document, surfaces and environment exist when the
// session receives them. The hooks capture this scene's address, so a scene has to stay where it
// was built.
struct SessionScene : Scene {
  SessionScene() : Scene(400, 200), session(*doc, surfaces, env) {
    // The display has half the width and height of the 400 x 200 background, so the whole picture
    // fits without margins and display pixel (100, 50) shows picture pixel (200, 100).
    session.SetDisplaySize(QSize(200, 100));
    auto& h = session.Hooks();
    h.SetBusyPointer = [this](bool busy) { calls.push_back(busy ? "busy" : "idle"); };
    h.DrawPickMap = [this] { calls.push_back("pick"); };
    h.ViewRefreshed = [this](const canvas::ViewState&) { calls.push_back("view"); };
    h.TellUnloadablePictures = [this](const QStringList& names) { told << names; };
    h.PictureSized = [this](int w, int hgt, const QString& t) { size = QSize(w, hgt), sizeText = t; };
  }
  CanvasSession session;
  std::vector<std::string> calls;
  QStringList told;
  QSize size;
  QString sizeText;
};

TEST(CanvasSession, RedrawRecomposesRepaintsThePickMapAndRefreshesTheView) {
  SessionScene s;
  SpriteBuilder b(*s.doc, {0, 0, 400, 200});
  b.Path(1);
  b.Box(1, CurveRectangle, 0, 0, 400, 200);
  s.session.RedrawPicture();
  s.session.FitOrFullView(0);
  // The log is emptied here so that the expected list holds the hooks of one redraw only, not
  // those of the set-up calls.
  s.calls.clear();
  s.session.RedrawPicture();
  EXPECT_EQ(s.calls, (std::vector<std::string>{"busy", "idle", "pick", "view"}));
  EXPECT_EQ(s.size, QSize(400, 200));
  EXPECT_EQ(s.sizeText, "400 X 200");
  EXPECT_EQ(s.session.Display().pixel(100, 50) & 0xFFFFFF, 0xFF0000u);

  // Without the view refresh the display keeps what it showed.
  s.doc->PathTable[1][1].FillColor = kBlueOle;
  // The object is blue in the document by now, so a red display beside a blue composed picture
  // proves that composing went on and only the view was held back.
  s.session.NoViewRefresh = true;
  s.calls.clear();
  s.session.RedrawPicture();
  EXPECT_EQ(s.calls, (std::vector<std::string>{"busy", "idle", "pick"}));
  EXPECT_EQ(s.session.Display().pixel(100, 50) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(s.Out().pixel(100, 50) & 0xFFFFFF, 0x0000FFu);
}

TEST(CanvasSession, AMissingPictureIsToldOnceAndTheCycleFinishes) {
  SessionScene s;
  SpriteBuilder b(*s.doc, {0, 0, 100, 100});
  auto& sp = b.Sprite();
  sp.Region1Path = 1;
  sp.Region1HasPic = -1;
  sp.Pic1File = u"TempFiles\\gone.png";
  s.doc->PicFromFile[1].Region1 = -1;
  s.doc->Pic1Frame[1] = {0, 0, 100, 100};
  sp.Crop1 = {0, 0, 100, 100};
  b.Path(1).FillType = FillPicture;
  b.Box(1, CurveRectangle, 0, 0, 100, 100);
  s.session.RedrawPicture();
  // The second redraw meets the same missing file. The name must still be in the list once, while
  // two "idle" entries show that the busy pointer was released both times.
  s.session.RedrawPicture();
  EXPECT_EQ(s.told, QStringList{"TempFiles\\gone.png"});
  EXPECT_EQ(s.calls.back(), "view");
  EXPECT_EQ(std::count(s.calls.begin(), s.calls.end(), "idle"), 2);
}

TEST(CanvasSession, NewPicturesAreShownWholeOrAtFullSize) {
  SessionScene s;
  s.session.RedrawPicture();
  s.session.FitOrFullViewForNewPicture();  // 400 x 200 on 200 x 100: fit
  EXPECT_EQ(s.session.View().ViewRect, (IntRect{0, 0, 400, 200}));
  s.surfaces.PicOriginal = Plain(150, 80);
  s.session.RedrawPicture();
  s.session.FitOrFullViewForNewPicture();  // smaller both ways: full size
  // The picture is centred in the display: (200 - 150) / 2 = 25 and (100 - 80) / 2 = 10 pixels of
  // margin, which makes the view start at (-25, -10).
  EXPECT_EQ(s.session.View().ViewRect, (IntRect{-25, -10, 200, 100}));
  EXPECT_EQ(s.session.View().TruePicRect, (IntRect{25, 10, 150, 80}));
  // Display pixel (5, 5) lies in the margin, outside the picture's rectangle (25, 10, 150, 80), so
  // it has the surround colour and not the white of the picture.
  EXPECT_EQ(s.session.Display().pixel(5, 5) & 0xFFFFFF, 0x3F4041u);
  EXPECT_EQ(s.session.Display().pixel(100, 50) & 0xFFFFFF, 0xFFFFFFu);
}

TEST(CanvasSession, TurningTheBackgroundKeepsTheObjectsAndFitsTheView) {
  SessionScene s;
  SpriteBuilder b(*s.doc, {10, 10, 20, 20});
  b.Path(1);
  b.Box(1, CurveRectangle, 10, 10, 20, 20);
  s.session.RedrawPicture();
  const int16_t start = s.doc->TemplateMaster.BackTurns;
  s.session.TurnBackground(1);
  EXPECT_EQ(s.surfaces.PicOriginal.size(), QSize(200, 400));
  EXPECT_EQ(s.Out().size(), QSize(200, 400));
  EXPECT_EQ(s.Out().pixel(20, 20) & 0xFFFFFF, 0xFF0000u);  // the object is drawn again at once
  EXPECT_EQ(s.session.View().ZoomMode, 0);
  // The turned picture is 200 x 400. Its height on a 100 high display needs a scale of 4, so the
  // view is 800 wide and starts at (200 - 800) / 2 = -300.
  EXPECT_EQ(s.session.View().ViewRect, (IntRect{-300, 0, 800, 400}));
  for (int i = 0; i < 3; ++i) s.session.TurnBackground(1);
  EXPECT_EQ(s.doc->TemplateMaster.BackTurns, start);
  for (int i = 0; i < 4; ++i) s.session.TurnBackground(0);
  EXPECT_EQ(s.doc->TemplateMaster.BackTurns, start);
  // Four turns either way come back to the start. One turn in direction 0 equals three in
  // direction 1, hence start + 3, taken modulo 4 to stay within 0..3.
  s.session.TurnBackground(0);
  EXPECT_EQ(s.doc->TemplateMaster.BackTurns, (start + 3) % 4);
}

TEST(CanvasSession, MirroringTheBackgroundKeepsTheObjectsAndTheView) {
  SessionScene s;
  // One black pixel in the left corner marks the side: after mirroring it must be at x = 399. The
  // object, which is not mirrored, is still found at (310, 110).
  s.surfaces.PicOriginal.setPixel(0, 0, 0xFF000000);
  SpriteBuilder b(*s.doc, {300, 100, 20, 20});
  b.Path(1);
  b.Box(1, CurveRectangle, 300, 100, 20, 20);
  s.session.FitOrFullView(1);
  const IntRect before = s.session.View().ViewRect;
  s.session.ZoomView(canvas::ZoomMirror, 1.0f);
  EXPECT_EQ(s.surfaces.PicOriginal.pixel(399, 0), 0xFF000000u);
  EXPECT_EQ(s.Out().pixel(310, 110) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(s.session.View().ViewRect, before);
}

TEST(CanvasSession, ZoomLabelsStepAndScrollBarsMoveTheView) {
  SessionScene s;
  s.session.RedrawPicture();
  s.session.FitOrFullView(1);
  // At full size the 200 x 100 view is centred on the 400 x 200 picture: (400 - 200) / 2 = 100 and
  // (200 - 100) / 2 = 50.
  EXPECT_EQ(s.session.View().ViewRect, (IntRect{100, 50, 200, 100}));
  s.session.ZoomLabelClick(3);
  EXPECT_EQ(s.session.View().ViewRect.Width, 182);
  EXPECT_EQ(s.session.View().ZoomMode, 2);
  int scrolled = 0;
  // The hook is set only now, so the count covers the scroll below and not the earlier zoom steps.
  s.session.Hooks().ViewScrolled = [&](const canvas::ViewState&) { ++scrolled; };
  s.session.Scroll(true, 0);
  EXPECT_EQ(s.session.View().ViewRect.Left, 0);
  EXPECT_EQ(scrolled, 1);
}

}  // namespace
}  // namespace canvastest
