#pragma once
// What the editor routines and the editor's mouse handlers share: which region of the
// selected object is edited, and placing the frame, its grips and its marks on the form.
#include <optional>

#include "canvas/document.h"
#include "form/main_form.h"
#include "panels/picture_editor_state.h"

namespace panels {

// The region whose photograph the editor works on, with the object's fields of it.
struct EditedRegion {
  int Number = 0;  // 1 or 2
  records::IntRect* Fitted = nullptr;  // Pic1Frame or Pic2Frame of the object
  records::IntRect* Crop = nullptr;
  int16_t* Refit = nullptr;
};
// Region 1 when `activeRegion` is the object's region-1 path, region 2 when it is its
// region-2 path and the object takes a region-2 picture; nothing otherwise (also for no
// object).
std::optional<EditedRegion> RegionOf(canvas::Document& doc, int sprite, int activeRegion, int number);
// Whether path `region` of the object is a region that holds a photograph in use: what
// the editor and its thumbnail may show for it.
bool RegionShowsPicture(const canvas::Document& doc, int sprite, int region);

// The frame control shows the frame (rounded to pixels).
void ShowFrame(form::MainForm& w, const FrameRect& frame);
// The marks shpInsHand around the frame.
void PlaceMarks(form::MainForm& w, const FrameRect& frame);
// The frame, its copy Shpold, the grips lblIns and the marks placed around the frame, and
// the corners and the hit region rebuilt from it.
void PlaceGrips(form::MainForm& w, PictureEditorState& st);

}  // namespace panels
