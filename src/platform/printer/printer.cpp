/*
 * Keeps one lazily created QPrinter for the whole run, translates its state to and from numeric
 * setting codes, and paints one-page documents on it. The settings functions and each new print
 * job go through Current(), so a change made there holds for the jobs begun afterwards. A job
 * paints either on that printer or, while a page capture is set, into an image that is handed to
 * the capture when the document ends. The dialog runner and the capture are process-wide slots
 * that are empty by default.
 */
#include "platform/printer/printer.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinterInfo>

#include "platform/dialogs/script.h"

namespace printer {
namespace {

std::unique_ptr<QPrinter>& CurrentSlot() {
  // A function-local static is built on first use, so no QPrinter exists before something asks for
  // one.
  static std::unique_ptr<QPrinter> printer;
  return printer;
}

PrintDialogRunner& RunnerSlot() {
  static PrintDialogRunner runner;
  return runner;
}

PageCapture*& CaptureSlot() {
  static PageCapture* capture = nullptr;
  return capture;
}

struct PaperCode {
  int code;
  QPageSize::PageSizeId id;
};
// Both lookups walk this table, so one new row serves both directions. Codes and ids must each
// stay unique, or the first match wins.
constexpr PaperCode kPaperCodes[] = {
    {1, QPageSize::Letter}, {5, QPageSize::Legal},     {7, QPageSize::Executive}, {8, QPageSize::A3},
    {9, QPageSize::A4},     {11, QPageSize::A5},      {12, QPageSize::B4},       {13, QPageSize::B5},
    {20, QPageSize::Envelope10}, {27, QPageSize::EnvelopeDL}, {28, QPageSize::EnvelopeC5},
};

bool DefaultDialog(QPrinter& printer, QWidget* owner, bool allowPrintToFile) {
  QPrintDialog dialog(&printer, owner);
  dialog.setOption(QAbstractPrintDialog::PrintToFile, allowPrintToFile);
  // With scripting on, the dialog is built but not executed here. No answer or Close cancels; an
  // Act callback works on the dialog itself and its result decides; another answer confirms
  // without running the dialog.
  if (dialogs::script::Enabled()) {
    const auto answer = dialogs::script::Take({"print", dialog.windowTitle(), printer.printerName(), 0, 0, {}});
    if (!answer || answer->kind == dialogs::ScriptedAnswer::Close) return false;
    if (answer->kind == dialogs::ScriptedAnswer::Act && answer->act) {
      answer->act(&dialog);
      return dialog.result() == QDialog::Accepted;
    }
    return true;
  }
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace

int PaperCodeOf(const QPageSize& size) {
  for (const auto& p : kPaperCodes)
    if (p.id == size.id()) return p.code;
  return 0;
}

QPageSize PageSizeOfCode(int code) {
  for (const auto& p : kPaperCodes)
    if (p.code == code) return QPageSize(p.id);
  // A default QPageSize is invalid, which ApplySettings takes as a sign to keep the present paper.
  return QPageSize();
}

QStringList InstalledPrinters() { return QPrinterInfo::availablePrinterNames(); }

QPrinter& Current() {
  auto& slot = CurrentSlot();
  if (!slot) {
    slot = std::make_unique<QPrinter>(QPrinter::HighResolution);
    const QString name = QPrinterInfo::defaultPrinterName();
    const QStringList installed = InstalledPrinters();
    // The system default comes first, then the first installed name.
    if (!name.isEmpty())
      slot->setPrinterName(name);
    else if (!installed.isEmpty())
      slot->setPrinterName(installed.front());
    else
      slot->setOutputFormat(QPrinter::PdfFormat);  // no printer: a PDF file is the printer
  }
  return *slot;
}

void SelectPrinter(const QString& name) {
  QPrinter& p = Current();
  // The PDF fallback or an earlier print-to-file choice may have left a format and a file name
  // behind; both are reset so that output goes to the named device.
  p.setOutputFormat(QPrinter::NativeFormat);
  p.setOutputFileName(QString());
  p.setPrinterName(name);
}

PrinterSettings CurrentSettings() {
  const QPrinter& p = Current();
  PrinterSettings s;
  s.deviceName = p.printerName();
  s.copies = p.copyCount();
  switch (p.duplex()) {
    case QPrinter::DuplexLongSide: s.duplex = kDuplexVertical; break;
    case QPrinter::DuplexShortSide: s.duplex = kDuplexHorizontal; break;
    // Automatic duplex has no code of its own and is reported as simplex too.
    default: s.duplex = kSimplex; break;
  }
  s.orientation = p.pageLayout().orientation() == QPageLayout::Landscape ? kLandscape : kPortrait;
  s.paperSize = PaperCodeOf(p.pageLayout().pageSize());
  s.printQuality = p.resolution();
  s.colorMode = p.colorMode() == QPrinter::GrayScale ? kMonochrome : kColor;
  s.paperBin = static_cast<int>(p.paperSource());
  return s;
}

// A value outside its known codes or range leaves that property as it is, so a default paperSize
// or printQuality of 0 changes nothing. The device name is not applied here; SelectPrinter sets
// it.
void ApplySettings(const PrinterSettings& s) {
  QPrinter& p = Current();
  if (s.copies > 0) p.setCopyCount(s.copies);
  if (s.duplex == kDuplexVertical)
    p.setDuplex(QPrinter::DuplexLongSide);
  else if (s.duplex == kDuplexHorizontal)
    p.setDuplex(QPrinter::DuplexShortSide);
  else if (s.duplex == kSimplex)
    p.setDuplex(QPrinter::DuplexNone);
  SetOrientation(s.orientation);
  if (const QPageSize size = PageSizeOfCode(s.paperSize); size.isValid()) p.setPageSize(size);
  if (s.printQuality > 0) p.setResolution(s.printQuality);
  if (s.colorMode == kMonochrome || s.colorMode == kColor)
    p.setColorMode(s.colorMode == kMonochrome ? QPrinter::GrayScale : QPrinter::Color);
  if (s.paperBin >= 0 && s.paperBin <= QPrinter::LastPaperSource)
    p.setPaperSource(static_cast<QPrinter::PaperSource>(s.paperBin));
}

void SetOrientation(int orientation) {
  if (orientation == kLandscape)
    Current().setPageOrientation(QPageLayout::Landscape);
  else if (orientation == kPortrait)
    Current().setPageOrientation(QPageLayout::Portrait);
}

bool RunPrintDialog(QPrinter& printer, QWidget* owner, bool allowPrintToFile) {
  const auto& runner = RunnerSlot();
  return runner ? runner(printer, owner, allowPrintToFile) : DefaultDialog(printer, owner, allowPrintToFile);
}

void SetPrintDialogRunner(PrintDialogRunner runner) { RunnerSlot() = std::move(runner); }

// Only the pointer is kept. A job takes it when it is constructed and uses it again in EndDoc, so
// the capture must outlive the jobs begun under it, even if the slot is cleared meanwhile.
void SetPageCapture(PageCapture* capture) { CaptureSlot() = capture; }

// The painter is declared after the page so that it is destroyed first, before the image it may
// paint on.
struct PrintJob::State {
  PageCapture* capture = nullptr;
  QImage page;
  QPainter painter;
  bool open = false;
  double width = 0, height = 0;
};

PrintJob::PrintJob() : s_(std::make_unique<State>()) {
  QPrinter& printer = Current();
  s_->capture = CaptureSlot();
  if (s_->capture) {
    QSize size = s_->capture->portraitSize;
    // The default 2100 x 2970 area becomes 2970 x 2100 for a landscape job.
    if (printer.pageLayout().orientation() == QPageLayout::Landscape) size.transpose();
    s_->page = QImage(size, QImage::Format_RGB32);
    s_->page.fill(Qt::white);
    s_->open = s_->painter.begin(&s_->page);
    s_->width = size.width();
    s_->height = size.height();
  } else {
    // A PDF target needs a file name. Without one the job stays closed with size 0 x 0, and its
    // drawing calls do nothing.
    if (printer.outputFormat() == QPrinter::PdfFormat && printer.outputFileName().isEmpty()) return;
    s_->open = s_->painter.begin(&printer);
    s_->width = printer.width();
    s_->height = printer.height();
  }
  if (s_->open) s_->painter.setRenderHint(QPainter::SmoothPixmapTransform);
}

PrintJob::~PrintJob() { EndDoc(); }

bool PrintJob::IsOpen() const { return s_->open; }
double PrintJob::ScaleWidth() const { return s_->width; }
double PrintJob::ScaleHeight() const { return s_->height; }

void PrintJob::Print(const QString& text) {
  if (!s_->open) return;
  s_->painter.setPen(Qt::black);
  // drawText places the baseline, so moving down by the ascent puts the top of the text at the
  // page's top edge.
  s_->painter.drawText(QPointF(0, s_->painter.fontMetrics().ascent()), text);
}

void PrintJob::PaintPicture(const QImage& picture, const QRectF& target) {
  if (!s_->open || picture.isNull()) return;
  s_->painter.drawImage(target, picture);
}

void PrintJob::EndDoc() {
  // Makes a second call harmless: an explicit EndDoc followed by the destructor appends the page
  // once.
  if (!s_->open) return;
  // Painting must end before the image is moved into the capture; on a real printer this is what
  // finishes the document.
  s_->painter.end();
  s_->open = false;
  if (s_->capture) s_->capture->pages.push_back(std::move(s_->page));
}

}  // namespace printer
