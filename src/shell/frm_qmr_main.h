#pragma once
// The main window frmQMRMain: its start-up (Initialize, Load), its initialisation
// (InitMainForm), layout, language captions, minimum size and exit. The controls are the
// form's design (form/main_form.h); each subsystem is one object given the window.
#include <QString>
#include <array>
#include <memory>
#include <vector>

#include "form/main_form.h"
#include "panels/panels_services.h"
#include "shell/layout.h"
#include "canvas/document.h"
#include "canvas/window_link.h"
#include "canvas/edit_link.h"
#include "templates/templates_services.h"

namespace shell {

using form::CheckBox;
using form::ComboBox;
using form::CommandButton;
using form::Frame;
using form::ImageBox;
using form::Line;
using form::OptionButton;
using form::PictureBox;
using form::Shape;

class frmQMRMain : public form::MainForm {
  Q_OBJECT
 public:
  // The Initialize event: tests the application manifest and writes it when missing.
  explicit frmQMRMain(QWidget* parent = nullptr);
  ~frmQMRMain() override;

  // The composition (slots, tables, stacking order, header, hidden region pictures,
  // selection and key-colour counters).
  std::unique_ptr<canvas::Document> Doc;
  // The redraw cycle and the view on this window's picture boxes, bars and zoom controls.
  std::unique_ptr<canvas::CanvasWindowLink> Canvas;
  std::unique_ptr<panels::PanelServices> Panels;
  // The mouse, frame, keys and object commands of the canvas.
  std::unique_ptr<canvas::CanvasEditLink> Edit;
  std::unique_ptr<templates::TemplateServices> Templates;

  // Whether the four picture languages are offered (their pictures can be read).
  bool PictureLanguagesOffered = false;
  // Records of the picture-language database, all languages together.
  int16_t LangPicRecordCount = 0;

  // Translatable controls, in the order of their tables.
  std::vector<CommandButton*> LangButtons;
  std::vector<toolkit::Label*> LangLabels;
  std::array<int16_t, 9> MenuTextNo{};

  // Parts of start-up, public so that tests and later commands can drive them.
  void InitMainForm();
  void InitTranslationTags();
  void ApplyLanguage();
  void ApplyPictureLanguage();
  // The first-run language chooser, shown modally: true when a language was chosen (it
  // then set LanguageOffset and PictureLanguage and wrote the settings).
  bool ShowLanguageChooser();
  // Shows or hides the picture languages' flags and names in the flag panel.
  void OfferPictureLanguages(bool offered);
  // The flag panel: imgFlag(0) and (1) open and close it; text language i (flag-list
  // image i + 1); picture language k.
  void imgFlag_Click();
  void imgFlagList_Click(int index);
  void imgCharacterFlag_Click(int index);
  void ApplyLayout(const Layout& layout);
  LayoutInput MeasureLayout() const;
  // Shows the whole picture (0, "Fit Image") or one picture pixel per screen pixel (1).
  void FitOrFullView(int index);
  // The top bar's command handler (0 Save, 1 Print, 2 Shapes, 3 Templates, 5 User
  // Templates, 6 Save Template, 7 Help).
  void cmdMain_Click(int index);
  // Deletes "\TempFiles" and then "\TempUserT" with their contents.
  static void DeleteScratchFolders();

  // True when Load closed the window (no drawing layer). A second copy of the program
  // never gets this far: RunQuillmoor ends it before the window exists.
  bool ClosedDuringLoad() const { return closedInLoad_; }
  // Number of groups found at start-up.
  int ShapeGroupCount() const { return cmbCategories[0]->ListCount(); }
  int TemplateGroupCount() const { return cmbCategories[1]->ListCount(); }

 protected:
  void Form_Load() override;
  void Form_Resize() override;
  void Form_Unload(bool& cancel) override;

 private:
  void ConnectHandlers();
  void ConnectCanvasEditing();
  void ConnectLanguageHandlers();
  // The top bar's commands (top_bar.cpp).
  void SaveCommand();
  void PrintCommand();
  void ShapesCommand();
  void TemplatesCommand();
  void UserTemplatesCommand();
  void SaveTemplateCommand();
  // A save question (message id, Yes/No/Cancel): true when the command goes on; after Yes
  // only when the Save wrote the picture.
  bool SaveQuestion(int16_t id);
  // The size of a new blank picture into CanvasWidth and CanvasHeight; false when cancelled.
  bool AskNewCanvasSize();
  // The composed picture as "\TempFiles\picsavezero.BMP" for the export worker.
  bool WriteHandOver();
  void EndQuietly();
  bool quiet_ = false;        // close without the exit question or clean-up
  int translationItems_ = 0;  // items the translation table gave at start-up
  bool closedInLoad_ = false;
  bool relaidOut_ = false;
  QSize laidOutInner_;
};

}  // namespace shell
