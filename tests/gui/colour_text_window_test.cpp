// The colour tools and the text panels in a started main window: a colour taken with the
// eyedropper from the canvas fills the selected region, and a text typed, entered and
// coloured from the chart is drawn into the composed picture; the hint line under the tools
// names each tool centred.
#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <map>

#include "canvas/doc_builder.h"
#include "common/colors.h"
#include "default_data.h"
#include "window_fixture.h"

namespace {

using canvastest::SpriteBuilder;
using records::IntRect;

class ColourTextWindowTest : public qmtest::WindowTest {
 protected:
  shell::frmQMRMain* w = nullptr;

  void SetUp() override {
    WindowTest::SetUp();
    w = &Start();
    w->picDisplay->setGeometry(18, 18, 800, 600);
    w->PicOriginal->SetPicture(canvastest::Plain(800, 600), true);
  }
  int Add(IntRect r, int32_t fill) {
    SpriteBuilder b(*w->Doc, r);
    b.Path(1, true, fill);
    b.Box(1, records::CurveRectangle, r.Left, r.Top, r.Width, r.Height);
    b.Sprite().KeyColor = w->Doc->NextKeyColor();
    b.Sprite().Center = {r.Left + r.Width / 2, r.Top + r.Height / 2};
    b.Sprite().Region1Path = 1;
    return b.Slot();
  }
  // A white 400 x 200 rectangle at (100, 100) with a text box over it, path 2 the text's.
  int AddTextBox() {
    SpriteBuilder b(*w->Doc, {100, 100, 400, 200});
    b.Path(1, true, canvastest::kWhiteOle);
    b.Box(1, records::CurveRectangle, 100, 100, 400, 200);
    b.Path(2, true, canvastest::kWhiteOle);
    b.Box(2, records::CurveTextBox, 100, 100, 400, 200);
    b.Sprite().KeyColor = w->Doc->NextKeyColor();
    b.Sprite().Center = {300, 200};
    return b.Slot();
  }
  void Show() {
    w->Canvas->RedrawPicture();
    w->Canvas->FitOrFullView(0);
  }
  QRgb Picture(int x, int y) { return w->picActual->Image().pixel(x, y) & 0xFFFFFF; }
  // Where a picture point lies on the display.
  QPoint OnDisplay(int x, int y) {
    const auto& r = w->Canvas->Session().View().TruePicRect;
    return {r.Left + x * r.Width / 800, r.Top + y * r.Height / 600};
  }
};

TEST_F(ColourTextWindowTest, EyedropperTakesACanvasColourIntoTheSelectedFill) {
  const int a = Add({100, 50, 200, 100}, canvastest::kRedOle);
  Add({400, 300, 200, 100}, canvastest::kBlueOle);
  Show();
  Click(w->picDisplay, OnDisplay(200, 100));
  ASSERT_EQ(w->Doc->CurSprite, a);
  w->cmdShape[2]->click();  // "Region 1": the fill panel points the tools at the fill colour
  ASSERT_EQ(w->W.ColorTarget, 3);
  ASSERT_EQ(w->W.ColorSlot, 0);

  Click(w->Piceyedrop);
  ASSERT_TRUE(w->W.EyedropperOn);
  const QPoint tip = OnDisplay(500, 350), pointer = tip + QPoint(11, -11);
  Send(w->picDisplay, QEvent::MouseMove, pointer, Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(w->lblNcolor->BackColor(), static_cast<uint32_t>(canvastest::kBlueOle)) << "the tip previews the colour";
  EXPECT_EQ(w->picDisplay->cursor().shape(), Qt::BitmapCursor) << "the dropper pointer";
  Send(w->picDisplay, QEvent::MouseButtonPress, pointer, Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(w->Doc->CurSprite, a) << "a press picks nothing while the dropper is on";
  Send(w->picDisplay, QEvent::MouseButtonRelease, pointer, Qt::LeftButton, Qt::NoButton);

  EXPECT_FALSE(w->W.EyedropperOn);
  EXPECT_EQ(w->Doc->PathTable[a][1].FillColor, canvastest::kBlueOle);
  EXPECT_EQ(w->lblCurcolor->BackColor(), static_cast<uint32_t>(canvastest::kBlueOle));
  EXPECT_EQ(w->lblcolor[3]->BackColor(), static_cast<uint32_t>(canvastest::kBlueOle));
  EXPECT_EQ(Picture(200, 100), 0x0000FFu) << "the object is recomposed in the taken colour";
  for (QWidget* c : {static_cast<QWidget*>(w->FraColorWheel), static_cast<QWidget*>(w->picDisplay),
                     static_cast<QWidget*>(w->Piceyedrop), static_cast<QWidget*>(w->picFrame),
                     static_cast<QWidget*>(w->Piccolpick)})
    EXPECT_EQ(c->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(ColourTextWindowTest, TextTypedEnteredAndColouredFromTheChartIsDrawn) {
  const int s = AddTextBox();
  auto& sp = w->Doc->Sprites[s];
  sp.TextColorPath = 2;
  sp.Text.FontName = u"DejaVu Sans";
  sp.Text.FontSize = 30;
  sp.Text.LineAlign = 1;
  Show();
  Click(w->picDisplay, OnDisplay(300, 200));
  ASSERT_EQ(w->Doc->CurSprite, s);

  w->cmdShape[3]->click();  // "Text"
  ASSERT_FALSE(w->FraText->isHidden());
  EXPECT_EQ(w->Doc->PathTable[s][2].FillColor, 0) << "an empty text starts black";
  QTest::keyClicks(w->txtSprite, "WWW");
  EXPECT_EQ(sp.HasText, 0) << "typing alone does not reach the object";
  QTest::mouseClick(w->cmdChangeText, Qt::LeftButton);
  EXPECT_EQ(sp.HasText, -1);
  EXPECT_EQ(sp.Text.Text.Trimmed(), "WWW");
  int dark = 0;
  for (int y = 100; y < 300; ++y)
    for (int x = 100; x < 500; ++x) dark += qGray(Picture(x, y)) < 60;
  EXPECT_GT(dark, 200) << "black text pixels in the text box";

  w->cmdShape[4]->click();  // "Text Color"
  ASSERT_FALSE(w->FraTextColors->isHidden());
  ASSERT_EQ(w->W.ColorTarget, 4);
  const QImage chart = w->Piccolpick->Image();
  Send(w->Piccolpick, QEvent::MouseMove, {0, 81}, Qt::NoButton, Qt::NoButton);
  Send(w->Piccolpick, QEvent::MouseButtonPress, {0, 81}, Qt::LeftButton, Qt::LeftButton);
  const QRgb red = chart.pixel(0, 81) & 0xFFFFFF;
  EXPECT_EQ(w->Doc->PathTable[s][2].FillColor, static_cast<int32_t>(common::RgbToOle(red)));
  int reddish = 0;
  for (int y = 100; y < 300; ++y)
    for (int x = 100; x < 500; ++x) {
      const QColor c(Picture(x, y));
      reddish += c.red() > 200 && c.green() < 60 && c.blue() < 60;
    }
  EXPECT_GT(reddish, 200) << "the text is drawn in the chart's red";
}

// The gradient of a text starts horizontal, and its panel says so: the direction the fill
// panel last showed does not stay selected beside it.
TEST_F(ColourTextWindowTest, ATextGradientShowsItsOwnDirectionAndSlot) {
  const int s = AddTextBox();
  auto& sp = w->Doc->Sprites[s];
  sp.Region1Path = 1;
  sp.TextColorPath = 2;
  sp.HasText = -1;
  sp.Text.Text = u"WWW";
  Show();
  Click(w->picDisplay, OnDisplay(300, 200));
  ASSERT_EQ(w->Doc->CurSprite, s);
  auto press = [](QWidget* c) { QTest::mouseClick(c, Qt::LeftButton, {}, c->rect().center()); };

  // The region's fill: a vertical gradient, its second colour being chosen.
  w->cmdShape[2]->click();  // "Region 1"
  press(w->optFillType[2]);
  press(w->optGrad[1]);
  press(w->optcolorGrad[1]);
  ASSERT_EQ(w->Doc->PathTable[s][1].FillType, records::FillVertical);
  ASSERT_EQ(w->W.ColorSlot, 2);

  w->cmdShape[4]->click();  // "Text Color"
  press(w->optcolortext[1]);
  const auto& text = w->Doc->PathTable[s][2];
  EXPECT_EQ(text.FillType, records::FillHorizontal);
  EXPECT_TRUE(w->optGrad[0]->Value()) << "the panel names the direction drawn";
  EXPECT_FALSE(w->optGrad[1]->Value());
  EXPECT_EQ(w->W.ColorSlot, 1);
  EXPECT_TRUE(w->optcolorGrad[0]->Value()) << "the panel names the colour the chart sets";
  press(w->optGrad[1]);
  EXPECT_EQ(text.FillType, records::FillVertical);
}

// The window in English, with the phrases of the default data folder.
class ColourHintWindowTest : public ColourTextWindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    qmtest::CopyDefaultData(home);
    w = &StartIn("0", "none");
    w->picDisplay->setGeometry(18, 18, 800, 600);
    w->PicOriginal->SetPicture(canvastest::Plain(800, 600), true);
  }
};

// The hint line under the colour tools names the tool under the mouse in the middle of the
// frame, where the picture languages centre their hint pictures too.
TEST_F(ColourHintWindowTest, TheHintLineIsCentredUnderTheTools) {
  Add({100, 50, 200, 100}, canvastest::kRedOle);
  Show();
  Click(w->picDisplay, OnDisplay(200, 100));
  w->cmdShape[2]->click();  // "Region 1": the fill panel opens the colour wheel
  ASSERT_FALSE(w->FraColorWheel->isHidden());
  toolkit::Label* line = w->Label[40];
  // The ink of the line, from its first to its last column that differs from the frame.
  auto ink = [&] {
    const QImage img = w->FraColorWheel->grab(line->geometry()).toImage();
    std::map<QRgb, int> count;  // the frame's colour is the most common one
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) ++count[img.pixel(x, y)];
    const QRgb ground =
        std::max_element(count.begin(), count.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
    int first = -1, last = -1;
    for (int x = 0; x < img.width(); ++x)
      for (int y = 0; y < img.height(); ++y)
        if (std::abs(qGray(img.pixel(x, y)) - qGray(ground)) > 60) {
          if (first < 0) first = x;
          last = x;
          break;
        }
    return std::pair{first, img.width() - 1 - last};
  };
  struct Tool {
    QWidget* control;
    const char* hint;
  };
  const Tool tools[] = {{w->Piceyedrop, "Pick a color from the picture"}, {w->lblCurcolor, "Current color"},
                        {w->lblNcolor, "New color"},                     {w->picMore, "Choose any color"}};
  for (const Tool& t : tools) {
    Send(t.control, QEvent::MouseMove, {3, 3}, Qt::NoButton, Qt::NoButton);
    ASSERT_FALSE(line->isHidden());
    ASSERT_EQ(line->Caption(), t.hint);
    const auto [left, right] = ink();
    ASSERT_GE(left, 0) << t.hint << ": the hint is drawn";
    EXPECT_LE(std::abs(left - right), 3) << t.hint << ": " << left << " pixels free at the left, " << right
                                         << " at the right";
  }
}

}  // namespace
