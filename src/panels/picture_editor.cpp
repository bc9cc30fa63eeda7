#include "panels/panels_services.h"

namespace panels {

void PanelServices::ConnectPictureEditor() {}

}  // namespace panels
