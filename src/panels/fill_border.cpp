// The fill and border panels: they show the style of the active path of the selected
// object and write the user's choices back into it, each ending in a redraw.
#include <QObject>

#include "canvas/document.h"
#include "canvas/window_link.h"
#include "common/program_state.h"
#include "form/caption_label.h"
#include "panels/panels_services.h"
#include "panels/style_choices.h"

namespace panels {

namespace {
// Raises InCodeChange for a scope and puts back what it was.
class CodeChange {
 public:
  // Remembering the earlier value makes nesting work: if the flag was already up, the inner scope
  // leaves it up and only the outermost one lowers it.
  explicit CodeChange(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
  ~CodeChange() { flag_ = was_; }
  // A copy would restore the flag a second time, possibly while another scope still needs it
  // raised.
  CodeChange(const CodeChange&) = delete;
  CodeChange& operator=(const CodeChange&) = delete;

 private:
  bool& flag_;
  bool was_;
};
}  // namespace

void PanelServices::ConnectFillBorder() {
  using toolkit::ComboBox;
  using toolkit::OptionButton;
  // Connects one signal of a whole control array to a handler that takes the index. The capture i
  // = i copies the structured binding, so each connection passes on its own index.
  auto each = [this](const auto& array, auto signal, void (PanelServices::*handler)(int)) {
    for (const auto& [i, c] : array) QObject::connect(c, signal, &w_, [this, handler, i = i] { (this->*handler)(i); });
  };
  each(w_.optFillType, &OptionButton::Click, &PanelServices::optFillType_Click);
  each(w_.optBordType, &OptionButton::Click, &PanelServices::optBordType_Click);
  each(w_.optGrad, &OptionButton::Click, &PanelServices::optGrad_Click);
  each(w_.optcolorGrad, &OptionButton::Click, &PanelServices::optcolorGrad_Click);
  each(w_.cmbTransparency, &ComboBox::Click, &PanelServices::cmbTransparency_Click);
  each(w_.lblcolor, &toolkit::Label::Click, &PanelServices::lblcolor_Click);
  QObject::connect(w_.cmbBorderwidth, &ComboBox::Click, &w_, [this] { cmbBorderwidth_Click(); });
  QObject::connect(w_.cmdFillPic, &toolkit::CommandButton::Click, &w_, [this] { cmdFillPic_Click(); });
}

// The pointer leads straight into the document's PathTable, so writing through it edits the
// composition. Handlers must test for null before they use it.
canvas::PathRecord* PanelServices::ActivePath() {
  const int16_t p = w_.W.ActiveRegion;
  if (!HasSelection() || p < 0 || p > records::kMaxPaths) return nullptr;
  return &n_.Doc->PathTable[n_.Doc->CurSprite][p];
}

// Storing an equal value does not mark the composition, so choosing the current style again raises
// no question about saving.
void PanelServices::StoreStyle(int16_t& field, int16_t value) {
  if (field == value) return;
  field = value;
  MarkCompositionChanged();
}

void PanelServices::RedrawAfterStyle() {
  if (n_.Canvas) n_.Canvas->RedrawPicture();
}

// Call it after the swatches are filled, since it copies the swatch colour into lblCurcolor.
// SetWheelTitle(1, 4) takes the caption of Label[27] and picture 38, and shows lblcolor[4]. A slot
// outside 0 to 2 changes nothing, not even the current colour.
void PanelServices::SetWheelTitle(int16_t slot, int swatch) {
  struct Title { int label, picture; };
  static constexpr Title kTitles[] = {{25, 15}, {27, 38}, {28, 39}};
  if (slot < 0 || slot > 2) return;
  const Title t = kTitles[slot];
  if (auto* l = w_.Label.Get(t.label)) w_.lblColorWheel->SetCaption(l->Caption());
  if (auto* to = w_.imgLangpic.Get(23))
    if (auto* from = w_.imgLangpic.Get(t.picture)) to->SetPicture(from->Picture());
  if (auto* s = w_.lblcolor.Get(swatch)) w_.lblCurcolor->SetBackColor(s->BackColor());
}

// Fills the controls from the active path, then shows the frames its fill type needs. Swatches 4
// and 5 and the gradient options are shared with the border panel, so they are loaded again on
// every opening.
void PanelServices::ShowFillPanel() {
  auto& W = w_.W;
  canvas::PathRecord* path = ActivePath();
  if (!path) return;
  canvas::Document& doc = *n_.Doc;
  int16_t s = doc.CurSprite;
  const canvas::SpriteRecord& sp = doc.Sprites[s];
  W.ColorTarget = 3;
  w_.lblcolor[3]->SetBackColor(static_cast<uint32_t>(path->FillColor));
  w_.lblcolor[4]->SetBackColor(static_cast<uint32_t>(path->FillGrad1));
  w_.lblcolor[5]->SetBackColor(static_cast<uint32_t>(path->FillGrad2));
  {
    // Showing the stored opacity must not store it again (128 would come back as 127).
    CodeChange quiet(W.InCodeChange);
    w_.cmbTransparency[1]->SetListIndex(TransparencyIndex(path->FillAlpha));
    // Gradient editing starts at the first colour, which agrees with ColorSlot 1 in the gradient
    // case below.
    w_.optcolorGrad[0]->SetValue(true);
  }
  // ShowPicturePanel takes its mode by reference, so the 0 that hides both editor and thumbnail
  // needs a variable.
  int16_t none = 0;
  switch (path->FillType) {
    case records::FillNone: {
      CodeChange quiet(W.InCodeChange);
      ShowPicturePanel(none);
      w_.optFillType[0]->SetValue(true);
      w_.FraFillTrans->hide();
      w_.FraFill->show();
      return;
    }
    case records::FillColor: {
      CodeChange quiet(W.InCodeChange);
      ShowPicturePanel(none);
      W.ColorSlot = 0;
      w_.optFillType[1]->SetValue(true);
      SetWheelTitle(0, 3);
      w_.FraFillTrans->show();
      w_.FraColorWheel->show();
      break;
    }
    case records::FillVertical:
    case records::FillHorizontal:
    case records::FillDiagonal: {
      // With the flag down, selecting option 2 would run optFillType_Click, which stores
      // FillHorizontal and would turn a vertical or diagonal fill into a horizontal one.
      CodeChange quiet(W.InCodeChange);
      ShowPicturePanel(none);
      W.ColorSlot = 1;
      w_.optFillType[2]->SetValue(true);
      w_.optGrad[DirectionForGradientType(path->FillType)]->SetValue(true);
      SetWheelTitle(1, 4);
      w_.FraColorWheel->show();
      w_.FraFillTrans->show();
      w_.FraGrad->show();
      break;
    }
    case records::FillPicture: {
      // Live: when Picture was not selected yet, its own handling takes the picture up.
      w_.optFillType[3]->SetValue(true);
      w_.FraFillTrans->show();
      // Only the mirror box is set quietly, so that showing the stored state does not count as a
      // user's change. Any nonzero mirror value ticks the box. RedrawReason has to be set before
      // the editor is drawn, because the drawing depends on it.
      auto openEditor = [&](int16_t mirror, bool second) {
        {
          CodeChange quiet(W.InCodeChange);
          if (auto* c = w_.chkMirror.Get(0)) c->SetValue(mirror != 0 ? 1 : 0);
        }
        W.RedrawReason = 4;
        if (second) ShowPictureEditor2(s);
        else ShowPictureEditor(s);
        ShowPicturePanel(W.PicturePanelMode);
      };
      if (W.ActiveRegion == sp.Region1Path) {
        // Two flags are needed: Region1HasPic says the object owns a picture, Pic1Active that the
        // fill uses it. Choosing another fill type clears only the second. Selecting Picture above
        // may just have set it again.
        if (doc.Pic1Active[s] != 0 && sp.Region1HasPic != 0) openEditor(sp.Pic1Mirror, false);
        else ShowPicturePanel(none);
      }
      // Region 2 takes a picture only in objects of this kind; for others the picture panel is
      // left alone here.
      if (W.ActiveRegion == sp.Region2Path && sp.Kind == records::SpriteRegion2Picture) {
        if (doc.Pic2Active[s] != 0 && sp.Region2HasPic != 0) openEditor(sp.Pic2Mirror, true);
        else ShowPicturePanel(none);
      }
      break;
    }
    default:
      break;
  }
  W.InCodeChange = false;
  w_.lblNcolor->SetBackColor(w_.lblCurcolor->BackColor());
  w_.FraFill->show();
}

void PanelServices::ShowBorderPanel() {
  auto& W = w_.W;
  canvas::PathRecord* path = ActivePath();
  if (!path) return;
  W.ColorTarget = 2;
  form::ShowCaptionLabel(*w_.Label[2]);
  w_.cmbBorderwidth->show();
  w_.Label[3]->move(92, w_.Label[3]->y());
  // Up to the matching reset, list and option handlers return at once, so showing the stored width
  // and opacity writes nothing back.
  W.InCodeChange = true;
  w_.lblcolor[0]->SetBackColor(static_cast<uint32_t>(path->BorderColor));
  w_.lblcolor[4]->SetBackColor(static_cast<uint32_t>(path->BorderGrad1));
  w_.lblcolor[5]->SetBackColor(static_cast<uint32_t>(path->BorderGrad2));
  w_.cmbBorderwidth->SetListIndex(WidthIndex(path->BorderWidth));
  w_.optcolorGrad[0]->SetValue(true);
  w_.cmbBorderwidth->show();
  form::ShowCaptionLabel(*w_.Label[2]);
  w_.cmbTransparency[0]->SetListIndex(TransparencyIndex(path->BorderAlpha));
  W.InCodeChange = false;
  // The options are set with their handlers live: a changed selection stores the type the
  // path already has and redraws.
  // They store nothing new, so opening the panel is no edit of the composition.
  const canvas::PathRecord before = *path;
  const bool nothingToSave = common::Program().NothingToSave, untouched = W.TemplateUntouched;
  // Puts the save flags back only if the record ends up equal to the snapshot; a real difference
  // keeps its mark. Every way out after the options are set has to call it.
  auto keepUnchanged = [&] {
    if (!(*path == before)) return;
    common::Program().NothingToSave = nothingToSave;
    W.TemplateUntouched = untouched;
  };
  const int16_t type = path->BorderType;
  switch (type) {
    case records::BorderNone:
      w_.optBordType[0]->SetValue(true);
      w_.FraBordDim->hide();
      w_.FraBorder->show();
      keepUnchanged();
      return;
    case records::BorderColor:
      W.ColorSlot = 0;
      w_.optBordType[1]->SetValue(true);
      SetWheelTitle(0, 0);
      w_.FraGrad->hide();
      w_.FraColorWheel->show();
      break;
    case records::BorderVertical:
    case records::BorderHorizontal:
    case records::BorderDiagonal:
      W.ColorSlot = 1;
      // The order matters. For a vertical border, a newly selected option 2 first stores
      // BorderHorizontal and goes to direction 0; the direction set next then stores the vertical
      // type again, and the record equals the snapshot.
      w_.optBordType[2]->SetValue(true);
      w_.optGrad[DirectionForGradientType(type)]->SetValue(true);
      SetWheelTitle(1, 4);
      w_.FraColorWheel->show();
      w_.FraGrad->show();
      break;
    default:
      break;
  }
  keepUnchanged();
  W.InCodeChange = false;
  w_.lblNcolor->SetBackColor(w_.lblCurcolor->BackColor());
  w_.FraBordDim->show();
  w_.FraBorder->show();
}

// Runs for a user's click and for live selections made by ShowFillPanel and lblcolor_Click.
// Indexes are 0 none, 1 solid, 2 gradient and 3 picture; other values leave without a redraw.
void PanelServices::optFillType_Click(int index) {
  auto& W = w_.W;
  if (W.InCodeChange) return;
  canvas::PathRecord* path = ActivePath();
  if (!path) return;
  HideTextPanels();
  canvas::Document& doc = *n_.Doc;
  int16_t s = doc.CurSprite;
  canvas::SpriteRecord& sp = doc.Sprites[s];
  int16_t none = 0;
  if (index >= 0 && index <= 2) {
    // The picture stays with the object; choosing Picture again brings it back.
    if (W.ActiveRegion == sp.Region1Path && sp.Region1HasPic != 0) {
      ShowPicturePanel(none);
      doc.Pic1Active[s] = 0;
    }
    if (W.ActiveRegion == sp.Region2Path && sp.Region2HasPic != 0) {
      ShowPicturePanel(none);
      doc.Pic2Active[s] = 0;
    }
  }
  switch (index) {
    case 0:
      w_.FraFillTrans->hide();
      StoreStyle(path->FillType, records::FillNone);
      break;
    case 1:
      w_.FraFillTrans->show();
      StoreStyle(path->FillType, records::FillColor);
      W.ColorTarget = 3;
      W.ColorSlot = 0;
      SetWheelTitle(0, 3);
      w_.FraColorWheel->show();
      break;
    case 2:
      w_.FraFillTrans->show();
      // A new gradient starts out horizontal, so the direction and colour options are set to their
      // first entries to match. SelectInCode is used because their handlers would store and redraw
      // once more.
      StoreStyle(path->FillType, records::FillHorizontal);
      W.ColorTarget = 3;
      W.ColorSlot = 1;
      SelectInCode(w_.optGrad[0]);
      SelectInCode(w_.optcolorGrad[0]);
      SetWheelTitle(1, 4);
      w_.FraColorWheel->show();
      w_.FraGrad->show();
      break;
    case 3: {
      w_.FraFillTrans->show();
      // Makes the region's existing picture the fill again. The active flag is set to -1, which
      // the checks elsewhere read as nonzero, and this happens before the editor is drawn.
      auto takeUp = [&](int16_t& active, bool second) {
        W.EditorRegion = W.ActiveRegion;
        StoreStyle(path->FillType, records::FillPicture);
        ShowPicturePanel(W.PicturePanelMode);
        active = -1;
        W.RedrawReason = 4;
        if (second) ShowPictureEditor2(s);
        else ShowPictureEditor(s);
      };
      // Which region is being edited decides which picture is taken up. If it has none, FillType
      // keeps its old value and nothing is redrawn.
      if (W.ActiveRegion == sp.Region1Path && sp.Region1HasPic != 0) {
        takeUp(doc.Pic1Active[s], false);
      } else if (W.ActiveRegion == sp.Region2Path && sp.Region2HasPic != 0) {
        takeUp(doc.Pic2Active[s], true);
      } else {
        // No picture yet: the option shows Picture until "New picture" or "Library" loads one.
        w_.picDisplay->setFocus();
        return;
      }
      break;
    }
    default:
      return;
  }
  RedrawAfterStyle();
  w_.picDisplay->setFocus();
}

// Only BorderType is written here; width, colours and opacity stay in the record, so None followed
// by a border type brings the old look back.
void PanelServices::optBordType_Click(int index) {
  auto& W = w_.W;
  if (W.InCodeChange) return;
  canvas::PathRecord* path = ActivePath();
  if (!path) return;
  HideTextPanels();
  switch (index) {
    case 0:
      w_.FraBordDim->hide();
      StoreStyle(path->BorderType, records::BorderNone);
      break;
    case 1:
      W.ColorTarget = 2;
      W.ColorSlot = 0;
      w_.FraBordDim->show();
      StoreStyle(path->BorderType, records::BorderColor);
      w_.FraColorWheel->show();
      SetWheelTitle(0, 0);
      break;
    case 2:
      W.ColorTarget = 2;
      W.ColorSlot = 1;
      w_.FraBordDim->show();
      StoreStyle(path->BorderType, records::BorderHorizontal);
      SelectInCode(w_.optGrad[0]);
      SelectInCode(w_.optcolorGrad[0]);
      SetWheelTitle(1, 4);
      w_.FraColorWheel->show();
      w_.FraGrad->show();
      break;
    default:
      return;
  }
  RedrawAfterStyle();
  w_.picDisplay->setFocus();
}

// One set of direction options serves both panels: ColorTarget 2 sends the type to the border, 3
// or 4 to the fill. It must therefore be set before these options are used.
void PanelServices::optGrad_Click(int index) {
  auto& W = w_.W;
  if (W.InCodeChange) return;
  const int16_t type = GradientTypeForDirection(index);
  if (canvas::PathRecord* path = ActivePath()) {
    if (W.ColorTarget == 2) StoreStyle(path->BorderType, type);
    else if (W.ColorTarget == 3 || W.ColorTarget == 4) StoreStyle(path->FillType, type);
  }
  RedrawAfterStyle();
}

// Chooses which gradient colour the next pick will change. Nothing in the path is written, so
// there is no redraw.
void PanelServices::optcolorGrad_Click(int index) {
  auto& W = w_.W;
  if (W.InCodeChange) return;
  if (W.ColorTarget < 2 || W.ColorTarget > 4) return;
  if (index == 0) {
    W.ColorSlot = 1;
    SetWheelTitle(1, 4);
  } else if (index == 1) {
    W.ColorSlot = 2;
    SetWheelTitle(2, 5);
  }
}

void PanelServices::cmbBorderwidth_Click() {
  auto& W = w_.W;
  if (W.InCodeChange) return;
  canvas::PathRecord* path = ActivePath();
  const int item = w_.cmbBorderwidth->ListIndex();
  if (!path || item < 0) return;
  // The width is the text of the entry, not its position: an entry "3" stores 3. Text that toInt
  // cannot read gives 0, which counts as no border below.
  const auto width = static_cast<int16_t>(w_.cmbBorderwidth->List(item).toInt());
  StoreStyle(path->BorderWidth, width);
  if (width == 0) {
    // No width is no border; the width row stays so the user can pick another.
    StoreStyle(path->BorderType, records::BorderNone);
    // A live click on option 0 would hide FraBordDim, and the width row with it.
    SelectInCode(w_.optBordType[0]);
  }
  RedrawAfterStyle();
}

void PanelServices::cmbTransparency_Click(int index) {
  auto& W = w_.W;
  if (W.InCodeChange) return;
  canvas::PathRecord* path = ActivePath();
  toolkit::ComboBox* list = w_.cmbTransparency.Get(index);
  // A negative ListIndex means no entry is selected, so there is no opacity to store.
  if (!path || !list || list->ListIndex() < 0) return;
  const int16_t opacity = OpacityForIndex(list->ListIndex());
  if (index == 0) StoreStyle(path->BorderAlpha, opacity);
  else StoreStyle(path->FillAlpha, opacity);  // 1 the fill, 2 the text colour (the text path)
  RedrawAfterStyle();
}

// Opens the library frame and notes which region its picture is for. When the active region is
// neither picture path, LibraryTarget keeps its earlier value; when both paths are the same,
// region 2 wins.
void PanelServices::cmdFillPic_Click() {
  auto& W = w_.W;
  if (HasSelection()) {
    const canvas::SpriteRecord& sp = n_.Doc->Sprites[n_.Doc->CurSprite];
    if (W.ActiveRegion == sp.Region1Path) W.LibraryTarget = 1;
    if (W.ActiveRegion == sp.Region2Path) W.LibraryTarget = 2;
  }
  w_.FraBackIcon->raise();
  w_.FraBackIcon->show();
  w_.picDisplay->setFocus();
}

// A click on a swatch acts through the option that owns it. Swatch 5 selects optcolorGrad[1],
// whose handler sets ColorSlot to 2 and shows lblcolor[5] on the wheel. Numbers without an option
// are ignored.
void PanelServices::lblcolor_Click(int index) {
  toolkit::OptionButton* option = nullptr;
  switch (index) {
    case 0: option = w_.optBordType.Get(1); break;
    case 1: option = w_.optcolortext.Get(0); break;
    case 2: option = w_.optBackground.Get(1); break;
    case 3: option = w_.optFillType.Get(1); break;
    case 4: option = w_.optcolorGrad.Get(0); break;
    case 5: option = w_.optcolorGrad.Get(1); break;
    default: break;
  }
  if (option) option->SetValue(true);
}

}  // namespace panels
