/*
 * Works out which rectangle of the picture the display shows, and paints it. A zoom or fit
 * proposes a rectangle, ClampAxis settles it along each axis together with the scroll bar, and
 * CalcTruePicRect then derives the picture's place on the display. Offsets may be negative: a view
 * larger than the picture starts before its edge so that the picture sits in the middle. ViewState
 * carries the state between calls.
 */
#include "canvas/view.h"

#include <QPainter>
#include <algorithm>

#include "canvas/vb_math.h"
#include "platform/gdiplus/graphics.h"

namespace canvas {

namespace {

constexpr int kViewScaleCap = 100;  // the view never grows beyond 100 times the larger of picture and display

// One axis of the refresh: the new offset, with the scroll bar of that axis.
void ClampAxis(int32_t& offset, int32_t& size, int32_t newSize, int32_t newOffset, int pic, ScrollRange& bar,
               int16_t& events) {
  size = newSize;
  // A view smaller than the picture is pushed back inside it: with pic 1000, newSize 400 and
  // newOffset 700 the end would be 1100, so offset becomes 600, which is also bar.Max.
  if (newSize < pic) {
    if (newOffset + newSize > pic) offset = pic - newSize;
    else if (newOffset < 0) offset = 0;
    else offset = newOffset;
    events = 0;
    bar.Min = 0;
    bar.Max = pic - size;
    bar.SmallChange = 1;
    bar.LargeChange = 10;
    bar.Value = offset;
    events = -1;
    bar.Visible = true;
  } else {
    // A view at least as large as the picture ignores newOffset and is centred: size 1000 over pic
    // 800 gives -100, and 805 gives -2.5, rounded to the even -2.
    offset = RoundEvenInt(-(newSize - pic) / 2.0);
    bar.Visible = false;
  }
}

}  // namespace

int MaxViewSide(QSize picture, QSize display) {
  // The 1 keeps the cap at 100 or more for empty sizes, and the 64-bit product cannot overflow
  // before the minimum is taken.
  const int64_t largest = std::max({picture.width(), picture.height(), display.width(), display.height(), 1});
  return static_cast<int>(std::min<int64_t>(largest * kViewScaleCap, INT32_MAX / 4));
}

void ZoomViewRect(ViewState& v, int mode, float factor, QSize picture, QSize display) {
  if (mode != ZoomOut && mode != ZoomIn) return;
  if (!(factor > 0)) return;
  IntRect& r = v.ViewRect;
  const double W = r.Width, H = r.Height, L = r.Left, T = r.Top;
  const double f = factor;
  int32_t w2, h2, l2, t2;
  if (mode == ZoomOut) {
    // Growing by 1.1 takes width 200 to 220 and moves Left from 0 to -10, so the centre stays at
    // 100.
    w2 = RoundEvenInt(f * W), h2 = RoundEvenInt(f * H);
    l2 = RoundEvenInt(L - (w2 - W) / 2), t2 = RoundEvenInt(T - (h2 - H) / 2);
    const int cap = MaxViewSide(picture, display);
    // Past the cap on either side the whole step is dropped, which keeps the proportions; the
    // clamping below still runs.
    if (w2 > cap || h2 > cap) w2 = r.Width, h2 = r.Height, l2 = r.Left, t2 = r.Top;
  } else {
    w2 = RoundEvenInt(W / f), h2 = RoundEvenInt(H / f);
    l2 = RoundEvenInt((W - w2) / 2 + L), t2 = RoundEvenInt((H - h2) / 2 + T);
  }
  ClampAxis(r.Left, r.Width, w2, l2, picture.width(), v.HScroll, v.ScrollEventsOn);
  ClampAxis(r.Top, r.Height, h2, t2, picture.height(), v.VScroll, v.ScrollEventsOn);
  v.TruePicRect = CalcTruePicRect(r, picture, display);
}

void FitOrFullViewRect(ViewState& v, int index, QSize picture, QSize display) {
  const int picW = picture.width(), picH = picture.height();
  const int dispW = display.width(), dispH = display.height();
  IntRect& r = v.ViewRect;
  if (index == 0 && picH > 0 && dispH > 0) {
    v.ZoomMode = 0;
    const float rd = static_cast<float>(dispW) / static_cast<float>(dispH);
    const float rp = static_cast<float>(picW) / static_cast<float>(picH);
    // The side that would fall short is extended: a picture of 1000 x 500 on a display of 800 x
    // 600 keeps width 1000 and gets height 750 with Top -125.
    if (rd > rp) {
      r.Height = picH;
      r.Width = RoundEvenInt(picH * double(rd));
      r.Top = 0;
      r.Left = RoundEvenInt((picW - r.Width) / 2.0);
    } else {
      r.Width = picW;
      r.Height = RoundEvenInt(picW / double(rd));
      r.Left = 0;
      r.Top = RoundEvenInt((picH - r.Height) / 2.0);
    }
  } else if (index == 1) {
    v.ZoomMode = 1;
    r.Width = dispW;
    r.Height = dispH;
    r.Top = RoundEvenInt((picH - r.Height) / 2.0);
    r.Left = RoundEvenInt((picW - r.Width) / 2.0);
  }
  // Factor 1 leaves the size as it is; the call is needed for the scroll bars and TruePicRect.
  ZoomViewRect(v, ZoomIn, 1.0f, picture, display);
}

bool ScrollView(ViewState& v, bool horizontal, int value) {
  if (v.ScrollEventsOn != -1) return false;
  ScrollRange& bar = horizontal ? v.HScroll : v.VScroll;
  // std::clamp needs an upper limit that is not below the lower one, hence the inner max.
  value = std::clamp(value, bar.Min, std::max(bar.Min, bar.Max));
  bar.Value = value;
  (horizontal ? v.ViewRect.Left : v.ViewRect.Top) = value;
  return true;
}

IntRect CalcTruePicRect(const IntRect& view, QSize picture, QSize display) {
  if (view.Width <= 0 || view.Height <= 0) return {};
  const double s = double(display.width()) / view.Width, t = double(display.height()) / view.Height;
  const int picW = picture.width(), picH = picture.height();
  IntRect out;
  // A view 1000 wide from Left -100 on a 500 pixel display has s 0.5, so a picture 800 wide lies
  // at 50 with width 400.
  if (view.Width >= picW) {
    out.Left = RoundEvenInt(-view.Left * s);
    out.Width = RoundEvenInt(picW * s);
  } else {
    out.Left = 0;
    out.Width = display.width();
  }
  if (view.Height >= picH) {
    out.Top = RoundEvenInt(-view.Top * t);
    out.Height = RoundEvenInt(picH * t);
  } else {
    out.Top = 0;
    out.Height = display.height();
  }
  return out;
}

IntRect RotateViewRect(int oldWidth, int oldHeight, int direction, const IntRect& view) {
  // Only the centre turns; width and height stay as they are. With an old width of 400, centre
  // (50, 25) goes to (25, 350) for direction 0.
  const double cx = view.Left + view.Width / 2.0, cy = view.Top + view.Height / 2.0;
  IntRect out{0, 0, view.Width, view.Height};
  if (direction == 0) {
    out.Left = RoundEvenInt(cy - view.Width / 2.0);
    out.Top = RoundEvenInt(oldWidth - cx - view.Height / 2.0);
  } else if (direction == 1) {
    out.Left = RoundEvenInt(oldHeight - cy - view.Width / 2.0);
    out.Top = RoundEvenInt(cx - view.Height / 2.0);
  } else {
    return {};
  }
  return out;
}

ZoomStep ZoomLabelStep(int index) {
  switch (index) {
    case 0: return {ZoomIn, 1.01f};
    case 1: return {ZoomOut, 1.01f};
    case 2: return {ZoomOut, 1.1f};
    case 3: return {ZoomIn, 1.1f};
    default: return {-1, 1.0f};
  }
}

ZoomStep ZoomButtonStep(int index) {
  switch (index) {
    case 0: return {ZoomOut, 1.01f};
    case 1: return {ZoomIn, 1.01f};
    case 2: return {ZoomIn, 1.1f};
    case 3: return {ZoomOut, 1.1f};
    default: return {-1, 1.0f};
  }
}

void RenderView(QImage& display, const QImage& picture, const IntRect& view, QColor back) {
  if (display.isNull()) return;
  // Every pixel is painted again: a display shared with the window's box is not copied first.
  if (!display.isDetached()) display = QImage(display.size(), display.format());
  display.fill(back);
  if (picture.isNull() || view.Width <= 0 || view.Height <= 0) return;
  // Only the part of the view that lies on the picture is sampled; the rest keeps the back colour.
  const QRectF viewF(view.Left, view.Top, view.Width, view.Height);
  const QRectF src = viewF.intersected(QRectF(picture.rect()));
  if (src.isEmpty()) return;
  const double sx = display.width() / viewF.width(), sy = display.height() / viewF.height();
  // With view Left -50 and width 200 over a picture 100 wide, a 400 pixel display has sx 2, so the
  // picture's columns land from 100 to 300.
  const QRectF dst((src.left() - viewF.left()) * sx, (src.top() - viewF.top()) * sy, src.width() * sx,
                   src.height() * sy);
  gdiplus::Graphics g(&display);
  g.SetInterpolationMode(gdiplus::InterpolationModeHighQualityBicubic);
  gdiplus::GpImage image(picture);
  g.DrawImageRectRect(&image, float(dst.x()), float(dst.y()), float(dst.width()), float(dst.height()), float(src.x()),
                      float(src.y()), float(src.width()), float(src.height()), gdiplus::UnitPixel, nullptr);
}

}  // namespace canvas
