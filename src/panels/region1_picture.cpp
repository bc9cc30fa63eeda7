// " Picture" of the object button bar: a photograph chosen in the open dialog goes
// straight into region 1 of the selected object, the way a template placeholder is filled.
#include "canvas/document.h"
#include "canvas/load_picture_gdiplus.h"
#include "canvas/window_link.h"
#include "common/colors.h"
#include "common/paths.h"
#include "common/program_state.h"
#include "panels/panels_services.h"
#include "panels/picture_file_filter.h"
#include "platform/dialogs/common_dialogs.h"

namespace panels {

namespace {
// True when some pixel of `picture` has exactly the red, green and blue of OLE `colour`.
bool HasColour(const QImage& picture, uint32_t colour) {
  const QImage img = picture.convertToFormat(QImage::Format_RGB32);
  const QRgb want = common::OleToRgb(colour) & 0xFFFFFF;
  for (int y = 0; y < img.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    for (int x = 0; x < img.width(); ++x)
      if ((row[x] & 0xFFFFFF) == want) return true;
  }
  return false;
}
}  // namespace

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
  int16_t s = doc.CurSprite;
  canvas::SpriteRecord& sp = doc.Sprites[s];

  // Load first: a file the loader cannot read leaves the object as it was, rather than
  // marking the region as holding a picture it does not have.
  int32_t width = -1, height = -1;
  const QImage picture = canvas::LoadPictureGDIPlus(path, width, height);
  if (picture.isNull()) return;

  sp.Pic1File = path;
  common::Program().NothingToSave = false;
  // A new photograph starts unturned and unmirrored; the old picture's turns would
  // otherwise be applied to it when it is drawn from its file.
  sp.Pic1Orientation = 0;
  sp.Pic1Mirror = 0;
  {
    const bool was = W.InCodeChange;
    W.InCodeChange = true;
    if (auto* c = w_.chkMirror.Get(0)) c->SetValue(sp.Pic1Mirror != 0 ? 1 : 0);
    W.InCodeChange = was;
  }
  doc.Pic1Active[s] = -1;
  sp.Region1HasPic = -1;
  W.ActiveRegion = sp.Region1Path;
  W.EditorRegion = W.ActiveRegion;
  doc.PathTable[s][W.ActiveRegion].FillType = templates::FillPicture;
  SelectInCode(w_.optFillType.Get(3));
  w_.FraFillTrans->show();
  sp.Refit1 = -1;  // the editor fits a fresh crop
  doc.picBoxClip[s] = picture;
  // A PNG whose transparent pixels the loader painted in its key colour is drawn from its file.
  const bool keyed = common::GetFileExtension(path) == QLatin1String("png") && HasColour(picture, common::kLoaderBackColor);
  doc.PicFromFile[s].Region1 = keyed ? -1 : 0;
  W.RedrawReason = 0;
  ShowPictureEditor(s);
  if (W.PicturePanelMode == 0) W.PicturePanelMode = 2;
  ShowPicturePanel(W.PicturePanelMode);
  w_.cmdfullshape->hide();
  // The placeholder text ("Click to select" in the current language) goes.
  if (sp.Text.Text.Trimmed().toLower() == common::Phrase(11).trimmed().toLower()) {
    sp.HasText = 0;
    sp.Text.Text = QString();
  }
  if (n_.Canvas) n_.Canvas->RedrawPicture();
  if (W.TemplateMode == 1) W.TemplateUntouched = false;
  w_.picDisplay->setFocus();
}

}  // namespace panels
