#include "panels/panels_services.h"

namespace panels {

void PanelServices::ConnectFillBorder() {}

}  // namespace panels
