#pragma once
// frmcolormatrix1, the modal retouch dialog. The caller fills the retouch contract of the
// program-wide variables (RetouchTarget, RetouchSprite, RetouchRegion, RetouchKeyColor,
// RetouchHasKey, RetouchTemplateMode, RetouchFile), clears RetouchResult, and shows a fresh
// dialog with ShowRetouchDialog. Update writes the picture shown back into the main
// window's surfaces (and, with a key colour, rewrites RetouchFile through the export
// worker) and sets RetouchResult; Cancel and the close box change nothing.
//
// The undo entries are plain images (UndoStack); the scratch pictures PicTemp, picActual
// and the key probe pictransparency are hidden picture boxes as the tools expect them.
#include <QImage>
#include <QPolygonF>
#include <QProgressBar>
#include <cstdint>
#include <functional>

#include "platform/toolkit/control_array.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/form.h"
#include "retouch/adjust_state.h"
#include "retouch/crop_frame.h"
#include "retouch/crop_handle.h"
#include "retouch/fit_rect.h"
#include "retouch/pixel_array.h"
#include "retouch/pixel_tones.h"
#include "retouch/undo_stack.h"

namespace retouch {

// The main window's pictures the dialog reads on opening and writes on Update.
struct RetouchSurfaces {
  toolkit::PictureBox* PicOriginal = nullptr;  // the background
  toolkit::PictureBox* picActual = nullptr;    // the composed picture; takes the background's size
  QImage* RegionPicture = nullptr;             // target 2: picBoxClip(s) or picBoxClipBpath(s)
  const toolkit::ControlArray<toolkit::ImageBox>* imgLangML = nullptr;  // caption pictures
};

class frmcolormatrix1 : public toolkit::Form {
  Q_OBJECT
 public:
  explicit frmcolormatrix1(const RetouchSurfaces& surfaces, QWidget* parent = nullptr);

  // ---- controls (built as designed in retouch_controls.cpp)
  toolkit::Frame* FraTop = nullptr;
  toolkit::ControlArray<toolkit::CommandButton> cmdMain;  // 0 Reset Image, 1 Undo, 2 Redo, 3 Update, 4 Cancel
  toolkit::PictureBox* picDisplay = nullptr;              // the view
  toolkit::Shape* shpCrop = nullptr;                      // the crop frame, on the view
  toolkit::ControlArray<CropHandle> lblHand;              // the crop handles 0..7, on the view
  toolkit::Shape* shpLine = nullptr;                      // separator below the view
  toolkit::PictureBox* picFraControls = nullptr;          // the control area
  QProgressBar* ProgressBar = nullptr;
  toolkit::Label* lblpicsize = nullptr;
  toolkit::Frame* FraMaster = nullptr;                             // the tool bar
  toolkit::ControlArray<toolkit::CommandButton> cmdMasterControl;  // tools 0..7
  toolkit::ControlArray<toolkit::Frame> Fra;                       // tool panels 0..7
  toolkit::ControlArray<toolkit::CommandButton> cmdOK;             // 0..7, one a panel
  toolkit::ControlArray<toolkit::CommandButton> cmdCancel;         // 0..7, one a panel
  toolkit::ControlArray<toolkit::CommandButton> cmdControl;        // step buttons 0..13
  toolkit::ControlArray<toolkit::CommandButton> cmdReset;          // reset buttons 0..7
  toolkit::ControlArray<toolkit::Label> lblControlv;               // value labels 0..6
  toolkit::ControlArray<toolkit::Label> lbl;                       // panel captions 0..7
  toolkit::ControlArray<toolkit::ImageBox> imgLangx;               // their caption pictures
  toolkit::PictureBox* picHueDemo = nullptr;                       // the hue strip, 360 x 15
  toolkit::PictureBox* PicTemp = nullptr;          // hidden: the Hue and Sepia result
  toolkit::PictureBox* picActual = nullptr;        // hidden: the preview at the view's size
  toolkit::PictureBox* pictransparency = nullptr;  // hidden: the 20 x 20 key-colour probe

  // ---- state
  UndoStack Undo;             // picUndo(1..UndoTop), UndoCurrent
  AdjustState Adjust;         // AdjustMatrix, StepCount, lblControlv, lblcontrol, reset states
  bool RetouchBusy = false;   // an adjustment is being computed
  IntRect PreviewRect;        // where the last preview put the current entry in the view
  CropFrame Crop;             // shpCrop's Left, Top, Width, Height
  int16_t TwipsX = 15, TwipsY = 15;

  // ---- routines of the dialog
  void ResetColorMatrix();
  void EnableToolButtons();
  void LoadSourcePicture();
  void ArrangeControls();
  void ApplyLanguage();
  void RenderPreview();
  void ApplyColorMatrix(const QImage& source, QImage& target);
  void ShowTempPicture();
  void PlaceCropHandles();
  void DrawCropPreview();
  void ApplyCrop();
  // Shows the width and height of a picture in lblpicsize ("1920 X 1200").
  void ShowSize(int width, int height);

  // ---- event handlers
  void cmdMain_Click(int index);
  void cmdOK_Click(int index);
  void cmdCancel_Click(int index);
  void cmdMasterControl_Click(int index);
  void cmdControl_Click(int index);
  void cmdReset_Click(int index);
  void picHueDemo_MouseDown(int x);
  void lblHand_MouseDown(int index, Qt::MouseButton button, int x, int y);
  void lblHand_MouseMove(int index, Qt::MouseButtons buttons, int x, int y);
  void lblHand_MouseUp(int index);
  void picDisplay_MouseDown(int x, int y);
  void picDisplay_MouseMove(Qt::MouseButtons buttons, int x, int y);
  void picDisplay_MouseUp(Qt::MouseButton button);

  // Scripted answers press the top bar: 0 Reset Image .. 3 Update, 4 Cancel.
  void PressButton(int index) override { cmdMain_Click(index); }

  // True while the crop tool is open (its tool button is the disabled one).
  bool CropActive() const;
  // Whether a hue was picked on the strip since the Hue panel opened (or was reset).
  bool HuePicked() const { return huePicked_; }

 protected:
  void Form_Load() override;
  void Form_Unload(bool& cancel) override;

 private:
  void BuildControls();
  void ConnectControls();
  void SetCaptionsFromText();
  void SetCaptionsFromPictures();
  void DrawHueStrip();
  void Sepia();
  void OpenCrop();
  void ShowCropSize();
  void SyncLabels();
  void EndBusy();
  void KeyRestore(QImage& result, const std::function<void(QImage&)>& adjust);
  // A tone pass over the current picture with the progress bar, and over the key probe when
  // the picture has a key colour.
  QImage TonePass(const std::function<void(PixelArray2D&, const ColumnProgress&)>& tone);
  void HandBack();
  QImage ScaledEntry(const IntRect& r);

  RetouchSurfaces s_;
  bool huePicked_ = false;
  bool closeAsked_ = false;  // the close box was pressed while busy: close when idle
  QPolygonF cropRegion_;     // the frame's hit region
  QPoint handleGrab_;
  QPoint dragStart_;
  QPoint dragFrameStart_;
  bool dragging_ = false;
  QImage scaled_;            // the current entry scaled into PreviewRect, kept between steps
  qint64 scaledKey_ = 0;
  IntRect scaledRect_;
};

// The caption rule of the dialog: the phrase trimmed and in lower case, its first letter in
// upper case, at most 50 characters.
QString RetouchCaption(const QString& phrase);

// Shows a fresh retouch dialog modally on the contract in force, then releases it.
void ShowRetouchDialog(const RetouchSurfaces& surfaces);

}  // namespace retouch
