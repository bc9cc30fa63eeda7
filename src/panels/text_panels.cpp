#include "panels/panels_services.h"

namespace panels {

void PanelServices::ConnectTextPanels() {}

}  // namespace panels
