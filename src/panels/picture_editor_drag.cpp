// The pointer on the insert-picture editor: moving the placement frame inside the fitted
// photograph, resizing it by its side grips at the crop's aspect, storing the crop on
// release, and moving the whole editor box by its title image or its tool bar.
#include <QEvent>
#include <QMouseEvent>

#include "canvas/edit_link.h"
#include "canvas/window_link.h"
#include "common/vb_math.h"
#include "panels/panels_services.h"
#include "panels/picture_editor_geometry.h"
#include "panels/picture_editor_view.h"

namespace panels {

namespace {

using common::VbRound;

// Moves and releases over the grips and the title image reach their handlers here; the
// presses come through the controls' own MouseDown. A move is consumed so that it does not
// also reach the editor box underneath.
class EditorPointerFilter : public QObject {
 public:
  // The form is the filter's parent, so Qt deletes the filter together with the form.
  EditorPointerFilter(PanelServices& panels, form::MainForm& w) : QObject(&w), panels_(panels), w_(w) {}

 protected:
  // Coordinates are relative to the watched control. A release returns false, so the control still
  // handles it after the handler called here; events other than moves and releases pass untouched.
  bool eventFilter(QObject* watched, QEvent* event) override {
    const auto type = event->type();
    if (type != QEvent::MouseMove && type != QEvent::MouseButtonRelease) return false;
    const auto* e = static_cast<QMouseEvent*>(event);
    const QPoint p = e->position().toPoint();
    if (watched == w_.imgMove) {
      if (type == QEvent::MouseMove) panels_.EditorBox_MouseMove(e->buttons(), p.x(), p.y());
      else panels_.EditorBox_MouseUp();
      return type == QEvent::MouseMove;
    }
    for (const auto& [i, grip] : w_.lblIns) {
      if (watched != grip) continue;
      if (type == QEvent::MouseMove) panels_.lblIns_MouseMove(i, e->buttons(), p.x(), p.y());
      else panels_.lblIns_MouseUp(i, e->button());
      return type == QEvent::MouseMove;
    }
    return false;
  }

 private:
  PanelServices& panels_;
  form::MainForm& w_;
};

// Opposite corners share a diagonal cursor, 0 with 7 and 2 with 5; the default serves the side
// grips 3 and 4.
Qt::CursorShape GripCursor(int i) {
  switch (i) {
    case 0: case 7: return Qt::SizeFDiagCursor;
    case 1: case 6: return Qt::SizeVerCursor;
    case 2: case 5: return Qt::SizeBDiagCursor;
    default: return Qt::SizeHorCursor;
  }
}

}  // namespace

// Meant to run once per window: a second call would connect the signals again, and one click on
// chkMirror(0) would then mirror the photograph twice and so undo itself. Each control is the
// context of its own connections, so they end with it.
void PanelServices::ConnectPictureEditor() {
  auto* filter = new EditorPointerFilter(*this, w_);
  // Without tracking, Qt reports moves only while a button is down, and the cursor could not
  // change over the frame before a press.
  w_.picInsert->setMouseTracking(true);
  w_.picfratools->setMouseTracking(true);
  QObject::connect(w_.picInsert, &toolkit::PictureBox::MouseDown, w_.picInsert,
                   [this](Qt::MouseButton b, Qt::KeyboardModifiers, int x, int y) { picInsert_MouseDown(b, x, y); });
  QObject::connect(w_.picInsert, &toolkit::PictureBox::MouseMove, w_.picInsert,
                   [this](Qt::MouseButtons b, Qt::KeyboardModifiers, int x, int y) { picInsert_MouseMove(b, x, y); });
  QObject::connect(w_.picInsert, &toolkit::PictureBox::MouseUp, w_.picInsert,
                   [this](Qt::MouseButton, Qt::KeyboardModifiers, int, int) { picInsert_MouseUp(); });
  for (const auto& [i, grip] : w_.lblIns) {
    grip->setCursor(GripCursor(i));
    grip->installEventFilter(filter);
    // The grip's number is copied into the lambda, since the loop is long over when a press
    // arrives.
    QObject::connect(grip, &toolkit::Label::MouseDown, grip,
                     [this, i = i](Qt::MouseButton b, Qt::KeyboardModifiers, int x, int y) { lblIns_MouseDown(i, b, x, y); });
  }
  w_.imgMove->setCursor(Qt::SizeAllCursor);
  w_.imgMove->installEventFilter(filter);
  QObject::connect(w_.imgMove, &toolkit::ImageBox::MouseDown, w_.imgMove,
                   [this](Qt::MouseButton b, Qt::KeyboardModifiers, int x, int y) { EditorBox_MouseDown(b, x, y); });
  QObject::connect(w_.picfratools, &toolkit::PictureBox::MouseDown, w_.picfratools,
                   [this](Qt::MouseButton b, Qt::KeyboardModifiers, int x, int y) { EditorBox_MouseDown(b, x, y); });
  QObject::connect(w_.picfratools, &toolkit::PictureBox::MouseMove, w_.picfratools,
                   [this](Qt::MouseButtons b, Qt::KeyboardModifiers, int x, int y) {
                     w_.picfratools->setCursor(Qt::SizeAllCursor);
                     EditorBox_MouseMove(b, x, y);
                   });
  QObject::connect(w_.picfratools, &toolkit::PictureBox::MouseUp, w_.picfratools,
                   [this](Qt::MouseButton, Qt::KeyboardModifiers, int, int) { EditorBox_MouseUp(); });
  QObject::connect(w_.picLittle, &toolkit::PictureBox::Click, w_.picLittle, [this] { picLittle_Click(); });
  QObject::connect(w_.Label9, &toolkit::Label::Click, w_.Label9, [this] { picLittle_Click(); });
  for (const auto& [i, box] : w_.chkMirror)
    QObject::connect(box, &toolkit::CheckBox::Click, box, [this, i = i] { chkMirror_Click(i); });
}

// ---- The placement frame

void PanelServices::picInsert_MouseDown(Qt::MouseButton button, int x, int y) {
  if (button != Qt::LeftButton) return;
  // CropRegion is the frame's outline as the editor last placed its grips; a press outside it
  // starts no drag.
  if (!editor_.CropRegion.contains(QPoint(x, y))) return;
  editor_.CropMoving = true;
  editor_.CropPressX = static_cast<float>(x);
  editor_.CropPressY = static_cast<float>(y);
  editor_.Shpold = editor_.Frame;
}

// The displacement is counted from the press, not from the previous move, and MoveFrame applies it
// to Shpold. Only the position changes here; the crop is stored by StoreFrame at the release.
void PanelServices::picInsert_MouseMove(Qt::MouseButtons buttons, int x, int y) {
  w_.picInsert->setCursor(editor_.CropRegion.contains(QPoint(x, y)) ? Qt::SizeAllCursor : Qt::ArrowCursor);
  // The button test is exact, so the frame rests while a second button is held along with the left
  // one.
  if (!editor_.CropMoving || buttons != Qt::LeftButton || !n_.Doc || n_.Doc->CurSprite == -1) return;
  const float dx = static_cast<float>(x) - editor_.CropPressX, dy = static_cast<float>(y) - editor_.CropPressY;
  // Held inside the edited region's photograph; unbounded when no picture region is edited.
  std::optional<records::IntRect> fitted;
  // Number 1 comes last and so wins when both regions match.
  for (int number : {2, 1})
    if (const auto r = RegionOf(*n_.Doc, n_.Doc->CurSprite, w_.W.ActiveRegion, number)) fitted = *r->Fitted;
  const QPointF placed = MoveFrame(editor_.Shpold, dx, dy, fitted);
  editor_.Frame.Left = static_cast<float>(placed.x());
  editor_.Frame.Top = static_cast<float>(placed.y());
  ShowFrame(w_, editor_.Frame);
  // This overload only computes places. The one that takes the state would set Shpold to the moved
  // frame, and the next move would add the whole displacement since the press a second time.
  const GripPlaces p = PlaceGrips(editor_.Frame);
  for (const auto& [i, grip] : w_.lblIns)
    if (i >= 0 && i < 8) grip->move(VbRound(p.Grips[i].x()), VbRound(p.Grips[i].y()));
  PlaceMarks(w_, editor_.Frame);
}

// Runs after a plain click too; a crop equal to the stored one then leaves the composition
// unmarked. Reason 2 takes the default case of RunEditor, which leaves the drawn photograph alone
// and only places the grips and the hit region again, now around the moved frame.
void PanelServices::picInsert_MouseUp() {
  StoreFrame(2, false);
  editor_.CropMoving = false;
}

// ---- The grips

void PanelServices::lblIns_MouseDown(int, Qt::MouseButton button, int x, int y) {
  if (button != Qt::LeftButton) return;
  editor_.CropPressX = static_cast<float>(x);
  editor_.CropPressY = static_cast<float>(y);
  editor_.Shpold = editor_.Frame;
  // Each move is resized from these rounded sides and not from the last frame, so rounding does
  // not add up over a drag.
  const ResizeStart s = ResizeStart::Of(editor_.Shpold);
  editor_.CropStartLeft = s.Left;
  editor_.CropStartTop = s.Top;
  editor_.CropStartWidth = s.Width;
  editor_.CropStartHeight = s.Height;
  editor_.CropStartRight = s.Right;
  editor_.CropStartBottom = s.Bottom;
}

void PanelServices::lblIns_MouseMove(int index, Qt::MouseButtons buttons, int x, int y) {
  if (buttons != Qt::LeftButton || !n_.Doc || n_.Doc->CurSprite == -1 || w_.W.ActiveRegion == 0) return;
  std::optional<EditedRegion> region;
  // The first match is kept, so number 1 wins here as well.
  for (int number : {1, 2})
    if (!region) region = RegionOf(*n_.Doc, n_.Doc->CurSprite, w_.W.ActiveRegion, number);
  // Without a fitted photograph there is nothing to bound the frame by.
  if (!region) return;
  ShowFrame(w_, editor_.Frame);
  // Positions are relative to the grip itself, so this difference is the displacement since the
  // press only as long as the grip does not move during the drag.
  const float dx = static_cast<float>(x) - editor_.CropPressX, dy = static_cast<float>(y) - editor_.CropPressY;
  const ResizeStart start{editor_.CropStartLeft,  editor_.CropStartTop,   editor_.CropStartWidth,
                          editor_.CropStartHeight, editor_.CropStartRight, editor_.CropStartBottom};
  // The fitted rectangle comes from the document, but the aspect and the crop limits are those the
  // last editor call left in the state, so the editor must have been shown for this region first.
  const ResizeLimits limits{*region->Fitted,     editor_.CropAspect,   editor_.MaxCrop.Width,
                            editor_.MaxCrop.Height, editor_.MinCropWidth, editor_.MinCropHeight};
  const auto r = ResizeByGrip(index, start, dx, dy, limits);
  // Corner grips and a zero displacement give nothing, and the frame keeps its last size.
  if (!r) return;
  editor_.Frame = FrameOf(*r);
  ShowFrame(w_, editor_.Frame);
  PlaceMarks(w_, editor_.Frame);  // the grips stay where they were at the press
}

// Clears the refit flag even when the grip was pressed without a move. From then on reasons 0 and
// 3 in RunEditor no longer reset this crop to the largest one.
void PanelServices::lblIns_MouseUp(int, Qt::MouseButton button) {
  if (button != Qt::LeftButton) return;
  StoreFrame(1, true);
}

// Release of a frame drag (reason 2) or a grip (reason 1, which also clears the refit
// flag): the frame becomes the crop of the edited region, the editor places its grips
// again and the canvas is recomposed. Nothing while no object is selected.
void PanelServices::StoreFrame(int16_t reason, bool clearRefit) {
  if (!n_.Doc || n_.Doc->CurSprite == -1) return;
  canvas::Document& doc = *n_.Doc;
  // A local copy, because the editor calls below take a non-const reference.
  int16_t s = doc.CurSprite;
  bool changed = false;
  for (int number : {1, 2}) {
    const auto region = RegionOf(doc, s, w_.W.ActiveRegion, number);
    if (!region) continue;
    const records::IntRect crop = RoundedFrame(editor_.Frame);
    // Compared before the writes below, which overwrite the old crop and flag.
    changed |= *region->Crop != crop || (clearRefit && *region->Refit != 0);
    *region->Crop = crop;
    if (clearRefit) *region->Refit = 0;
    // Must be set before the editor call, because RunEditor chooses its work by it.
    w_.W.RedrawReason = reason;
    if (number == 1) ShowPictureEditor(s);
    else ShowPictureEditor2(s);
  }
  // A new crop changes the composed picture: the save questions must see it.
  if (changed) MarkCompositionChanged();
  if (n_.Canvas) n_.Canvas->RedrawPicture();
}

// ---- The editor box

void PanelServices::EditorBox_MouseDown(Qt::MouseButton button, int x, int y) {
  if (button != Qt::LeftButton) return;
  // The grab point lives in the canvas's edit state when there is one, else in the editor's own.
  // Press, move and release must all choose the same pair.
  int32_t& sx = n_.Edit ? n_.Edit->DragStartX : editor_.DragStartX;
  int32_t& sy = n_.Edit ? n_.Edit->DragStartY : editor_.DragStartY;
  sx = x;
  sy = y;
}

void PanelServices::EditorBox_MouseMove(Qt::MouseButtons buttons, int x, int y) {
  if (buttons != Qt::LeftButton) return;
  const int32_t sx = n_.Edit ? n_.Edit->DragStartX : editor_.DragStartX;
  const int32_t sy = n_.Edit ? n_.Edit->DragStartY : editor_.DragStartY;
  // x and y are relative to the pressed control, so adding the difference to the box's present
  // place relies on that control travelling with the box. Grabbed at x = 12 and moved to x = 20,
  // the box shifts by 8 and the pointer is over 12 again.
  const int32_t ax = x - sx, ay = y - sy;
  const int left = w_.fraInsertPic->x() + ax, top = w_.fraInsertPic->y() + ay;
  // picFrame bounds the box sideways, picDisplay up and down.
  const BoxBounds bounds{static_cast<float>(w_.picFrame->x()), static_cast<float>(w_.picFrame->width()),
                         static_cast<float>(w_.picDisplay->y()), static_cast<float>(w_.picDisplay->height())};
  // A place out of bounds is refused whole, not cut to the nearest allowed one, so the box stays
  // where it is.
  if (!EditorBoxMayMove(static_cast<float>(left), static_cast<float>(top), static_cast<float>(w_.fraInsertPic->width()),
                        bounds))
    return;
  w_.fraInsertPic->move(left, top);
}

void PanelServices::EditorBox_MouseUp() {
  int32_t& sx = n_.Edit ? n_.Edit->DragStartX : editor_.DragStartX;
  int32_t& sy = n_.Edit ? n_.Edit->DragStartY : editor_.DragStartY;
  sx = 0;
  sy = 0;
}

}  // namespace panels
