#pragma once
// Window variables of the main window that its subsystems share (shell, canvas, panels,
// templates): modes, flags, screen units, group names, drag and hover. The composition
// itself (sprites, paths, curves, stacking order, the template header, the selection and
// the counters) is the document's. Every value
// starts at 0, False or empty; the main window's initialisation sets the start state.
#include <QString>
#include <array>
#include <cstdint>

namespace form {

inline constexpr int kMaxGroups = 51;  // shape groups and template categories, 1..51

struct WindowState {
  // Modes and flags.
  int16_t TemplateMode = 0;  // 0 free composition, 1 template mode
  bool TemplateUntouched = false;
  bool AskCanvasSize = false;
  bool InCodeChange = false;  // set while code changes a list or option; handlers return at once
  bool NoViewRefresh = false;
  int16_t LastClickSource = 0;  // 1 the canvas, 3 a file dialog of the panels
  bool EyedropperOn = false;
  int16_t PicturePanelMode = 0;  // 0 none, 1 editor, 2 thumbnail
  int16_t RedrawReason = 0;      // 0, 1, 2, 3, 4, 99 (start-up)
  int16_t ActiveRegion = 0;
  int16_t EditorRegion = 0;
  int16_t ColorTarget = 0;
  int16_t ColorSlot = 0;
  int16_t LibraryTarget = 0;  // what a background-sample pick is for: 0 background, 1 region 1, 2 region 2
  int32_t CurrentArgb = 0;
  uint32_t CurrentOle = 0;

  // Screen units, taken at start-up.
  int16_t TwipsPerPixelX = 0;
  int16_t TwipsPerPixelY = 0;

  // Groups found in the data folder: entry k is "Group k+1".
  std::array<QString, kMaxGroups> ShapeGroupNames{};
  std::array<QString, kMaxGroups> TemplateGroupNames{};

  // Drag and hover (-1 none once initialised); the selected object CurSprite and the
  // counters are the document's.
  int16_t DragSprite = 0;
  int16_t CurHandle = 0;
  int16_t HoverSprite = 0;
  bool EditActive = false;
  bool OverSelectedSprite = false;
};

}  // namespace form
