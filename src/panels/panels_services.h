#pragma once
// What the shell and the canvas call on the property panels and the insert-picture
// editor of the main window. One object per window; it keeps PicturePanelMode and the
// region-picture state in the window's variables.
#include <cstdint>
#include <QImage>
#include <QString>
#include <functional>
#include <optional>

#include "form/main_form.h"
#include "panels/picture_editor_state.h"

namespace canvas {
struct Document;
class CanvasWindowLink;
class CanvasEditLink;
}  // namespace canvas
namespace records {
struct PathRecord;
}

namespace panels {

// What the panels take of their neighbours; the main window fills it once, after every
// neighbour exists. Members stay null (or empty) in tests that do not need them.
struct PanelNeighbours {
  canvas::Document* Doc = nullptr;
  canvas::CanvasWindowLink* Canvas = nullptr;
  canvas::CanvasEditLink* Edit = nullptr;
  // The message box of the program (frmMsgbox): message id, buttons, icon; DialogAnswer.
  std::function<int16_t(int16_t id, int16_t buttons, int16_t icon)> ShowMessage;
};

class PanelServices {
 public:
  explicit PanelServices(form::MainForm& window);
  void Attach(const PanelNeighbours& neighbours) { n_ = neighbours; }
  const PanelNeighbours& Neighbours() const { return n_; }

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

  // Connects the panels' controls to their handlers; the main window calls it once.
  void ConnectControls();

  // ---- Side panels and panel switching (side_panels.cpp)
  void ConnectSidePanels();
  // Hides the text panel, the colour wheel, the gradient frame and the sample library.
  void HideTextPanels();
  void OptRegion_Click(int index);
  // A click on a caption label selects the option beside it.
  void Label_Click(int index);
  // " Picture": the open dialog, then the chosen file into region 1 of the selection.
  void LoadRegion1PictureFromDialog();
  void LoadRegion1Picture(const QString& path);
  // Helpers of the panel switches.
  bool HasSelection() const;
  void PanelMessage(int16_t id);
  void PlaceColourWheelUnder(const QWidget& panel);
  void SelectInCode(toolkit::OptionButton* option);
  void ShowBackgroundPanel();

  // ---- Fill and border panels (fill_border.cpp)
  void ConnectFillBorder();
  // Open the fill or the border panel on the active path of the selected object.
  void ShowFillPanel();
  void ShowBorderPanel();
  // Points the colour wheel's title at colour `slot` (0 solid, 1 gradient colour 1,
  // 2 gradient colour 2) and shows swatch `swatch` (lblcolor) as the current colour.
  void SetWheelTitle(int16_t slot, int swatch);
  void optFillType_Click(int index);
  void optBordType_Click(int index);
  void optGrad_Click(int index);
  void optcolorGrad_Click(int index);
  void cmbBorderwidth_Click();
  void cmbTransparency_Click(int index);
  void cmdFillPic_Click();
  void lblcolor_Click(int index);
  // The path the panels edit (CurSprite, ActiveRegion), or null without a selection.
  records::PathRecord* ActivePath();
  // Stores a style value the user chose; a change marks the composition as changed.
  void StoreStyle(int16_t& field, int16_t value);
  void RedrawAfterStyle();

  // ---- Colour tools (colour_tools.cpp)
  void ConnectColourTools();
  // Handlers of the colour chart, the "More colors" button and the hints of the colour
  // wheel frame (the eyedropper's Piceyedrop_Click and ApplyPickedColor are above).
  void Piccolpick_MouseDown(Qt::MouseButton button, int x, int y);
  void Piccolpick_MouseMove(int x, int y);
  void picMore_Click();
  // Shows the hint of one of the colour wheel's tools on the hint line.
  void ShowColourHint(int phrase, int picture);
  // Ends the eyedropper mode: the flag goes off and the five dropper pointers go back.
  void EndEyedropper();

  // ---- Text and text-colour panels (text_panels.cpp)
  void ConnectTextPanels();
  // Fill the text panel (text-colour panel) from the selected object and show it.
  void ShowTextPanel();
  void ShowTextColorPanel();
  // Handlers of the text and text-colour panels.
  void chkFont_Click(int index);
  void optalign_Click(int index);
  void cmbFontType_Click();
  void imgInsert_Click(int index);  // 0..3 fold the editor into its thumbnail; 4, 5 next and previous font
  void cmbFontSize_Click();
  void cmbFontSize_Change();
  void cmbtxtspritesize_Click();
  void cmbtxtspritesize_Change();
  void cmdChangeText_Click();
  void optcolortext_Click(int index);

  // ---- Background panel and background pictures (background.cpp)
  void ConnectBackground();
  // Makes a picture file the background: PicOriginal holds it, picActual and the pick map
  // take its size, BackgroundKind is 2 and BackgroundFile names its working copy in
  // "\TempFiles\" (a keyed PNG for a picture with transparent areas, else "Background.jpg").
  // A file that cannot be read leaves the background as it was. The caller sets the canvas
  // size.
  void LoadBackgroundPicture(QString& path);
  // PicOriginal takes the loader's back colour; the three full-size surfaces are sized to
  // CanvasWidth x CanvasHeight.
  void ResetBackgroundSize();
  void optBackground_Click(int index);
  void cmdBackpic_Click();
  void cmdBackground_Click();
  // Presses Shapes without the size question to clear the canvas of its objects; true when
  // the command that asked goes on (nothing was asked, or message 3 was answered No).
  bool ClearCanvasByShapes();

  // ---- Region pictures (region_picture_commands.cpp)
  void ConnectRegionPictures();
  // Loads a picture file into the active region of the selected object (region 1, or
  // region 2 of a two-picture object), ready for the editor; a transparent PNG also gets a
  // keyed working copy. A file that cannot be read leaves the region as it was.
  void LoadRegionPicture(QString& path);
  // True when some pixel of the image has exactly the red, green and blue of `colour`
  // (an OLE colour).
  static bool PictureHasColor(const QImage& image, uint32_t colour);
  bool PictureHasColor(const toolkit::PictureBox& box, uint32_t colour) const;
  void cmdNewPicture_Click();
  // Flips chkMirror(index), which raises its own handler.
  void cmdMirror_Click(int index);
  // 0 a quarter turn anticlockwise, 1 clockwise, of the active region pictures.
  void imgRotpicinsert_Click(int index);
  // "Full Image": the object takes the aspect of its region-1 picture, about the same area.
  void cmdfullshape_Click();

  // ---- Retouch hand-off (retouch_handoff.cpp)
  void ConnectRetouchHandoff();
  // "Retouch": 0 the background picture, 1 the picture of the region being edited.
  void cmdRetouch_Click(int index);

  // ---- Insert-picture editor and its interaction (picture_editor*.cpp)
  void ConnectPictureEditor();
  // Click of the thumbnail picLittle or its caption Label9: unfolds the editor on the
  // region whose photograph it shows.
  void picLittle_Click();
  const PictureEditorState& EditorState() const { return editor_; }
  // Pointer handlers of the editor box picInsert (the placement frame), the grips lblIns
  // and the editor's title image and tool bar (moving the box); positions in pixels of
  // the control.
  void picInsert_MouseDown(Qt::MouseButton button, int x, int y);
  void picInsert_MouseMove(Qt::MouseButtons buttons, int x, int y);
  void picInsert_MouseUp();
  void lblIns_MouseDown(int index, Qt::MouseButton button, int x, int y);
  void lblIns_MouseMove(int index, Qt::MouseButtons buttons, int x, int y);
  void lblIns_MouseUp(int index, Qt::MouseButton button);
  void EditorBox_MouseDown(Qt::MouseButton button, int x, int y);
  void EditorBox_MouseMove(Qt::MouseButtons buttons, int x, int y);
  void EditorBox_MouseUp();

 private:
  form::MainForm& w_;
  PanelNeighbours n_;
  // ---- state of the sections above, in the same order
  // Background panel and background pictures
  // The picture open dialog (LastClickSource 3); nothing when cancelled.
  std::optional<QString> ChoosePictureFile();
  // LoadBackgroundPicture; false when the file could not be read (nothing changed).
  bool LoadBackground(const QString& path);
  // The canvas size from picActual, the Retouch button, the composition and the view.
  void ShowNewBackground();
  // Region pictures
  // 1 or 2 when the active region is that region of the object (region 2 only for an
  // object whose second region takes a picture), else 0.
  int ActiveRegionOf(int slot, bool region2) const;
  void RebuildEditor(int region);
  // Colour tools
  bool hintPictureWatched_ = false;
  // Insert-picture editor and its interaction
  void StoreFrame(int16_t reason, bool clearRefit);
  // An edit of the composition: NothingToSave false and, in template mode,
  // TemplateUntouched false, so that the save questions see it.
  void MarkCompositionChanged();
  PictureEditorState editor_;
};

}  // namespace panels
