/*
 * Turns mouse and key input on the display into selecting, moving, resizing, turning and stacking
 * of objects. Picking goes through a hidden map in which objects are painted in their key colours:
 * DrawPickMap fills it, Hit and MouseMove read it. During a move or resize the Handle points and
 * the frame controls go first; MouseUp or HandleUp brings the object up to date on release and
 * redraws the picture. CurSprite, DragSprite, EditActive and CurHandle together say what is
 * selected and what is held, so a change to one has to fit the others.
 */
#include "canvas/edit_link.h"

#include "form/artwork.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <cmath>

#include "canvas/handle_drag.h"
#include "canvas/key_commands.h"
#include "canvas/object_commands.h"
#include "canvas/pick_map.h"
#include "canvas/popup_place.h"
#include "canvas/sprite_moves.h"
#include "common/colors.h"
#include "common/program_state.h"
#include "form/composition_changes.h"
#include "form/region_fill_option.h"
#include "platform/files/files.h"

namespace canvas {

namespace {

constexpr uint32_t kRed = 0x0000FF, kWhite = 0xFFFFFF, kGreen = 0x00FF00, kYellow = 0x00FFFF, kBlack = 0;

Qt::CursorShape CursorOf(GripPointer p) {
  switch (p) {
    case GripPointer::WestEast: return Qt::SizeHorCursor;
    case GripPointer::NorthWestSouthEast: return Qt::SizeFDiagCursor;
    case GripPointer::NorthSouth: return Qt::SizeVerCursor;
    case GripPointer::NorthEastSouthWest: return Qt::SizeBDiagCursor;
  }
  return Qt::ArrowCursor;
}

template <class A>
void HideAll(const A& array) {
  for (const auto& [i, c] : array) c->hide();
}

// Floor keeps the rounding the same on both sides of zero: a control 9 wide centred at 20 goes to
// 15.5 and so 15, one at -1 goes to -5.5 and so -6. Truncation would give -5 and shift controls by
// a pixel once they pass the left or top edge.
void Centre(QWidget* w, DoublePoint p) {
  w->move(static_cast<int>(std::floor(p.X - w->width() / 2.0)), static_cast<int>(std::floor(p.Y - w->height() / 2.0)));
}

int Whole(double v) { return RoundEvenInt(v); }

}  // namespace

CanvasEditLink::CanvasEditLink(form::MainForm& form, Document& doc, CanvasWindowLink& canvas)
    : f_(form), doc_(doc), canvas_(canvas) {
  for (auto** label : {&lblDeg, &lblDegHL}) {
    *label = new toolkit::Label(f_.picDisplay, QString::fromUtf8("0°"));
    (*label)->resize(29, 15);
    (*label)->setAlignment(Qt::AlignCenter);
    (*label)->setFrameShape(QFrame::Box);
    (*label)->SetBackStyle(1);
    (*label)->SetForeColor(kBlack);
    (*label)->hide();
  }
  lblDeg->SetBackColor(kWhite);
  lblDegHL->SetBackColor(kYellow);

  // These callbacks hold this, so the link has to live as long as the canvas may call them. The
  // scroll callback passes DragSprite, which is -1 after DeselectSprite; the range test in
  // ReplaceSelectionFrame then makes it do nothing.
  canvas_.DrawPickMap = [this] { DrawPickMap(); };
  canvas_.ShowSelectionFrame = [this] { ShowSelectionFrame(doc_.CurSprite); };
  canvas_.ReplaceSelectionFrameForScroll = [this] { ReplaceSelectionFrame(f_.W.DragSprite, QStringLiteral("scroll")); };

  // Qt reports moves without a pressed button only under mouse tracking; hover frames and pointer
  // shapes depend on them.
  f_.picDisplay->setMouseTracking(true);
  connect(f_.picDisplay, &toolkit::PictureBox::MouseDown, this,
          [this](Qt::MouseButton b, Qt::KeyboardModifiers, int x, int y) { MouseDown(b, x, y); });
  connect(f_.picDisplay, &toolkit::PictureBox::MouseMove, this,
          [this](Qt::MouseButtons b, Qt::KeyboardModifiers, int x, int y) { MouseMove(b, x, y); });
  connect(f_.picDisplay, &toolkit::PictureBox::MouseUp, this,
          [this](Qt::MouseButton b, Qt::KeyboardModifiers, int x, int y) { MouseUp(b, x, y); });
  f_.picDisplay->installEventFilter(this);
  f_.picFrame->setMouseTracking(true);
  connect(f_.picFrame, &toolkit::PictureBox::MouseMove, this, [this](Qt::MouseButtons, Qt::KeyboardModifiers, int, int) {
    HideHoverFrame();
    if (auto* l = f_.Label.Get(40)) l->hide();
    if (auto* i = f_.imgLangpic.Get(42)) i->hide();
  });
  f_.picPopUp->setMouseTracking(true);
  connect(f_.picPopUp, &toolkit::PictureBox::MouseMove, this,
          [this](Qt::MouseButtons, Qt::KeyboardModifiers, int, int) { f_.picDisplay->setCursor(Qt::ArrowCursor); });
  for (const auto& [i, label] : f_.lblHand) {
    label->setMouseTracking(true);
    label->installEventFilter(this);
  }
  connect(f_.mnuDeselect, &QAction::triggered, this, [this] { Deselect(); });
  connect(f_.mnuDelete, &QAction::triggered, this, [this] { Delete(); });
  connect(f_.mnuCopy, &QAction::triggered, this, [this] { Copy(); });
  connect(f_.mnuPaste, &QAction::triggered, this, [this] { Paste(); });
  // The numbers 4 to 7 are also the indexes of the stacking buttons in cmdRghtClick, so menu and
  // buttons share Stack.
  connect(f_.mnuMovetoTop, &QAction::triggered, this, [this] { Stack(4); });
  connect(f_.mnuSendtoback, &QAction::triggered, this, [this] { Stack(5); });
  connect(f_.mnuMoveUp, &QAction::triggered, this, [this] { Stack(6); });
  connect(f_.mnuSendBack, &QAction::triggered, this, [this] { Stack(7); });
  for (const auto& [i, b] : f_.cmdRghtClick) {
    connect(b, &toolkit::CommandButton::Click, this, [this, i = i] { cmdRghtClick_Click(i); });
    b->setMouseTracking(true);
    b->installEventFilter(this);
  }
}

// ---- Helpers

DisplayMap CanvasEditLink::Map() const { return {canvas_.Session().View().ViewRect, f_.picDisplay->size()}; }

IntRect CanvasEditLink::TruePic() const {
  const QRect g = f_.shpTruePic->geometry();
  return {g.x(), g.y(), g.width(), g.height()};
}

// The pick map has the picture's size, not the display's, so the point is converted first. Callers
// take a result above 0 as an object.
int CanvasEditLink::Hit(int x, int y) const {
  return HitTest(doc_, f_.picActualColor->Image(), Map().DisplayToPicture({x, y}));
}

void CanvasEditLink::DrawPickMap() {
  QImage map = f_.picActualColor->Image();
  // The qualifier is needed: inside the class the plain name finds the member, which takes no
  // arguments. The map is drawn as a local image and then handed back, since changing the local
  // one alone leaves the control as it was.
  canvas::DrawPickMap(doc_, map, canvas_.Picture().size(), f_.W.TemplateMode == 1, &canvas_.Session().Cache());
  f_.picActualColor->SetPicture(map, true);
}

void CanvasEditLink::Redraw() { canvas_.RedrawPicture(); }

void CanvasEditLink::Changed() { form::MarkCompositionChanged(f_.W); }

void CanvasEditLink::Panels(int16_t mode) {
  if (HidePropertyPanels) HidePropertyPanels(mode);
}

// ---- Frames

void CanvasEditLink::PlaceControls(const HandlePoints& h, bool hover) {
  auto& lines = hover ? f_.shpLineHL : f_.shpLine;
  auto& grips = hover ? f_.shpRdHandHL : f_.shpRdHand;
  // The first four lines are the sides, joining the corner points 0, 2, 4 and 6; the fifth runs
  // from point 1 to point 8, the turning grip.
  const int ends[5][2] = {{0, 2}, {2, 4}, {4, 6}, {6, 0}, {1, 8}};
  for (int i = 0; i < 5; ++i)
    if (auto* l = lines.Get(i)) {
      l->SetBorderWidth(2);
      l->SetBorderColor(hover ? kBlack : kRed);
      l->SetPoints(Whole(h[ends[i][0]].X), Whole(h[ends[i][0]].Y), Whole(h[ends[i][1]].X), Whole(h[ends[i][1]].Y));
    }
  for (int i = 0; i < 9; ++i) {
    if (auto* grip = grips.Get(i)) {
      if (hover) {
        grip->SetBorderColor(kYellow);
        grip->SetFillStyle(0);
        grip->SetFillColor(kYellow);
      } else {
        grip->SetBorderColor(kRed);
      }
      Centre(grip, h[i]);
      grip->raise();
    }
    // The hover frame has no grab labels: an object must be selected before its grips can be used.
    if (!hover)
      if (auto* label = f_.lblHand.Get(i)) Centre(label, h[i]);
  }
  toolkit::Label* deg = hover ? lblDegHL : lblDeg;
  // The angle label hangs on the turning grip, so it moves after the loop has placed that grip. A
  // grip at 100, 50 puts the 15 pixel high label at 91, 35.
  if (auto* g8 = grips.Get(8)) deg->move(g8->x() - 9, g8->y() - deg->height());
}

void CanvasEditLink::ShowSelectionFrame(int sprite) {
  if (sprite < 1 || sprite >= kSlotCount) return;
  // Showing comes before placing: in template mode PlaceSelectionFrame hides the labels again, and
  // in the other order a placeholder could be grabbed.
  for (const auto& [i, l] : f_.lblHand) l->show();
  PlaceSelectionFrame(sprite);
}

void CanvasEditLink::PlaceSelectionFrame(int sprite) {
  if (sprite < 1 || sprite >= kSlotCount) return;
  SpriteRecord& sp = doc_.Sprites[sprite];
  const FrameGeometry g = canvas::PlaceSelectionFrame(sp, Map());
  PlaceControls(sp.Handle, false);
  lblDeg->SetCaption(SelectionAngleCaption(sp.Angle));
  // The pointer shapes are taken from the rays of the frame just placed, so they are set again
  // whenever the object turns. Label 8 is left out here because it turns the object and does not
  // resize it.
  for (int i = 0; i < 8; ++i)
    if (auto* l = f_.lblHand.Get(i)) l->setCursor(CursorOf(PointerForRay(g.Ray[i])));
  if (f_.W.TemplateMode == 0) {
    if (auto* l = f_.lblHand.Get(8)) l->setCursor(Qt::PointingHandCursor);
    for (const auto& [i, l] : f_.shpLine) l->show();
    HideAll(f_.shpLineHL);
    lblDeg->show();
    for (const auto& [i, g8] : f_.shpRdHand) g8->show();
    // PlaceControls raised the grips, and a grip on top would take the presses meant for its
    // label, so the labels go above them again.
    for (const auto& [i, l] : f_.lblHand) l->raise();
  } else {
    // A template's placeholder shows its sides and grips but cannot be grabbed.
    for (int i = 0; i <= 8; ++i) {
      if (auto* l = f_.lblHand.Get(i)) l->hide();
      if (auto* g8 = f_.shpRdHand.Get(i)) g8->setVisible(i < 8);
    }
    for (int i = 0; i <= 4; ++i) {
      if (auto* l = f_.shpLine.Get(i)) l->setVisible(i < 4);
      if (auto* l = f_.shpLineHL.Get(i); l && i < 4) l->hide();
    }
  }
}

void CanvasEditLink::ShowHoverFrame(int sprite) {
  if (sprite < 1 || sprite >= kSlotCount) return;
  const FrameGeometry g = HoverFrame(doc_.Sprites[sprite], Map());
  PlaceControls(g.Points, true);
  lblDegHL->SetCaption(HoverAngleCaption(doc_.Sprites[sprite].Angle));
  for (const auto& [i, l] : f_.shpLineHL) l->show();
  lblDegHL->show();
  for (const auto& [i, g8] : f_.shpRdHandHL) g8->show();
}

// The frame is hidden, given its new place and, for modes other than "scroll", left hidden;
// ShowSelectionFrame brings it back.
void CanvasEditLink::ReplaceSelectionFrame(int sprite, const QString& mode) {
  if (sprite < 1 || sprite >= kSlotCount) return;
  HideAll(f_.shpLineHL);
  lblDegHL->hide();
  HideAll(f_.shpRdHandHL);
  HideAll(f_.shpLine);
  lblDeg->hide();
  HideAll(f_.shpRdHand);
  SpriteRecord& sp = doc_.Sprites[sprite];
  canvas::ReplaceSelectionFrame(sp, Map());
  // The grab labels follow the grips, so the user grabs what they see.
  PlaceControls(sp.Handle, false);
  if (mode.trimmed() != QLatin1String("scroll")) return;
  // After a scroll the whole frame shows again, in template mode too; the grab labels stay
  // as they were, so nothing can be grabbed there.
  for (const auto& [i, l] : f_.shpLine) l->show();
  lblDeg->show();
  for (const auto& [i, g8] : f_.shpRdHand) g8->show();
}

void CanvasEditLink::RefreshSelectionFrame() {
  const int s = doc_.CurSprite;
  if (s < 1 || s >= kSlotCount) return;
  // DragStep shifts Handle but not Center, so the frame is drawn from the points themselves until
  // the release brings the record up to date.
  RefreshFramePoints(doc_.Sprites[s].Handle);
  PlaceControls(doc_.Sprites[s].Handle, false);
  lblDeg->SetCaption(SelectionAngleCaption(doc_.Sprites[s].Angle));
}

void CanvasEditLink::DeselectSprite() {
  HideAll(f_.shpRdHand);
  HideAll(f_.shpRdHandHL);
  HideAll(f_.lblHand);
  HideAll(f_.shpLine);
  lblDeg->hide();
  f_.W.EditActive = false;
  doc_.CurSprite = -1;
  // DragSprite has to go with CurSprite: HandleDown restores a missing selection from it, so a
  // stale number would bring the dropped object back.
  f_.W.DragSprite = -1;
  if (ShowPicturePanel) ShowPicturePanel(0);
}

void CanvasEditLink::HideHoverFrame() {
  f_.W.HoverSprite = -1;
  HideAll(f_.shpRdHandHL);
  HideAll(f_.shpLineHL);
  lblDegHL->hide();
}

// ---- Mouse on the display

void CanvasEditLink::Select(int s, int x, int y) {
  Panels(1);
  doc_.CurSprite = static_cast<int16_t>(s);
  SpriteRecord& sp = doc_.Sprites[s];
  const bool slot = sp.UserPicSlot == -1;
  for (int i : {3, 4})
    if (auto* b = f_.cmdShape.Get(i)) b->setEnabled(!slot);
  form::OfferRegionFill(f_, !slot);
  ShowSelectionFrame(s);
  auto& W = f_.W;
  auto editor = [&](int16_t mirror, int16_t path, bool second) {
    // InCodeChange marks the box as set by code, so a handler can tell this from a click.
    // RedrawReason and the regions are set before the editor callback runs, which gets just the
    // slot as its argument.
    W.InCodeChange = true;
    if (auto* c = f_.chkMirror.Get(0)) c->setChecked(mirror != 0);
    W.InCodeChange = false;
    W.RedrawReason = 4;
    W.ActiveRegion = W.EditorRegion = path;
    auto& show = second ? ShowPictureEditor2 : ShowPictureEditor;
    if (show) show(doc_.CurSprite);
    if (ShowPicturePanel) ShowPicturePanel(W.PicturePanelMode);
  };
  // Region 1 goes first: an object with active pictures in both regions opens the region-1 editor,
  // and region 2 gets its turn when region 1 has none.
  if (doc_.Pic1Active[s] && sp.Region1HasPic) editor(sp.Pic1Mirror, sp.Region1Path, false);
  else if (doc_.Pic2Active[s] && sp.Region2HasPic) editor(sp.Pic2Mirror, sp.Region2Path, true);
  else if (ShowPicturePanel) ShowPicturePanel(0);
  W.DragSprite = static_cast<int16_t>(s);
  W.EditActive = true;
  // The press that selects also starts a drag. The offsets count from zero, since a leftover would
  // be added to the new move.
  DragOffsetX = DragOffsetY = 0;
  DragLastX = x, DragLastY = y;
  f_.lblShapeNum->SetCaption(QString::number(s));
  f_.lblUserpic->SetCaption(slot ? QStringLiteral("Yes") : QStringLiteral("No"));
}

void CanvasEditLink::TemplatePress(int x, int y) {
  // The selection is cleared once, whichever placeholder is hit.
  const int hit = Hit(x, y);
  if (doc_.SpriteCount > 0 && hit != doc_.CurSprite) {
    Panels(1);
    DeselectSprite();
  }
  if (hit < 0) return;
  doc_.CurSprite = static_cast<int16_t>(hit);
  f_.picDisplay->setCursor(Qt::CrossCursor);
  SpriteRecord& sp = doc_.Sprites[hit];
  auto& W = f_.W;
  if (doc_.Pic1Active[hit]) {
    W.InCodeChange = true;
    if (auto* c = f_.chkMirror.Get(0)) c->setChecked(sp.Pic1Mirror != 0);
    W.InCodeChange = false;
    // The regions the panels and the editor name stay as the template loader left them.
    W.RedrawReason = 4;
    if (ShowPictureEditor) ShowPictureEditor(doc_.CurSprite);
    if (ShowPicturePanel) ShowPicturePanel(W.PicturePanelMode);
  }
  ShowSelectionFrame(doc_.CurSprite);
}

void CanvasEditLink::RightPress(int x, int y) {
  const bool textLanguage = common::Program().PictureLanguage == QLatin1String("none");
  QAction* seven[] = {f_.mnuDeselect, f_.mnuDelete, f_.mnuCopy, f_.mnuMovetoTop,
                      f_.mnuSendtoback, f_.mnuMoveUp, f_.mnuSendBack};
  // Copy, delete and stacking need an active object, paste needs the opposite. Without one, the
  // selection is dropped and paste opens when CopiedSprite is not 0; the press is then kept as
  // PastePoint in display pixels.
  bool active = f_.W.EditActive, paste = false;
  if (!active) {
    Panels(1);
    DeselectSprite();
    paste = doc_.CopiedSprite != 0;
    if (paste) doc_.PastePoint = {x, y};
  }
  if (textLanguage) {
    for (QAction* a : seven) a->setEnabled(active);
    f_.mnuPaste->setEnabled(!active && paste);
    f_.mnuPopup->popup(f_.picDisplay->mapToGlobal(QPoint(x, y)));
    return;
  }
  for (const auto& [i, b] : f_.cmdRghtClick) b->setEnabled(i == 8 || (i == 3 ? !active && paste : active));
  const QPoint at = PopUpPlace(TruePic(), x, y, f_.picPopUp->width(), f_.picPopUp->height());
  f_.picPopUp->move(at);
  f_.picPopUp->show();
  f_.picPopUp->raise();
}

void CanvasEditLink::MouseDown(Qt::MouseButton button, int x, int y) {
  auto& W = f_.W;
  W.LastClickSource = 1;
  if ((button == Qt::RightButton && W.TemplateMode == 1) || W.EyedropperOn) return;
  if (W.TemplateMode == 1 && button == Qt::LeftButton) {
    TemplatePress(x, y);
    return;
  }
  // -1 means that no grip is held; MouseMove and MouseUp carry out a move of the whole object only
  // in that state.
  W.CurHandle = -1;
  if (button == Qt::LeftButton) {
    // OverSelectedSprite was set by MouseMove from the pick map, so a press on the selected object
    // starts a drag at once, without another hit test or a reload of the panels.
    if (doc_.CurSprite != -1 && W.OverSelectedSprite) {
      W.EditActive = true;
      DragOffsetX = DragOffsetY = 0;
      DragLastX = x, DragLastY = y;
      return;
    }
    const int hit = Hit(x, y);
    if (hit > 0) {
      Select(hit, x, y);
      return;
    }
    Panels(1);
    f_.picPopUp->hide();
    if (doc_.CurSprite != -1) DeselectSprite();
  } else if (button == Qt::RightButton) {
    RightPress(x, y);
  }
}

void CanvasEditLink::SetPickCursor(int x, int y) {
  f_.W.CurHandle = -1;
  f_.picDisplay->setCursor(Hit(x, y) > 0 ? Qt::CrossCursor : Qt::ArrowCursor);
}

void CanvasEditLink::MouseMove(Qt::MouseButtons buttons, int x, int y) {
  auto& W = f_.W;
  if (auto* l = f_.Label.Get(40)) l->hide();
  if (auto* i = f_.imgLangpic.Get(42)) i->hide();
  f_.picBigIcon->hide();
  f_.Text1->setText(QStringLiteral("X:%1 Y:%2").arg(x).arg(y));
  if (W.TemplateMode == 1 && !W.EyedropperOn) {
    SetPickCursor(x, y);
    return;
  }
  for (const auto& [i, g] : f_.shpRdHand) g->SetFillColor(kWhite);
  if (W.EyedropperOn) {
    f_.picDisplay->setCursor(form::art::DropperPointer());
    // The colour is read 11 pixels left of and 11 below the pointer position. MouseUp uses the
    // same offset, so the colour shown here is the one a release takes.
    const int64_t c = PickPixel(f_.picDisplay->Image(), {x - 11, y + 11});
    if (c >= 0) f_.lblNcolor->SetBackColor(static_cast<uint32_t>(c));
    return;
  }
  if (doc_.SpriteCount == 0 || W.CurHandle != -1) return;
  const IntPoint at = Map().DisplayToPicture({x, y});
  if (doc_.CurSprite == -1) {
    const int hit = HitTest(doc_, f_.picActualColor->Image(), at);
    if (hit > 0) {
      W.HoverSprite = static_cast<int16_t>(hit);
      ShowHoverFrame(hit);
    } else {
      f_.picDisplay->setCursor(Qt::ArrowCursor);
      HideHoverFrame();
    }
    return;
  }
  // One pixel answers both questions: whether the pointer is over the selected object, and which
  // other object is there. The 64-bit type holds a full 32-bit colour beside a negative value for
  // no pixel.
  const int64_t c = PickPixel(f_.picActualColor->Image(), at);
  const bool over = c >= 0 && c == doc_.Sprites[doc_.CurSprite].KeyColor;
  f_.picDisplay->setCursor(over ? Qt::SizeAllCursor : Qt::ArrowCursor);
  W.OverSelectedSprite = over;
  int other = -1;
  // IsLive leaves out deleted slots, whose records still hold their old key colour.
  for (int s = 1; s <= doc_.SpriteCount && other < 0 && c >= 0; ++s)
    if (s != doc_.CurSprite && doc_.IsLive(s) && doc_.Sprites[s].KeyColor == c) other = s;
  if (other > 0) {
    W.HoverSprite = static_cast<int16_t>(other);
    ShowHoverFrame(other);
  } else {
    HideHoverFrame();
  }
  if (W.LastClickSource != 3 && (buttons & Qt::LeftButton) && W.EditActive) DragStep(x, y);
}

void CanvasEditLink::DragStep(int x, int y) {
  const int s = doc_.CurSprite;
  if (s < 1) return;
  int dx = x - DragLastX, dy = y - DragLastY;
  if (dx == 0 && dy == 0) return;
  // Center stays as it was at the press for the whole drag, so centre plus offset is where the
  // object now appears.
  DragCentre = Map().PictureToDisplay(doc_.Sprites[s].Center);
  const IntRect t = TruePic();
  // Each axis is held on its own so that the frame always shows where the object lands:
  // the centre stays at least 2 pixels inside the picture's frame.
  auto clampAxis = [](int centre, int offset, int step, int lo, int hi) {
    // With the centre at 100, 30 already taken, a step of 20 and an edge at 140, want is 150 and
    // got 140, so 10 of the step is returned. std::max matters in a frame under 4 pixels wide,
    // where hi falls below lo and std::clamp would be undefined.
    const int want = centre + offset + step;
    const int got = std::clamp(want, lo, std::max(lo, hi));
    return step - (want - got);
  };
  dx = clampAxis(DragCentre.X, DragOffsetX, dx, t.Left + 2, t.Left + t.Width - 2);
  dy = clampAxis(DragCentre.Y, DragOffsetY, dy, t.Top + 2, t.Top + t.Height - 2);
  // The last point moves only by what was taken: a frame held at an edge stays there until
  // the pointer comes back to where it stopped, and then follows it again.
  DragLastX += dx, DragLastY += dy;
  if (dx == 0 && dy == 0) return;
  DragOffsetX += dx, DragOffsetY += dy;
  for (auto& h : doc_.Sprites[s].Handle) h.X += dx, h.Y += dy;
  RefreshSelectionFrame();
}

void CanvasEditLink::MouseUp(Qt::MouseButton button, int x, int y) {
  auto& W = f_.W;
  if (W.LastClickSource == 3) return;
  if (W.EyedropperOn) {
    for (QWidget* w : std::initializer_list<QWidget*>{f_.FraColorWheel, f_.picDisplay, f_.Piceyedrop, f_.picFrame,
                                                      f_.Piccolpick})
      if (w) w->setCursor(Qt::ArrowCursor);
    const int64_t c = PickPixel(f_.picDisplay->Image(), {x - 11, y + 11});
    if (c < 0) return;
    f_.lblNcolor->SetBackColor(static_cast<uint32_t>(c));
    f_.lblCurcolor->SetBackColor(static_cast<uint32_t>(c));
    W.EyedropperOn = false;
    if (ApplyPickedColor) ApplyPickedColor(static_cast<uint32_t>(c));
    return;
  }
  if (W.TemplateMode != 0 || button != Qt::LeftButton || W.CurHandle != -1 || !W.EditActive) return;
  if (DragOffsetX == 0 && DragOffsetY == 0) return;
  MoveSelectedSprite(doc_, doc_.CurSprite, DragOffsetX, DragOffsetY, Map());
  // The offsets are looked at again after the move, and the composition counts as changed when
  // some of it is left.
  if (DragOffsetX != 0 || DragOffsetY != 0) Changed();
  DragOffsetX = DragOffsetY = 0;
  Redraw();
}

// ---- Grab labels

void CanvasEditLink::HandleDown(int index, Qt::MouseButton button, Qt::MouseButtons buttons, int x, int y) {
  if (button != Qt::LeftButton || buttons != Qt::LeftButton) return;
  auto& W = f_.W;
  if (W.DragSprite != -1) {
    if (doc_.CurSprite == -1) doc_.CurSprite = W.DragSprite;
    W.EditActive = true;
    W.CurHandle = static_cast<int16_t>(index);
    // The handles before the drag are kept for ResizeSelectedSprite at the release. Turning needs
    // the angle instead, which HandleUp compares to see whether anything changed.
    if (index < 8) HandleSnapshot = doc_.Sprites[doc_.CurSprite].Handle;
    AngleAtGrab = doc_.Sprites[doc_.CurSprite].Angle;
  }
  DragStartX = x, DragStartY = y;
}

void CanvasEditLink::HandleMove(int index, Qt::MouseButtons buttons, int x, int y) {
  auto& W = f_.W;
  const int s = doc_.CurSprite;
  if (W.EditActive)
    if (auto* g = f_.shpRdHand.Get(index)) g->SetFillColor(kGreen);
  if (index != W.CurHandle || buttons != Qt::LeftButton || s < 1) return;
  // The coordinates are those of the grab label, which follows its grip, so dx is the step since
  // the label was last placed and not the whole drag. Pressed at 4 and moved to 10, the step is 6;
  // once the label has moved by 6 the pointer reads 4 again, which is why DragStartX stays fixed.
  const int dx = x - DragStartX, dy = y - DragStartY;
  if (dx == 0 && dy == 0) return;
  SpriteRecord& sp = doc_.Sprites[s];
  if (index < 8) {
    // A refused step leaves frame and label in place, so the next move is measured from the same
    // spot and is tried with its full distance.
    ResizeAllowed = CheckHandleResize(sp, index, dx, dy, TruePic());
    if (!ResizeAllowed) return;
  }
  for (const auto& [i, g] : f_.shpRdHand) g->SetFillColor(i == index ? kGreen : kWhite);
  lblDeg->SetBackColor(index == 8 ? kGreen : kWhite);
  DragHandle(sp, index, dx, dy, Map());
  // Turning places the frame anew, with caption and pointer shapes; resizing goes on from the
  // handles as DragHandle left them.
  if (index == 8) PlaceSelectionFrame(s);
  else RefreshSelectionFrame();
}

void CanvasEditLink::FinishResize() {
  const int s = doc_.CurSprite;
  SpriteRecord& sp = doc_.Sprites[s];
  auto& W = f_.W;
  // Every resize release refits the crops to the object's proportions, also one that
  // left the frame as it was.
  if (sp.Region1HasPic) {
    sp.Refit1 = -1;
    W.RedrawReason = 3;
    if (ShowPictureEditor) ShowPictureEditor(doc_.CurSprite);
  }
  if (sp.Region2HasPic) {
    sp.Refit2 = -1;
    W.RedrawReason = 3;
    if (ShowPictureEditor2) ShowPictureEditor2(doc_.CurSprite);
  }
  if (W.ActiveRegion == sp.Region1Path) f_.cmdfullshape->show();
  else if (W.ActiveRegion == sp.Region2Path) f_.cmdfullshape->hide();
}

void CanvasEditLink::HandleUp(int index, Qt::MouseButton button) {
  const int s = doc_.CurSprite;
  if (s < 1) return;
  f_.W.CurHandle = -1;
  if (button == Qt::LeftButton && index < 8) {
    doc_.Sprites[s].Center = CenterOf(doc_.Sprites[s].Bounds);
    const bool resized = ResizeSelectedSprite(doc_, s, HandleSnapshot, Map());
    FinishResize();
    if (resized) Changed();
  } else if (index == 8 && doc_.Sprites[s].Angle != AngleAtGrab) {
    // A turning grip pressed and released at the same angle marks no change.
    Changed();
  }
  lblDeg->SetBackColor(kWhite);
  Redraw();
}

// ---- Keys

void CanvasEditLink::KeyDown(int key, int shift) {
  const int s = doc_.CurSprite;
  if (s < 1) return;
  const KeyCommand k = ClassifyKey(key, shift);
  SpriteRecord& sp = doc_.Sprites[s];
  switch (k.Action) {
    case KeyAction::None: return;
    case KeyAction::Delete: Delete(); return;
    case KeyAction::Move: {
      DragCentre = Map().PictureToDisplay(sp.Center);
      // Without an offset nothing is moved, marked or redrawn. Unlike a mouse drag, a key step is
      // written to the object at once.
      const auto off = KeyMoveOffset(key, k.Step, DragCentre, TruePic());
      if (!off) return;
      int32_t dx = off->X, dy = off->Y;
      MoveSelectedSprite(doc_, s, dx, dy, Map());
      if (dx != 0 || dy != 0) Changed();
      Redraw();
      return;
    }
    case KeyAction::Resize: {
      // One key press runs a whole grip drag: snapshot, limit test, DragHandle, then the closing
      // steps that HandleUp also takes.
      HandleSnapshot = sp.Handle;
      // An angle between the ranges moves no handle; the closing steps still run.
      if (const auto r = KeyResizeStep(key, k.Step, sp.Angle)) {
        ResizeAllowed = CheckHandleResize(sp, r->Handle, r->Dx, r->Dy, TruePic());
        if (!ResizeAllowed) return;
        DragHandle(sp, r->Handle, r->Dx, r->Dy, Map());
      }
      const bool resized = ResizeSelectedSprite(doc_, s, HandleSnapshot, Map());
      FinishResize();
      if (resized) Changed();
      Redraw();
      return;
    }
  }
}

// ---- Object commands

void CanvasEditLink::Deselect() {
  Panels(1);
  DeselectSprite();
}

void CanvasEditLink::Delete() {
  if (doc_.CurSprite == -1) return;
  // DeleteObject gets no slot number, so it has to run while CurSprite still names the object;
  // DeselectSprite further down sets it to -1.
  DeleteObject(doc_);
  Changed();
  Panels(1);
  f_.FraBackRotate->show();
  if (!doc_.TemplateMaster.BackgroundFile.Trimmed().isEmpty())
    if (auto* b = f_.cmdRetouch.Get(0)) b->show();
  Redraw();
  DeselectSprite();
  // The hover frame may still outline the deleted object (a press over it does not hide
  // its grips and angle label): it goes with the object, not at the next mouse move.
  HideHoverFrame();
  Panels(1);
}

void CanvasEditLink::Copy() { CopyObject(doc_); }

void CanvasEditLink::Paste() {
  const auto outcome = PasteObject(doc_, Map(), canvas_.Picture().size(), files::AppPath().toStdString());
  if (outcome == PasteOutcome::NoRoom && TooManyObjects) TooManyObjects();
  if (outcome != PasteOutcome::Pasted) return;
  Changed();
  const int n = doc_.CurSprite;
  auto& W = f_.W;
  const SpriteRecord& sp = doc_.Sprites[n];
  if (sp.Region1HasPic) {
    W.ActiveRegion = sp.Region1Path;
    W.RedrawReason = 0;
    if (ShowPictureEditor) ShowPictureEditor(static_cast<int16_t>(n));
    W.PicturePanelMode = 2;
    if (ShowPicturePanel) ShowPicturePanel(W.PicturePanelMode);
  }
  Redraw();
  // The pasted object is left ready for dragging: HandleDown takes hold of a grip only while
  // DragSprite is not -1.
  W.EditActive = true;
  W.CurHandle = -1;
  W.DragSprite = static_cast<int16_t>(n);
}

void CanvasEditLink::Stack(int command) {
  static constexpr StackMove moves[] = {StackMove::ToFront, StackMove::ToBack, StackMove::Up, StackMove::Back};
  if (command < 4 || command > 7) return;
  // Command 6 picks moves[2], Up. A move that MoveInStack turns down causes neither a change mark
  // nor a redraw.
  if (!MoveInStack(doc_, moves[command - 4])) return;
  Changed();
  Redraw();
}

void CanvasEditLink::cmdRghtClick_Click(int index) {
  switch (index) {
    case 0: Deselect(); break;
    case 1: Delete(); break;
    case 2: Copy(); break;
    case 3: Paste(); break;
    case 4: case 5: case 6: case 7: Stack(index); break;
    default: break;
  }
  f_.picPopUp->hide();
  // The clicked button took the focus and is hidden now: the keys go back to the canvas,
  // as they do when the text languages' pop-up menu closes.
  f_.picDisplay->setFocus(Qt::PopupFocusReason);
}

// ---- Events the toolkit does not raise

bool CanvasEditLink::eventFilter(QObject* watched, QEvent* event) {
  if (watched == f_.picDisplay && event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(event);
    int code = 0;
    switch (k->key()) {
      case Qt::Key_Delete: code = KeyDelete; break;
      case Qt::Key_Left: code = KeyLeft; break;
      case Qt::Key_Up: code = KeyUp; break;
      case Qt::Key_Right: code = KeyRight; break;
      // The qualifier picks the key constant; the plain name would find the member function
      // KeyDown.
      case Qt::Key_Down: code = canvas::KeyDown; break;
      default: return false;
    }
    const Qt::KeyboardModifiers m = k->modifiers();
    const int bits = (m & Qt::ShiftModifier ? ShiftBit : 0) | (m & Qt::ControlModifier ? CtrlBit : 0) |
                     (m & Qt::AltModifier ? AltBit : 0);
    KeyDown(code, bits);
    // Arrow and delete keys are used up here, also with nothing selected, so Qt hands them to no
    // other widget.
    return true;
  }
  // A move over a button just resets the pointer and is then passed on with false, so the buttons
  // still get their own events.
  for (const auto& [i, b] : f_.cmdRghtClick)
    if (watched == b && event->type() == QEvent::MouseMove) f_.picDisplay->setCursor(Qt::ArrowCursor);
  const QEvent::Type t = event->type();
  if (t != QEvent::MouseButtonPress && t != QEvent::MouseMove && t != QEvent::MouseButtonRelease) return false;
  for (const auto& [i, label] : f_.lblHand) {
    if (watched != label) continue;
    auto* m = static_cast<QMouseEvent*>(event);
    const QPoint p = m->position().toPoint();
    switch (event->type()) {
      case QEvent::MouseButtonPress: HandleDown(i, m->button(), m->buttons(), p.x(), p.y()); return true;
      case QEvent::MouseMove: HandleMove(i, m->buttons(), p.x(), p.y()); return true;
      case QEvent::MouseButtonRelease: HandleUp(i, m->button()); return true;
      default: return false;
    }
  }
  return false;
}

}  // namespace canvas
