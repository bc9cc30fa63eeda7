// The template services object: its neighbours and the small handlers that have no room
// of their own. Loading, the category browser, the template pictures and the library
// insert live in template_loading.cpp, category_browser.cpp, template_pictures.cpp and
// library_insert.cpp.
#include "templates/templates_services.h"

#include "platform/dialogs/common_dialogs.h"

namespace templates {

TemplateServices::TemplateServices(form::MainForm& window)
    : LstShapeBox(new toolkit::ListBox(&window)), LstTemplateBox(new toolkit::ListBox(&window)), w_(window) {
  LstShapeBox->hide();
  LstTemplateBox->hide();
}
TemplateServices::~TemplateServices() { categorySet_.Close(); }

void TemplateServices::Attach(const TemplateNeighbours& neighbours) {
  n_ = neighbours;
  ConnectStrips();
  ConnectSamples();
  ConnectAuthoringBar();
}

void TemplateServices::Refuse(const QString& what, const std::string& why) {
  lastRefusal_ = what + ": " + QString::fromStdString(why);
  // The readers' reasons are phrases ("cannot open ..."); on a line of their own they read
  // as a sentence.
  QString reason = QString::fromStdString(why);
  if (!reason.isEmpty()) reason[0] = reason[0].toUpper();
  dialogs::MsgBox(what + " cannot be used, its data are damaged.\n" + reason,
                  dialogs::MsgBoxButtons::OK, dialogs::MsgBoxIcon::Exclamation, "Quillmoor", &w_);
}

}  // namespace templates
