#pragma once
// frmSave, the export worker. It is never shown: RunSaveConverter presses its three
// buttons in order on a fresh worker. Before the call the caller writes the picture into
// "\TempFiles\picsavezero.BMP" and sets the export variables (SavePath, AskSaveName,
// SavePngOnly, SaveTransparent, SaveKeyColor); afterwards it reads SavePath and
// NothingToSave. The file is written by the image object's own writers.
#include <memory>

#include "imaging/c32bppdib.h"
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

  imaging::c32bppDIB& WorkImage() { return *workImage_; }

  toolkit::PictureBox* picActual = nullptr;
  toolkit::PictureBox* PicOriginal = nullptr;
  toolkit::Label* lblTransparent = nullptr;  // the bordered label showing SaveTransparent
  toolkit::CommandButton* cmdLoadfile = nullptr;
  toolkit::CommandButton* cmdTransparent = nullptr;
  toolkit::CommandButton* cmdSave = nullptr;

 protected:
  void Form_Load() override;
  void Form_Unload(bool& cancel) override;

 private:
  void EnsureLoaded();
  std::unique_ptr<imaging::c32bppDIB> workImage_;
  ole::PicturePtr picture_;  // the Picture of picActual
  gdiplus::Token workerGdipToken_ = 0;
};

// Drives a fresh export worker: Load File, Transparent Picture, Save; then releases it.
void RunSaveConverter();

}  // namespace output
