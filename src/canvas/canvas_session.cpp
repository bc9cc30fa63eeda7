/*
 * Edits and view commands take separate routes through the session. An edit recomposes picActual
 * from the background and the document, redraws the pick map, then samples the result into
 * display_. Zooming, fitting and scrolling change only view_ and sample picActual again, so they
 * need a composed picture first. Turning and mirroring alter PicOriginal itself and therefore
 * recompose, with the refresh inside the redraw held back.
 */
#include "canvas/canvas_session.h"

#include <QTransform>

namespace canvas {

CanvasSession::CanvasSession(Document& doc, Surfaces& surfaces, ComposeEnvironment env)
    : doc_(doc), surfaces_(surfaces), env_(std::move(env)) {
  // Replaces any cache pointer the caller passed. It points into this object, which is why the
  // session cannot be copied.
  env_.Cache = &cache_;
}

void CanvasSession::SetDisplaySize(QSize size) {
  // One bad side resets both: 0 x 300 becomes 1 x 1.
  if (size.width() < 1 || size.height() < 1) size = QSize(1, 1);
  if (display_.size() != size) display_ = QImage(size, QImage::Format_RGB32);
}

ComposeReport CanvasSession::ComposePicture() {
  cache_.BeginRedraw();
  ComposeReport report = canvas::ComposePicture(doc_, surfaces_, env_);
  if (hooks_.PictureSized) hooks_.PictureSized(report.CanvasWidth, report.CanvasHeight, report.PictureSizeText);
  QStringList fresh;
  // insert reports false for a name already told, so a picture that fails at every redraw is
  // passed on once. Names count as told even when no hook is set.
  for (const QString& name : report.UnloadablePictures)
    if (reported_.insert(name).second) fresh << name;
  if (!fresh.isEmpty() && hooks_.TellUnloadablePictures) hooks_.TellUnloadablePictures(fresh);
  return report;
}

void CanvasSession::RedrawPicture() {
  if (hooks_.SetBusyPointer) hooks_.SetBusyPointer(true);
  ComposePicture();
  // A picture that could not be loaded was skipped: the cycle always finishes.
  if (hooks_.SetBusyPointer) hooks_.SetBusyPointer(false);
  if (hooks_.DrawPickMap) hooks_.DrawPickMap();
  if (!NoViewRefresh) ZoomView(ZoomIn, 1.0f);
}

void CanvasSession::DrawDisplay() { RenderView(display_, surfaces_.picActual, view_.ViewRect, displayBack_); }

void CanvasSession::RefreshView() {
  DrawDisplay();
  if (hooks_.ViewRefreshed) hooks_.ViewRefreshed(view_);
}

void CanvasSession::ZoomView(int mode, float factor) {
  if (display_.isNull()) SetDisplaySize(QSize(1, 1));
  if (mode == ZoomMirror) {
    MirrorBackground();
    return;
  }
  if (mode != ZoomOut && mode != ZoomIn) return;
  ZoomViewRect(view_, mode, factor, surfaces_.picActual.size(), display_.size());
  RefreshView();
}

void CanvasSession::FitOrFullView(int index) {
  if (display_.isNull()) SetDisplaySize(QSize(1, 1));
  FitOrFullViewRect(view_, index, surfaces_.picActual.size(), display_.size());
  RefreshView();
}

void CanvasSession::FitOrFullViewForNewPicture() {
  const QSize pic = surfaces_.picActual.size(), disp = display_.size();
  // Both sides must be strictly smaller: on an 800 x 600 display, 640 x 480 gives index 1, but 800
  // x 400 gives 0.
  FitOrFullView(pic.width() < disp.width() && pic.height() < disp.height() ? 1 : 0);
}

void CanvasSession::ZoomLabelClick(int index) {
  const ZoomStep step = ZoomLabelStep(index);
  if (step.mode < 0) return;
  view_.ZoomMode = 2;
  ZoomView(step.mode, step.factor);
}

void CanvasSession::ZoomButtonClick(int index) {
  const ZoomStep step = ZoomButtonStep(index);
  if (step.mode >= 0) ZoomView(step.mode, step.factor);
}

void CanvasSession::Scroll(bool horizontal, int value) {
  // An unchanged view draws nothing and calls no hook.
  if (!ScrollView(view_, horizontal, value)) return;
  DrawDisplay();
  if (hooks_.ViewScrolled) hooks_.ViewScrolled(view_);
}

void CanvasSession::TurnBackground(int index) {
  if (index != 0 && index != 1) return;
  QImage& bg = surfaces_.PicOriginal;
  // Taken before the turn swaps the sides, because RotateViewRect works from the old size.
  const int oldW = bg.width(), oldH = bg.height();
  auto& turns = doc_.TemplateMaster.BackTurns;
  // Left counts as three right turns, so 0 becomes 3. The second modulo keeps a negative stored
  // count in 0 to 3: -2 turned right gives -1, then 3.
  turns = static_cast<int16_t>(((turns + (index == 0 ? 3 : 1)) % 4 + 4) % 4);
  if (!bg.isNull()) bg = bg.transformed(QTransform().rotate(index == 0 ? 270 : 90));
  // The objects are drawn again on the turned background at once, so none vanishes from
  // the view or from a save.
  NoViewRefresh = true;
  RedrawPicture();
  NoViewRefresh = false;
  view_.ViewRect = RotateViewRect(oldW, oldH, index, view_.ViewRect);
  FitOrFullView(0);
}

void CanvasSession::MirrorBackground() {
  QImage& bg = surfaces_.PicOriginal;
  if (!bg.isNull()) bg = bg.mirrored(true, false);
  // Recomposed rather than left bare: the objects stay in the view and in a save. The view
  // rectangle is kept as it was.
  NoViewRefresh = true;
  RedrawPicture();
  NoViewRefresh = false;
  DrawDisplay();
  if (hooks_.ViewRefreshed) hooks_.ViewRefreshed(view_);
}

}  // namespace canvas
