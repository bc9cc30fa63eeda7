#include "panels/panels_services.h"

namespace panels {

void PanelServices::ConnectRetouchHandoff() {}

}  // namespace panels
