#include "panels/panels_services.h"

namespace panels {

void PanelServices::ConnectSidePanels() {}

}  // namespace panels
