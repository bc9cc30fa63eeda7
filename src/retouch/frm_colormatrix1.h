#pragma once
// frmcolormatrix1, the modal retouch dialog, as its caller shows it.
#include <QImage>

#include "platform/toolkit/control_array.h"
#include "platform/toolkit/controls.h"

namespace retouch {

// The main window's pictures the dialog reads on opening and writes on Update.
struct RetouchSurfaces {
  toolkit::PictureBox* PicOriginal = nullptr;  // the background
  toolkit::PictureBox* picActual = nullptr;    // the composed picture; takes the background's size
  QImage* RegionPicture = nullptr;             // target 2: picBoxClip(s) or picBoxClipBpath(s)
  const toolkit::ControlArray<toolkit::ImageBox>* imgLangML = nullptr;  // caption pictures
};

// Shows a fresh retouch dialog modally on the contract in force, then releases it.
void ShowRetouchDialog(const RetouchSurfaces& surfaces);

}  // namespace retouch
