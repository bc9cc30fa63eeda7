#include "templates/templates_services.h"

#include <cmath>

namespace templates {

TemplateServices::TemplateServices(form::MainForm& window) : w_(window) {}

void TemplateServices::LoadBackgroundSamples() {
  // No sample database reader yet: an empty list, the thumbnails hidden and the scroll
  // bar at rest.
  w_.LstSamples->Clear();
  for (const auto& [i, img] : w_.imgBack) img->hide();
  w_.picBackIcon->SetHeight(0);
  w_.vscrollBack->SetMin(0);
  w_.vscrollBack->SetMax(0);
  w_.vscrollBack->SetSmallChange(140);
  w_.vscrollBack->SetLargeChange(420);
}

int TemplateServices::SampleCount() const { return w_.LstSamples->ListCount(); }

void TemplateServices::SelectCategory(int16_t) {}

void TemplateServices::cmbCategories_Click(int) {
  if (w_.W.InCodeChange) return;
}

void TemplateServices::OptTN_Click(int) {
  if (w_.W.InCodeChange) return;
}

void TemplateServices::cmdUserShape_Click(int) {}
void TemplateServices::ResetTemplate() {}
void TemplateServices::ClearCanvas() {}
void TemplateServices::LoadCategoryTemplateRecords(int16_t&) {}
void TemplateServices::LoadTemplateRecords(QString&, int16_t) {}
void TemplateServices::LoadTemplatePictures() {}
void TemplateServices::LoadUserTemplatePictures() {}
void TemplateServices::imgBack_Click(int) {}
void TemplateServices::imgShape_Click(int) {}
void TemplateServices::OpenUserTemplate() {}
void TemplateServices::SaveUserTemplate() {}

}  // namespace templates
