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

}  // namespace panels
