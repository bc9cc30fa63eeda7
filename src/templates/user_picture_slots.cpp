// User-picture slots: the top bar's "Yes"/"No" that make the selected object a slot or
// an ordinary object, and their twins "Y"/"N" on the hidden authoring bar with its option
// pair and its pick-map switch.
#include "canvas/document.h"
#include "canvas/window_link.h"
#include "form/composition_changes.h"
#include "form/region_fill_option.h"
#include "panels/panels_services.h"
#include "templates/templates_services.h"

namespace templates {

namespace {
constexpr int32_t kSlotTextColour = 0x000001;  // next to black
constexpr int32_t kSlotRegionColour = 0xFFFFFF;
}  // namespace

// Returns false with nothing changed unless CurSprite lies in 1..kMaxObjects, so both click
// handlers stop before they touch their option buttons. Both directions drop region 1's picture
// first, and the composition is marked changed even when the object already had the requested
// state.
bool TemplateServices::SetSlot(bool slot) {
  auto& doc = *n_.Doc;
  const int s = doc.CurSprite;
  if (s < 1 || s > records::kMaxObjects) return false;
  records::SpriteRecord& sp = doc.Sprites[s];
  sp.Region1HasPic = 0;
  sp.Pic1File = u"none";
  if (slot) {
    sp.UserPicSlot = -1;
    sp.HasText = -1;
    sp.Text.FontSize = 30;
    sp.Text.Text = u"Click to select";
    sp.Text.FontName = w_.cmbFontType->ListCount() > 0 ? w_.cmbFontType->List(0) : QString();
    auto fillSolid = [&](int path, int32_t colour) {
      // The path number comes from the object's record and indexes a table row, so one outside
      // 0..kMaxPaths is skipped and no fill is set.
      if (path < 0 || path > records::kMaxPaths) return;
      doc.PathTable[s][path].FillType = records::FillColor;
      doc.PathTable[s][path].FillColor = colour;
    };
    fillSolid(sp.TextColorPath, kSlotTextColour);
    fillSolid(sp.Region1Path, kSlotRegionColour);
  } else {
    sp.UserPicSlot = 0;
    sp.HasText = 0;
    sp.Text.Text = u"";
  }
  w_.lblUserpic->SetCaption(slot ? "Yes" : "No");
  w_.cmdShape[3]->setEnabled(!slot);
  w_.cmdShape[4]->setEnabled(!slot);
  form::MarkCompositionChanged(w_.W);
  return true;
}

void TemplateServices::cmdUserShape_Click(int index) {
  auto& W = w_.W;
  if (n_.Doc->CurSprite == -1) {
    if (n_.ShowMessage) n_.ShowMessage(0, 0, 1);
    return;
  }
  const bool slot = index == 0;
  if (!SetSlot(slot)) return;
  auto* fill = w_.OptRegion.Get(2);
  form::OfferRegionFill(w_, !slot);
  // Selecting an option in code runs its own Click handling.
  W.InCodeChange = false;
  // With InCodeChange down, SetValue lets the option's own handling run; cmdUserpic_Click sets the
  // same border option with the flag raised instead.
  if (slot) {
    if (auto* border = w_.OptRegion.Get(3)) border->SetValue(true);
  } else if (fill) {
    fill->SetValue(true);
  }
  if (!slot && n_.Panels) {
    int16_t none = 0;
    n_.Panels->ShowPicturePanel(none);
  }
  if (n_.Canvas) n_.Canvas->RedrawPicture();
}

void TemplateServices::cmdUserpic_Click(int index) {
  auto& W = w_.W;
  if (n_.Doc->CurSprite == -1) return;
  const bool slot = index == 0;
  // Success here means CurSprite is in range, which the Sprites and PathTable indexing below
  // depends on.
  if (!SetSlot(slot)) return;
  auto& doc = *n_.Doc;
  records::SpriteRecord& sp = doc.Sprites[doc.CurSprite];
  W.InCodeChange = true;
  if (auto* border = w_.OptRegion.Get(3)) border->SetValue(true);
  W.InCodeChange = false;
  if (!slot) {
    if (auto* fill = w_.OptRegion.Get(2)) fill->setEnabled(true);
    // SetSlot(false) leaves the path table alone, so the solid fill given to a slot would stay on
    // region 1 unless it were cleared here.
    if (sp.Region1Path >= 0 && sp.Region1Path <= records::kMaxPaths) doc.PathTable[doc.CurSprite][sp.Region1Path].FillType = 0;
    if (n_.Panels) {
      int16_t none = 0;
      n_.Panels->ShowPicturePanel(none);
    }
  }
  if (n_.Canvas) n_.Canvas->RedrawPicture();
}

// Index 0 enables the picture, retouch and fill choices and any other index disables them. Changes
// made by code are ignored, and absent controls are skipped.
void TemplateServices::OptTN_Click(int index) {
  if (w_.W.InCodeChange) return;
  const bool free = index == 0;
  for (QWidget* c : {static_cast<QWidget*>(w_.cmdBackpic), static_cast<QWidget*>(w_.cmdNewPicture)})
    if (c) c->setEnabled(free);
  for (int i : {0, 1})
    if (auto* r = w_.cmdRetouch.Get(i)) r->setEnabled(free);
  if (auto* o = w_.optFillType.Get(3)) o->setEnabled(free);
  if (auto* o = w_.optBackground.Get(2)) o->setEnabled(free);
}

// Visibility itself is the switch's state: a visible map is moved down to y 1092 and hidden, a
// hidden one is moved to (20, 550) and raised above its siblings before it is shown.
void TemplateServices::Command1_Click() {
  auto* map = w_.picActualColor;
  if (map->isVisible()) {
    map->move(80, 1092);
    map->hide();
  } else {
    map->move(20, 550);
    map->raise();
    map->show();
  }
}

}  // namespace templates
