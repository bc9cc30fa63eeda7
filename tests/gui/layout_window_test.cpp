// The start-up layout on the test screen (1920 x 1080 at 96 dpi, no task bar), and the
// restored window's minimum size.
#include <QTest>

#include "common/colors.h"
#include "gui/window_fixture.h"

using qmtest::WindowTest;

TEST_F(WindowTest, AreasOnTheTestScreen) {
  // Laid out at start-up for the maximised window, before it is shown: the work area.
  auto& w = Start();
  EXPECT_EQ(w.FraTopButtons->geometry(), QRect(0, 0, 1920, 34));
  EXPECT_EQ(w.picFraIconMain[0]->geometry(), QRect(0, 18, 1728, 106));
  EXPECT_EQ(w.picFraIcons[1]->geometry(), QRect(0, 11, 1728, 68));
  EXPECT_EQ(w.HSIcon[0]->geometry(), QRect(0, 90, 1728, 16));
  EXPECT_EQ(w.FraShapes->geometry(), QRect(1768, 18, 132, 125));
  EXPECT_EQ(w.picFrame->geometry(), QRect(0, 124, 1920, 1080 - 177));
  EXPECT_EQ(w.picDisplay->geometry(), QRect(18, 18, 1884, 1080 - 177 - 36));
  EXPECT_EQ(w.picDisplay->Image().size(), w.picDisplay->size());
  EXPECT_EQ(w.HScroll->geometry(), QRect(18, 18 + 867, 1884, 18));
  EXPECT_EQ(w.VScroll->geometry(), QRect(1902, 18, 18, 867));
  EXPECT_EQ(w.FraBottom->geometry(), QRect(0, 1080 - 37, 1920, 37));
  EXPECT_EQ(w.fraInsertPic->geometry(), QRect(20, 903 - 410 - 18 - 2, 730, 410));  // 0.38 x 1080 = 410.4
  EXPECT_EQ(w.picLittle->geometry(), QRect(20, 903 - 128 - 18, 128, 128));
  EXPECT_EQ(w.imgShape[1]->x(), 2 + 72);
  EXPECT_EQ(w.imgTemplate[23]->x(), 2 + 72 * 23);
  EXPECT_EQ(w.FraBackground->pos(), QPoint(1709, 143));
  EXPECT_EQ(w.FraBackIcon->pos(), QPoint(1920 - 725 - 18, 143));
  EXPECT_EQ(w.FraBackRotate->x() + w.FraBackRotate->width(), w.frazoom->x());
  EXPECT_FALSE(w.FraRegion->isVisibleTo(&w));
  EXPECT_FALSE(w.picFraIconMain[0]->isVisibleTo(&w));
  EXPECT_TRUE(w.picDisplay->isVisibleTo(&w));

  // Shown maximised, the window's real inner size decides (here the platform's frame
  // takes a few pixels): the areas follow it once.
  w.showMaximized();
  QTest::qWait(20);
  const int SW = w.width(), AH = w.height();
  EXPECT_EQ(w.FraTopButtons->geometry(), QRect(0, 0, SW, 34));
  EXPECT_EQ(w.FraShapes->x(), SW - 132 - 18 - 2);
  EXPECT_EQ(w.picFrame->geometry(), QRect(0, 124, SW, AH - 177));
  EXPECT_EQ(w.FraBottom->geometry(), QRect(0, AH - 37, SW, 37));
  EXPECT_EQ(w.picFraIconMain[0]->width(), (SW - 132) / 72 * 72);
}

TEST_F(WindowTest, RestoredWindowKeepsAQuarterOfTheScreen) {
  auto& w = Start();
  w.showNormal();
  QTest::qWait(10);
  w.resize(100, 100);
  QTest::qWait(10);
  EXPECT_EQ(w.height(), 270);  // height first, then width, each by its own event
  EXPECT_EQ(w.width(), 480);
  w.resize(1000, 300);
  QTest::qWait(10);
  EXPECT_EQ(w.size(), QSize(1000, 300));
}

// The zoom steps the user sees are the four labels: "+" makes the picture larger, "-"
// smaller, the yellow pair by 1 %, the green pair by 10 %. The second set of buttons lies
// below the visible part of the bar, out of the user's reach.
TEST_F(WindowTest, TheVisibleZoomStepsZoomAsTheirCaptionsSay) {
  auto& w = Start();
  w.show();
  const char* captions[] = {"+", "-", "-", "+"};
  const uint32_t colours[] = {0x00FFFF, 0x00FFFF, 0x00FB00, 0x00FB00};
  for (int i = 0; i < 4; ++i) {
    auto* label = w.lblcmdzoom[i];
    EXPECT_TRUE(label->isVisible()) << i;
    EXPECT_EQ(label->Caption(), captions[i]) << i;
    EXPECT_EQ(label->palette().color(QPalette::WindowText).rgb() & 0xFFFFFF, common::OleToRgb(colours[i]) & 0xFFFFFF) << i;
    EXPECT_TRUE(QRect(QPoint(), w.frazoom->size()).contains(label->geometry())) << i;
    EXPECT_GE(w.cmdZoom[i]->y(), w.frazoom->height()) << i;
  }
  // "Full Image" first, so that both sides of the view can shrink and grow.
  w.cmdPicSize[1]->Press();
  const auto view = [&] { return w.Canvas->Session().View().ViewRect; };
  struct Step { int label; double factor; bool larger; } steps[] = {
      {0, 1.01, true}, {1, 1.01, false}, {2, 1.1, false}, {3, 1.1, true}};
  for (const Step& s : steps) {
    const records::IntRect before = view();
    QTest::mouseClick(w.lblcmdzoom[s.label], Qt::LeftButton, {}, w.lblcmdzoom[s.label]->rect().center());
    const double expected = s.larger ? before.Width / s.factor : before.Width * s.factor;
    EXPECT_NEAR(view().Width, expected, 1) << s.label;
    EXPECT_EQ(view().Width < before.Width, s.larger) << s.label;
    EXPECT_EQ(w.focusWidget(), w.picDisplay) << s.label;
  }
}
