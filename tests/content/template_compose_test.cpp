// Every shipped template composed by the program's own compositor, as a template click
// shows it: the placeholders carry their text, the decorations come from "PNG files" and
// the backgrounds from Samples.mdb, and nothing fails to load.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <memory>

#include "canvas/compositor.h"
#include "canvas/document.h"
#include "built_folder.h"
#include "platform/imagedb/image_database.h"
#include "support/test_env.h"
#include "records/stored_composition.h"

namespace {
namespace fs = std::filesystem;
using namespace records;

// The records of one template put where a template load puts them.
std::unique_ptr<canvas::Document> Load(const StoredComposition& c) {
  // Sprites are kept from slot 1 on in the document, while the stored objects are a list from 0,
  // hence the s - 1 below.
  auto doc = canvas::Document::Create();
  doc->TemplateMaster = c.master;
  doc->SpriteCount = c.master.SpriteCount;
  for (int s = 1; s <= c.master.SpriteCount; ++s) {
    const StoredObject& o = c.objects[static_cast<size_t>(s - 1)];
    doc->Sprites[s] = o.sprite;
    doc->SpritePts[s] = o.points;
    for (const StoredPath& p : o.paths) {
      // Paths and curves go to the slots given by their stored numbers, not by their place in the
      // list, so the ranges in the sprite and path records still fit without renumbering.
      doc->PathTable[s][static_cast<size_t>(p.number)] = p.record;
      for (const StoredCurve& cv : p.curves) doc->CurveTable[s][static_cast<size_t>(cv.number)] = cv.record;
    }
    // Only the placeholders get this font and size; other objects keep the text settings stored
    // with the template.
    if (o.sprite.UserPicSlot == -1) {
      doc->Sprites[s].Text.FontSize = 30;
      doc->Sprites[s].Text.FontName = u"DejaVu Sans";
    }
  }
  // Starts at 0, not 1: these tables have an entry ahead of the sprites' own, and it is copied
  // along with them.
  for (int i = 0; i <= c.master.SpriteCount; ++i) {
    doc->ZOrder[i] = c.master.ZOrder[i];
    doc->PicFromFile[i] = c.master.PicFromFile[i];
    doc->Pic1Frame[i] = c.master.Pic1Frame[i];
    doc->Pic2Frame[i] = c.master.Pic2Frame[i];
  }
  return doc;
}

TEST(ShippedTemplates, ComposeWithTheProgramsCompositor) {
  std::string error;
  const fs::path program = contenttest::BuiltProgramFolder(error);
  ASSERT_EQ(error, "");
  const char* shots = std::getenv("QM_CONTENT_SHOTS");  // a folder to look at the results in
  canvas::ComposeEnvironment env;
  env.ProgramFolder = program;
  // Phrase 11 is the placeholders' prompt, padded to 30 characters like an entry of the
  // translation table. Other phrases come back as 30 blanks.
  env.Language.Phrase = [](int n) { return n == 11 ? QString("Click to select").leftJustified(30) : QString(30, ' '); };
  for (int c = 1; fs::exists(program / ("TemplateData/mMaster Group " + std::to_string(c) + ".qmr")); ++c) {
    TemplateFileSet set;
    ASSERT_TRUE(OpenCategoryTemplateFiles(set, program, QString("Group %1").arg(c)));
    for (int t = 1; t <= set.Master.RecordCount; ++t) {
      StoredComposition comp;
      ASSERT_TRUE(ReadCategoryTemplate(set, t, comp));
      const std::string name = comp.master.Name.Trimmed().toStdString();
      auto doc = Load(comp);
      canvas::Surfaces surfaces;
      QImage back(comp.master.Width, comp.master.Height, QImage::Format_RGB32);
      // Red is the lowest byte of the stored colour, so 0x0000FF fills the background with red.
      back.fill(QColor(comp.master.BackColor & 0xFF, comp.master.BackColor >> 8 & 0xFF, comp.master.BackColor >> 16 & 0xFF));
      // A picture background replaces the plain fill, size included, so the canvas width checked
      // below also shows that the sample is as wide as its template.
      if (comp.master.BackgroundKind == BackgroundPicture) {
        std::vector<uint8_t> bytes;
        ASSERT_EQ(imagedb::FetchImage(program / "ShapeData/Samples.mdb", comp.master.BackgroundFile.Trimmed(), bytes),
                  imagedb::Lookup::Found) << name;
        // Brought to the same pixel format as the plain background, so both kinds enter the
        // compositor alike.
        back = QImage::fromData(bytes.data(), static_cast<int>(bytes.size())).convertToFormat(QImage::Format_RGB32);
      }
      surfaces.PicOriginal = back;
      surfaces.picActual = back;
      surfaces.picActualColor = back;
      const canvas::ComposeReport report = canvas::ComposePicture(*doc, surfaces, env);
      // The streamed part is evaluated only when the check fails, which means the list has an
      // entry and front() is valid.
      EXPECT_TRUE(report.UnloadablePictures.empty()) << name << ": " << report.UnloadablePictures.front().toStdString();
      EXPECT_TRUE(report.SkippedSlots.empty()) << name;
      EXPECT_EQ(report.CanvasWidth, comp.master.Width) << name;
      // Composing onto a copy leaves back as it was, so equal images would mean that nothing was
      // drawn.
      EXPECT_NE(surfaces.picActual, back) << name << " shows its objects";
      // Saved under category and template number, shrunk or enlarged to fit 960 x 600 with its
      // proportions kept.
      if (shots) surfaces.picActual.scaled(960, 600, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                     .save(QString("%1/%2-%3.png").arg(shots).arg(c).arg(t));
    }
  }
}

}  // namespace
