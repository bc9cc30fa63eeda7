#include "panels/panels_services.h"

namespace panels {

void PanelServices::ConnectRetouchHandoff() {}

void PanelServices::cmdRetouch_Click(int index) { (void)index; }

}  // namespace panels
