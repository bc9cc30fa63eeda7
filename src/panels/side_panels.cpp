// The switchboard of the right-hand column: the object buttons, the region chooser, the
// caption labels that select their options, and the Close buttons.
#include <QObject>

#include "canvas/document.h"
#include "canvas/edit_link.h"
#include "canvas/window_link.h"
#include "form/caption_label.h"
#include "panels/panels_services.h"
#include "panels/picture_editor_view.h"

namespace panels {

namespace {
// Message numbers for PanelMessage.
constexpr int16_t kNothingSelected = 0;
constexpr int16_t kNoText = 5;
}  // namespace

// Each handler receives the control's own index in its array. The index is copied into the lambda,
// because the loop variable is gone by the time of the click.
void PanelServices::ConnectSidePanels() {
  for (const auto& [i, b] : w_.cmdShape)
    QObject::connect(b, &toolkit::CommandButton::Click, &w_, [this, i = i] { cmdShape_Click(i); });
  for (const auto& [i, o] : w_.OptRegion)
    QObject::connect(o, &toolkit::OptionButton::Click, &w_, [this, i = i] { OptRegion_Click(i); });
  for (const auto& [i, b] : w_.cmdDone)
    QObject::connect(b, &toolkit::CommandButton::Click, &w_, [this, i = i] { cmdDone_Click(i); });
  for (const auto& [i, l] : w_.Label)
    QObject::connect(l, &toolkit::Label::Click, &w_, [this, i = i] { Label_Click(i); });
}

// Clears the column before a new panel is shown. The mode decides only about the region chooser: 1
// hides it, 2 shows it, and any other value leaves it as it is.
void PanelServices::HidePropertyPanels(int16_t& mode) {
  for (QWidget* f : {static_cast<QWidget*>(w_.FraBorder), static_cast<QWidget*>(w_.FraFill),
                     static_cast<QWidget*>(w_.FraBackground), static_cast<QWidget*>(w_.FraTextColors),
                     static_cast<QWidget*>(w_.FraText), static_cast<QWidget*>(w_.FraColorWheel),
                     static_cast<QWidget*>(w_.FraGrad), static_cast<QWidget*>(w_.FraBackIcon),
                     static_cast<QWidget*>(w_.FraSubShape), static_cast<QWidget*>(w_.FraMainShape)})
    f->hide();
  if (mode == 1) w_.FraRegion->hide();
  else if (mode == 2) w_.FraRegion->show();
}

void PanelServices::HideTextPanels() {
  for (QWidget* f : {static_cast<QWidget*>(w_.FraText), static_cast<QWidget*>(w_.FraColorWheel),
                     static_cast<QWidget*>(w_.FraGrad), static_cast<QWidget*>(w_.FraBackIcon)})
    f->hide();
}

// Slot numbers start at 1 here, so both -1 and 0 count as no selection. Callers index Sprites with
// CurSprite after this test, which keeps the index below kSlotCount.
bool PanelServices::HasSelection() const {
  return n_.Doc && n_.Doc->CurSprite >= 1 && n_.Doc->CurSprite < canvas::kSlotCount;
}

void PanelServices::PanelMessage(int16_t id) {
  if (n_.ShowMessage) n_.ShowMessage(id, 0, 1);
}

// Stacks the two frames below the panel, the gradient frame under the colour wheel. The wheel must
// move first, since the gradient's position is read from it: a panel ending at 300 and a wheel 120
// high put the gradient at 420.
void PanelServices::PlaceColourWheelUnder(const QWidget& panel) {
  w_.FraColorWheel->move(w_.FraColorWheel->x(), panel.y() + panel.height());
  w_.FraGrad->move(w_.FraGrad->x(), w_.FraColorWheel->y() + w_.FraColorWheel->height());
}

// Selects an option without running the user's choice: OptRegion_Click returns at once while
// InCodeChange is set. The earlier value is put back instead of False, so a caller that had
// already set the flag keeps it. A missing option is ignored.
void PanelServices::SelectInCode(toolkit::OptionButton* option) {
  if (!option) return;
  const bool was = w_.W.InCodeChange;
  w_.W.InCodeChange = true;
  option->SetValue(true);
  w_.W.InCodeChange = was;
}

// Every click first hides the property panels and the region chooser, then the chosen case shows
// what it needs. A case that finds no selection returns after the message, so the panels stay
// hidden and the focus is not moved to the canvas.
void PanelServices::cmdShape_Click(int index) {
  auto& W = w_.W;
  // The mode is taken by reference, so it needs a variable and not a literal.
  int16_t one = 1;
  HidePropertyPanels(one);
  canvas::SpriteRecord* sp = HasSelection() ? &n_.Doc->Sprites[n_.Doc->CurSprite] : nullptr;
  // Buttons that work on the selected object tell the user when there is none.
  auto needsSelection = [&] {
    if (sp) return true;
    PanelMessage(kNothingSelected);
    return false;
  };
  switch (index) {
    case 0:
      ShowBackgroundPanel();
      break;
    case 1:
      PlaceColourWheelUnder(*w_.FraFill);
      // Shown before the selection test, so the chooser appears even when the message follows.
      w_.FraRegion->show();
      if (!needsSelection()) return;
      SelectInCode(w_.OptRegion.Get(1));
      w_.FraSubShape->show();
      // The active region is set before the panel is shown, and the editor's region follows it, so
      // both name region 2 of this object.
      W.ActiveRegion = sp->Region2Path;
      W.EditorRegion = W.ActiveRegion;
      ShowFillPanel();
      break;
    case 2:
      PlaceColourWheelUnder(*w_.FraFill);
      w_.FraRegion->show();
      if (!needsSelection()) return;
      w_.FraMainShape->show();
      W.ActiveRegion = sp->Region1Path;
      W.EditorRegion = W.ActiveRegion;
      // A user-picture slot shows its photograph in region 1: only its border is offered.
      if (sp->UserPicSlot != 0) {
        SelectInCode(w_.OptRegion.Get(3));
        ShowBorderPanel();
      } else {
        SelectInCode(w_.OptRegion.Get(2));
        ShowFillPanel();
      }
      break;
    case 3:
      if (!needsSelection()) return;
      w_.FraRegion->hide();
      W.EditorRegion = W.ActiveRegion;
      ShowTextPanel();
      break;
    case 4:
      if (!needsSelection()) return;
      PlaceColourWheelUnder(*w_.FraTextColors);
      w_.FraRegion->hide();
      // An object without text gets the message and nothing more; the thumbnail and the text
      // colours stay as they were.
      if (sp->HasText == 0) {
        PanelMessage(kNoText);
        return;
      }
      // Set before the thumbnail is decided on, because RegionShowsPicture is asked about this
      // region.
      W.EditorRegion = W.ActiveRegion;
      // Puts the thumbnail at the bottom of the picture frame, leaving room for the scroll bar:
      // with heights of 600, 100 and 20 its top is at 480.
      w_.picLittle->move(w_.picLittle->x(), w_.picFrame->height() - w_.picLittle->height() - w_.HScroll->height());
      W.PicturePanelMode = 2;
      {
        // The thumbnail shows the last photograph the editor drew: only an object with a
        // photograph in the editor's region may offer it, else it would edit another's.
        int16_t none = 0;
        ShowPicturePanel(RegionShowsPicture(*n_.Doc, n_.Doc->CurSprite, W.EditorRegion) ? W.PicturePanelMode : none);
      }
      ShowTextColorPanel();
      break;
    case 5:
      if (!needsSelection()) return;
      LoadRegion1PictureFromDialog();
      break;
    case 6:
      if (!needsSelection()) return;
      w_.FraRegion->show();
      break;
    case 7:
      if (!needsSelection()) return;
      W.ActiveRegion = sp->Region1Path;
      W.EditorRegion = W.ActiveRegion;
      w_.cmdFillPic->Press();
      break;
    default:
      return;
  }
  w_.picDisplay->setFocus();
}

// Needs no selected object and drops any selection when the edit link is present. The colour wheel
// is set up for the background only while the second background option is chosen; otherwise just
// the background panel appears.
void PanelServices::ShowBackgroundPanel() {
  auto& W = w_.W;
  if (n_.Edit) n_.Edit->DeselectSprite();
  if (w_.optBackground[1]->Value()) {
    PlaceColourWheelUnder(*w_.FraBackground);
    w_.FraColorWheel->show();
    w_.lblColorWheel->SetCaption(w_.Label[25]->Caption());
    // The icon is copied only when both images exist in the array.
    if (auto* to = w_.imgLangpic.Get(23))
      if (auto* from = w_.imgLangpic.Get(15)) to->SetPicture(from->Picture());
    w_.lblCurcolor->SetBackColor(w_.lblcolor[2]->BackColor());
    // A converted transparent background picture shows the panel colour behind it.
    const bool converted = n_.Doc && n_.Doc->PicFromFile[0].Region1 != 0;
    // The colour wheel's target depends on the background: 5 when its PicFromFile mark is set, 1
    // when it is not or there is no document.
    W.ColorTarget = converted ? 5 : 1;
  }
  w_.FraRegion->hide();
  w_.FraBackground->show();
}

// Options 0 and 1 are the border and fill of region 2, options 2 and 3 the fill and border of
// region 1. The active region is set before the panel is shown.
void PanelServices::OptRegion_Click(int index) {
  auto& W = w_.W;
  // Selections made by SelectInCode end here; cmdShape_Click opens the matching panel itself.
  if (W.InCodeChange) return;
  int16_t two = 2;
  // Runs before the selection test, so with no object only the chooser is left in the column.
  HidePropertyPanels(two);
  if (!HasSelection()) return;
  const canvas::SpriteRecord& sp = n_.Doc->Sprites[n_.Doc->CurSprite];
  switch (index) {
    case 0:
      w_.FraSubShape->show();
      W.ActiveRegion = sp.Region2Path;
      ShowBorderPanel();
      break;
    case 1:
      w_.FraSubShape->show();
      W.ActiveRegion = sp.Region2Path;
      ShowFillPanel();
      break;
    case 2:
      w_.FraMainShape->show();
      W.ActiveRegion = sp.Region1Path;
      ShowFillPanel();
      break;
    case 3:
      w_.FraMainShape->show();
      form::ShowCaptionLabel(*w_.Label[2]);
      w_.cmbBorderwidth->show();
      W.ActiveRegion = sp.Region1Path;
      ShowBorderPanel();
      break;
    default:
      return;
  }
  w_.picDisplay->setFocus();
}

// A click on a caption acts as a click on its option. InCodeChange is not raised here, unlike in
// SelectInCode, so OptRegion_Click is not held back. A label without an option does nothing.
void PanelServices::Label_Click(int index) {
  auto select = [](toolkit::OptionButton* o) {
    if (o) o->SetValue(true);
  };
  switch (index) {
    case 7: select(w_.optFillType.Get(0)); break;
    case 11: select(w_.optBordType.Get(0)); break;
    case 13: select(w_.optBordType.Get(1)); break;
    case 18: select(w_.optGrad.Get(0)); break;
    case 19: select(w_.optGrad.Get(1)); break;
    case 20: select(w_.optGrad.Get(2)); break;
    case 25: select(w_.optFillType.Get(1)); break;
    case 26: select(w_.optcolortext.Get(0)); break;
    case 27: select(w_.optcolorGrad.Get(0)); break;
    case 28: select(w_.optcolorGrad.Get(1)); break;
    case 29: select(w_.optBordType.Get(2)); break;
    case 30: select(w_.optFillType.Get(2)); break;
    case 31: select(w_.optcolortext.Get(1)); break;
    case 32: select(w_.optBackground.Get(1)); break;
    case 34: select(w_.optFillType.Get(3)); break;
    case 35: select(w_.OptRegion.Get(0)); break;
    case 36: select(w_.OptRegion.Get(1)); break;
    case 37:
      // A user-picture slot offers no region-1 fill.
      if (!HasSelection() || n_.Doc->Sprites[n_.Doc->CurSprite].UserPicSlot == 0) select(w_.OptRegion.Get(2));
      break;
    case 38: select(w_.OptRegion.Get(3)); break;
    default: break;
  }
}

// Closing only hides the frame and returns the focus to the canvas; the selection and the active
// region stay.
void PanelServices::cmdDone_Click(int index) {
  QWidget* frame = nullptr;
  switch (index) {
    case 0: frame = w_.FraFill; break;
    case 1: frame = w_.FraTextColors; break;
    case 2: frame = w_.FraBorder; break;
    case 3: frame = w_.FraBackIcon; break;
    case 4: frame = w_.FraBackground; break;
    case 5: frame = w_.FraText; break;
    case 6: frame = w_.fraFlag; break;
    // Leaves before the frame is used, since it is still null for an unknown button.
    default: return;
  }
  frame->hide();
  w_.picDisplay->setFocus();
}

}  // namespace panels
