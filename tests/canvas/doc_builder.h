#pragma once
// Hand-built compositions for the canvas tests: objects with paths, curves and points.
#include <QImage>
#include <initializer_list>
#include <memory>

#include "canvas/compositor.h"
#include "canvas/document.h"

namespace canvastest {

using canvas::Document;
using canvas::IntPoint;
using canvas::IntRect;
using canvas::PathRecord;

constexpr int32_t kRedOle = 0x0000FF, kGreenOle = 0x00FF00, kBlueOle = 0xFF0000, kBlackOle = 0, kWhiteOle = 0xFFFFFF;

// Appends one object to the composition (on top) and fills its tables.
class SpriteBuilder {
 public:
  SpriteBuilder(Document& doc, IntRect bounds) : doc_(doc) {
    s_ = ++doc.SpriteCount;
    doc.ZOrder[s_] = static_cast<int16_t>(s_);
    auto& sp = doc.Sprites[s_];
    sp.Name = u"Shape";
    sp.Bounds = bounds;
  }
  int Slot() const { return s_; }
  canvas::SpriteRecord& Sprite() { return doc_.Sprites[s_]; }

  // Path n, drawn after the paths added before; closed, solid fill, no border.
  PathRecord& Path(int n, bool closed = true, int32_t fill = kRedOle) {
    auto& sp = doc_.Sprites[s_];
    sp.PathList[++sp.PathCount] = static_cast<int16_t>(n);
    PathRecord& p = doc_.PathTable[s_][n];
    p.Closed = closed ? -1 : 0;
    p.FirstCurve = static_cast<int16_t>(nextCurve_);
    p.LastCurve = static_cast<int16_t>(nextCurve_ - 1);
    p.FillType = 1;
    p.FillColor = fill;
    p.FillAlpha = 255;
    p.BorderAlpha = 255;
    return p;
  }
  // A curve appended to path n (the path added last must be n).
  void Curve(int n, int16_t kind, std::initializer_list<IntPoint> pts) {
    auto& c = doc_.CurveTable[s_][nextCurve_];
    c.Kind = kind;
    c.FirstPt = static_cast<int16_t>(nextPt_);
    c.PtCount = static_cast<int16_t>(pts.size());
    for (const IntPoint& q : pts) doc_.SpritePts[s_].Pt[nextPt_++] = q;
    doc_.Sprites[s_].PointCount = static_cast<int16_t>(nextPt_ - 1);
    doc_.PathTable[s_][n].LastCurve = static_cast<int16_t>(nextCurve_++);
  }
  // A box curve (rectangle, rounded rectangle, ellipse, text box) from its rectangle.
  void Box(int n, int16_t kind, int x, int y, int w, int h) {
    Curve(n, kind, {{x, y}, {x + w, y}, {x + w, y + h}});
  }

 private:
  Document& doc_;
  int s_;
  int nextPt_ = 1, nextCurve_ = 1;
};

inline QImage Plain(int w, int h, QRgb colour = 0xFFFFFFFF) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(colour);
  return img;
}

inline QRgb Rgb(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xFFFFFF; }

// A composition on a white background of the given size.
struct Scene {
  std::unique_ptr<Document> doc = Document::Create();
  canvas::Surfaces surfaces;
  canvas::ComposeEnvironment env;
  explicit Scene(int w = 200, int h = 200) { surfaces.PicOriginal = Plain(w, h); }
  canvas::ComposeReport Compose() { return canvas::ComposePicture(*doc, surfaces, env); }
  const QImage& Out() const { return surfaces.picActual; }
};

}  // namespace canvastest
