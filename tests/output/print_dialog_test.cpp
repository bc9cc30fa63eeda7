// The print dialog driven through its real controls offscreen: the layout of the preview
// sheet, scaling, dragging, the printed page (captured as an image of the printable area,
// and once as a real PDF file), the captions.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QPrinter>
#include <QTest>
#include <filesystem>

#include "common/program_state.h"
#include "output/print_dialog.h"
#include "platform/dialogs/script.h"
#include "platform/files/files.h"
#include "platform/printer/printer.h"
#include "support/test_env.h"

namespace fs = std::filesystem;
using common::Program;

namespace {

constexpr QRgb kRed = 0xFFFF0000;

class PrintDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    common::ResetProgram();
    dialogs::script::Enable(true);
    dialogs::script::Reset();
    fs::create_directories(qmtest::ProgramFolder() / "TempFiles");
    Program().SavePath = QString::fromStdString((qmtest::ProgramFolder() / "TempFiles" / "Prnt.png").string());
    printer::SetPageCapture(&capture);
  }
  void TearDown() override {
    printer::SetPageCapture(nullptr);
    printer::SetPrintDialogRunner({});
    dialogs::script::Enable(false);
  }

  // A red picture of w x h with a transparent (key colour) left quarter.
  void WritePicture(int w, int h) {
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(kRed);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w / 4; ++x) img.setPixel(x, y, 0);
    ASSERT_TRUE(img.save(Program().SavePath, "PNG"));
  }

  std::unique_ptr<output::frmPrint> Open(int w, int h) {
    WritePicture(w, h);
    auto dlg = std::make_unique<output::frmPrint>();
    EXPECT_TRUE(dlg->Load());
    dlg->show();
    return dlg;
  }

  // The system print dialog confirmed, printing to a PDF file (the only printer a test
  // machine is sure to have), with `copies`.
  void ConfirmPrintDialog(int copies = 1) {
    pdf = QString::fromStdString((qmtest::MakeTempDir("print") / "page.pdf").string());
    printer::SetPrintDialogRunner([this, copies](QPrinter& p, QWidget*, bool) {
      p.setOutputFormat(QPrinter::PdfFormat);
      p.setOutputFileName(pdf);
      p.setCopyCount(copies);
      return true;
    });
  }

  printer::PageCapture capture;
  QString pdf;
};

TEST_F(PrintDialogTest, OpensOnTheExportedPictureAndDeletesIt) {
  auto dlg = Open(200, 150);
  EXPECT_FALSE(QFile::exists(Program().SavePath));
  EXPECT_EQ(dlg->Picture().size(), QSize(200, 150));
  // Transparent parts of the export come out white.
  EXPECT_EQ(dlg->Picture().pixel(10, 10) | 0xFF000000, 0xFFFFFFFF);
  EXPECT_EQ(dlg->Picture().pixel(150, 10) | 0xFF000000, kRed);
  EXPECT_EQ(dlg->PageOrientation(), 2);  // wider than high: landscape
  EXPECT_TRUE(dlg->optOrient[1]->isChecked());
  EXPECT_TRUE(dlg->optPaperSize[0]->isChecked());
  EXPECT_EQ(dlg->picPaper->size(), QSize(297, 210));
  EXPECT_EQ(dlg->pic->size(), QSize(180, 135));
  EXPECT_EQ(dlg->LabWH->Caption(), "18.0 by 13.5 cm");
  EXPECT_EQ(dlg->LabPercent->Caption(), " 100 %");
  // The preview picture shows the picture: white quarter, then red.
  EXPECT_EQ(dlg->pic->Image().pixel(5, 60) | 0xFF000000, 0xFFFFFFFF);
  EXPECT_EQ(dlg->pic->Image().pixel(120, 60) | 0xFF000000, kRed);
}

TEST_F(PrintDialogTest, SquareStartsInPortraitAndAMissingPictureClosesQuietly) {
  auto square = Open(100, 100);
  EXPECT_EQ(square->PageOrientation(), 1);
  EXPECT_EQ(square->picPaper->size(), QSize(210, 297));

  QFile::remove(Program().SavePath);
  output::frmPrint missing;
  EXPECT_FALSE(missing.Load());
  EXPECT_FALSE(missing.IsLoaded());
}

TEST_F(PrintDialogTest, PaperOrientationAndScaleReLayOutAndReCentre) {
  auto dlg = Open(1920, 1200);
  EXPECT_NEAR(dlg->PreviewRect().width(), 267.3, 1e-3);
  EXPECT_NEAR(dlg->PreviewRect().height(), 167.4, 1e-3);

  QTest::mouseClick(dlg->optOrient[0], Qt::LeftButton);  // portrait: fitted 210 x 131
  EXPECT_EQ(dlg->PageOrientation(), 1);
  EXPECT_EQ(dlg->Sheet(), QSize(210, 297));
  EXPECT_NEAR(dlg->PreviewRect().width(), 189, 1e-3);

  dlg->scrPercent->SetValue(10);  // the scale keeps paper and orientation
  EXPECT_EQ(dlg->LabPercent->Caption(), " 10 %");
  EXPECT_EQ(dlg->PageOrientation(), 1);
  EXPECT_NEAR(dlg->PreviewRect().width(), 18.9, 1e-3);
  EXPECT_NEAR(dlg->PreviewRect().center().x(), 210 / 2.0 - 1, 1e-3);

  QTest::mouseClick(dlg->optPaperSize[1], Qt::LeftButton);  // letter keeps scale and orientation
  EXPECT_EQ(dlg->Paper(), output::PaperKind::Letter);
  EXPECT_EQ(dlg->Sheet(), QSize(216, 279));
  EXPECT_EQ(dlg->ScalePercent(), 10);
  EXPECT_TRUE(dlg->LabWH->Caption().endsWith(" \""));
}

// The scale is the one choice without another way in: Tab reaches its bar from the paper
// choice, and the keys move it the way its arrows point (Left smaller, Right larger).
TEST_F(PrintDialogTest, KeyboardReachesAndMovesTheScale) {
  auto dlg = Open(200, 150);
  QApplication::setActiveWindow(dlg.get());
  dlg->optPaperSize[0]->setFocus(Qt::TabFocusReason);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), dlg->scrPercent);
  QTest::keyClick(dlg->scrPercent, Qt::Key_Left);
  EXPECT_EQ(dlg->LabPercent->Caption(), " 99 %");
  QTest::keyClick(dlg->scrPercent, Qt::Key_PageUp);
  EXPECT_EQ(dlg->ScalePercent(), 89);
  EXPECT_NEAR(dlg->PreviewRect().width(), 180 * 0.89, 1e-3);
  QTest::keyClick(dlg->scrPercent, Qt::Key_Right);
  EXPECT_EQ(dlg->ScalePercent(), 90);
  QTest::keyClick(dlg->scrPercent, Qt::Key_Home);
  EXPECT_EQ(dlg->LabPercent->Caption(), " 10 %");
  QTest::keyClick(dlg->scrPercent, Qt::Key_Tab);  // and on to the buttons
  EXPECT_EQ(QApplication::focusWidget(), dlg->cmdCancel);
}

TEST_F(PrintDialogTest, RulersTickTheSheetEdges) {
  auto dlg = Open(200, 150);
  const QImage& s = dlg->Surface();
  const int left = dlg->picPaper->x(), top = dlg->picPaper->y();
  // Top ruler, A4: every 10 pixels; long (10) at 0 and 50, short (6) at 10.
  EXPECT_EQ(s.pixel(left + 50, top - 9), 0xFFFFFFFF);
  EXPECT_EQ(s.pixel(left + 10, top - 5), 0xFFFFFFFF);
  EXPECT_NE(s.pixel(left + 10, top - 9), 0xFFFFFFFF);
  EXPECT_NE(s.pixel(left + 15, top - 3), 0xFFFFFFFF);
  // Left ruler.
  EXPECT_EQ(s.pixel(left - 9, top + 100), 0xFFFFFFFF);
  EXPECT_NE(s.pixel(left - 9, top + 110), 0xFFFFFFFF);

  QTest::mouseClick(dlg->optPaperSize[1], Qt::LeftButton);  // letter landscape: 279 / 11 a tick
  const QImage& l = dlg->Surface();
  const int lx = dlg->picPaper->x(), ly = dlg->picPaper->y();
  EXPECT_EQ(l.pixel(lx + 126, ly - 9), 0xFFFFFFFF);  // 5 inches = 126.8 pixels: long
  EXPECT_EQ(l.pixel(lx + 25, ly - 5), 0xFFFFFFFF);
  EXPECT_NE(l.pixel(lx + 30, ly - 5), 0xFFFFFFFF);
}

TEST_F(PrintDialogTest, DragMovesThePictureAndStopsAtTheEdge) {
  auto dlg = Open(200, 150);
  const QPoint start = dlg->pic->pos();
  QTest::mousePress(dlg->pic, Qt::LeftButton, {}, QPoint(20, 20));
  QTest::mouseMove(dlg->pic, QPoint(40, 30));
  QTest::mouseRelease(dlg->pic, Qt::LeftButton, {}, QPoint(40, 30));
  EXPECT_EQ(dlg->pic->pos() - start, QPoint(20, 10));
  const QPointF moved = dlg->PreviewRect().topLeft();

  // Diagonally into the right edge: the picture stays in both directions.
  QTest::mousePress(dlg->pic, Qt::LeftButton, {}, QPoint(10, 10));
  QTest::mouseMove(dlg->pic, QPoint(200, 12));
  QTest::mouseRelease(dlg->pic, Qt::LeftButton, {}, QPoint(200, 12));
  EXPECT_EQ(dlg->PreviewRect().topLeft(), moved);

  // Without a press nothing moves.
  QTest::mouseMove(dlg->pic, QPoint(1, 1));
  EXPECT_EQ(dlg->PreviewRect().topLeft(), moved);
}

TEST_F(PrintDialogTest, PrintsAtThePreviewPlaceInTheSheetOrientation) {
  auto dlg = Open(200, 150);
  QTest::mousePress(dlg->pic, Qt::LeftButton, {}, QPoint(20, 20));
  QTest::mouseMove(dlg->pic, QPoint(0, 0));  // 20 left, 20 up
  QTest::mouseRelease(dlg->pic, Qt::LeftButton, {}, QPoint(0, 0));
  const QRectF place = dlg->PreviewRect();
  ConfirmPrintDialog();
  QTest::mouseClick(dlg->cmdPrint, Qt::LeftButton);
  EXPECT_FALSE(dlg->IsLoaded());
  ASSERT_EQ(capture.pages.size(), 1u);
  const QImage& page = capture.pages[0];
  EXPECT_EQ(page.size(), QSize(2970, 2100));  // landscape, as the sheet
  const double fx = page.width() / 297.0, fy = page.height() / 210.0;
  const QRect at(qRound(place.left() * fx), qRound(place.top() * fy), qRound(place.width() * fx),
                 qRound(place.height() * fy));
  // Red inside the picture's right three quarters, white left quarter and outside it.
  EXPECT_EQ(page.pixel(at.right() - 5, at.center().y()), kRed);
  EXPECT_EQ(page.pixel(at.left() + at.width() / 2, at.top() + 5), kRed);
  EXPECT_EQ(page.pixel(at.left() + at.width() / 8, at.center().y()), 0xFFFFFFFF);
  EXPECT_EQ(page.pixel(at.right() + 5, at.center().y()), 0xFFFFFFFF);
  EXPECT_EQ(page.pixel(at.center().x(), at.bottom() + 5), 0xFFFFFFFF);
  EXPECT_EQ(page.pixel(at.center().x(), at.top() - 5), 0xFFFFFFFF);
  EXPECT_FALSE(Program().PrinterDeviceName.isEmpty());
  EXPECT_EQ(printer::Current().pageLayout().orientation(), QPageLayout::Landscape);
}

TEST_F(PrintDialogTest, CancelledSystemDialogPrintsNothingAndCloses) {
  auto dlg = Open(150, 200);
  printer::SetPrintDialogRunner([](QPrinter&, QWidget*, bool) { return false; });
  QTest::mouseClick(dlg->cmdPrint, Qt::LeftButton);
  EXPECT_TRUE(capture.pages.empty());
  EXPECT_FALSE(dlg->IsLoaded());

  auto again = Open(150, 200);
  QTest::mouseClick(again->cmdCancel, Qt::LeftButton);
  EXPECT_FALSE(again->IsLoaded());
  EXPECT_TRUE(capture.pages.empty());
}

TEST_F(PrintDialogTest, PrintsARealPdfPage) {
  printer::SetPageCapture(nullptr);
  auto dlg = Open(300, 400);
  ConfirmPrintDialog();
  dlg->cmdPrint->Press();
  QFile f(pdf);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  EXPECT_TRUE(bytes.startsWith("%PDF"));
  EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 1);
  EXPECT_GT(bytes.count("/Subtype /Image"), 0);
}

TEST_F(PrintDialogTest, CaptionsFollowTheTextLanguage) {
  auto& P = Program();
  P.LanguageOffset = "101";
  P.TextTable[101 + 53] = QString("ORIENTIERUNG").leftJustified(30);
  P.TextTable[101 + 58] = QString("drucken").leftJustified(30);
  auto dlg = Open(200, 150);
  EXPECT_EQ(dlg->lbl[0]->Caption(), "Orientierung");
  EXPECT_EQ(dlg->cmdPrint->Caption(), "Drucken");
  EXPECT_EQ(dlg->lbl[3]->Caption(), "Resize");  // no phrase: the design caption stays
  EXPECT_EQ(dlg->label1->Caption(), "A4");
}

TEST_F(PrintDialogTest, CaptionPicturesReplaceLabelsInAPictureLanguage) {
  auto& P = Program();
  P.PictureLanguage = "1";
  P.TextTable[58] = QString("Print").leftJustified(30);
  P.TextTable[56] = QString("Picture").leftJustified(30);
  P.LangPicNames.fill("Blank");
  P.LangPicNames[0] = "pic names";
  P.LangPicNames[1] = "print";
  P.LangPicNames[2] = "picture invert";
  QWidget host;
  toolkit::ControlArray<toolkit::ImageBox> pics;
  for (int k : {1, 2}) {
    QPixmap pm(40, 12);
    pm.fill(k == 1 ? Qt::green : Qt::blue);
    pics.Load(k, new toolkit::ImageBox(&host))->SetPicture(pm);
  }
  WritePicture(200, 150);
  output::frmPrint dlg(&pics);
  ASSERT_TRUE(dlg.Load());
  EXPECT_TRUE(dlg.cmdPrint->Caption().isEmpty());
  EXPECT_FALSE(dlg.cmdPrint->icon().isNull());
  EXPECT_EQ(dlg.cmdCancel->Caption(), "Cancel");  // no picture for it
  EXPECT_TRUE(dlg.lbl[6]->isHidden());
  EXPECT_FALSE(dlg.imgLangx[6]->isHidden());
  EXPECT_EQ(dlg.imgLangx[6]->x(), dlg.lbl[6]->x() + (dlg.lbl[6]->width() - 40) / 2);
  EXPECT_TRUE(dlg.imgLangx[0]->isHidden());  // a label without a picture shows nothing
}

TEST_F(PrintDialogTest, ScriptedPrintButtonRunsTheModalDialog) {
  WritePicture(120, 90);
  ConfirmPrintDialog();
  output::frmPrint dlg;
  dialogs::script::PushPress(1);
  dlg.ShowModal();
  EXPECT_EQ(capture.pages.size(), 1u);
}

}  // namespace
