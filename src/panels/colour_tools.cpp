#include "panels/panels_services.h"

namespace panels {

void PanelServices::ConnectColourTools() {}

}  // namespace panels
