#pragma once
// A picture with transparent parts as the user picks it, and what the window tests look
// for once it is on the canvas or has been retouched.
#include <QImage>
#include <QPainter>
#include <QString>
#include <filesystem>

#include "platform/dialogs/script.h"
#include "retouch/frm_colormatrix1.h"
#include "shell/frm_qmr_main.h"

namespace qmtest {

// Writes a 300 x 200 PNG to `file`: opaque red on the left third, fully transparent
// elsewhere, so a turn, a mirror or a second turn each moves the opaque part somewhere else.
inline QString WriteCutOutPng(const std::filesystem::path& file) {
  QImage png(300, 200, QImage::Format_ARGB32);
  png.fill(Qt::transparent);
  QPainter(&png).fillRect(0, 0, 100, 200, QColor(220, 40, 30));
  const QString path = QString::fromStdString(file.string());
  png.save(path, "PNG");
  return path;
}

// The red pixels of `picture` within `area`.
inline int Reds(const QImage& picture, const QRect& area) {
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const QRgb p = picture.pixel(x, y);
      n += qRed(p) > 150 && qGreen(p) < 100 && qBlue(p) < 100;
    }
  return n;
}

// Shapes (the size dialog answered with OK), the first library shape inserted, and
// `file` put into its region 1 through the fill panel's " Picture" button.
inline void InsertShapeWithPicture(shell::frmQMRMain& w, const QString& file) {
  w.W.AskCanvasSize = true;
  dialogs::script::PushPress(0);
  w.cmdMain[2]->Press();
  emit w.imgShape[0]->Click();
  w.cmdShape[2]->click();
  dialogs::script::PushFile(file);
  w.cmdNewPicture->Press();
}

// The retouch dialog's answers: Grey and its OK, then Update.
inline void PushRetouchGrey() {
  dialogs::script::PushAct([](QWidget* d) {
    auto* dialog = static_cast<retouch::frmcolormatrix1*>(d);
    dialog->cmdMasterControl[4]->Press();
    dialog->cmdOK[4]->Press();
  });
  dialogs::script::PushPress(3);
}

}  // namespace qmtest
