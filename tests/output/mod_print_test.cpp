// The printer choice: what the system print dialog's answer does to the current printer
// and to PrinterDeviceName.
#include <gtest/gtest.h>

#include <QPrinter>

#include "common/program_state.h"
#include "output/mod_print.h"
#include "platform/printer/printer.h"
#include "support/test_env.h"

using common::Program;

namespace {

// Replaces the system print dialog with a function that alters the printer it is given and returns
// true for OK or false for Cancel. ShowPrinterDialog calls it, and the tests compare the returned
// name, PrinterDeviceName and the current printer's settings. TearDown removes the function
// because it is held globally and may refer to local variables of a finished test.
class PrinterChoiceTest : public ::testing::Test {
 protected:
  void SetUp() override { common::ResetProgram(); }
  void TearDown() override { printer::SetPrintDialogRunner({}); }
  static QString PdfPath() { return QString::fromStdString((qmtest::MakeTempDir("choice") / "out.pdf").string()); }
};

TEST_F(PrinterChoiceTest, ConfirmedChoiceReachesTheCurrentPrinter) {
  bool offeredFile = false;
  const QString path = PdfPath();
  printer::SetPrintDialogRunner([&](QPrinter& p, QWidget*, bool allowFile) {
    offeredFile = allowFile;
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(path);
    p.setCopyCount(2);
    p.setColorMode(QPrinter::GrayScale);
    p.setPageSize(QPageSize(QPageSize::Letter));
    p.setPageOrientation(QPageLayout::Landscape);
    return true;
  });
  const QString name = output::ShowPrinterDialog(nullptr, 0);
  EXPECT_FALSE(name.isEmpty());
  // The device name is returned and stored in upper case.
  EXPECT_EQ(name, name.toUpper());
  EXPECT_EQ(Program().PrinterDeviceName, name);
  // Printing to a file is offered only where no printer is installed.
  EXPECT_EQ(offeredFile, printer::InstalledPrinters().isEmpty());
  const printer::PrinterSettings s = printer::CurrentSettings();
  EXPECT_EQ(s.copies, 2);
  // Greyscale in the dialog counts as monochrome in the settings, and Letter has paper code 1.
  EXPECT_EQ(s.colorMode, printer::kMonochrome);
  EXPECT_EQ(s.paperSize, 1);
  EXPECT_EQ(s.orientation, printer::kLandscape);
  EXPECT_EQ(printer::Current().outputFileName(), path);
}

TEST_F(PrinterChoiceTest, DialogStartsFromTheCurrentPrinterAndCancelChangesNothing) {
  printer::ApplySettings({QString(), 3, printer::kSimplex, printer::kPortrait, 9, 0, printer::kColor, 0});
  // Both start values differ from what is expected, so the test fails if the dialog function never
  // runs.
  QPageLayout::Orientation seen = QPageLayout::Landscape;
  int seenPaper = 0;
  printer::SetPrintDialogRunner([&](QPrinter& p, QWidget*, bool) {
    seen = p.pageLayout().orientation();
    seenPaper = printer::PaperCodeOf(p.pageLayout().pageSize());
    // These edits come before a Cancel and must be lost: the printer keeps its 3 copies and
    // portrait.
    p.setCopyCount(7);
    p.setPageOrientation(QPageLayout::Landscape);
    return false;
  });
  Program().PrinterDeviceName = "EARLIER CHOICE";
  EXPECT_EQ(output::ShowPrinterDialog(nullptr, 0), "");
  // Cancel still empties the stored name; only the printer's own settings survive.
  EXPECT_EQ(Program().PrinterDeviceName, "");
  EXPECT_EQ(seen, QPageLayout::Portrait);
  EXPECT_EQ(seenPaper, 9);
  EXPECT_EQ(printer::CurrentSettings().copies, 3);
  EXPECT_EQ(printer::CurrentSettings().orientation, printer::kPortrait);
}

TEST_F(PrinterChoiceTest, FileTargetWithoutAFileIsNoChoice) {
  printer::SetPrintDialogRunner([](QPrinter& p, QWidget*, bool) {
    // Confirmed, but with no file name to print to, so the outcome equals a Cancel.
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(QString());
    return true;
  });
  EXPECT_EQ(output::ShowPrinterDialog(nullptr, 0), "");
  EXPECT_EQ(Program().PrinterDeviceName, "");
}

TEST(PaperCodes, RoundTrip) {
  for (int code : {1, 5, 8, 9, 11})
    EXPECT_EQ(printer::PaperCodeOf(printer::PageSizeOfCode(code)), code) << code;
  EXPECT_EQ(printer::PaperCodeOf(QPageSize(QPageSize::A4)), 9);
  // An unknown code gives an invalid page size, not a default paper.
  EXPECT_FALSE(printer::PageSizeOfCode(12345).isValid());
}

}  // namespace
