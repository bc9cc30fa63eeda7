#pragma once
// The pick map: a hidden full-size picture on which every pickable object is painted in
// its own key colour, in stacking order, turned like the composition; the pixel under a
// point names the topmost object there. Drawn without smoothing, so every pixel is an
// exact key colour or the background and an edge never names a third object.
#include <QImage>

#include "canvas/document.h"

namespace canvas {

class DrawingCache;

// Pixels where no object is.
inline constexpr uint32_t kPickBackground = 0x00BF80C8;

// Redraws the map at `size` (the composition's) from the document: nothing while
// CurSprite is 0; in template mode only the user-picture slots. Writes back each drawn
// object's Center, the trimmed font names and texts, and an empty Text for objects whose
// HasText is 0. Key colours that repeat or equal the background are re-keyed first. With a
// cache, the glyph outlines of the texts are taken from it.
void DrawPickMap(Document& doc, QImage& pickMap, QSize size, bool templateMode, DrawingCache* cache = nullptr);

// Gives a fresh key colour to every live object whose key equals the background or the key
// of a live object before it. True when any key changed.
bool RekeyKeyColors(Document& doc);

// The OLE colour of the map at a picture point, or -1 outside it.
int64_t PickPixel(const QImage& pickMap, IntPoint p);
// The first live object 1..SpriteCount whose key colour is at the picture point, or -1.
int HitTest(const Document& doc, const QImage& pickMap, IntPoint p);

}  // namespace canvas
