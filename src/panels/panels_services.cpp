#include "panels/panels_services.h"

#include "common/colors.h"

namespace panels {

PanelServices::PanelServices(form::MainForm& window) : w_(window) {}

void PanelServices::ConnectControls() {
  ConnectSidePanels();
  ConnectFillBorder();
  ConnectColourTools();
  ConnectTextPanels();
  ConnectBackground();
  ConnectRegionPictures();
  ConnectRetouchHandoff();
  ConnectPictureEditor();
}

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

void PanelServices::ApplyPickedColor(uint32_t&) {}

bool PanelServices::PictureHasBackColor(const toolkit::PictureBox& box, uint32_t backColor) const {
  const QImage& img = box.Image();
  const QRgb want = common::OleToRgb(backColor) & 0xFFFFFF;
  for (int y = 0; y < img.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    for (int x = 0; x < img.width(); ++x)
      if ((row[x] & 0xFFFFFF) == want) return true;
  }
  return false;
}

void PanelServices::chkMirror_Click(int) {}

void PanelServices::Piceyedrop_Click() {}

}  // namespace panels
