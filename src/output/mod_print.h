#pragma once
// The choice of printer before a print: the system print dialog preset with the current
// printer and its orientation, paper and duplex; on OK the chosen printer becomes the
// current one and takes the chosen copies, duplex, orientation, paper, quality, colour and
// bin. The chosen printer's name, upper-cased, is also left in PrinterDeviceName.
#include <QString>

class QWidget;

namespace output {

// The chosen printer's device name in upper case, or "" when the dialog was cancelled or
// failed (then the current printer and its settings are untouched). Printing to a file is
// offered only when no printer is installed (then a PDF file is the one printer).
QString ShowPrinterDialog(QWidget* owner, int printFlags);

}  // namespace output
