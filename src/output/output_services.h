#pragma once
// The export worker frmSave and the print dialog frmPrint, as the shell drives them.
//
// frmSave is never shown: RunSaveConverter presses its three buttons in order on a fresh
// worker. Before the call the caller writes the picture into "\TempFiles\picsavezero.BMP"
// and sets the export variables (SavePath, AskSaveName, SavePngOnly, SaveTransparent,
// SaveKeyColor); afterwards it reads SavePath and NothingToSave.
#include <QImage>

#include "platform/toolkit/controls.h"
#include "platform/toolkit/form.h"

namespace output {

class frmSave : public toolkit::Form {
  Q_OBJECT
 public:
  frmSave();
  // "Load File": takes "\TempFiles\picsavezero.BMP" into the worker's picture box and
  // deletes the file.
  void cmdLoadfile_Click();
  // "Transparent Picture": the picture into the worker's image; with SaveTransparent every
  // pixel of SaveKeyColor becomes transparent.
  void cmdTransparent_Click();
  // "Save": asks for the target when AskSaveName (the Save As dialog), else writes
  // SavePath, in the format of the target's extension.
  void cmdSave_Click();

  toolkit::PictureBox* picActual = nullptr;
  toolkit::CommandButton* cmdLoadfile = nullptr;
  toolkit::CommandButton* cmdTransparent = nullptr;
  toolkit::CommandButton* cmdSave = nullptr;

 private:
  QImage image_;
  bool loaded_ = false;
};

// Drives a fresh export worker: Load File, Transparent Picture, Save; then releases it.
void RunSaveConverter();

// The print dialog: on load it places itself with CenterForm, reads "\TempFiles\Prnt.png"
// on a white back colour and deletes the file.
class frmPrint : public toolkit::Form {
  Q_OBJECT
 public:
  frmPrint();
  const QImage& Picture() const { return picture_; }

 protected:
  void Form_Load() override;

 private:
  QImage picture_;
};

}  // namespace output
