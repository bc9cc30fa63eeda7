/*
 * Binds the panels to one main window, which must outlive this object, and connects the controls
 * section by section.
 */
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

}  // namespace panels
