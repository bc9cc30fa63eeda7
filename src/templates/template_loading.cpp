// Loading a built-in template: the icon click, the reset of the template state, the
// cleared canvas and the records of one template of the open category set.
#include "canvas/document.h"
#include "canvas/edit_link.h"
#include "canvas/window_link.h"
#include "common/program_state.h"
#include "panels/panels_services.h"
#include "platform/files/files.h"
#include "platform/toolkit/screen.h"
#include "templates/template_apply.h"
#include "templates/templates_services.h"

namespace templates {

// Reads the template into a local composition, asks about unsaved work, then resets, clears,
// applies the records and loads their pictures. Every return of false comes before the reset, so a
// refused template or a cancelled question leaves the composition as it was.
bool TemplateServices::imgTemplate_Click(int index) {
  auto& P = common::Program();
  auto& W = w_.W;
  // The set may have been closed by a user-template save: open the selected category again.
  const int category = w_.cmbCategories[1]->ListIndex();
  // A failed open is not reported here; the read below gives the status that decides.
  if (!categorySet_.Master.IsOpen() && category >= 0 && category < form::kMaxGroups) {
    const QString name = W.TemplateGroupNames[static_cast<size_t>(category)].trimmed();
    if (records::OpenCategoryTemplateFiles(categorySet_, files::AppPath().toStdString(), name)) categoryOpen_ = name;
  }
  // The whole template is read and checked before anything changes.
  records::StoredComposition c;
  records::Status st = records::ReadCategoryTemplate(categorySet_, index + 1, c);
  if (st) st = records::ValidateComposition(c);
  if (!st) {
    Refuse("Template " + QString::number(index + 1), st.message());
    return false;
  }
  // The question comes only when both flags are false: there is something to save and the picture
  // does not count as an untouched template.
  if (!P.NothingToSave && !W.TemplateUntouched) {
    // Answer 0 saves first, 1 goes on without saving, and any other answer stays with the present
    // picture. Without a message box the answer is taken as 1.
    switch (n_.ShowMessage ? n_.ShowMessage(4, 3, 3) : 1) {
      case 0:
        // Press gives no result here, so NothingToSave is read again to learn whether the save
        // took place.
        w_.cmdMain[0]->Press();
        if (!P.NothingToSave) return false;  // not saved: the picture stays
        W.TemplateUntouched = true;
        break;
      case 1: W.TemplateUntouched = true; break;
      default: return false;
    }
  }
  P.LastSaveName.clear();
  toolkit::SetMousePointer(w_.imgTemplate[index], toolkit::MousePointer::Hourglass);
  // Must be set before ResetTemplate, which branches on it: mode 0 would bring back the shape
  // groups and set NothingToSave.
  W.TemplateMode = 1;
  ResetTemplate();
  for (int b : {5, 3, 4, 7}) w_.cmdShape[b]->setEnabled(true);
  P.NothingToSave = false;
  ClearCanvas();
  // Has to follow both clearing steps, since ResetTemplate replaces TemplateMaster and ClearCanvas
  // empties BackgroundFile. It must also precede LoadTemplatePictures, which works from the
  // records stored here.
  ApplyComposition(*n_.Doc, c);
  LoadTemplatePictures();
  w_.txtTemplateName->setText(n_.Doc->TemplateMaster.Name.Raw());
  w_.cmdRetouch[0]->hide();
  toolkit::SetMousePointer(w_.imgTemplate[index], toolkit::MousePointer::Default);
  return true;
}

// Puts the template state back to its defaults in steps that depend on TemplateMode. The first
// part runs for every mode; mode 1 then shows the template categories and returns, and mode 0 goes
// on to empty the composition and show the shape groups.
void TemplateServices::ResetTemplate() {
  auto& doc = *n_.Doc;
  auto& W = w_.W;
  // The frames of the old composition go first, so none stays over the new picture.
  DeselectSprite();
  if (n_.Edit) n_.Edit->HideHoverFrame();
  else W.HoverSprite = -1;
  auto& m = doc.TemplateMaster;
  // The picture size outlives the reset: it is saved here because the fresh record would lose it.
  const int32_t width = m.Width, height = m.Height;
  m = records::TemplateMasterRecord{};
  m.Width = width;
  m.Height = height;
  m.BackgroundKind = records::BackgroundColor;
  m.BackColor = 0xAEFFFF;
  w_.lblcolor[2]->SetBackColor(0xAEFFFF);
  w_.txtTemplateName->clear();
  w_.txtSprite->clear();
  w_.optBackground[2]->show();
  w_.optBackground[3]->show();
  w_.cmdBackground->show();
  w_.cmdBackpic->show();
  w_.FraColorWheel->hide();
  w_.cmdShape[0]->hide();
  w_.cmdShape[0]->move(w_.cmdShape[0]->x(), w_.Ty(570));
  w_.PicOriginal->Cls();
  w_.picActual->Cls();
  const bool free = W.TemplateMode == 0;
  doc.ResetSpriteSlots(free);
  const bool pictureLanguage = common::Program().PictureLanguage != "none";
  // With a picture language the numbered list with its label and arrow stands in for the combo
  // box; otherwise the combo box is shown. The same swap is made for mode 0 below.
  if (W.TemplateMode == 1) {
    w_.imgCat->setVisible(pictureLanguage);
    w_.lblGroup->setVisible(pictureLanguage);
    w_.imgCatDrop->setVisible(pictureLanguage);
    w_.cmbCategories[0]->hide();
    w_.cmbCategories[1]->setVisible(!pictureLanguage);
    if (pictureLanguage) RebuildCategoryList(1);
    else w_.FraBackRotate->hide();
    return;
  }
  if (!free) return;
  doc.SpriteCount = 0;
  doc.CopiedSprite = 0;
  W.ColorTarget = 1;
  doc.CurSprite = -1;
  w_.FraBackRotate->show();
  common::Program().NothingToSave = true;
  w_.lblpicsize->SetCaption(QString());
  w_.cmdRetouch[0]->hide();
  w_.cmdfullshape->show();
  w_.cmbCategories[0]->setVisible(!pictureLanguage);
  w_.cmbCategories[1]->hide();
  w_.imgCat->setVisible(pictureLanguage);
  w_.lblGroup->setVisible(pictureLanguage);
  w_.imgCatDrop->setVisible(pictureLanguage);
  if (pictureLanguage) {
    // The numbered list follows the mode: its rows are the shape groups again.
    RebuildCategoryList(0);
    // Runs after the rebuild, so the selection is made among the shape groups and not the template
    // categories.
    SelectCategory(static_cast<int16_t>(w_.cmbCategories[0]->ListIndex()));
    // The list counts from 0 and the label from 1: ListIndex 2 shows as 3.
    w_.lblGroup->SetCaption(QString::number(w_.cmbCategories[0]->ListIndex() + 1));
  }
  w_.picFraIconMain[0]->show();
  w_.picFraIconMain[1]->hide();
  // Raised only while SetValue runs, so that a handler testing the flag can tell this change from
  // a click by the user.
  W.InCodeChange = true;
  w_.optBackground[1]->SetValue(true);
  W.InCodeChange = false;
}

// With an edit link the whole job is its own; without one, the three selection fields are cleared
// directly.
void TemplateServices::DeselectSprite() {
  if (n_.Edit) {
    n_.Edit->DeselectSprite();
    return;
  }
  n_.Doc->CurSprite = -1;
  w_.W.DragSprite = -1;
  w_.W.EditActive = false;
}

// Empties both picture surfaces as well as the document, ends the selection and forgets the
// background's file name. A caller that wants to keep records must apply them afterwards.
void TemplateServices::ClearCanvas() {
  auto& doc = *n_.Doc;
  w_.PicOriginal->Cls();
  w_.picActual->Cls();
  doc.ClearCanvas();
  DeselectSprite();
  int16_t mode = 1;
  if (n_.Panels) n_.Panels->HidePropertyPanels(mode);
  doc.TemplateMaster.BackgroundFile = u"";
}

// templateNumber counts from 1. A template that cannot be read or fails validation is reported and
// the document is left alone. Only records are applied here; the pictures are a separate step
// through LoadTemplatePictures.
void TemplateServices::LoadCategoryTemplateRecords(int16_t& templateNumber) {
  records::StoredComposition c;
  records::Status st = records::ReadCategoryTemplate(categorySet_, templateNumber, c);
  if (st) st = records::ValidateComposition(c);
  if (!st) {
    Refuse("Template " + QString::number(templateNumber), st.message());
    return;
  }
  ApplyComposition(*n_.Doc, c);
}

}  // namespace templates
