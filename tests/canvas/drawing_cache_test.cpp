// What the redraws keep between them: a redraw from the cache draws exactly what a redraw
// made afresh draws, after every kind of change to what the cached parts depend on, and
// the cache holds only what the last redraw used.
#include <QFile>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

#include "canvas/canvas_session.h"
#include "canvas/pick_map.h"
#include "doc_builder.h"
#include "support/test_env.h"

namespace canvastest {
namespace {

using namespace records;
namespace fs = std::filesystem;

QImage Stripes(int w, int h, QRgb a, QRgb b) {
  QImage img(w, h, QImage::Format_ARGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.setPixel(x, y, (x / 7 + y / 5) % 2 ? a : b);
  return img;
}

// Two turned objects with text (one of two lines, bold and underlined), one whose region 1
// shows a working file, and a turned one whose region 1 shows its box picture at an opacity.
struct CachedScene : Scene {
  CachedScene() : Scene(400, 300), session(*doc, surfaces, env) {
    root = qmtest::MakeTempDir("drawing-cache");
    fs::create_directories(root / "TempFiles");
    env.ProgramFolder = root;
    session.Environment().ProgramFolder = root;
    session.Environment().LoadPicture = [this](const fs::path& f) {
      ++loads;
      return canvas::LoadWorkingPicture(f);
    };
    session.SetDisplaySize(QSize(200, 150));

    SpriteBuilder a(*doc, {20, 20, 180, 120});
    a.Sprite().Angle = 20;
    Text(a, u"Quillmoor", 1, 1);
    a.Path(1, true, kBlueOle);
    a.Box(1, CurveRoundRect, 20, 20, 180, 120);
    a.Path(2, true, kBlackOle);
    a.Box(2, CurveTextBox, 30, 30, 160, 100);

    SpriteBuilder b(*doc, {210, 20, 170, 140});
    b.Sprite().Angle = -35;
    Text(b, u"two\nlines", 2, 2);
    b.Sprite().Text.Bold = -1;
    b.Sprite().Text.Underline = -1;
    b.Path(1, true, kWhiteOle).FillAlpha = 0;
    b.Box(1, CurveEllipse, 210, 20, 170, 140);
    b.Path(2, true, kRedOle);
    b.Box(2, CurveTextBox, 220, 30, 150, 120);

    SpriteBuilder c(*doc, {60, 170, 200, 110});
    auto& sp = c.Sprite();
    sp.Region1Path = 1;
    sp.Region1HasPic = -1;
    sp.Pic1File = u"TempFiles\\decor.png";
    sp.Pic1Orientation = 1;
    c.Path(1).FillType = FillPicture;
    c.Box(1, CurveRectangle, 60, 170, 200, 110);
    doc->PicFromFile[c.Slot()].Region1 = -1;
    doc->Pic1Frame[c.Slot()] = {0, 0, 200, 110};
    sp.Crop1 = {0, 0, 200, 110};
    SavePicture(Stripes(60, 90, 0xFF20A040, 0x80FF0000));

    SpriteBuilder d(*doc, {280, 180, 110, 110});
    d.Sprite().Angle = 10;
    d.Sprite().Region1Path = 1;
    d.Sprite().Region1HasPic = -1;
    PathRecord& p = d.Path(1);
    p.FillType = FillPicture;
    p.FillAlpha = 150;
    d.Box(1, CurveEllipse, 280, 180, 110, 110);
    doc->picBoxClip[d.Slot()] = Stripes(50, 40, 0xFF102030, 0xFFF0E0D0).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    doc->Pic1Frame[d.Slot()] = {0, 0, 110, 110};
    d.Sprite().Crop1 = {10, 10, 90, 90};
  }

  static void Text(SpriteBuilder& o, const char16_t* text, int16_t align, int16_t lineAlign) {
    o.Sprite().HasText = -1;
    o.Sprite().TextColorPath = 2;
    auto& t = o.Sprite().Text;
    t.Text = text;
    t.FontName = u"DejaVu Sans";
    t.FontSize = 14;
    t.TextAlign = align;
    t.LineAlign = lineAlign;
  }

  fs::path PicturePath() const { return root / "TempFiles" / "decor.png"; }
  void SavePicture(const QImage& img) const { ASSERT_TRUE(img.save(QString::fromStdString(PicturePath().string()), "PNG")); }

  // The picture and the pick map of a composition made afresh, without the cache.
  std::pair<QImage, QImage> Fresh() {
    canvas::Surfaces fresh;
    fresh.PicOriginal = surfaces.PicOriginal;
    canvas::ComposePicture(*doc, fresh, env);
    QImage map;
    canvas::DrawPickMap(*doc, map, fresh.picActual.size(), false);
    return {fresh.picActual, map};
  }
  // Redraws through the session (with its cache) and compares with a fresh composition.
  void ExpectRedrawAsFresh(const std::string& what) {
    session.RedrawPicture();
    QImage map;
    canvas::DrawPickMap(*doc, map, Out().size(), false, &session.Cache());
    const auto [picture, freshMap] = Fresh();
    EXPECT_TRUE(Out() == picture) << what;
    EXPECT_TRUE(map == freshMap) << what;
  }

  fs::path root;
  canvas::CanvasSession session;
  int loads = 0;
};

TEST(DrawingCache, RedrawsFromTheCacheDrawWhatAFreshCompositionDraws) {
  CachedScene s;
  s.ExpectRedrawAsFresh("first redraw");
  const QImage first = s.Out();
  EXPECT_NE(first, s.surfaces.PicOriginal);
  s.ExpectRedrawAsFresh("second redraw, all from the cache");
  s.ExpectRedrawAsFresh("third redraw");
  EXPECT_EQ(s.loads, 1);  // the working file was decoded once
  EXPECT_GT(s.session.Cache().TextCount(), 0u);
  EXPECT_EQ(s.session.Cache().PictureCount(), 1u);
  EXPECT_EQ(s.session.Cache().FadedCount(), 1u);
}

TEST(DrawingCache, EveryChangeToWhatACachedPartDependsOnIsDrawn) {
  CachedScene s;
  s.ExpectRedrawAsFresh("start");
  auto& a = s.doc->Sprites[1];
  auto& c = s.doc->Sprites[3];
  QImage& box = s.doc->picBoxClip[4];
  const std::vector<std::pair<std::string, std::function<void()>>> changes = {
      {"text", [&] { a.Text.Text = u"Quillmoor!"; }},
      {"font size", [&] { a.Text.FontSize = 11; }},
      {"bold", [&] { a.Text.Bold = -1; }},
      {"italic", [&] { a.Text.Italic = -1; }},
      {"horizontal alignment", [&] { a.Text.TextAlign = 2; }},
      {"vertical alignment", [&] { a.Text.LineAlign = 0; }},
      {"font family", [&] { a.Text.FontName = u"DejaVu Serif"; }},
      {"text box moved",
       [&] {
         for (int k = 1; k <= a.PointCount; ++k) s.doc->SpritePts[1].Pt[k].X += 7;
         a.Bounds.Left += 7;
       }},
      {"picture file rewritten, same size", [&] { s.SavePicture(Stripes(60, 90, 0xFF0000FF, 0xFFFFFF00)); }},
      {"picture file replaced by a larger one", [&] { s.SavePicture(Stripes(90, 60, 0xFF000000, 0xFFFFFFFF)); }},
      {"orientation", [&] { c.Pic1Orientation = 6; }},
      {"opacity of a box picture", [&] { s.doc->PathTable[4][1].FillAlpha = 90; }},
      {"box picture changed in place", [&] { box.fill(0xFF3050F0); }},
      {"box picture replaced", [&] { box = Stripes(50, 40, 0xFFFFFFFF, 0xFF000000); }},
      {"opacity of a working picture", [&] { s.doc->PathTable[3][1].FillAlpha = 200; }},
      {"crop of a box picture", [&] { s.doc->Sprites[4].Crop1 = {0, 0, 60, 60}; }},
  };
  QImage before = s.Out();
  for (const auto& [what, change] : changes) {
    change();
    s.ExpectRedrawAsFresh(what);
    EXPECT_NE(s.Out(), before) << what << " changed nothing on the picture";
    before = s.Out();
  }
}

TEST(DrawingCache, AWorkingFileThatGoesIsReportedAndNotDrawnFromMemory) {
  CachedScene s;
  s.ExpectRedrawAsFresh("with the file");
  QStringList told;
  s.session.Hooks().TellUnloadablePictures = [&](const QStringList& names) { told << names; };
  fs::remove(s.PicturePath());
  s.ExpectRedrawAsFresh("without the file");
  EXPECT_EQ(told, QStringList{"TempFiles\\decor.png"});
  EXPECT_EQ(s.session.Cache().PictureCount(), 0u);

  // A file that is not a picture is not kept either.
  QFile f(QString::fromStdString(s.PicturePath().string()));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("not a picture");
  f.close();
  s.ExpectRedrawAsFresh("unreadable file");
  EXPECT_EQ(s.session.Cache().PictureCount(), 0u);
}

TEST(DrawingCache, WhatARedrawDoesNotUseIsDroppedByTheNext) {
  CachedScene s;
  s.session.RedrawPicture();
  const size_t texts = s.session.Cache().TextCount();
  ASSERT_EQ(texts, 2u);  // the session's pick map hook is unset: the composition's two texts
  // A changed text replaces its outline instead of adding to the cache.
  s.doc->Sprites[1].Text.Text = u"other";
  s.session.RedrawPicture();
  s.session.RedrawPicture();
  EXPECT_EQ(s.session.Cache().TextCount(), texts);

  s.doc->Sprites[2].HasText = 0;
  s.doc->ZOrder[3] = ZOrderFree;
  s.doc->ZOrder[4] = ZOrderFree;
  s.session.RedrawPicture();  // the unused entries go when the redraw after it begins
  s.session.RedrawPicture();
  EXPECT_EQ(s.session.Cache().TextCount(), texts - 1);
  EXPECT_EQ(s.session.Cache().PictureCount(), 0u);
  EXPECT_EQ(s.session.Cache().FadedCount(), 0u);
}

}  // namespace
}  // namespace canvastest
