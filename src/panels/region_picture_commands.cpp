#include "panels/panels_services.h"

namespace panels {

void PanelServices::ConnectRegionPictures() {}

}  // namespace panels
