#pragma once
// The thin piece between the canvas's redraw cycle and view and the main window's
// controls: the hidden picture boxes feed the composition and receive it, the display box
// shows the view, the scroll bars, the picture frame and the size label follow it, and the
// zoom, scroll and turn controls drive it.
#include <QObject>
#include <functional>

#include "canvas/canvas_session.h"
#include "form/main_form.h"

namespace canvas {

class CanvasWindowLink : public QObject {
  Q_OBJECT
 public:
  CanvasWindowLink(form::MainForm& form, Document& doc);

  CanvasSession& Session() { return session_; }
  const CanvasSession& Session() const { return session_; }
  // The composition as the cycle last made it (the window's box takes it afterwards).
  const QImage& Picture() const { return surfaces_.picActual; }
  ComposeEnvironment& Environment() { return session_.Environment(); }

  // Steps of other parts of the window that the cycle calls (the pick map and the
  // selection frame); nothing while unset.
  std::function<void()> DrawPickMap;
  std::function<void()> ShowSelectionFrame;
  std::function<void()> ReplaceSelectionFrameForScroll;

  void RedrawPicture();
  ComposeReport ComposePicture();
  void ZoomView(int mode, float factor);
  void FitOrFullView(int index);
  void FitOrFullViewForNewPicture();
  void TurnBackground(int index);

  // Connects the zoom labels and buttons, the turn images and the scroll bars.
  void ConnectControls();

 private:
  void Pull();
  void PushPicture();
  void PushBackground();
  void ShowView(const ViewState& v);

  form::MainForm& form_;
  Document& doc_;
  Surfaces surfaces_;
  CanvasSession session_;
};

}  // namespace canvas
