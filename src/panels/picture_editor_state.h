#pragma once
// State of the insert-picture editor kept by the main window's panels: the crop limits and
// the placement frame the last editor call left, and the drags of the frame and its grips.
// Everything is in editor pixels (the inner area of picInsert).
#include <QRegion>
#include <array>
#include <cstdint>

#include "records/records.h"

namespace panels {

// A rectangle of single-precision values: the placement frame shpSpriteInsert and its
// hidden copy Shpold.
struct FrameRect {
  float Left = 0, Top = 0, Width = 0, Height = 0;
  friend bool operator==(const FrameRect&, const FrameRect&) = default;
};

struct PictureEditorState {
  // Written by ShowPictureEditor and ShowPictureEditor2.
  records::IntRect MaxCrop;           // the default crop; its size bounds a resize
  float CropAspect = 0;                 // crop height / crop width
  int32_t MinCropWidth = 40, MinCropHeight = 40;
  std::array<records::IntPoint, 4> CropCorners{};  // top-left, top-right, bottom-right, bottom-left
  QRegion CropRegion;                   // hit region of the frame for a move

  FrameRect Frame;   // shpSpriteInsert as placed (its widget shows it rounded)
  FrameRect Shpold;  // the frame as the editor last placed it; the anchor of a move

  // Drags (picture_editor_drag.cpp).
  bool CropMoving = false;
  float CropPressX = 0, CropPressY = 0;
  int32_t CropStartLeft = 0, CropStartTop = 0, CropStartWidth = 0, CropStartHeight = 0;
  int32_t CropStartRight = 0, CropStartBottom = 0;
  // Grab point of an editor-box drag when the window has no canvas editing (tests); the
  // window shares the canvas's DragStartX and DragStartY.
  int32_t DragStartX = 0, DragStartY = 0;
};

}  // namespace panels
