#pragma once
// frmPrint, the modal print dialog: the exported picture ("\TempFiles\Prnt.png", named by
// SavePath) on a preview sheet of A4 or letter paper, portrait or landscape, with rulers;
// the user scales it from 10 to 100 %, drags it about the sheet and prints it: after the
// system print dialog the picture is painted on the printable area at the same relative
// place and size it has on the sheet, in the sheet's orientation.
#include <QImage>
#include <QRectF>

#include "output/print_layout.h"
#include "platform/toolkit/control_array.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/form.h"

namespace output {

class frmPrint : public toolkit::Form {
  Q_OBJECT
 public:
  // `langPics` is the main window's imgLangML (may be null: no caption pictures).
  explicit frmPrint(const toolkit::ControlArray<toolkit::ImageBox>* langPics = nullptr, QWidget* parent = nullptr);

  // The dialog's own copy of the picture, at full resolution on white.
  const QImage& Picture() const { return source_; }
  PaperKind Paper() const { return paper_; }
  int PageOrientation() const { return pageOrientation_; }  // 1 portrait, 2 landscape
  int ScalePercent() const { return scalePercent_; }
  // The preview picture on the sheet, in sheet pixels, exactly (the widget is rounded).
  QRectF PreviewRect() const { return place_; }
  QSize Sheet() const { return sheet_; }
  // The dialog's drawing surface (the rulers).
  const QImage& Surface() const { return surface_; }
  // True once a page went to the printer: closed otherwise, nothing was printed.
  bool Printed() const { return printed_; }

  // Handlers.
  void optPaperSize_Click(int index);
  void optOrient_Click(int index);
  void scrPercent_Change();
  void cmdPrint_Click();
  void cmdCancel_Click();
  // Scripted answers: 0 Cancel, 1 Print.
  void PressButton(int index) override;

  toolkit::ControlArray<toolkit::Frame> Picture1;
  toolkit::ControlArray<toolkit::OptionButton> optOrient;
  toolkit::ControlArray<toolkit::OptionButton> optPaperSize;
  toolkit::ControlArray<toolkit::Label> lbl;
  toolkit::ControlArray<toolkit::ImageBox> imgLangx;
  toolkit::Label* label1 = nullptr;
  toolkit::Label* label2 = nullptr;
  toolkit::Label* LabPercent = nullptr;
  toolkit::Label* LabWH = nullptr;
  toolkit::ScrollBar* scrPercent = nullptr;
  toolkit::Shape* Shape1 = nullptr;
  toolkit::PictureBox* picPaper = nullptr;
  toolkit::PictureBox* pic = nullptr;
  toolkit::CommandButton* cmdCancel = nullptr;
  toolkit::CommandButton* cmdPrint = nullptr;

 protected:
  void Form_Load() override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void DrawRuler();
  void DrawScaledPicture(toolkit::PictureBox& target);
  void PlacePreview(const QRectF& place);
  void PrintAtPreviewPlace();
  void ApplyLanguage();
  void pic_MouseDown(int x, int y);
  void pic_MouseMove(int x, int y);

  const toolkit::ControlArray<toolkit::ImageBox>* langPics_;
  QImage source_;   // picIN: the picture at full resolution
  QImage surface_;  // the dialog's persistent drawing surface
  QRectF place_;
  QSize sheet_;
  QSize fitted_;
  PaperKind paper_ = PaperKind::A4;
  int pageOrientation_ = 1;
  int scalePercent_ = 100;
  bool printed_ = false;
  bool handlersReady_ = false;
  bool dragging_ = false;
  QPoint grab_;
};

}  // namespace output
