// The top bar's commands: Save, Print, Shapes, Templates, User Templates, Save Template.
#include "common/paths.h"
#include "common/program_state.h"
#include "form/new_background.h"
#include "output/output_services.h"
#include "platform/files/files.h"
#include "shell/frm_help.h"
#include "shell/frm_size.h"
#include "shell/frm_msgbox.h"
#include "shell/frm_qmr_main.h"

namespace shell {

// Routes the top bar's buttons to their commands; an index without a case does nothing. Commands
// that replace the picture first go through SaveQuestion, which runs Save and lets them continue
// only if nothing is left unsaved. Save and Print share one route: WriteHandOver puts the picture
// into a scratch BMP, the request is set in the fields of common::Program(), and RunSaveConverter
// does the work and reports back through SavePath and NothingToSave. Those fields must therefore
// be set before the converter runs and read after it.
void frmQMRMain::cmdMain_Click(int index) {
  switch (index) {
    case 0: SaveCommand(); break;
    case 1: PrintCommand(); break;
    case 2: ShapesCommand(); break;
    case 3: TemplatesCommand(); break;
    case 5: UserTemplatesCommand(); break;
    case 6: SaveTemplateCommand(); break;
    case 7: ShowHelp(); break;
    default: break;
  }
}

// Returns true when the calling command may go on. Answer 0 saves first, answer 1 goes on without
// saving, and any other answer stops the command. NothingToSave is read only after the press, so a
// Save that was itself cancelled also stops the caller.
bool frmQMRMain::SaveQuestion(int16_t id) {
  switch (ShowMessage(id, 3, 3, &imgLangML)) {
    case 0:
      cmdMain[0]->Press();
      // Nothing may be lost: a cancelled or failed Save ends the command that asked.
      return common::Program().NothingToSave;
    case 1: return true;
    default: return false;
  }
}

bool frmQMRMain::AskNewCanvasSize() {
  {
    // The inner block destroys the dialog before DialogAnswer is read.
    frmSize size(&imgLangML);
    size.ShowModal();
  }
  return common::Program().DialogAnswer != 0;
}

bool frmQMRMain::WriteHandOver() {
  const QString scratch = files::AppPathJoin("\\TempFiles");
  files::CreateFolder(scratch);
  const QString handOver = files::JoinPath(scratch, "picsavezero.BMP");
  // The old file goes first, so a failed write cannot leave an earlier picture to be taken for
  // this one.
  files::DeleteFile(handOver);
  return picActual->Image().save(handOver, "BMP");
}

void frmQMRMain::SaveCommand() {
  auto& P = common::Program();
  int16_t hide = 1;
  Panels->HidePropertyPanels(hide);
  P.SaveTransparent = false;
  const bool backShows = Panels->PictureHasBackColor(*picActual, static_cast<uint32_t>(Doc->TemplateMaster.BackColor)) &&
                         Doc->TemplateMaster.BackgroundKind == records::BackgroundColor;
  // Transparency is offered only when the back colour shows in a plain coloured background, or
  // when Region1 of the first file picture is set. Answer 0 makes the back colour the transparent
  // key, answer 1 saves opaque, and any other answer leaves before a file is written.
  if (backShows || Doc->PicFromFile[0].Region1) {
    switch (ShowMessage(11, 3, 1, &imgLangML)) {
      case 0:
        P.SaveTransparent = true;
        P.SaveKeyColor = static_cast<uint32_t>(Doc->TemplateMaster.BackColor);
        break;
      case 1: P.SaveTransparent = false; break;
      default: return;
    }
  }
  P.AskSaveName = true;
  WriteHandOver();
  P.SavePngOnly = false;
  // Emptied so that a path still empty after the converter means no file name came back; the
  // picture then counts as unsaved.
  P.SavePath.clear();
  output::RunSaveConverter();
  if (P.SavePath.isEmpty()) {
    P.NothingToSave = false;
  } else {
    while (P.SavePath.endsWith(' ')) P.SavePath.chop(1);
    P.SavePath = common::GetFileName(P.SavePath);
    // NothingToSave stays as the worker left it: a failed write keeps the picture unsaved.
    P.LastSaveName = P.SavePath;
  }
  picDisplay->setFocus();
}

void frmQMRMain::PrintCommand() {
  auto& P = common::Program();
  imgFlag[0]->hide();
  imgFlag[1]->hide();
  int16_t hide = 1;
  Panels->HidePropertyPanels(hide);
  // No name is asked for, because the output goes to the fixed target set in SavePath below.
  P.AskSaveName = false;
  files::CreateFolder(files::AppPathJoin("\\TempFiles"));
  const QString target = files::AppPathJoin("\\TempFiles\\Prnt.png");
  files::DeleteFile(target);
  WriteHandOver();
  P.SaveTransparent = true;
  P.SavePath = target;
  P.SavePngOnly = false;
  P.SaveKeyColor = 0xC2C1C0;
  // A printed picture counts as saved (the worker sets NothingToSave on its write); a
  // print given up in either dialog printed nothing, and the picture keeps its state.
  const bool savedBefore = P.NothingToSave;
  output::RunSaveConverter();
  output::frmPrint print(&imgLangML);
  print.ShowModal();
  if (!print.Printed()) P.NothingToSave = savedBefore;
  picDisplay->setFocus();
}

void frmQMRMain::ShapesCommand() {
  auto& P = common::Program();
  // A plain coloured background without sprites is not worth a question, even when NothingToSave
  // is false.
  if (!P.NothingToSave && (Doc->SpriteCount > 0 || Doc->TemplateMaster.BackgroundKind == records::BackgroundPicture))
    if (!SaveQuestion(3)) return;
  cmdMain[6]->setEnabled(true);
  cmdUserShape[0]->setEnabled(true);
  cmdUserShape[1]->setEnabled(true);
  imgFlag[0]->hide();
  imgFlag[1]->hide();
  W.TemplateMode = 0;
  if (W.AskCanvasSize && !AskNewCanvasSize()) return;
  Doc->TemplateMaster.BackColor = 0xAEFFFF;
  form::NewBackground({PicOriginal, picActual, picActualColor}, 0xAEFFFF, Doc->TemplateMaster.BackColor);
  // The index goes to 1 under InCodeChange and then to 0 with the flag down. The second assignment
  // is thus a real change even if the list already stood at 0, and it is the one not marked as
  // made by code.
  W.InCodeChange = true;
  cmbCategories[0]->SetListIndex(1);
  W.InCodeChange = false;
  cmbCategories[0]->SetListIndex(0);
  Templates->ResetTemplate();
  Doc->TempFileCounter = 0;
  P.LastSaveName.clear();
  int16_t hide = 1;
  Panels->HidePropertyPanels(hide);
  for (int b : {0, 3, 4, 6}) cmdShape[b]->show();
  for (int b : {5, 7}) cmdShape[b]->hide();
  for (int b : {6, 3, 4}) cmdShape[b]->setEnabled(false);
  FraShapes->show();
  FraShapes->raise();
  if (W.AskCanvasSize) {
    // NoViewRefresh covers just this redraw; the view is fitted afterwards, with the display
    // hidden until that is done.
    W.NoViewRefresh = true;
    Canvas->RedrawPicture();
    W.NoViewRefresh = false;
    picDisplay->hide();
    Canvas->FitOrFullViewForNewPicture();
  }
  picDisplay->show();
  cmdShape[0]->Press();
  picDisplay->setFocus();
}

void frmQMRMain::TemplatesCommand() {
  auto& P = common::Program();
  imgFlag[0]->hide();
  imgFlag[1]->hide();
  cmdMain[6]->setEnabled(false);
  cmdUserShape[0]->setEnabled(false);
  cmdUserShape[1]->setEnabled(false);
  W.TemplateMode = 1;
  // Unlike ShapesCommand, this asks about any unsaved picture, whatever it holds.
  if (!P.NothingToSave && !SaveQuestion(3)) return;
  W.InCodeChange = true;
  OptTN[0]->SetValue(true);
  W.InCodeChange = false;
  Doc->TemplateMaster.BackColor = 0xAEFFFF;
  form::NewBackground({PicOriginal, picActual, picActualColor}, 0xAEFFFF, Doc->TemplateMaster.BackColor);
  W.InCodeChange = true;
  cmbCategories[1]->SetListIndex(1);
  W.InCodeChange = false;
  cmbCategories[1]->SetListIndex(0);
  Templates->ResetTemplate();
  int16_t hide = 1;
  Panels->HidePropertyPanels(hide);
  W.NoViewRefresh = true;
  Canvas->RedrawPicture();
  W.NoViewRefresh = false;
  Canvas->FitOrFullViewForNewPicture();
  lblpicsize->SetCaption(QString());
  FraShapes->show();
  cmdShape[0]->hide();
  cmdShape[6]->hide();
  cmdShape[7]->show();
  cmdShape[5]->show();
  for (int b : {5, 7, 3, 4}) cmdShape[b]->setEnabled(false);
  cmdRetouch[0]->show();
  FraShapes->raise();
  picFraIconMain[0]->hide();
  picFraIconMain[1]->show();
  // Lets UserTemplatesCommand skip its save question while the template is untouched.
  W.TemplateUntouched = true;
  picDisplay->setFocus();
}

void frmQMRMain::UserTemplatesCommand() {
  auto& P = common::Program();
  if (!P.NothingToSave && !W.TemplateUntouched) {
    if (!SaveQuestion(4)) return;
    W.TemplateUntouched = true;
  }
  // A cancelled dialog or a refused package leaves the composition on the canvas: it keeps
  // its unsaved state and its mode.
  const bool nothingToSave = P.NothingToSave, shapesShown = FraShapes->isVisible();
  const int16_t mode = W.TemplateMode;
  const QString lastSaveName = P.LastSaveName;
  // Holds the state of exactly the six buttons changed below. A further button switched here must
  // join this list, or a cancelled dialog would leave it switched.
  std::vector<std::pair<QWidget*, bool>> enabled;
  for (QWidget* c : {static_cast<QWidget*>(cmdMain[6]), static_cast<QWidget*>(cmdUserShape[0]),
                     static_cast<QWidget*>(cmdUserShape[1]), static_cast<QWidget*>(cmdShape[3]),
                     static_cast<QWidget*>(cmdShape[4]), static_cast<QWidget*>(cmdShape[5])})
    enabled.emplace_back(c, c->isEnabled());
  // The new state is set before the dialog opens and kept if a template was opened; otherwise the
  // saved values are put back. If the user chose to go on without saving, nothingToSave is false,
  // so the picture is unsaved again after a cancel.
  P.NothingToSave = true;
  W.TemplateMode = 1;
  P.LastSaveName.clear();
  int16_t hide = 1;
  Panels->HidePropertyPanels(hide);
  FraShapes->hide();
  imgFlag[0]->hide();
  imgFlag[1]->hide();
  cmdMain[6]->setEnabled(false);
  cmdUserShape[0]->setEnabled(false);
  cmdUserShape[1]->setEnabled(false);
  for (int b : {3, 4, 5}) cmdShape[b]->setEnabled(true);
  Templates->OpenUserTemplate();
  if (Templates->UserTemplateOpened()) return;
  P.NothingToSave = nothingToSave;
  W.TemplateMode = mode;
  P.LastSaveName = lastSaveName;
  FraShapes->setVisible(shapesShown);
  for (const auto& [c, on] : enabled) c->setEnabled(on);
}

void frmQMRMain::SaveTemplateCommand() {
  bool found = false;
  // Sprites count from 1 to SpriteCount, and the search ends at the first whose UserPicSlot is -1.
  // With none, or with no sprites at all, message 12 appears and nothing is saved.
  for (int i = 1; i <= Doc->SpriteCount && !found; ++i) found = Doc->Sprites[i].UserPicSlot == -1;
  if (!found) {
    ShowMessage(12, 0, 2, &imgLangML);
    return;
  }
  int16_t hide = 1;
  Panels->HidePropertyPanels(hide);
  imgFlag[0]->hide();
  imgFlag[1]->hide();
  Templates->SaveUserTemplate();
  picDisplay->setFocus();
}

}  // namespace shell
