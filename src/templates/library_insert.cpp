// A click on a library shape icon: the shape as a new object, or as the new outline of
// the selected object.
#include <QFont>
#include <QPlainTextEdit>

#include "canvas/document.h"
#include "canvas/window_link.h"
#include "form/composition_changes.h"
#include "form/region_fill_option.h"
#include "panels/panels_services.h"
#include "platform/files/files.h"
#include "templates/template_apply.h"
#include "templates/templates_services.h"

namespace templates {

bool TemplateServices::imgShape_Click(int index) {
  auto& doc = *n_.Doc;
  auto& W = w_.W;
  const int pos = w_.cmbCategories[0]->ListIndex();
  if (pos < 0 || pos >= form::kMaxGroups || index < 0 || index >= LstShapeBox->ListCount()) return false;
  const QString group = W.ShapeGroupNames[static_cast<size_t>(pos)].trimmed();
  // The record is found and read whole before a slot is taken.
  records::ShapeGroupFileSet set;
  records::Status st = records::OpenShapeGroupFiles(set, files::AppPath().toStdString(), group);
  records::StoredObject shape;
  if (st) {
    const int record = records::FindShapeRecord(set, LstShapeBox->List(index));
    st = record > 0 ? records::ReadShape(set, record, shape)
                    : records::Status::Error("no shape of " + group.toStdString() + " is named " +
                                    LstShapeBox->List(index).toStdString());
  }
  set.Close();
  if (!st) {
    Refuse("The library shape", st.message());
    return false;
  }
  const bool replace = doc.CurSprite >= 1 && doc.CurSprite <= doc.SpriteCount;
  int slot = doc.CurSprite;
  if (!replace) {
    const auto taken = doc.AcquireSpriteSlot(canvas::kInsertLimit);
    if (!taken) {
      if (n_.ShowMessage) n_.ShowMessage(10, 0, 1);
      return false;
    }
    slot = *taken;
  }
  form::MarkCompositionChanged(w_.W);
  for (int b : {6, 3, 4}) w_.cmdShape[b]->setEnabled(true);
  // The placed shape is never a slot, so region 1 offers its fill again, as a pick does.
  form::OfferRegionFill(w_, true);
  w_.cmdRetouch[0]->hide();
  w_.FraBackRotate->hide();
  w_.cmdShape[1]->setEnabled(shape.sprite.Kind != records::SpriteOneRegion);
  PlaceLibraryShape(doc, slot, shape, replace, w_.picActual->Image().size(), index, w_.cmbFontType->currentText());
  doc.CurSprite = static_cast<int16_t>(slot);
  if (!replace) {
    // The text panel's edit box writes in the new object's font, at the size of its own
    // size box when that holds a number.
    QFont boxFont = w_.txtSprite->font();
    boxFont.setFamily(w_.cmbFontType->currentText());
    bool numeric = false;
    const double size = w_.cmbtxtspritesize->currentText().trimmed().toDouble(&numeric);
    if (numeric && size > 0) boxFont.setPointSizeF(size);
    w_.txtSprite->setFont(boxFont);
  } else {
    // The panels and the editor name the region whose picture went over; with both, the
    // one whose path comes later in the new outline.
    const records::SpriteRecord& placed = doc.Sprites[slot];
    const bool one = placed.Region1HasPic != 0, two = placed.Region2HasPic != 0;
    if (two && (!one || placed.Region2Path > placed.Region1Path)) W.ActiveRegion = W.EditorRegion = placed.Region2PicPath;
    else if (one) W.ActiveRegion = W.EditorRegion = placed.Region1Path;
  }
  int16_t s16 = static_cast<int16_t>(slot);
  const records::SpriteRecord& sp = doc.Sprites[slot];
  if (n_.Panels) {
    int16_t mode = 2;
    if (sp.Region2HasPic != 0) {
      W.RedrawReason = 0;
      n_.Panels->ShowPictureEditor2(s16);
      W.PicturePanelMode = 2;
      n_.Panels->ShowPicturePanel(mode);
    }
    if (sp.Region1HasPic != 0) {
      W.RedrawReason = 0;
      n_.Panels->ShowPictureEditor(s16);
      W.PicturePanelMode = 2;
      n_.Panels->ShowPicturePanel(mode);
    }
  }
  if (n_.Canvas) n_.Canvas->RedrawPicture();
  if (n_.Panels) {
    int16_t one = 1;
    n_.Panels->HidePropertyPanels(one);
  }
  w_.cmdShape[6]->Press();
  w_.cmdShape[2]->Press();
  W.EditActive = true;
  W.CurHandle = -1;
  W.DragSprite = static_cast<int16_t>(slot);
  w_.picDisplay->setFocus();
  return true;
}

}  // namespace templates
