#pragma once
// What the shell and the canvas call on the property panels and the insert-picture
// editor of the main window. One object per window; it keeps PicturePanelMode and the
// region-picture state in the window's variables.
#include <cstdint>

#include "form/main_form.h"

namespace panels {

class PanelServices {
 public:
  explicit PanelServices(form::MainForm& window);

  // Hides the ten property frames; mode 1 also hides the region chooser FraRegion, mode 2
  // shows it, any other value leaves it as it is.
  void HidePropertyPanels(int16_t& mode);
  // 0 hides the editor fraInsertPic and the thumbnail picLittle; 1 shows the editor and
  // hides the thumbnail; 2 the reverse; any other value changes nothing.
  void ShowPicturePanel(int16_t& mode);
  // Draws the editor for the region-1 (region-2) picture of `sprite`, by RedrawReason.
  void ShowPictureEditor(int16_t& sprite);
  void ShowPictureEditor2(int16_t& sprite);
  // Stores a colour into the target chosen by ColorTarget and ColorSlot.
  void ApplyPickedColor(uint32_t& colour);
  // True at the first pixel of the box's image whose red, green and blue equal those of
  // `backColor` (the composition's TemplateMaster.BackColor).
  bool PictureHasBackColor(const toolkit::PictureBox& box, uint32_t backColor) const;

  // Control handlers the shell and the canvas press or rely on.
  void cmdShape_Click(int index);  // 0 "Background"
  void cmdDone_Click(int index);   // 6 closes the flag panel
  void chkMirror_Click(int index);
  void Piceyedrop_Click();

 private:
  form::MainForm& w_;
};

}  // namespace panels
