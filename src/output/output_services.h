#pragma once
// The export worker frmSave (frm_save.h) and the print dialog frmPrint, as the shell
// drives them.
#include <QImage>

#include "output/frm_save.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/form.h"

namespace output {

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
