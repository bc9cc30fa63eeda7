#include "panels/panels_services.h"

namespace panels {

void PanelServices::ConnectBackground() {}

}  // namespace panels
