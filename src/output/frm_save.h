#pragma once
// frmSave, the export worker. It is never shown: RunSaveConverter presses its three
// buttons in order on a fresh worker. Before the call the caller writes the picture into
// "\TempFiles\picsavezero.BMP" and sets the export variables (SavePath, AskSaveName,
// SavePngOnly, SaveTransparent, SaveKeyColor); afterwards it reads SavePath and
// NothingToSave. The file is written by the image object's own writers.
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <memory>

#include "imaging/c32bppdib.h"
#include "platform/toolkit/control_array.h"
#include "platform/ole/picture.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/form.h"

namespace output {

class frmSave : public toolkit::Form {
  Q_OBJECT
 public:
  frmSave();
  ~frmSave() override;

  // "Load File": takes "\TempFiles\picsavezero.BMP" into picActual and deletes the file.
  // An unreadable file leaves picActual empty; the save step then reports the failure.
  void cmdLoadfile_Click();
  // "Transparent Picture": the picture into WorkImage; with SaveTransparent every fully
  // opaque pixel of exactly SaveKeyColor becomes transparent.
  void cmdTransparent_Click();
  // "Save": the target from the Save As dialog (AskSaveName) or SavePath, written in the
  // format of its extension; then the form unloads itself.
  void cmdSave_Click();
  // Whether the last save step wrote its target.
  bool Written() const { return written_; }

  imaging::c32bppDIB& WorkImage() { return *workImage_; }
  // The drop shadow of the preview; null while the preview has none.
  imaging::c32bppDIB* ShadowImage() const { return shadowImage_.get(); }
  gdiplus::Token WorkerGdipToken() const { return workerGdipToken_; }

  // ---- The preview (export_preview.cpp) ----
  // Draws WorkImage (and its shadow) on PicOriginal with the settings of the menus and
  // controls: scale, position, mirror, angle, opacity, grey scale, light.
  void RenderPreview();
  // Unless keepCurrent loads the sample chosen in cboType; then writes the format label
  // and redraws (through MakeShadow while a shadow exists, else only when redraw).
  void ShowLoadedImage(bool redraw, bool keepCurrent);
  // Builds ShadowImage from WorkImage with the chosen blur and colour, then redraws.
  void MakeShadow();
  // The form's own Open or Save As dialog: the chosen path, or "" after Cancel.
  QString ShowFileDialog(bool saveDialog, const QString& title, const QString& defaultExt, bool oneType);
  // Writes the sample files the executable's folder lacks from the program's resources;
  // a failure is shown in the system message box ("Oops....").
  void ExtractSampleImages();

  void cboAngle_Click();
  void cboType_Click();
  void chkBiLinear_Click();
  void cmdbitblt_Click();
  void txtOpacity_Validate();
  void PasteFromClipboard();  // Ctrl+V
  bool DropOnPreview(const QMimeData* data);

  // ---- The image commands of the menus (export_form_commands.cpp) ----
  void mnuGray_Click(int index);
  void mnuLight_Click(int index);
  void mnuMirror_Click(int index);
  void mnuPosSub_Click(int index);
  void mnuScalePop_Click(int index);
  void mnuShadow_Click(int index);
  void mnuShadowColor_Click(int index);
  void mnuShadowDepth_Click(int index);
  void mnuSaveAs_Click(int index);
  void mnuZlibPng_Click(int index);
  void mnuTGA_Click(int index);
  void mnuSubOpts_Click(int index);
  void mnuTiles_Click(int index);
  void optSource_Click(int index);

  toolkit::PictureBox* picActual = nullptr;
  toolkit::PictureBox* PicOriginal = nullptr;
  toolkit::Label* lblTransparent = nullptr;  // Label1(4), the bordered label showing SaveTransparent
  toolkit::CommandButton* cmdLoadfile = nullptr;
  toolkit::CommandButton* cmdTransparent = nullptr;
  toolkit::CommandButton* cmdSave = nullptr;

  // Preview controls.
  toolkit::ComboBox* cboAngle = nullptr;
  toolkit::ComboBox* cboType = nullptr;
  toolkit::ControlArray<toolkit::OptionButton> optSource;
  QLineEdit* txtOpacity = nullptr;
  toolkit::CheckBox* chkBiLinear = nullptr;
  toolkit::Label* lblType = nullptr;
  toolkit::CommandButton* cmdbitblt = nullptr;
  toolkit::CommandButton* cmdclipboard = nullptr;
  toolkit::ControlArray<toolkit::Label> Label1;

  // Menus: each item a checkable action; a menu's Tag is the Tag of its menu action.
  QMenuBar* menuBar = nullptr;
  QMenu* mnuGrayScale = nullptr;
  toolkit::ControlArray<QAction> mnuGray, mnuShadow, mnuShadowColor, mnuShadowDepth, mnuSubOpts, mnuMirror,
      mnuSaveAs, mnuZlibPng, mnuTGA, mnuLight, mnuTiles, mnuScalePop, mnuPosSub;

 protected:
  void Form_Load() override;
  void Form_Unload(bool& cancel) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void EnsureLoaded();
  void BuildPreviewControls();
  void BuildMenus();
  // The first checked item of `items` among `indices`, or -1.
  static int FirstChecked(const toolkit::ControlArray<QAction>& items, std::initializer_list<int> indices);
  void SaveInOneFormat(int command, int option);
  void SaveRenderedExample();
  void BlendSampleDemo();
  void SimpleTextExample();
  void TileExample(int index);
  std::unique_ptr<imaging::c32bppDIB> workImage_;
  std::unique_ptr<imaging::c32bppDIB> shadowImage_;
  ole::PicturePtr picture_;  // the Picture of picActual
  gdiplus::Token workerGdipToken_ = 0;
  bool written_ = false;
};

// Drives a fresh export worker: Load File, Transparent Picture, Save; then releases it.
// True when the save step wrote its target.
bool RunSaveConverter();

}  // namespace output
