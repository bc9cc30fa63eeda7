// " Picture" of the object button bar: a photograph chosen in the open dialog goes
// straight into region 1 of the selected object, the way a template placeholder is filled.
#include "canvas/document.h"
#include "canvas/window_link.h"
#include "common/program_state.h"
#include "panels/panels_services.h"
#include "panels/picture_file_filter.h"
#include "platform/dialogs/common_dialogs.h"

namespace panels {

void PanelServices::LoadRegion1PictureFromDialog() {
  dialogs::FileDialogRequest request;
  request.filter = PictureOpenFilter();
  w_.W.LastClickSource = 3;
  const std::optional<QString> path = dialogs::GetOpenFileName(request, &w_);
  if (!path) return;  // cancelled: nothing changes
  LoadRegion1Picture(*path);
}

void PanelServices::LoadRegion1Picture(const QString& path) {
  if (!HasSelection()) return;
  auto& W = w_.W;
  canvas::Document& doc = *n_.Doc;
  const int16_t s = doc.CurSprite;
  canvas::SpriteRecord& sp = doc.Sprites[s];

  // The region-picture loader does the loading as "New picture" does: size limits, a new
  // photograph unturned and unmirrored, and a keyed working copy for a transparent PNG, so
  // that nothing later writes into the user's own file.
  const int16_t activeBefore = W.ActiveRegion, editorBefore = W.EditorRegion, modeBefore = W.PicturePanelMode;
  const qint64 pictureBefore = doc.picBoxClip[s].cacheKey();
  W.ActiveRegion = sp.Region1Path;
  W.EditorRegion = W.ActiveRegion;
  QString file = path;
  LoadRegionPicture(file);
  if (doc.picBoxClip[s].cacheKey() == pictureBefore) {
    // A file the loader cannot read leaves the object as it was, placeholder text and all.
    W.ActiveRegion = activeBefore;
    W.EditorRegion = editorBefore;
    return;
  }
  MarkCompositionChanged();
  // An open editor stays open; otherwise the thumbnail shows the new picture.
  W.PicturePanelMode = modeBefore == 0 ? 2 : modeBefore;
  ShowPicturePanel(W.PicturePanelMode);
  w_.cmdfullshape->hide();
  // The placeholder text ("Click to select" in the current language) goes.
  if (sp.Text.Text.Trimmed().toLower() == common::Phrase(11).trimmed().toLower()) {
    sp.HasText = 0;
    sp.Text.Text = QString();
  }
  if (n_.Canvas) n_.Canvas->RedrawPicture();
  w_.picDisplay->setFocus();
}

}  // namespace panels
