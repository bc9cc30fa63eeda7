// The mirror check boxes: chkMirror(0) mirrors the photograph of the region the editor
// edits, chkMirror(1) the background.
#include "canvas/window_link.h"
#include "form/composition_changes.h"
#include "panels/panels_services.h"
#include "panels/picture_editor_view.h"

namespace panels {

namespace {

// The orientation after a mirror, by the orientation before it (0..7; others stay).
int16_t MirroredOrientation(int16_t o) {
  // The table is its own inverse (0 and 4, 1 and 7, 2 and 6, 3 and 5 swap), so a second mirror
  // restores the orientation.
  static constexpr int16_t kAfter[8] = {4, 7, 6, 5, 0, 3, 2, 1};
  return o >= 0 && o < 8 ? kAfter[o] : o;
}

}  // namespace

void PanelServices::chkMirror_Click(int index) {
  auto& W = w_.W;
  // Code that sets InCodeChange can change the check boxes without mirroring anything.
  if (W.InCodeChange || !n_.Doc) return;
  canvas::Document& doc = *n_.Doc;
  if (index == 1) {
    // The background follows the box's value, while the photograph below is toggled from its
    // stored flag.
    doc.TemplateMaster.BackMirror = w_.chkMirror[1]->Value() == 1 ? -1 : 0;
    if (n_.Canvas) n_.Canvas->ZoomView(2, 1.0f);
    MarkCompositionChanged();
    w_.picDisplay->setFocus();
    return;
  }
  if (index != 0) return;
  int16_t s = doc.CurSprite;
  bool changed = false;
  for (int number : {1, 2}) {
    // RegionOf also refuses a sprite number out of range, so it must come before the indexing
    // below.
    if (!RegionOf(doc, s, W.ActiveRegion, number)) continue;
    records::SpriteRecord& sp = doc.Sprites[s];
    int16_t& mirror = number == 1 ? sp.Pic1Mirror : sp.Pic2Mirror;
    int16_t& orientation = number == 1 ? sp.Pic1Orientation : sp.Pic2Orientation;
    QImage& picture = number == 1 ? doc.picBoxClip[s] : doc.picBoxClipBpath[s];
    mirror = mirror == 0 ? 1 : 0;
    orientation = MirroredOrientation(orientation);
    // The stored image itself is flipped left to right, before the editor call that draws it.
    if (!picture.isNull()) picture = picture.mirrored(true, false);
    // Reason 0 makes RunEditor fit and draw the photograph again, which shows the flipped image.
    W.RedrawReason = 0;
    if (number == 1) ShowPictureEditor(s);
    else ShowPictureEditor2(s);
    if (n_.Canvas) n_.Canvas->RedrawPicture();
    changed = true;
  }
  if (changed) MarkCompositionChanged();
  w_.picDisplay->setFocus();
}

void PanelServices::MarkCompositionChanged() { form::MarkCompositionChanged(w_.W); }

}  // namespace panels
