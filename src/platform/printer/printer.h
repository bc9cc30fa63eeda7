#pragma once
// The program's printer: one current printer for the whole run, with the settings the
// system print dialog chose (copies, duplex, orientation, paper, quality, colour, bin),
// and the one print job the program makes of it (a page, a text, a picture, the end of
// the document). On QPrinter; the system print dialog is a seam that tests replace, and a
// job can paint into an image standing for the printable area instead of a printer.
#include <QImage>
#include <QPrinter>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QPainter;
class QWidget;

namespace printer {

// Orientation codes of the printer object.
inline constexpr int kPortrait = 1;
inline constexpr int kLandscape = 2;
// Duplex codes: 1 simplex, 2 vertical (long side), 3 horizontal (short side).
inline constexpr int kSimplex = 1;
inline constexpr int kDuplexVertical = 2;
inline constexpr int kDuplexHorizontal = 3;
// Colour modes: 1 monochrome, 2 colour.
inline constexpr int kMonochrome = 1;
inline constexpr int kColor = 2;

// The settings the system dialog hands back and the printer object carries. Paper sizes
// are the system's paper codes (1 letter, 9 A4, ...; 0 for a size without a code).
struct PrinterSettings {
  QString deviceName;
  int copies = 1;
  int duplex = kSimplex;
  int orientation = kPortrait;
  int paperSize = 0;
  int printQuality = 0;  // dots per inch; 0 the printer's own
  int colorMode = kColor;
  int paperBin = 0;      // QPrinter::PaperSource value
};

// Paper codes <-> Qt page sizes (the common ones; others give 0 / a custom size).
int PaperCodeOf(const QPageSize& size);
QPageSize PageSizeOfCode(int code);

// The names of the installed printers, in the system's order.
QStringList InstalledPrinters();

// The current printer. Created on first use on the system's default printer, or, when no
// printer is installed, on a PDF file target.
QPrinter& Current();
// Makes the installed printer `name` current (its settings start from the printer's own).
void SelectPrinter(const QString& name);
// The current printer's settings as the printer object reports them.
PrinterSettings CurrentSettings();
// Copies each setting onto the current printer; one the printer refuses is skipped.
void ApplySettings(const PrinterSettings& settings);
// Sets the current printer's orientation (kPortrait, kLandscape).
void SetOrientation(int orientation);

// The system print dialog on `printer`, owned by `owner`. `allowPrintToFile` offers the
// print-to-file target. True when the user confirmed: the dialog has configured `printer`.
using PrintDialogRunner = std::function<bool(QPrinter& printer, QWidget* owner, bool allowPrintToFile)>;
bool RunPrintDialog(QPrinter& printer, QWidget* owner, bool allowPrintToFile);
// Replaces the system dialog (tests); an empty function restores it.
void SetPrintDialogRunner(PrintDialogRunner runner);

// Pages of print jobs go into images of the printable area instead of the printer while a
// capture is set (tests). `portraitSize` is the printable area in portrait; a landscape
// job gets it turned. Every ended document appends its pages.
struct PageCapture {
  QSize portraitSize{2100, 2970};
  std::vector<QImage> pages;
};
void SetPageCapture(PageCapture* capture);

// One document on the current printer. Its surface is the printable area: (0, 0) is its
// top-left corner and ScaleWidth() x ScaleHeight() its size in device units.
class PrintJob {
 public:
  PrintJob();
  ~PrintJob();
  PrintJob(const PrintJob&) = delete;
  PrintJob& operator=(const PrintJob&) = delete;

  // False when the printer could not be opened (nothing is printed then).
  bool IsOpen() const;
  double ScaleWidth() const;
  double ScaleHeight() const;
  // Prints a text at the current position (the top left of the page); opens the page.
  void Print(const QString& text);
  // Paints `picture` stretched over `target` (device units), smoothly.
  void PaintPicture(const QImage& picture, const QRectF& target);
  // Ends the document and sends it to the printer.
  void EndDoc();

 private:
  struct State;
  std::unique_ptr<State> s_;
};

}  // namespace printer
