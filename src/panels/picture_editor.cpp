#include "panels/panels_services.h"

namespace panels {

void PanelServices::ShowPicturePanel(int16_t& mode) {
  switch (mode) {
    case 0:
      w_.fraInsertPic->hide();
      w_.picLittle->hide();
      break;
    case 1:
      w_.fraInsertPic->show();
      w_.picLittle->hide();
      break;
    case 2:
      w_.fraInsertPic->hide();
      w_.picLittle->show();
      break;
    default: break;
  }
}

void PanelServices::ShowPictureEditor(int16_t&) { w_.cmdfullshape->setVisible(w_.W.TemplateMode == 0); }

void PanelServices::ShowPictureEditor2(int16_t&) { w_.cmdfullshape->hide(); }

void PanelServices::picLittle_Click() {
  w_.W.PicturePanelMode = 1;
  ShowPicturePanel(w_.W.PicturePanelMode);
  w_.W.ActiveRegion = w_.W.EditorRegion;
}

void PanelServices::chkMirror_Click(int) {}

void PanelServices::ConnectPictureEditor() {}

}  // namespace panels
