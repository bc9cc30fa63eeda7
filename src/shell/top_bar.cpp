// The top bar's commands. Save is complete (the exit question relies on it); the other
// commands follow with the template and library road.
#include "common/paths.h"
#include "common/program_state.h"
#include "output/output_services.h"
#include "platform/files/files.h"
#include "shell/frm_msgbox.h"
#include "shell/frm_qmr_main.h"

namespace shell {

void frmQMRMain::cmdMain_Click(int index) {
  switch (index) {
    case 0: SaveCommand(); break;
    default: break;
  }
}

void frmQMRMain::SaveCommand() {
  auto& P = common::Program();
  int16_t hide = 1;
  Panels->HidePropertyPanels(hide);
  P.SaveTransparent = false;
  const bool backShows = Panels->PictureHasBackColor(*picActual, static_cast<uint32_t>(Doc->TemplateMaster.BackColor)) &&
                         Doc->TemplateMaster.BackgroundKind == templates::BackgroundColor;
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
  const QString scratch = files::AppPathJoin("\\TempFiles");
  files::CreateFolder(scratch);
  const QString handOver = files::JoinPath(scratch, "picsavezero.BMP");
  files::DeleteFile(handOver);
  picActual->Image().save(handOver, "BMP");
  P.SavePngOnly = false;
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

}  // namespace shell
