/*
 * Builds paths figure by figure, then fills them, strokes them or clips with them on a small white
 * image, and reads single pixels back to see where the paint landed. A painter is ended before its
 * image is sampled, so that drawing is complete by then. Arcs, splines and glyph outlines are
 * checked by their coordinates instead, without painting, and refused arguments by the status
 * returned.
 */
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include "platform/gdiplus/path_drawing.h"
#include "platform/gdiplus/text_layout.h"

namespace gdiplus {
namespace {

constexpr ARGB kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF, kBlack = 0xFF000000;

// A new QImage holds uninitialised memory, so the fill is what makes white mean "not painted" in
// the tests.
QImage White(int w = 200, int h = 200) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(Qt::white);
  return img;
}

// An RGB32 pixel reads back with 0xFF in its top byte; the mask drops it, so that expected colours
// are plain 0xRRGGBB.
QRgb At(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xFFFFFF; }

TEST(GraphicsPath, LinesJoinTheOpenFigureAndCloseIntoOnePolygon) {
  GraphicsPath path;
  const QPoint a[] = {{0, 0}, {100, 0}};
  const QPoint b[] = {{100, 100}, {0, 100}};
  path.AddLines(a);
  // The second call adds an edge from (100, 0) to (100, 100). Two separate figures would be flat
  // lines with no area, and (50, 50) would stay white.
  path.AddLines(b);
  path.CloseFigure();
  QImage img = White();
  QPainter p(&img);
  FillPath(p, Brush::Solid(kRed), path);
  p.end();
  EXPECT_EQ(At(img, 50, 50), 0xFF0000u);
  EXPECT_EQ(At(img, 150, 50), 0xFFFFFFu);
}

TEST(GraphicsPath, NestedRectanglesLeaveAHoleUnderTheEvenOddRule) {
  GraphicsPath path;
  path.AddRectangle(QRect(10, 10, 80, 80));
  // Both rectangles count at (50, 50), an even number, so it stays empty, while (20, 20) lies only
  // in the outer one. A nonzero winding rule would fill both points.
  path.AddRectangle(QRect(30, 30, 40, 40));
  QImage img = White();
  QPainter p(&img);
  FillPath(p, Brush::Solid(kRed), path);
  p.end();
  EXPECT_EQ(At(img, 20, 20), 0xFF0000u);
  EXPECT_EQ(At(img, 50, 50), 0xFFFFFFu);

  // The clip follows the same rule.
  QImage clipped = White();
  QPainter q(&clipped);
  SetClipPath(q, path, CombineModeIntersect);
  q.fillRect(clipped.rect(), Qt::blue);
  q.end();
  EXPECT_EQ(At(clipped, 20, 20), 0x0000FFu);
  EXPECT_EQ(At(clipped, 50, 50), 0xFFFFFFu);
  EXPECT_EQ(At(clipped, 5, 5), 0xFFFFFFu);
}

TEST(GraphicsPath, ARectangleEndsTheOpenFigureSoTheNextLineStartsAfresh) {
  GraphicsPath path;
  path.AddLine({0, 0}, {10, 0});
  path.AddRectangle(QRect(50, 50, 10, 10));
  path.AddLine({100, 100}, {110, 100});
  // Three figures: the open line, the rectangle, the second line.
  EXPECT_EQ(path.Path().toSubpathPolygons().size(), 3);
}

TEST(GraphicsPath, ArcsRunClockwiseOnTheScreen) {
  GraphicsPath path;
  // Angles grow clockwise from the positive x axis with y pointing down: 270 is the top (50, 0),
  // and a sweep of 90 ends at the right (100, 50).
  path.AddArc(QRectF(0, 0, 100, 100), 270, 90);  // from the top to the right
  const QPointF start = path.Path().elementAt(0);
  const QPointF end = path.Path().currentPosition();
  EXPECT_NEAR(start.x(), 50, 1e-6);
  EXPECT_NEAR(start.y(), 0, 1e-6);
  EXPECT_NEAR(end.x(), 100, 1e-6);
  EXPECT_NEAR(end.y(), 50, 1e-6);
  // The arc bulges towards the top-right corner.
  EXPECT_GT(path.Path().pointAtPercent(0.5).x(), 80);
  // Halfway is 315 degrees, about (85.4, 14.6) on a circle of radius 50 around (50, 50).
  EXPECT_LT(path.Path().pointAtPercent(0.5).y(), 20);
}

TEST(GraphicsPath, CardinalSplinePassesThroughItsPoints) {
  const QPointF pts[] = {{0, 0}, {50, 40}, {100, 0}, {150, 40}};
  const auto b = CardinalToBeziers(pts, 0.5f);
  // Four points make three segments of three Bezier points each, plus the start: 3 * 3 + 1 = 10.
  // The given points therefore sit at every third index.
  ASSERT_EQ(b.size(), 10u);
  EXPECT_EQ(b[0], pts[0]);
  EXPECT_EQ(b[3], pts[1]);
  EXPECT_EQ(b[6], pts[2]);
  EXPECT_EQ(b[9], pts[3]);
  // Control points around an inner point lie on its tangent (parallel to next - prev).
  const QPointF t1 = b[4] - b[3], t2 = b[3] - b[2];
  // A zero cross product means the two control arms are parallel, so the curve has no kink at the
  // inner point.
  EXPECT_NEAR(t1.x() * t2.y() - t1.y() * t2.x(), 0, 1e-9);
  EXPECT_NEAR(t1.x(), (100.0 - 0.0) * 0.5 / 3, 1e-9);
  // Tension 0 gives straight segments.
  const auto straight = CardinalToBeziers(pts, 0.0f);
  EXPECT_EQ(straight[1], pts[0]);
  EXPECT_EQ(straight[2], pts[1]);
}

TEST(GraphicsPath, BezierAndCurveArgumentsAreChecked) {
  GraphicsPath path;
  const QPoint three[] = {{0, 0}, {1, 1}, {2, 2}};
  // A Bezier chain needs 3n + 1 points, such as 4 or 7, and a curve needs at least two. A refused
  // call must leave the path untouched.
  EXPECT_EQ(path.AddBeziers(three), InvalidParameter);
  EXPECT_EQ(path.AddCurve(std::span<const QPoint>(three, 1)), InvalidParameter);
  EXPECT_TRUE(path.IsEmpty());
}

TEST(Pens, InsetBorderLiesInsideTheFigure) {
  GraphicsPath path;
  path.AddRectangle(QRect(50, 50, 100, 100));
  Pen pen(kBlue, 10);
  // The 10 px band then covers 50 to 60 on the left and 140 to 150 on the right. The samples at 48
  // and 152 tell it from a centred pen, which would paint both.
  pen.SetAlignment(PenAlignmentInset);
  QImage img = White();
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  DrawPath(p, pen, path);
  p.end();
  EXPECT_EQ(At(img, 54, 100), 0x0000FFu);   // 4 px inside the left edge
  EXPECT_EQ(At(img, 48, 100), 0xFFFFFFu);   // 2 px outside
  EXPECT_EQ(At(img, 100, 100), 0xFFFFFFu);  // the middle stays
  EXPECT_EQ(At(img, 145, 145), 0x0000FFu);
  EXPECT_EQ(At(img, 152, 100), 0xFFFFFFu);
}

TEST(Pens, CentredBorderStraddlesTheOutline) {
  GraphicsPath path;
  path.AddRectangle(QRect(50, 50, 100, 100));
  QImage img = White();
  QPainter p(&img);
  // Half the width falls on each side of the edge at x = 50, so blue runs from 45 to 55.
  DrawPath(p, Pen(kBlue, 10), path);
  p.end();
  EXPECT_EQ(At(img, 47, 100), 0x0000FFu);
  EXPECT_EQ(At(img, 53, 100), 0x0000FFu);
  EXPECT_EQ(At(img, 57, 100), 0xFFFFFFu);
}

TEST(Pens, ZeroWidthDrawsTheThinnestLine) {
  GraphicsPath path;
  path.AddRectangle(QRect(50, 50, 100, 100));
  Pen pen(kBlue, 0);
  // Inset alignment must not make a zero-width pen vanish: column 50 is still painted, and the
  // line is gone by column 52.
  pen.SetAlignment(PenAlignmentInset);
  QImage img = White();
  QPainter p(&img);
  DrawPath(p, pen, path);
  p.end();
  EXPECT_EQ(At(img, 50, 100), 0x0000FFu);
  EXPECT_EQ(At(img, 52, 100), 0xFFFFFFu);
}

TEST(Pens, OpenCurvesAreStrokedThroughTheirEnds) {
  QImage img = White();
  QPainter p(&img);
  // At t = 0.5 this curve is at ((10 + 3 * 60 + 3 * 140 + 190) / 8, (100 + 3 * 10 + 3 * 190 + 100)
  // / 8) = (100, 100), the point sampled below.
  const QPoint bez[] = {{10, 100}, {60, 10}, {140, 190}, {190, 100}};
  DrawBeziers(p, Pen(kRed, 5), bez);
  const QPoint spline[] = {{10, 20}, {100, 40}, {190, 20}};
  DrawCurve(p, Pen(kBlue, 5), spline);
  p.end();
  EXPECT_EQ(At(img, 11, 100), 0xFF0000u);
  EXPECT_EQ(At(img, 189, 100), 0xFF0000u);
  EXPECT_EQ(At(img, 100, 100), 0xFF0000u);  // the middle of a symmetric segment
  EXPECT_EQ(At(img, 100, 40), 0x0000FFu);   // the spline passes through its inner point
  EXPECT_EQ(At(img, 100, 30), 0xFFFFFFu);   // and is not closed or filled
}

TEST(Brushes, LineGradientRunsBetweenItsPointsAndTiles) {
  Brush b;
  // The ramp is 100 px long, so row 60 is about half grey. Row 112 lies just past its end and must
  // be nearly black again; a mirrored repeat would be nearly white there.
  ASSERT_EQ(Brush::LineGradient({0, 10}, {0, 110}, kBlack, kWhite, WrapModeTile, &b), Ok);
  QImage img = White(20, 220);
  QPainter p(&img);
  p.fillRect(img.rect(), b.Q());
  p.end();
  EXPECT_NEAR(qRed(img.pixel(5, 11)), 2, 3);
  EXPECT_NEAR(qRed(img.pixel(5, 60)), 128, 4);
  EXPECT_NEAR(qRed(img.pixel(5, 109)), 252, 4);
  // Beyond the second point the ramp starts again.
  EXPECT_NEAR(qRed(img.pixel(5, 112)), 5, 4);
  EXPECT_NEAR(qRed(img.pixel(5, 160)), 128, 4);
}

TEST(Brushes, GradientWithoutDirectionIsRefused) {
  Brush b;
  // Equal points give the gradient no direction, and the status for that is OutOfMemory, not
  // InvalidParameter.
  EXPECT_EQ(Brush::LineGradient({5, 5}, {5, 5}, kBlack, kWhite, WrapModeTile, &b), OutOfMemory);
}

TEST(Clip, BoundsAreInWorldCoordinatesUnderATurn) {
  QImage img = White(400, 400);
  QPainter p(&img);
  QTransform t;
  t.rotate(30);
  // Multiplying on the right applies the shift after the turn, which keeps the whole turned
  // rectangle inside the image.
  t *= QTransform::fromTranslate(120, -20);
  p.setTransform(t);
  GraphicsPath path;
  path.AddRectangle(QRect(100, 50, 80, 40));
  SetClipPath(p, path, CombineModeIntersect);
  // Mapping the clip's upright device box back through the turn would give a larger rectangle, so
  // the exact match matters.
  EXPECT_EQ(GetClipBounds(p), QRect(100, 50, 80, 40));
  p.end();
}

TEST(Text, GlyphsAreLaidOutInTheBoxWithTheAlignment) {
  FontFamily fam;
  // The lookup ignores letter case, and Name() returns the installed spelling, not the one asked
  // for.
  ASSERT_EQ(FontFamily::FromName("dejavu sans", &fam), Ok);
  EXPECT_EQ(fam.Name(), "DejaVu Sans");
  EXPECT_EQ(FontFamily::FromName("No Such Family 123", &fam), FontFamilyNotFound);

  const QRectF box(0, 0, 400, 200);
  struct Case {
    StringAlignment h, v;
  };
  for (Case c : {Case{StringAlignmentNear, StringAlignmentNear}, Case{StringAlignmentCenter, StringAlignmentCenter},
                 Case{StringAlignmentFar, StringAlignmentFar}}) {
    StringFormat f{c.h, c.v};
    // These are the bounds of the glyph outlines, not of the line box. "Hello" has no descenders,
    // so its middle can sit off the line's middle, hence the wider vertical tolerance.
    const QRectF r = LayoutString("Hello", fam, FontStyleRegular, 24, box, f).boundingRect();
    ASSERT_FALSE(r.isEmpty());
    EXPECT_TRUE(box.contains(r));
    const double midX = r.center().x(), midY = r.center().y();
    switch (c.h) {
      case StringAlignmentNear: EXPECT_LT(midX, 100); EXPECT_LT(midY, 50); break;
      case StringAlignmentCenter: EXPECT_NEAR(midX, 200, 6); EXPECT_NEAR(midY, 100, 10); break;
      case StringAlignmentFar: EXPECT_GT(midX, 300); EXPECT_GT(midY, 150); break;
    }
  }
}

TEST(Text, LongTextWrapsInsideTheBoxWidth) {
  FontFamily fam = FontFamily::GenericSansSerif();
  const QRectF box(10, 10, 120, 400);
  const QRectF r = LayoutString("one two three four five six seven", fam, 0, 20, box, {}).boundingRect();
  EXPECT_LE(r.right(), box.right() + 1);
  EXPECT_GT(r.height(), 60);  // several lines
}

TEST(Text, UnderlineAddsABarBelowTheBaseline) {
  FontFamily fam = FontFamily::GenericSansSerif();
  const QRectF box(0, 0, 300, 100);
  // "ace" has no descenders, so the plain outline ends near the baseline and a bar below it must
  // lower the bottom edge.
  const QRectF plain = LayoutString("ace", fam, FontStyleRegular, 40, box, {}).boundingRect();
  const QRectF under = LayoutString("ace", fam, FontStyleUnderline, 40, box, {}).boundingRect();
  EXPECT_GT(under.bottom(), plain.bottom());
  EXPECT_TRUE(LayoutString("", fam, 0, 40, box, {}).isEmpty());
}

}  // namespace
}  // namespace gdiplus
