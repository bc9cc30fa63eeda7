#pragma once
// The user's hands on the canvas, wired to the main window: the mouse on the display
// (pick by the pick map, hover frame, drag of the selected object, right-button
// commands, eyedropper), the grab labels of the selection frame (resize and rotate), the
// keys of the display, and the object commands of the menu and its picture panel. The
// geometry and the document changes are the pure routines; this class moves the controls.
#include <QObject>
#include <QPoint>
#include <functional>

#include "canvas/document.h"
#include "canvas/selection_frame.h"
#include "canvas/window_link.h"
#include "form/main_form.h"

namespace canvas {

class CanvasEditLink : public QObject {
  Q_OBJECT
 public:
  CanvasEditLink(form::MainForm& form, Document& doc, CanvasWindowLink& canvas);

  // Services of the property panels and the message box.
  std::function<void(int16_t mode)> HidePropertyPanels;
  std::function<void(int16_t mode)> ShowPicturePanel;
  std::function<void(int16_t sprite)> ShowPictureEditor;
  std::function<void(int16_t sprite)> ShowPictureEditor2;
  std::function<void(uint32_t colour)> ApplyPickedColor;
  std::function<void()> TooManyObjects;  // message 10

  // The angle labels of the selection and hover frames.
  toolkit::Label* lblDeg = nullptr;
  toolkit::Label* lblDegHL = nullptr;

  // Drag state.
  int32_t DragLastX = 0, DragLastY = 0, DragOffsetX = 0, DragOffsetY = 0;
  IntPoint DragCentre{};
  int32_t DragStartX = 0, DragStartY = 0;
  HandlePoints HandleSnapshot{};
  double AngleAtGrab = 0;  // the selected object's angle when a grip was grabbed
  bool ResizeAllowed = false;

  // The canvas's events.
  void MouseDown(Qt::MouseButton button, int x, int y);
  void MouseMove(Qt::MouseButtons buttons, int x, int y);
  void MouseUp(Qt::MouseButton button, int x, int y);
  void HandleDown(int index, Qt::MouseButton button, Qt::MouseButtons buttons, int x, int y);
  void HandleMove(int index, Qt::MouseButtons buttons, int x, int y);
  void HandleUp(int index, Qt::MouseButton button);
  void KeyDown(int keyCode, int shiftBits);

  // Frames.
  void ShowSelectionFrame(int sprite);
  void PlaceSelectionFrame(int sprite);
  void ShowHoverFrame(int sprite);
  void ReplaceSelectionFrame(int sprite, const QString& mode);
  void RefreshSelectionFrame();
  void DeselectSprite();
  void HideHoverFrame();

  // Object commands (menu entry and panel button of each).
  void Deselect();
  void Delete();
  void Copy();
  void Paste();
  void Stack(int command);  // 4 Move to Front, 5 Move to Back, 6 Move Up, 7 Move Back
  void cmdRghtClick_Click(int index);

  // The display map of the current view and the picture's frame on the display.
  DisplayMap Map() const;
  IntRect TruePic() const;
  int Hit(int x, int y) const;
  void DrawPickMap();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Select(int s, int x, int y);
  void TemplatePress(int x, int y);
  void RightPress(int x, int y);
  void DragStep(int x, int y);
  void SetPickCursor(int x, int y);
  void FinishResize();
  void PlaceControls(const HandlePoints& h, bool hover);
  void Redraw();
  // The command changed what a save would write.
  void Changed();
  void Panels(int16_t mode);

  form::MainForm& f_;
  Document& doc_;
  CanvasWindowLink& canvas_;
};

}  // namespace canvas
