// The print dialog's page geometry on plain numbers.
#include <gtest/gtest.h>

#include "output/print_layout.h"

using namespace output;

TEST(PrintLayout, FitsPictureOntoSheet) {
  struct Case {
    QSize picture, sheet, fit;
  } cases[] = {
      {{200, 150}, {297, 210}, {200, 150}},    // fits: one pixel per millimetre
      {{200, 150}, {210, 297}, {200, 150}},
      {{1920, 1200}, {297, 210}, {297, 186}},  // 297 / 1.6 = 185.6
      {{250, 280}, {210, 297}, {210, 235}},    // only the width is too large
      {{600, 600}, {210, 297}, {210, 210}},    // squares take the short side
      {{600, 600}, {297, 210}, {210, 210}},
      {{1200, 1000}, {297, 210}, {252, 210}},  // both sides must fit, not only the wider one
      {{400, 450}, {210, 297}, {210, 236}},
      {{100, 900}, {216, 279}, {31, 279}},
  };
  for (const auto& c : cases) {
    const QSize fit = FitToSheet(c.picture, c.sheet);
    EXPECT_EQ(fit, c.fit) << c.picture.width() << "x" << c.picture.height();
    EXPECT_LE(fit.width(), c.sheet.width());
    EXPECT_LE(fit.height(), c.sheet.height());
  }
  EXPECT_EQ(FitToSheet({0, 0}, {210, 297}), QSize(0, 0));
}

TEST(PrintLayout, PreviewIsNineTenthsScaledAndCentredOnePixelUpLeft) {
  const QRectF a = PreviewPlace({200, 150}, {297, 210}, 100);
  EXPECT_DOUBLE_EQ(a.width(), 180);
  EXPECT_DOUBLE_EQ(a.height(), 135);
  EXPECT_DOUBLE_EQ(a.left(), (297 - 180) / 2.0 - 1);
  EXPECT_DOUBLE_EQ(a.top(), (210 - 135) / 2.0 - 1);

  const QRectF b = PreviewPlace({297, 186}, {297, 210}, 100);
  EXPECT_NEAR(b.width(), 267.3, 1e-4);
  EXPECT_NEAR(b.height(), 167.4, 1e-4);

  const QRectF tenth = PreviewPlace({200, 150}, {297, 210}, 10);
  EXPECT_NEAR(tenth.width(), 18, 1e-4);
  EXPECT_NEAR(tenth.height(), 13.5, 1e-4);
  EXPECT_NEAR(tenth.center().x(), 297 / 2.0 - 1, 1e-4);
}

TEST(PrintLayout, SheetsAndRulerUnits) {
  EXPECT_EQ(SheetSize(PaperKind::A4, false), QSize(210, 297));
  EXPECT_EQ(SheetSize(PaperKind::A4, true), QSize(297, 210));
  EXPECT_EQ(SheetSize(PaperKind::Letter, true), QSize(279, 216));
  EXPECT_DOUBLE_EQ(UnitPixels(PaperKind::A4, true).x(), 10);
  EXPECT_DOUBLE_EQ(UnitPixels(PaperKind::A4, true).y(), 10);
  EXPECT_NEAR(UnitPixels(PaperKind::Letter, false).x(), 216 / 8.5, 1e-9);
  EXPECT_NEAR(UnitPixels(PaperKind::Letter, false).y(), 279 / 11.0, 1e-9);
}

TEST(PrintLayout, RulerTicksLongEveryFifth) {
  // A4 across: 0 .. 21 cm, 22 ticks, long at 0, 5, 10, 15, 20.
  const auto cm = RulerTicks(210, 10);
  ASSERT_EQ(cm.size(), 22u);
  EXPECT_DOUBLE_EQ(cm.back().offset, 210);
  for (size_t i = 0; i < cm.size(); ++i) EXPECT_EQ(cm[i].length, i % 5 == 0 ? 10 : 6) << i;

  // Letter across: one tick an inch, 0 .. 8; long at 0 and 5 only.
  const auto in = RulerTicks(216, 216 / 8.5);
  ASSERT_EQ(in.size(), 9u);
  for (size_t i = 0; i < in.size(); ++i) EXPECT_EQ(in[i].length, (i == 0 || i == 5) ? 10 : 6) << i;
  EXPECT_TRUE(RulerTicks(100, 0).empty());
}

TEST(PrintLayout, SizeAndPercentTexts) {
  EXPECT_EQ(SizeText({180, 135}, PaperKind::A4, true), "18.0 by 13.5 cm");
  EXPECT_EQ(SizeText({267.3, 167.4}, PaperKind::A4, true), "26.7 by 16.7 cm");
  // Letter: inches, then a blank and the inch sign.
  EXPECT_EQ(SizeText({180, 135}, PaperKind::Letter, true), "7.1 by 5.3 \"");
  EXPECT_EQ(PercentText(100), " 100 %");
  EXPECT_EQ(PercentText(10), " 10 %");
}

TEST(PrintLayout, DragKeepsMarginsAndStopsBothAxesAtAnEdge) {
  const QSize sheet(297, 210);
  const QSizeF size(100, 50);
  struct Case {
    QPointF current;
    QPoint mouse, grab;
    QPointF expected;
  } cases[] = {
      {{50, 50}, {30, 20}, {10, 10}, {70, 60}},       // plain move
      {{13.85, 20.3}, {10, 10}, {10, 10}, {14, 20}},  // rounded to whole pixels
      {{50, 50}, {0, 0}, {100, 100}, {5, 5}},         // never nearer than 5 to left and top
      {{150, 50}, {60, 30}, {10, 10}, {150, 50}},     // right edge blocks: no move at all
      {{150, 100}, {40, 70}, {10, 10}, {150, 100}},   // bottom edge blocks the x move too
      {{50, 50}, {142, 60}, {0, 0}, {50, 50}},        // right edge needs more than 5 pixels
      {{50, 50}, {141, 60}, {0, 0}, {191, 110}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DragTo(c.current, size, sheet, c.mouse, c.grab), c.expected)
        << c.current.x() << "," << c.current.y() << " mouse " << c.mouse.x() << "," << c.mouse.y();
}

TEST(PrintLayout, PrintableAreaKeepsTheSheetFractions) {
  // The default picture 1920 x 1200 on landscape A4 at 100 %.
  const QSize sheet(297, 210);
  const QRectF preview = PreviewPlace(FitToSheet({1920, 1200}, sheet), sheet, 100);
  const QRectF page = PlaceOnPrintable(preview, sheet, {10000, 7000});
  EXPECT_NEAR(page.left() / 10000, 0.04663, 1e-4);
  EXPECT_NEAR(page.top() / 7000, 0.09667, 1e-4);
  EXPECT_NEAR(page.width() / 10000, 0.9, 1e-6);
  EXPECT_NEAR(page.height() / 7000, 0.79714, 1e-4);
  EXPECT_TRUE(PlaceOnPrintable(preview, {}, {100, 100}).isNull());
}
