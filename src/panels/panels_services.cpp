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

void PanelServices::cmdShape_Click(int index) {
  if (index != 0) return;
  int16_t mode = 1;
  HidePropertyPanels(mode);
  w_.FraBackground->show();
  if (w_.optBackground[1]->Value()) w_.FraColorWheel->show();
  w_.FraRegion->hide();
}

void PanelServices::cmdDone_Click(int index) {
  if (index == 6) {
    w_.fraFlag->hide();
    w_.picDisplay->setFocus();
  }
}

void PanelServices::Piceyedrop_Click() {}

}  // namespace panels
