#pragma once
// The redraw cycle and the view of one composition, without the window: every edit ends
// in RedrawPicture (the composition recomposed from scratch, the pick map redrawn, the
// view refreshed), and the view commands only sample the composed picture again.
// The window connects its picture boxes, scroll bars and frames through the hooks.
#include <QColor>
#include <QImage>
#include <QSize>
#include <QStringList>
#include <functional>
#include <set>

#include "canvas/compositor.h"
#include "canvas/document.h"
#include "canvas/drawing_cache.h"
#include "canvas/view.h"

namespace canvas {

struct CanvasHooks {
  std::function<void(bool busy)> SetBusyPointer;  // the hourglass on the display
  std::function<void()> DrawPickMap;
  // Region pictures that could not be loaded, each named once per session.
  std::function<void(const QStringList& names)> TellUnloadablePictures;
  // The composed picture's size: CanvasWidth, CanvasHeight and the size label.
  std::function<void(int width, int height, const QString& text)> PictureSized;
  // After the display was drawn again: scroll bars, the picture frame, the selection frame.
  std::function<void(const ViewState& view)> ViewRefreshed;
  // After a scroll bar moved the view: the frame of the dragged object follows.
  std::function<void(const ViewState& view)> ViewScrolled;
};

class CanvasSession {
 public:
  CanvasSession(Document& doc, Surfaces& surfaces, ComposeEnvironment env);
  CanvasSession(const CanvasSession&) = delete;
  CanvasSession& operator=(const CanvasSession&) = delete;

  CanvasHooks& Hooks() { return hooks_; }
  ComposeEnvironment& Environment() { return env_; }
  // What the redraws keep from one to the next; the pick map takes its texts from it too.
  DrawingCache& Cache() { return cache_; }
  const ViewState& View() const { return view_; }
  ViewState& View() { return view_; }
  // The visible display: its size decides the view, its image is what the user sees.
  void SetDisplaySize(QSize size);
  const QImage& Display() const { return display_; }
  void SetDisplayBackColor(QColor c) { displayBack_ = c; }

  // Set by a caller that fits the view itself right after the redraw.
  bool NoViewRefresh = false;

  // Recompose, redraw the pick map and (unless NoViewRefresh) refresh the view.
  void RedrawPicture();
  // The composition alone (the template loaders fit the view themselves).
  ComposeReport ComposePicture();

  // Modes 0 (larger view) and 1 (smaller view) with a factor; mode 2 mirrors the background.
  void ZoomView(int mode, float factor);
  // "Fit Image" (0) or "Full Image" (1), then the refresh.
  void FitOrFullView(int index);
  // The view for a new picture on the canvas (start-up, a new background, a template):
  // Full Image when the picture is narrower and lower than the display, Fit Image
  // otherwise.
  void FitOrFullViewForNewPicture();
  void ZoomLabelClick(int index);
  void ZoomButtonClick(int index);
  // A user's move of a scroll bar.
  void Scroll(bool horizontal, int value);
  // A quarter turn of the background: 0 to the left, 1 to the right.
  void TurnBackground(int index);

 private:
  void RefreshView();
  void DrawDisplay();
  void MirrorBackground();

  Document& doc_;
  Surfaces& surfaces_;
  DrawingCache cache_;
  ComposeEnvironment env_;
  CanvasHooks hooks_;
  ViewState view_;
  QImage display_;
  QColor displayBack_ = QColor(0x3F, 0x40, 0x41);
  std::set<QString> reported_;
};

}  // namespace canvas
