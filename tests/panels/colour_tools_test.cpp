// The colour tools: the chart and its pixel reading, where a picked colour is stored, and
// the chart, eyedropper, "More colors" and hint controls driven with real mouse events on
// a main form whose canvas recomposes the picture.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QTemporaryDir>

#include "canvas/doc_builder.h"
#include "canvas/window_link.h"
#include "common/colors.h"
#include "common/program_state.h"
#include "form/main_form.h"
#include "panels/colour_chart.h"
#include "panels/colour_targets.h"
#include "panels/panels_services.h"
#include "panels/widget_events.h"
#include "platform/dialogs/script.h"
#include "support/mouse_events.h"

namespace {

using canvastest::SpriteBuilder;
using records::PathRecord;

// ---- The chart

struct ChartPoint {
  int x, y;
  int r, g, b;  // expected channel levels: 2 high (>= 200), 1 any, 0 low (<= 60)
  const char* what;
};

TEST(ColourChart, HuesRunAcrossPaleToDarkDownAndAGreyRampBelow) {
  const QImage chart = panels::ColourChartImage();
  ASSERT_EQ(chart.size(), QSize(180, 180));
  // Halfway down the hue field, which covers rows 0 to 163; the colours are purest there, away
  // from the pale top and the dark bottom.
  const int mid = 81;
  // The 180 columns go once round the hue circle, about two degrees each, so the six main hues lie
  // 30 columns apart: column 60 is 120 degrees, green.
  const ChartPoint points[] = {
      {0, mid, 2, 0, 0, "red at the left edge"},      {30, mid, 2, 2, 0, "yellow"},
      {60, mid, 0, 2, 0, "green"},                    {90, mid, 0, 2, 2, "cyan"},
      {120, mid, 0, 0, 2, "blue"},                    {150, mid, 2, 0, 2, "magenta"},
      {179, mid, 2, 0, 0, "red again at the right edge"},
  };
  // The wide bands test the hue without fixing exact levels; a channel from 61 to 199 gives 1,
  // which none of the points expects.
  auto level = [](int v) { return v >= 200 ? 2 : v <= 60 ? 0 : 1; };
  for (const auto& p : points) {
    const QColor c = chart.pixelColor(p.x, p.y);
    EXPECT_EQ(level(c.red()), p.r) << p.what;
    EXPECT_EQ(level(c.green()), p.g) << p.what;
    EXPECT_EQ(level(c.blue()), p.b) << p.what;
  }
  for (int x : {0, 45, 100, 179}) {
    const QColor top = chart.pixelColor(x, 0), bottom = chart.pixelColor(x, 163);
    // If the smallest channel reaches 230, the other two do as well; the check at row 163 uses the
    // largest channel in the same way.
    EXPECT_GE(std::min({top.red(), top.green(), top.blue()}), 230) << "pale at the top, column " << x;
    EXPECT_NE(top.rgb(), QColor(Qt::white).rgb()) << "near white, not white";
    EXPECT_LE(std::max({bottom.red(), bottom.green(), bottom.blue()}), 25) << "near black at row 163, column " << x;
  }
  // The grey ramp: black at the left, white at the right, grey and rising in between.
  for (int y : {164, 171, 179}) {
    EXPECT_EQ(chart.pixel(0, y) & 0xFFFFFF, 0x000000u);
    EXPECT_EQ(chart.pixel(179, y) & 0xFFFFFF, 0xFFFFFFu);
    // Starting below 0 lets the black first column pass. Equal neighbours are allowed, so the ramp
    // may repeat a level but must not fall back.
    int last = -1;
    for (int x = 0; x < 180; ++x) {
      const QColor c = chart.pixelColor(x, y);
      ASSERT_TRUE(c.red() == c.green() && c.green() == c.blue()) << x;
      ASSERT_GE(c.red(), last) << x;
      last = c.red();
    }
  }
}

TEST(ColourChart, ReadsShownPixelsRoundedAndRefusesPointsOutside) {
  QImage img(4, 3, QImage::Format_RGB32);
  img.fill(0xFF000000);
  img.setPixel(2, 1, qRgb(0x11, 0x22, 0x33));
  EXPECT_EQ(panels::ReadShownPixel(img, 2, 1), 0x332211);  // OLE colour: red in the low byte
  // 2.5 goes to 2 and 1.4 to 1, which hits the one coloured pixel. In the next two cases 3.5 goes
  // to 4, outside the four columns, and 1.5 goes up to 2.
  EXPECT_EQ(panels::ReadShownPixel(img, 2.5, 1.4), 0x332211) << "halves go to the even neighbour";
  EXPECT_EQ(panels::ReadShownPixel(img, 3.5, 1.0), -1) << "3.5 rounds to column 4, past the edge";
  EXPECT_EQ(panels::ReadShownPixel(img, 1.5, 1.4), 0x332211);
  // One point beyond each edge: left, top, right and bottom. The width and height themselves are
  // already outside, and -1 can't be mistaken for a colour, since those run from 0 to 0xFFFFFF.
  for (auto [x, y] : {std::pair{-1.0, 1.0}, {1.0, -1.0}, {4.0, 0.0}, {0.0, 3.0}})
    EXPECT_EQ(panels::ReadShownPixel(img, x, y), -1) << x << "," << y;
  EXPECT_EQ(panels::ReadShownPixel(QImage(), 0, 0), -1);
}

// ---- Targets

TEST(ColourTargets, EachTargetAndSlotNamesOneFieldAndSwatch) {
  struct Row {
    int target, slot;
    // A pointer to member, so the table can compare which field is chosen without needing a
    // record.
    int32_t PathRecord::*field;
    int swatch;
  };
  // Targets 3 and 4 write the same fill fields and differ only in the swatch of the solid colour,
  // 3 against 1. The gradient swatches 4 and 5 are shared by the three targets.
  const Row rows[] = {
      {2, 0, &PathRecord::BorderColor, 0}, {2, 1, &PathRecord::BorderGrad1, 4}, {2, 2, &PathRecord::BorderGrad2, 5},
      {3, 0, &PathRecord::FillColor, 3},   {3, 1, &PathRecord::FillGrad1, 4},   {3, 2, &PathRecord::FillGrad2, 5},
      {4, 0, &PathRecord::FillColor, 1},   {4, 1, &PathRecord::FillGrad1, 4},   {4, 2, &PathRecord::FillGrad2, 5},
  };
  for (const Row& r : rows) {
    const auto slot = panels::PathColourFor(r.target, r.slot);
    // Must stop the test on an empty result, because the next lines dereference it.
    ASSERT_TRUE(slot) << r.target << "/" << r.slot;
    EXPECT_EQ(slot->Field, r.field) << r.target << "/" << r.slot;
    EXPECT_EQ(slot->Swatch, r.swatch) << r.target << "/" << r.slot;
  }
  // Slots 3 and -1 lie outside 0..2; the remaining pairs have targets that own no path colour,
  // even with a valid slot.
  for (auto [t, s] : {std::pair{2, 3}, {3, -1}, {1, 0}, {5, 0}, {0, 0}, {6, 1}})
    EXPECT_FALSE(panels::PathColourFor(t, s)) << t << "/" << s;
}

TEST(ColourTargets, NewBackgroundShowsFullImageOnlyWhenSmallerBothWays) {
  // The first size is the new picture, the second the view. The result is 1 only if both sides are
  // strictly smaller, so 1300 x 100 in 1200 x 900 gives 0 although it is far lower.
  EXPECT_EQ(panels::ViewAfterNewBackground({1920, 1200}, {800, 600}), 0);
  EXPECT_EQ(panels::ViewAfterNewBackground({800, 600}, {1200, 900}), 1);
  EXPECT_EQ(panels::ViewAfterNewBackground({800, 900}, {1200, 900}), 0) << "equal height is not lower";
  EXPECT_EQ(panels::ViewAfterNewBackground({1300, 100}, {1200, 900}), 0);
}

// ---- The tools on a form

constexpr uint32_t kGreenOle = 0x00FF00, kBlueOle = 0xFF0000, kRedOle = 0x0000FF;

// Builds a form, a document and the link that joins them, with one selected red box on a 400 x 300
// canvas. The box covers 100..300 across and 100..200 down, so the tests read its colour at its
// centre (200, 150). Apply goes straight to the storing step, while Click and Send reach it
// through the widgets' mouse events.
class ColourToolsTest : public ::testing::Test {
 protected:
  form::MainForm w;
  std::unique_ptr<canvas::Document> doc = canvas::Document::Create();
  // Holds on to the form and the document, so it has to stay declared after both: members are
  // built in this order and destroyed in reverse.
  canvas::CanvasWindowLink link{w, *doc};
  panels::PanelServices panels{w};
  int s = 0;

  void SetUp() override {
    // Program state and dialog script are global, so they are reset before the test's own values
    // go in; TearDown resets them again so that nothing carries over to the next test.
    common::ResetProgram();
    common::Program().CanvasWidth = 400;
    common::Program().CanvasHeight = 300;
    dialogs::script::Reset();
    dialogs::script::Enable(true);
    panels::PanelNeighbours n;
    n.Doc = doc.get();
    n.Canvas = &link;
    panels.Attach(n);
    panels.ConnectColourTools();
    // 800 x 600 is the view that the zoom test measures its canvas sizes against.
    w.picDisplay->setGeometry(18, 18, 800, 600);
    w.PicOriginal->SetPicture(canvastest::Plain(400, 300), true);
    SpriteBuilder b(*doc, {100, 100, 200, 100});
    b.Path(1, true, canvastest::kRedOle);
    b.Box(1, records::CurveRectangle, 100, 100, 200, 100);
    s = b.Slot();
    doc->Sprites[s].Center = {200, 150};
    doc->Sprites[s].TextColorPath = 1;
    doc->CurSprite = static_cast<int16_t>(s);
    w.W.ActiveRegion = 1;
    // Comes last, once background, box and selection are in place, so that picActual holds the
    // composed picture before a test reads it.
    link.RedrawPicture();
  }
  void TearDown() override {
    dialogs::script::Enable(false);
    dialogs::script::Reset();
    common::ResetProgram();
  }
  // Returns a reference to path 1 of the box, so a later call sees what the panel has stored; take
  // a copy to keep an earlier state.
  PathRecord& Path() { return doc->PathTable[s][1]; }
  // Gives red in the high byte of the three, the reverse of Swatch and the record fields: a fill
  // of 0x0000FF is read here as 0xFF0000.
  QRgb Picture(int x, int y) { return w.picActual->Image().pixel(x, y) & 0xFFFFFF; }
  uint32_t Swatch(toolkit::Label* l) { return l->BackColor(); }
  void Apply(int16_t target, int16_t slot, uint32_t colour) {
    // Target and slot are state of the form and not arguments of the call, so both must be set
    // before the colour is applied.
    w.W.ColorTarget = target;
    w.W.ColorSlot = slot;
    panels.ApplyPickedColor(colour);
  }
  static void Send(QWidget* target, QEvent::Type type, QPoint p, Qt::MouseButton b = Qt::NoButton,
                   Qt::MouseButtons bs = Qt::NoButton) {
    qmtest::SendMouse(target, type, p, b, bs);
  }
  static void Click(QWidget* c, QPoint p = {2, 2}, Qt::MouseButton b = Qt::LeftButton) { qmtest::ClickAt(c, p, b); }
  std::vector<QWidget*> DropperControls() {
    return {w.FraColorWheel, w.picDisplay, w.Piceyedrop, w.picFrame, w.Piccolpick};
  }
};

TEST_F(ColourToolsTest, PathTargetsStoreTheFieldAndSwatchOfTheirSlotAndRecompose) {
  Apply(3, 0, kGreenOle);
  EXPECT_EQ(Path().FillColor, static_cast<int32_t>(kGreenOle));
  EXPECT_EQ(Swatch(w.lblcolor[3]), kGreenOle);
  EXPECT_EQ(Picture(200, 150), 0x00FF00u) << "the object is drawn in the new fill";

  Apply(3, 2, kBlueOle);
  EXPECT_EQ(Path().FillGrad2, static_cast<int32_t>(kBlueOle));
  EXPECT_EQ(Swatch(w.lblcolor[5]), kBlueOle);
  EXPECT_EQ(Path().FillColor, static_cast<int32_t>(kGreenOle)) << "the solid colour stays";

  Apply(2, 1, 0x123456);
  EXPECT_EQ(Path().BorderGrad1, 0x123456);
  EXPECT_EQ(Swatch(w.lblcolor[4]), 0x123456u);

  doc->Sprites[s].TextColorPath = 1;
  w.W.ActiveRegion = doc->Sprites[s].TextColorPath;
  Apply(4, 0, 0x654321);
  EXPECT_EQ(Path().FillColor, 0x654321);
  EXPECT_EQ(Swatch(w.lblcolor[1]), 0x654321u);

  // Copied by value on purpose; a reference would compare the record with itself and always match.
  const PathRecord before = Path();
  Apply(3, 3, 0xABCDEF);
  EXPECT_EQ(Path(), before) << "a slot outside 0..2 stores nothing";
}

TEST_F(ColourToolsTest, PathTargetWithoutSelectionStoresNothing) {
  doc->CurSprite = -1;
  const auto before = doc->PathTable[s];
  Apply(3, 0, kGreenOle);
  Apply(2, 0, kGreenOle);
  EXPECT_EQ(doc->PathTable[s], before);
  // Red in pixel order: the box still has the fill it got in SetUp.
  EXPECT_EQ(Picture(200, 150), 0xFF0000u);
}

TEST_F(ColourToolsTest, NewPlainBackgroundFillsThePictureAndRefitsTheView) {
  struct Case {
    int width, height, zoomMode;
  };
  // 1920 x 1200 exceeds the 800 x 600 view and expects mode 0, 300 x 200 is smaller both ways and
  // expects 1. The box still fits the small canvas, so its centre can be read in both rounds.
  for (const Case c : {Case{1920, 1200, 0}, Case{300, 200, 1}}) {
    common::Program().CanvasWidth = c.width;
    common::Program().CanvasHeight = c.height;
    // Set to true in each round, so the final check can only pass if applying the colour clears
    // it.
    common::Program().NothingToSave = true;
    Apply(1, 2, kBlueOle);
    EXPECT_EQ(doc->TemplateMaster.BackgroundKind, 1);
    EXPECT_EQ(doc->TemplateMaster.BackColor, static_cast<int32_t>(kBlueOle));
    EXPECT_EQ(Swatch(w.lblcolor[2]), kBlueOle);
    EXPECT_EQ(w.picActual->Image().size(), QSize(c.width, c.height));
    EXPECT_EQ(Picture(5, 5), 0x0000FFu) << "the blank picture in the new colour";
    EXPECT_EQ(Picture(200, 150), 0xFF0000u) << "the objects are drawn on it";
    EXPECT_EQ(link.Session().View().ZoomMode, c.zoomMode) << c.width;
    EXPECT_FALSE(common::Program().NothingToSave) << "the change is offered for saving";
  }
}

TEST_F(ColourToolsTest, ColourBehindATransparentBackgroundRedrawsThePictureOverIt) {
  QTemporaryDir dir;
  // Left half opaque red, right half transparent; mirrored as the background was.
  QImage png(40, 20, QImage::Format_ARGB32);
  png.fill(Qt::transparent);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) png.setPixel(x, y, 0xFFFF0000);
  const QString file = dir.filePath("back.png");
  ASSERT_TRUE(png.save(file));
  // The trailing blanks stand for a padded file name field; the file must be found in spite of
  // them.
  doc->TemplateMaster.BackgroundFile = file + "   ";
  doc->TemplateMaster.BackMirror = -1;
  // With empty bounds and a free place in the drawing order the box stays out, and the composed
  // picture shows the background alone.
  doc->Sprites[s].Bounds = {0, 0, 0, 0};
  doc->ZOrder[s] = records::ZOrderFree;
  Apply(5, 0, kGreenOle);
  EXPECT_EQ(doc->TemplateMaster.BackColor, static_cast<int32_t>(kGreenOle));
  EXPECT_EQ(Swatch(w.lblcolor[2]), kGreenOle);
  const QImage& back = w.PicOriginal->Image();
  ASSERT_EQ(back.size(), QSize(40, 20));
  // Mirrored over 40 columns, column 5 comes from 39 - 5 = 34 in the transparent half, and column
  // 35 from column 4 in the red half.
  EXPECT_EQ(back.pixel(5, 10) & 0xFFFFFF, 0x00FF00u) << "transparent part, mirrored to the left";
  EXPECT_EQ(back.pixel(35, 10) & 0xFFFFFF, 0xFF0000u) << "opaque part, mirrored to the right";
  EXPECT_EQ(Picture(5, 10), 0x00FF00u);
}

TEST_F(ColourToolsTest, ChartMovePreviewsAndLeftPressTakesTheColour) {
  w.W.ColorTarget = 3;
  w.W.ColorSlot = 0;
  const QImage chart = w.Piccolpick->Image();
  Send(w.Piccolpick, QEvent::MouseMove, {60, 81});
  // The chart image holds red in the high byte and the swatch in the low one, so the expected
  // value is converted first.
  const uint32_t green = common::RgbToOle(chart.pixel(60, 81));
  EXPECT_EQ(Swatch(w.lblNcolor), green);
  // No pixel can be read at column -1, so the earlier preview has to stay; the press further down
  // depends on it.
  Send(w.Piccolpick, QEvent::MouseMove, {-1, 5});
  EXPECT_EQ(Swatch(w.lblNcolor), green) << "outside the chart nothing is read";

  Click(w.Piccolpick, {120, 81}, Qt::RightButton);
  EXPECT_EQ(Path().FillColor, canvastest::kRedOle) << "a right press does nothing";

  w.W.EyedropperOn = true;
  // Pressed outside the chart, where no new colour can be read: this proves that the press uses
  // the preview and not the pixel beneath it.
  Send(w.Piccolpick, QEvent::MouseButtonPress, {-1, 5}, Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(Path().FillColor, static_cast<int32_t>(green)) << "the press takes what the last move previewed";
  EXPECT_EQ(Swatch(w.lblCurcolor), green);
  EXPECT_FALSE(w.W.EyedropperOn);
  EXPECT_EQ(Picture(200, 150), common::OleToRgb(green) & 0xFFFFFF);
}

TEST_F(ColourToolsTest, EyedropperTogglesAndEveryWayOutRestoresThePointers) {
  Click(w.Piceyedrop);
  EXPECT_TRUE(w.W.EyedropperOn);
  // Qt reports BitmapCursor for a cursor made from a picture, so this tells the dropper pointer
  // from the plain arrow on each of the five widgets.
  for (QWidget* c : DropperControls()) EXPECT_EQ(c->cursor().shape(), Qt::BitmapCursor) << c->metaObject()->className();
  Click(w.Piceyedrop);
  EXPECT_FALSE(w.W.EyedropperOn);
  for (QWidget* c : DropperControls()) EXPECT_EQ(c->cursor().shape(), Qt::ArrowCursor);

  Click(w.Piceyedrop);
  w.W.ColorTarget = 3;
  // Row 170 lies in the grey ramp, which starts at row 164, so this pick also shows that the ramp
  // gives colours just as the hue field does.
  Click(w.Piccolpick, {10, 170});
  EXPECT_FALSE(w.W.EyedropperOn) << "a colour taken on the chart ends the mode";
  for (QWidget* c : DropperControls()) EXPECT_EQ(c->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(ColourToolsTest, MoreColorsStartsFromTheCurrentColourAndCancelChangesNothing) {
  w.W.ColorTarget = 3;
  w.W.ColorSlot = 1;
  w.lblCurcolor->SetBackColor(0x102030);
  w.W.EyedropperOn = true;
  // Queued before the click, since the answer has to be waiting when the dialog opens.
  dialogs::script::PushColor(kBlueOle);
  Click(w.picMore);
  ASSERT_EQ(dialogs::script::Shown().size(), 1u);
  EXPECT_EQ(dialogs::script::Shown()[0].kind, "color");
  // The script records the starting colour as decimal text: 0x102030 becomes 1056816.
  EXPECT_EQ(dialogs::script::Shown()[0].text, QString::number(0x102030));
  EXPECT_EQ(Path().FillGrad1, static_cast<int32_t>(kBlueOle));
  EXPECT_EQ(Swatch(w.lblNcolor), kBlueOle);
  EXPECT_EQ(Swatch(w.lblCurcolor), kBlueOle);
  // Unlike a pick on the chart, which ends the mode.
  EXPECT_TRUE(w.W.EyedropperOn) << "the dialog leaves the eyedropper as it was";

  dialogs::script::PushClose();
  Click(w.picMore);
  EXPECT_EQ(Path().FillGrad1, static_cast<int32_t>(kBlueOle));
  EXPECT_EQ(Swatch(w.lblCurcolor), kBlueOle);
}

TEST_F(ColourToolsTest, HintsNameTheToolInTheLanguageAndGoAwayOverTheChart) {
  auto& P = common::Program();
  P.LanguageOffset = "101";
  // Text numbers are counted from the language offset: hint 88 is read from entry 189 and hint 18
  // from 119. The blanks around the texts must be gone in the caption.
  P.TextTable[101 + 88] = "  current colour   ";
  P.TextTable[101 + 18] = " eyedropper ";
  toolkit::Label* line = w.Label[40];
  // Hidden first, so the later check proves that the move brings the line up.
  line->hide();
  Send(w.lblCurcolor, QEvent::MouseMove, {3, 3});
  EXPECT_EQ(line->Caption(), "current colour");
  EXPECT_FALSE(line->isHidden());
  Send(w.Piceyedrop, QEvent::MouseMove, {3, 3});
  EXPECT_EQ(line->Caption(), "eyedropper");
  Send(w.Piccolpick, QEvent::MouseMove, {3, 3});
  EXPECT_TRUE(line->isHidden());
  Send(w.lblNcolor, QEvent::MouseMove, {3, 3});
  Send(line, QEvent::MouseMove, {3, 3});
  EXPECT_TRUE(line->isHidden()) << "moving over the hint line hides it";
}

TEST_F(ColourToolsTest, PictureLanguageHintIsAPictureCentredOverTheHintLine) {
  common::Program().PictureLanguage = "1";
  toolkit::Label* line = w.Label[40];
  // Given the same parent as the text line, so that the positions of the two can be compared
  // directly further down.
  auto* hint = w.imgLangpic.Load(42, new toolkit::ImageBox(line->parentWidget()));
  hint->hide();
  for (int n : {46, 52}) {
    // The widths 60 and 80 tell the pictures apart: picMore must show number 46 and lblNcolor
    // number 52.
    QPixmap pic(n == 46 ? 60 : 80, 14);
    pic.fill(n == 46 ? Qt::red : Qt::blue);
    w.imgLangML.Load(n, new toolkit::ImageBox(w.fraLangpics))->SetPicture(pic);
  }
  Send(w.picMore, QEvent::MouseMove, {3, 3});
  EXPECT_TRUE(line->isHidden());
  EXPECT_FALSE(hint->isHidden());
  EXPECT_EQ(hint->Picture().width(), 60);
  EXPECT_EQ(hint->y(), line->y());
  // The hint is centred with whole-number division, so the expected position must be calculated
  // the same way to agree on odd differences.
  EXPECT_EQ(hint->x(), line->x() + (line->width() - hint->width()) / 2);
  Send(w.lblNcolor, QEvent::MouseMove, {3, 3});
  EXPECT_EQ(hint->Picture().width(), 80);
  Send(hint, QEvent::MouseMove, {3, 3});
  EXPECT_TRUE(hint->isHidden());
}

}  // namespace
