// The print step of frmPrint: the system print dialog, then the picture on the printable
// area at the fractions of place and size it has on the preview sheet.
#include "common/program_state.h"
#include "output/mod_print.h"
#include "output/print_dialog.h"
#include "platform/printer/printer.h"

namespace output {

void frmPrint::cmdPrint_Click() {
  hide();
  ShowPrinterDialog(this, 0);
  show();
  if (!common::Program().PrinterDeviceName.isEmpty()) {
    // The sheet's orientation wins over one chosen in the system dialog; paper, copies and
    // the other settings stay as chosen there.
    printer::SetOrientation(pageOrientation_);
    PrintAtPreviewPlace();
  }
  Unload();
}

void frmPrint::PrintAtPreviewPlace() {
  printer::PrintJob job;
  if (!job.IsOpen()) return;
  job.Print(" ");
  const QRectF target = PlaceOnPrintable(place_, sheet_, QSizeF(job.ScaleWidth(), job.ScaleHeight()));
  job.PaintPicture(source_, target);
  job.EndDoc();
  printed_ = true;
}

}  // namespace output
