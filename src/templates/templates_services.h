#pragma once
// What the shell and the canvas call on the template and library code of the main window:
// the background samples, the category lists, clearing the composition, reading templates
// and user templates, and the library insert.
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "form/main_form.h"
#include "platform/files/replacement_group.h"
#include "records/file_sets.h"
#include "records/stored_composition.h"

namespace canvas {
struct Document;
class CanvasWindowLink;
class CanvasEditLink;
}  // namespace canvas
namespace panels {
class PanelServices;
}

namespace templates {

// What the template code takes of its neighbours; the main window fills it once.
struct TemplateNeighbours {
  canvas::Document* Doc = nullptr;
  canvas::CanvasWindowLink* Canvas = nullptr;
  canvas::CanvasEditLink* Edit = nullptr;  // the selection and hover frames
  panels::PanelServices* Panels = nullptr;
  // The message box of the program (frmMsgbox): message id, buttons, icon; DialogAnswer.
  std::function<int16_t(int16_t id, int16_t buttons, int16_t icon)> ShowMessage;
  // The size of a new blank picture (the size dialog); false when cancelled.
  std::function<bool()> AskCanvasSize;
};

class TemplateServices {
 public:
  explicit TemplateServices(form::MainForm& window);
  ~TemplateServices();
  void Attach(const TemplateNeighbours& neighbours);

  // Lists the background samples of "\ShapeData\SampleIcons.mdb" and shows their
  // thumbnails; without a sample database the list stays empty.
  void LoadBackgroundSamples();
  // The numbered category list of the picture languages: a row picks its category of
  // the current mode; the word "group", its number and the arrow open and close the list.
  void SelectCategory(int16_t index);
  void ToggleCategoryList();
  // Builds the list again for the categories of `mode` (0 shape groups, 1 template
  // categories), each row showing the language's picture of the word "group".
  void RebuildCategoryList(int mode);
  // Shows the first `rows` rows with the picture `group` and their numbers, hides the
  // rest, and gives imgCat the same picture; FitCategoryList sizes the list to its rows.
  void ShowCategoryRows(const QPixmap& group, int rows);
  void FitCategoryList(int rows);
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
  // A template icon: template index + 1 of the open category set. A template that fails
  // its checks is refused before anything of the composition changes (false).
  bool imgTemplate_Click(int index);
  // A library shape: inserted as a new object, or replacing the selected object's outline.
  bool imgShape_Click(int index);
  void OpenUserTemplate();
  void SaveUserTemplate();
  // Asked before each of the three replacements of a user template's icon, container and
  // index takes effect (steps 0, 1, 2); the program leaves it empty, tests fail a step.
  files::ReplacementGroup::StepCheck PackageReplacementCheck;
  // Whether the last OpenUserTemplate replaced the composition (false after a cancel or a
  // refused package, when the canvas is as it was).
  bool UserTemplateOpened() const { return userTemplateOpened_; }

  // The hidden authoring bar: the slot twins "Y"/"N", "cmd" (shows or hides the pick map),
  // and the single-template store's "Load Template" and "Save Template".
  void cmdUserpic_Click(int index);
  void Command1_Click();
  void cmdloadtemplate_Click();
  void cmdSaveTemplate_Click();

  // Number of samples listed by LoadBackgroundSamples.
  int SampleCount() const;

  // The icon names of a picture database in table order, into a list; a missing or
  // unreadable database gives an empty list (reported once per database and session).
  void ListImageNames(toolkit::ListBox& list, const QString& database);
  void LoadShapeIcons(int group);
  void LoadTemplateIcons(int category);
  // Preview of a template icon below the strip; hidden again by a move elsewhere.
  void ShowBigIcon(int index);
  void HideBigIcon();

  // Hidden lists of the icon names of the current shape group and template category, in
  // database order: entry i names icon i.
  toolkit::ListBox* LstShapeBox = nullptr;
  toolkit::ListBox* LstTemplateBox = nullptr;

  // The category set of the template category last opened.
  const records::TemplateFileSet& CategorySet() const { return categorySet_; }
  // Why the last template or shape was refused (empty when none was).
  const QString& LastRefusal() const { return lastRefusal_; }

 private:
  void LoadIcons(int kind, int number);
  // Ends the selection with its frame (and the editor and thumbnail).
  void DeselectSprite();
  void Refuse(const QString& what, const std::string& why);
  // Region and background pictures by the picture-source rules; a null image when none.
  QImage LoadStoredPicture(const QString& name, bool fromFile, bool region2);
  // The stored background's mirror and quarter turns, then the composition, pick map and
  // view of a template just read (built-in or user).
  void FinishTemplateBackground();
  // The stored per-slot state of a template just read (stacking, picture sources, crops)
  // and the placeholder text of its user-picture slots.
  void RestoreSlotState(int count);
  // The text size of a template object: 10, or 30 in the first listed font for a
  // user-picture slot. True for a slot.
  static bool SetTemplateFont(records::SpriteRecord& sp, const QString& firstFont);
  QImage FetchSample(const QString& name);
  // The background-sample library: the thumbnails' and scroll bar's events; the decoded
  // picture of a sample (pngFile: its file of "\PNG files\" for a PNG sample); the picks.
  void ConnectSamples();
  QImage SamplePicture(const QString& name, QString* pngFile);
  void PickRegionSample(const QString& name, const QString& pngFile, const QImage& source);
  void PickBackgroundSample(const QString& name, const QString& pngFile, const QImage& source);
  void ConnectStrips();
  void ConnectCategoryList();
  void ConnectAuthoringBar();
  // Makes the selected object a user-picture slot or an ordinary object (the top bar's
  // "Yes"/"No" and the authoring bar's "Y"/"N" differ in how they set the side panel).
  bool SetSlot(bool slot);
  void ConnectIcons();

  form::MainForm& w_;
  TemplateNeighbours n_;
  records::TemplateFileSet categorySet_;
  QString categoryOpen_;  // name of the category the set holds, empty when none
  QString lastRefusal_;
  std::vector<QString> reportedDatabases_;
  QObject* preview_ = nullptr;  // the mouse-move watcher of the template strip
  QImage picPreview_;  // PicPreview: the last library picture, before a box or the background takes it
  QString templateDialogName_;  // the full name the template dialogs last returned
  bool scratchBusy_ = false;    // a save or open of a user template is running
  bool userTemplateOpened_ = false;
};

}  // namespace templates
