#pragma once
// What the shell and the canvas call on the template and library code of the main window:
// the background samples, the category lists, clearing the composition, reading templates
// and user templates, and the library insert.
#include <QString>
#include <cstdint>

#include "form/main_form.h"

namespace templates {

class TemplateServices {
 public:
  explicit TemplateServices(form::MainForm& window);

  // Lists the background samples of "\ShapeData\SampleIcons.mdb" and shows their
  // thumbnails; without a sample database the list stays empty.
  void LoadBackgroundSamples();
  void SelectCategory(int16_t index);
  void cmbCategories_Click(int index);
  void OptTN_Click(int index);
  void cmdUserShape_Click(int index);
  void ResetTemplate();
  void ClearCanvas();
  void LoadCategoryTemplateRecords(int16_t& templateNumber);
  void LoadTemplateRecords(QString& path, int16_t store);
  void LoadTemplatePictures();
  void LoadUserTemplatePictures();
  void imgBack_Click(int index);
  void imgShape_Click(int index);
  void OpenUserTemplate();
  void SaveUserTemplate();

  // Number of samples listed by LoadBackgroundSamples.
  int SampleCount() const;

 private:
  form::MainForm& w_;
};

}  // namespace templates
