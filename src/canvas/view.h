#pragma once
// The view of the composition: the rectangle of the picture (ViewRect, picture pixels)
// stretched over the whole display, its zoom steps, scrolling, Fit Image and Full Image,
// where the picture lies on the display, and the quarter turns of a view rectangle.
// Pure rectangle maths plus the one routine that samples the picture into the display.
#include <QColor>
#include <QImage>
#include <QSize>
#include <cstdint>

#include "canvas/document.h"

namespace canvas {

struct ScrollRange {
  bool Visible = false;
  int Min = 0, Max = 0, SmallChange = 1, LargeChange = 10, Value = 0;
};

struct ViewState {
  IntRect ViewRect{};
  IntRect TruePicRect{};  // display pixels covered by the picture
  ScrollRange HScroll, VScroll;
  int16_t ScrollEventsOn = 0;  // -1 while a scroll bar change is the user's
  int16_t ZoomMode = 0;        // 0 Fit Image, 1 Full Image, 2 a zoom step; written only
};

enum ZoomMode16 : int16_t { ZoomOut = 0, ZoomIn = 1, ZoomMirror = 2 };

// The largest view side: zooming out stops before the rectangle could overflow.
int MaxViewSide(QSize picture, QSize display);

// Modes 0 and 1 of the view refresh: the new size and place about the same centre (mode 0
// grows the view by factor, mode 1 shrinks it), clamped or centred along each axis, with
// the scroll bars and the picture's place on the display. Mode 1 with factor 1 only clamps.
void ZoomViewRect(ViewState& v, int mode, float factor, QSize picture, QSize display);
// "Fit Image" (0: all of the picture, centred, with the display's proportions) or
// "Full Image" (1: one picture pixel per display pixel, centred), then the refresh of mode
// 1 with factor 1. Any other index changes nothing but the refresh.
void FitOrFullViewRect(ViewState& v, int index, QSize picture, QSize display);
// A user's change of a scroll bar: moves the view's Left (horizontal) or Top, unless the
// change was raised by the view itself. True when the view moved.
bool ScrollView(ViewState& v, bool horizontal, int value);
// The display rectangle the picture covers, clipped along an axis where it is larger.
IntRect CalcTruePicRect(const IntRect& view, QSize picture, QSize display);
// A view rectangle carried through a quarter turn of the picture (0 left, 1 right).
IntRect RotateViewRect(int oldWidth, int oldHeight, int direction, const IntRect& view);
// The zoom controls: the visible labels (0 "+" fine in, 1 "-" fine out, 2 "-" coarse out,
// 3 "+" coarse in) and the hidden buttons, whose directions are the other way round.
struct ZoomStep {
  int mode;
  float factor;
};
ZoomStep ZoomLabelStep(int index);
ZoomStep ZoomButtonStep(int index);

// Samples the view rectangle of the picture over the whole display (smooth scaling);
// where the rectangle reaches beyond the picture the display keeps its back colour.
void RenderView(QImage& display, const QImage& picture, const IntRect& view, QColor back);

}  // namespace canvas
