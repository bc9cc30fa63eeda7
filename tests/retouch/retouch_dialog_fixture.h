#pragma once
// A retouch dialog opened on a picture, as the hand-off opens it, with the main window's
// surfaces it writes back into, and helpers to press its controls and read its pixels.
#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "common/program_state.h"
#include "platform/toolkit/controls.h"
#include "retouch/frm_colormatrix1.h"

namespace retouch::test {

// English phrases the dialog shows, by phrase number.
inline void SetEnglishPhrases() {
  auto& P = common::Program();
  const std::pair<int, const char*> phrases[] = {
      {3, "Blue"},  {7, "Brightness"}, {8, "Brightness and contrast"}, {9, "Cancel"}, {17, "Colorize"},
      {19, "Contrast"}, {21, "Crop"}, {32, "Green"}, {33, "Grey"}, {36, "Hue"}, {37, "Invert"}, {52, "OK"},
      {60, "Red"}, {61, "Redo"}, {65, "Reset Image"}, {70, "Saturation"}, {74, "Sepia"}, {82, "Undo"},
      {83, "Update"}};
  for (const auto& [i, text] : phrases) P.TextTable[i] = QString(text).leftJustified(30, ' ');
}

inline QImage Solid(int w, int h, QRgb colour) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(colour);
  return img;
}

inline void Mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
  QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

class RetouchDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    common::ResetProgram();
    auto& P = common::Program();
    P.MinPixels = 40000;
    SetEnglishPhrases();
    PicOriginal = std::make_unique<toolkit::PictureBox>();
    picActual = std::make_unique<toolkit::PictureBox>();
  }
  void TearDown() override {
    if (dialog) dialog->Unload();
    dialog.reset();
  }

  // Opens the dialog on the background `picture` (target 0).
  frmcolormatrix1& OpenBackground(const QImage& picture, int16_t templateMode = 0) {
    auto& P = common::Program();
    PicOriginal->SetPicture(picture);
    picActual->SetPicture(picture);
    P.RetouchTarget = 0;
    P.RetouchSprite = 0;
    P.RetouchTemplateMode = templateMode;
    P.RetouchKeyColor = 0xFFFFFF;
    return Open();
  }
  // Opens the dialog on a region picture (target 2) with or without a key colour.
  frmcolormatrix1& OpenRegion(const QImage& picture, bool hasKey, uint32_t key = 0x41403F) {
    auto& P = common::Program();
    PicOriginal->SetPicture(Solid(800, 600, qRgb(1, 2, 3)));
    region = picture;
    P.RetouchTarget = 2;
    P.RetouchSprite = 1;
    P.RetouchRegion = 0;
    P.RetouchHasKey = hasKey;
    P.RetouchKeyColor = key;
    return Open();
  }
  frmcolormatrix1& Open() {
    RetouchSurfaces s;
    s.PicOriginal = PicOriginal.get();
    s.picActual = picActual.get();
    s.RegionPicture = &region;
    s.imgLangML = langPictures;
    dialog = std::make_unique<frmcolormatrix1>(s);
    dialog->Show();
    return *dialog;
  }

  static void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }
  void Main(int i) { Click(dialog->cmdMain[i]); }
  void Tool(int i) { Click(dialog->cmdMasterControl[i]); }
  void Step(int i, int times = 1) {
    for (int k = 0; k < times; ++k) Click(dialog->cmdControl[i]);
  }
  void Ok(int i) { Click(dialog->cmdOK[i]); }
  QRgb EntryPixel(int x, int y) const { return dialog->Undo.Current().pixel(x, y); }
  QRgb PreviewPixelOf(int x, int y) const {
    // The view pixel that shows picture pixel (x, y) of the current entry.
    const IntRect r = dialog->PreviewRect;
    const QImage& e = dialog->Undo.Current();
    const int vx = r.left + static_cast<int>((x + 0.5) * r.width / e.width());
    const int vy = r.top + static_cast<int>((y + 0.5) * r.height / e.height());
    return dialog->picDisplay->Image().pixel(vx, vy);
  }

  std::unique_ptr<toolkit::PictureBox> PicOriginal, picActual;
  QImage region;
  const toolkit::ControlArray<toolkit::ImageBox>* langPictures = nullptr;
  std::unique_ptr<frmcolormatrix1> dialog;
};

}  // namespace retouch::test
