#include "output/mod_print.h"

#include <QPrinter>

#include "common/program_state.h"
#include "platform/printer/printer.h"

namespace output {

// The name printed to a file goes under: a device name the print dialog tests as chosen.
static const char* const kFileDeviceName = "PRINT TO FILE";

QString ShowPrinterDialog(QWidget* owner, int printFlags) {
  (void)printFlags;  // the print-to-file box follows the installed printers, not the flags
  auto& P = common::Program();
  QPrinter& current = printer::Current();

  // The dialog works on a copy preset like the current printer, so a cancel leaves the
  // current printer exactly as it was.
  QPrinter chosen(QPrinter::HighResolution);
  if (current.outputFormat() == QPrinter::NativeFormat && !current.printerName().isEmpty())
    chosen.setPrinterName(current.printerName());
  else
    chosen.setOutputFormat(QPrinter::PdfFormat);
  chosen.setOutputFileName(current.outputFileName());
  chosen.setPageOrientation(current.pageLayout().orientation());
  chosen.setPageSize(current.pageLayout().pageSize());
  chosen.setDuplex(current.duplex());

  const bool noPrinters = printer::InstalledPrinters().isEmpty();
  if (!printer::RunPrintDialog(chosen, owner, noPrinters)) {
    P.PrinterDeviceName.clear();
    return {};
  }

  const bool toFile = chosen.outputFormat() == QPrinter::PdfFormat;
  if (toFile && chosen.outputFileName().isEmpty()) {
    P.PrinterDeviceName.clear();  // a file target without a file prints nowhere
    return {};
  }
  // The whole name from the dialog: a name cut to a fixed field would match no printer
  // and send the page to the previous one.
  const QString name = toFile ? QString::fromLatin1(kFileDeviceName) : chosen.printerName().toUpper();

  if (toFile) {
    current.setOutputFormat(QPrinter::PdfFormat);
    current.setOutputFileName(chosen.outputFileName());
  } else if (current.printerName() != name || current.outputFormat() != QPrinter::NativeFormat) {
    QString match;
    for (const QString& installed : printer::InstalledPrinters())
      if (installed.toUpper() == name) match = installed;  // the last match wins
    if (!match.isEmpty()) printer::SelectPrinter(match);
  }

  printer::PrinterSettings s;
  s.copies = chosen.copyCount();
  switch (chosen.duplex()) {
    case QPrinter::DuplexLongSide: s.duplex = printer::kDuplexVertical; break;
    case QPrinter::DuplexShortSide: s.duplex = printer::kDuplexHorizontal; break;
    default: s.duplex = printer::kSimplex; break;
  }
  s.orientation = chosen.pageLayout().orientation() == QPageLayout::Landscape ? printer::kLandscape : printer::kPortrait;
  s.paperSize = printer::PaperCodeOf(chosen.pageLayout().pageSize());
  s.printQuality = chosen.resolution();
  s.colorMode = chosen.colorMode() == QPrinter::GrayScale ? printer::kMonochrome : printer::kColor;
  s.paperBin = static_cast<int>(chosen.paperSource());
  printer::ApplySettings(s);
  if (s.paperSize == 0) current.setPageSize(chosen.pageLayout().pageSize());

  P.PrinterDeviceName = name;
  return name;
}

}  // namespace output
