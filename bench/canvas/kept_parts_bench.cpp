// What the redraws keep between them, on a picture as a template leaves it after the user's
// changes: a 5 M pixel photograph (the largest a region takes) in a turned frame at
// opacity 160, a decoration drawn from its working file (a transparent PNG), and a caption.
// The window's redraw (picture, pick map, view) with the session's cache against the same
// redraw with everything made afresh, as each redraw did before the cache. The check: both
// give the same picture and pick map, pixel for pixel.
#include <QPainter>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "canvas/canvas_session.h"
#include "canvas/pick_map.h"
#include "pairs.h"

namespace {

using namespace records;

struct KeptScene {
  QTemporaryDir folder;
  std::unique_ptr<canvas::Document> doc = canvas::Document::Create();
  canvas::Surfaces surfaces;

  KeptScene() {
    surfaces.PicOriginal = QImage(1920, 1200, QImage::Format_RGB32);
    surfaces.PicOriginal.fill(qRgb(240, 236, 224));
    QImage photo(2500, 2000, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < photo.height(); ++y) {
      auto* row = reinterpret_cast<QRgb*>(photo.scanLine(y));
      for (int x = 0; x < photo.width(); ++x) row[x] = qRgb((x * 7 + y) % 256, (y * 3) % 256, (x ^ y) % 256);
    }
    QImage decor(600, 600, QImage::Format_ARGB32);
    decor.fill(Qt::transparent);
    {
      QPainter p(&decor);
      p.setRenderHint(QPainter::Antialiasing);
      p.setBrush(QColor(200, 40, 90, 220));
      p.drawEllipse(40, 40, 520, 520);
    }
    QDir(folder.path()).mkpath("TempFiles");
    decor.save(folder.filePath("TempFiles/decor.png"), "PNG");

    auto& d = *doc;
    // The photograph: a turned rectangle with a border, region 1 at opacity 160.
    {
      const int s = Add({300, 120, 1000, 800}, 4.0);
      auto& sp = d.Sprites[s];
      sp.Region1Path = 1;
      sp.Region1HasPic = -1;
      auto& p = Path(s, 1, CurveRectangle, {300, 120, 1000, 800});
      p.FillType = FillPicture;
      p.FillAlpha = 160;
      p.BorderType = BorderColor;
      p.BorderColor = 0xFFFFFF;
      p.BorderAlpha = 255;
      p.BorderWidth = 24;
      d.picBoxClip[s] = photo;
      d.Pic1Frame[s] = {0, 0, 500, 400};
      sp.Crop1 = {0, 0, 500, 400};
    }
    // The decoration, from its working file.
    {
      const int s = Add({1350, 80, 480, 480}, -8.0);
      auto& sp = d.Sprites[s];
      sp.Region1Path = 1;
      sp.Region1HasPic = -1;
      sp.Pic1File = u"TempFiles\\decor.png";
      d.PicFromFile[s].Region1 = -1;
      Path(s, 1, CurveEllipse, {1350, 80, 480, 480}).FillType = FillPicture;
      d.Pic1Frame[s] = {0, 0, 480, 480};
      sp.Crop1 = {0, 0, 480, 480};
    }
    // The caption.
    {
      const int s = Add({300, 960, 1300, 180}, 0.0);
      auto& sp = d.Sprites[s];
      sp.HasText = -1;
      sp.TextColorPath = 1;
      sp.Text.Text = u"Summer by the sea, 2026";
      sp.Text.FontName = u"DejaVu Serif";
      sp.Text.FontSize = 40;
      sp.Text.TextAlign = 1;
      sp.Text.LineAlign = 1;
      Path(s, 1, CurveTextBox, {300, 960, 1300, 180}).FillColor = 0x604020;
    }
  }

  int Add(records::IntRect bounds, double angle) {
    auto& d = *doc;
    const int s = ++d.SpriteCount;
    d.ZOrder[s] = static_cast<int16_t>(s);
    auto& sp = d.Sprites[s];
    sp.Name = u"Shape";
    sp.KeyColor = d.NextKeyColor();
    sp.Bounds = bounds;
    sp.Angle = angle;
    return s;
  }

  // Path n of object s: one box curve.
  PathRecord& Path(int s, int n, int16_t kind, records::IntRect r) {
    auto& d = *doc;
    auto& sp = d.Sprites[s];
    sp.PathList[++sp.PathCount] = static_cast<int16_t>(n);
    auto& p = d.PathTable[s][n];
    p.Closed = -1;
    p.FirstCurve = p.LastCurve = static_cast<int16_t>(n);
    auto& c = d.CurveTable[s][n];
    c.Kind = kind;
    c.FirstPt = static_cast<int16_t>(sp.PointCount + 1);
    c.PtCount = 3;
    auto& pts = d.SpritePts[s].Pt;
    pts[++sp.PointCount] = {r.Left, r.Top};
    pts[++sp.PointCount] = {r.Left + r.Width, r.Top};
    pts[++sp.PointCount] = {r.Left + r.Width, r.Top + r.Height};
    p.FillType = FillColor;
    p.FillAlpha = 255;
    return p;
  }
};

KeptScene& Scene() {
  static KeptScene scene;
  return scene;
}

// The window's redraw on its own surfaces; `kept` chooses the session's cache or none.
struct Redraw {
  canvas::Surfaces surfaces;
  canvas::CanvasSession session;
  Redraw(KeptScene& k, bool kept) : session(*k.doc, surfaces, {}) {
    surfaces.PicOriginal = k.surfaces.PicOriginal;
    auto& env = session.Environment();
    env.ProgramFolder = k.folder.path().toStdString();
    if (!kept) env.Cache = nullptr;
    session.Hooks().DrawPickMap = [&k, this, kept] {
      canvas::DrawPickMap(*k.doc, surfaces.picActualColor, surfaces.picActual.size(), false,
                          kept ? &session.Cache() : nullptr);
    };
    session.SetDisplaySize(QSize(1000, 625));
    session.RedrawPicture();
    session.FitOrFullView(0);
  }
};

void Loop(benchmark::State& state, bool kept) {
  Redraw r(Scene(), kept);
  for (auto _ : state) {
    r.session.RedrawPicture();
    benchmark::DoNotOptimize(r.session.Display().constBits());
  }
}

void BM_RedrawKept(benchmark::State& state) { Loop(state, true); }
void BM_RedrawAfresh(benchmark::State& state) { Loop(state, false); }

BENCHMARK(BM_RedrawKept)->Apply(canvasbench::Repeated);
BENCHMARK(BM_RedrawAfresh)->Apply(canvasbench::Repeated);

bool SameOutput() {
  Redraw kept(Scene(), true), afresh(Scene(), false);
  kept.session.RedrawPicture();  // a second redraw: drawn from what the first one kept
  using canvasbench::Differences;
  const int picture = Differences(kept.surfaces.picActual, afresh.surfaces.picActual);
  const int pick = Differences(kept.surfaces.picActualColor, afresh.surfaces.picActualColor);
  const int view = Differences(kept.session.Display(), afresh.session.Display());
  const int drawn = Differences(kept.surfaces.picActual, kept.surfaces.PicOriginal);
  const size_t held = kept.session.Cache().TextCount() + kept.session.Cache().PictureCount() +
                      kept.session.Cache().FadedCount();
  std::printf("output check, kept parts: %d picture, %d pick map and %d view pixels differ from a redraw afresh;"
              " %d pixels drawn, %zu parts kept\n",
              picture, pick, view, drawn, held);
  return picture == 0 && pick == 0 && view == 0 && drawn > 500000 && held == 3;
}

[[maybe_unused]] const bool kPair =
    canvasbench::AddPair({"redraw with kept parts / afresh", "BM_RedrawKept", "BM_RedrawAfresh", 1.0, SameOutput});

}  // namespace
