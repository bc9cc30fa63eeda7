// Every library shape composed by the program's compositor as an inserted object with a
// line of text: the outline shows and the text appears in the shape's text colour.
#include <gtest/gtest.h>

#include <QImage>

#include "built_folder.h"
#include "canvas/compositor.h"
#include "canvas/document.h"
#include "records/stored_composition.h"

namespace {
namespace fs = std::filesystem;
using namespace records;

// Puts each stored shape alone on a grey square of this side, composes it with a short text and
// looks for pixels in the text colour. Insert turns the stored record into a one-object document,
// ComposePicture draws that onto the surfaces, and the test compares the result with the untouched
// background. When QM_CONTENT_SHOTS names a folder, the squares are also gathered into one sheet
// for each group, to be looked at by eye.
constexpr int kCell = 520;

// The shape as an insert leaves it: paths and curves renumbered from 1, at (40, 40).
std::unique_ptr<canvas::Document> Insert(const StoredObject& shape) {
  auto doc = canvas::Document::Create();
  SpriteRecord s = shape.sprite;
  PointsRecord pts = shape.points;
  // The shift that brings the shape's corner to (40, 40): a shape stored at Left 100 gets dx =
  // -60. Points, bounds and centre must all move by it, or they would no longer agree.
  const int dx = 40 - s.Bounds.Left, dy = 40 - s.Bounds.Top;
  for (int k = 1; k <= s.PointCount; ++k) {
    pts.Pt[static_cast<size_t>(k)].X += dx;
    pts.Pt[static_cast<size_t>(k)].Y += dy;
  }
  s.Bounds.Left += dx;
  s.Bounds.Top += dy;
  s.Center = {s.Bounds.Left + s.Bounds.Width / 2, s.Bounds.Top + s.Bounds.Height / 2};
  // The number of the shape's first curve, taken from its first path, so the shape must have at
  // least one path. With c0 = 41, a path of curves 41 to 44 becomes 1 to 4.
  const int c0 = shape.paths.front().record.FirstCurve;
  // Runs on across the paths without restarting, so the curves land in the slots the renumbered
  // paths refer to. This relies on the paths being listed in curve order.
  int curve = 0;
  for (size_t p = 0; p < shape.paths.size(); ++p) {
    PathRecord r = shape.paths[p].record;
    r.FirstCurve = static_cast<int16_t>(r.FirstCurve - c0 + 1);
    r.LastCurve = static_cast<int16_t>(r.LastCurve - c0 + 1);
    doc->PathTable[1][p + 1] = r;
    for (const StoredCurve& c : shape.paths[p].curves) doc->CurveTable[1][static_cast<size_t>(++curve)] = c.record;
  }
  s.FirstPath = 1;
  s.LastPath = s.PathCount;
  s.FirstCurve = 1;
  s.LastCurve = static_cast<int16_t>(curve);
  s.HasText = -1;
  s.Text.Text = u"Abc";
  s.Text.FontName = u"DejaVu Sans";
  s.Text.FontSize = 12;
  s.KeyColor = 65476;
  doc->Sprites[1] = s;
  doc->SpritePts[1] = pts;
  doc->SpriteCount = 1;
  doc->ZOrder[1] = 1;
  return doc;
}

TEST(ShippedShapes, ComposeWithTheirTextInTheTextColour) {
  std::string error;
  const fs::path program = contenttest::BuiltProgramFolder(error);
  ASSERT_EQ(error, "");
  const char* shots = std::getenv("QM_CONTENT_SHOTS");
  canvas::ComposeEnvironment env;
  env.ProgramFolder = program;
  env.Language.Phrase = [](int) { return QString(30, ' '); };
  for (int g = 1; fs::exists(program / ("ShapeData/Sprite Group " + std::to_string(g) + ".qmr")); ++g) {
    ShapeGroupFileSet set;
    ASSERT_TRUE(OpenShapeGroupFiles(set, program, QString("Group %1").arg(g)));
    // Six cells to a row, with the row count rounded up: 13 shapes give (13 + 5) / 6 = 3 rows.
    QImage sheet(kCell * 6, kCell * ((set.Sprites.RecordCount + 5) / 6), QImage::Format_RGB32);
    sheet.fill(Qt::darkGray);
    for (int r = 1; r <= set.Sprites.RecordCount; ++r) {
      StoredObject shape;
      ASSERT_TRUE(ReadShape(set, r, shape));
      const std::string name = shape.sprite.Name.Trimmed().toStdString();
      auto doc = Insert(shape);
      canvas::Surfaces surfaces;
      QImage back(kCell, kCell, QImage::Format_RGB32);
      back.fill(QColor(0x80, 0x80, 0x80));
      // All three surfaces start from the same picture, and back itself stays unchanged for the
      // comparison after composing.
      surfaces.PicOriginal = surfaces.picActual = surfaces.picActualColor = back;
      const canvas::ComposeReport report = canvas::ComposePicture(*doc, surfaces, env);
      EXPECT_TRUE(report.SkippedSlots.empty()) << name;
      EXPECT_NE(surfaces.picActual, back) << name;
      // The text is drawn in the fill of the text-colour path, somewhere in its text box.
      const PathRecord& text = doc->PathTable[1][static_cast<size_t>(doc->Sprites[1].TextColorPath)];
      // Insert made the first path number 1, so TextColorPath can index the table directly.
      ASSERT_EQ(text.FillType, FillColor) << name;
      // The record keeps red in the lowest byte: 0x0000FF is pure red and 0xFF0000 pure blue.
      const QColor ink(text.FillColor & 0xFF, text.FillColor >> 8 & 0xFF, text.FillColor >> 16 & 0xFF);
      int inked = 0;
      for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x) inked += surfaces.picActual.pixelColor(x, y) == ink;
      // Only exact matches are counted, so pixels blended at the letters' edges do not add to the
      // total.
      EXPECT_GT(inked, 20) << name << ": its text shows";
      if (shots) {
        QImage cell = surfaces.picActual;
        // Shape 8 goes to column 7 % 6 = 1 and row 7 / 6 = 1, both counted from 0.
        for (int y = 0; y < kCell; ++y)
          for (int x = 0; x < kCell; ++x) sheet.setPixel((r - 1) % 6 * kCell + x, (r - 1) / 6 * kCell + y, cell.pixel(x, y));
      }
    }
    if (shots) sheet.scaled(sheet.width() / 3, sheet.height() / 3, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                   .save(QString("%1/shapes-%2.png").arg(shots).arg(g));
  }
}

}  // namespace
