// Photographs in the regions of an object: loading a file into the active region, the
// editor tool bar's turns, mirror and "Full Image", and the pixel tests for a colour.
#include <QTransform>

#include "canvas/document.h"
#include "canvas/load_picture_gdiplus.h"
#include "canvas/object_commands.h"
#include "canvas/region_pictures.h"
#include "canvas/window_link.h"
#include "common/colors.h"
#include "common/paths.h"
#include "common/program_state.h"
#include "panels/panels_services.h"
#include "panels/picture_rules.h"
#include "panels/working_copy.h"
#include "platform/files/files.h"

namespace panels {

namespace {

constexpr uint32_t kRegionKey = 0x41403F;  // region pictures are held and keyed on it

}  // namespace

void PanelServices::ConnectRegionPictures() {
  QObject::connect(w_.cmdNewPicture, &toolkit::CommandButton::Click, &w_, [this] { cmdNewPicture_Click(); });
  QObject::connect(w_.cmdMirror[0], &toolkit::CommandButton::Click, &w_, [this] { cmdMirror_Click(0); });
  for (int i = 0; i < 2; ++i)
    QObject::connect(w_.imgRotpicinsert[i], &toolkit::ImageBox::Click, &w_, [this, i] { imgRotpicinsert_Click(i); });
  QObject::connect(w_.cmdfullshape, &toolkit::CommandButton::Click, &w_, [this] { cmdfullshape_Click(); });
  // The tool bar shows the move pointer (dragging it moves the editor); its commands show
  // the arrow.
  for (QWidget* c : {static_cast<QWidget*>(w_.chkMirror[0]), static_cast<QWidget*>(w_.cmdfullshape),
                     static_cast<QWidget*>(w_.imgRotpicinsert[0]), static_cast<QWidget*>(w_.imgRotpicinsert[1]),
                     static_cast<QWidget*>(w_.cmdMirror[0])})
    c->setCursor(Qt::ArrowCursor);
}

bool PanelServices::PictureHasColor(const QImage& image, uint32_t colour) {
  if (image.isNull()) return false;
  const QImage pixels = image.depth() == 32 ? image : image.convertToFormat(QImage::Format_RGB32);
  const QRgb want = common::OleToRgb(colour) & 0xFFFFFF;
  for (int y = 0; y < pixels.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
    for (int x = 0; x < pixels.width(); ++x)
      if ((row[x] & 0xFFFFFF) == want) return true;
  }
  return false;
}

bool PanelServices::PictureHasColor(const toolkit::PictureBox& box, uint32_t colour) const {
  return PictureHasColor(box.Image(), colour);
}

bool PanelServices::PictureHasBackColor(const toolkit::PictureBox& box, uint32_t backColor) const {
  return PictureHasColor(box.Image(), backColor);
}

int PanelServices::ActiveRegionOf(int slot, bool region2) const {
  const auto& sp = n_.Doc->Sprites[slot];
  const int16_t active = w_.W.ActiveRegion;
  if (!region2) return active == sp.Region1Path ? 1 : 0;
  return active == sp.Region2Path && sp.Kind == records::SpriteRegion2Picture ? 2 : 0;
}

void PanelServices::RebuildEditor(int region) {
  int16_t s = n_.Doc->CurSprite;
  if (region == 1) ShowPictureEditor(s);
  else ShowPictureEditor2(s);
}

void PanelServices::LoadRegionPicture(QString& path) {
  auto& doc = *n_.Doc;
  const int s = doc.CurSprite;
  if (s < 1 || s >= canvas::kSlotCount) return;
  const int region = ActiveRegionOf(s, false) ? 1 : ActiveRegionOf(s, true);
  if (region == 0) return;
  // Decoded first: a file that cannot be read leaves the region as it was, rather than an
  // empty picture the editor and "Full Image" cannot measure.
  const QString file = path.trimmed();
  canvas::PictureFile picture(file);
  canvas::LoadPictureOptions o;
  o.BackColor = static_cast<int32_t>(common::kLoaderBackColor);
  QImage loaded = LoadChosenPicture(picture, o, common::Program().MinPixels);
  if (picture.Unreadable()) return;

  auto& sp = doc.Sprites[s];
  const bool one = region == 1;
  (one ? sp.Pic1File : sp.Pic2File) = path;
  (one ? sp.Pic1Orientation : sp.Pic2Orientation) = 0;
  (one ? sp.Pic1Mirror : sp.Pic2Mirror) = 0;
  w_.W.InCodeChange = true;
  w_.chkMirror[0]->SetValue(0);
  w_.W.InCodeChange = false;
  (one ? sp.Region1HasPic : sp.Region2HasPic) = -1;
  const int16_t regionPath = one ? sp.Region1Path : sp.Region2Path;
  if (regionPath >= 0 && regionPath <= records::kMaxPaths) doc.PathTable[s][regionPath].FillType = records::FillPicture;
  w_.W.InCodeChange = true;
  w_.optFillType[3]->SetValue(true);
  w_.W.InCodeChange = false;
  (one ? doc.Pic1Active : doc.Pic2Active)[s] = -1;
  w_.FraFillTrans->show();
  (one ? sp.Refit1 : sp.Refit2) = -1;
  int16_t& fromFile = one ? doc.PicFromFile[s].Region1 : doc.PicFromFile[s].Region2;
  fromFile = 0;
  QImage& box = one ? doc.picBoxClip[s] : doc.picBoxClipBpath[s];

  box = std::move(loaded);

  if (common::GetFileExtension(file) == "png" && PictureHasColor(box, common::kLoaderBackColor)) {
    // Transparent areas: the picture at its own size on the region key, and a working
    // copy with the key made transparent, from which the compositor draws the region.
    fromFile = -1;
    o.BackColor = static_cast<int32_t>(kRegionKey);
    o.RetainRatio = true;
    int32_t ownW = -1, ownH = -1;
    box = picture.Load(ownW, ownH, o);
    // Numbered, so that two pictures of one name from different folders keep apart.
    const QString folder = files::AppPathJoin("\\TempFiles");
    files::CreateFolder(folder);
    const QString copy = QString::fromStdString(
        canvas::WorkingCopyName(doc, folder.toStdString(), common::GetFileName(file)).string());
    WriteKeyedCopy(box, copy, kRegionKey);
    (one ? sp.Region1HasPic : sp.Region2HasPic) = -1;
    (one ? sp.Pic1File : sp.Pic2File) = StoredCopyName(copy);
  }

  w_.W.RedrawReason = 0;
  RebuildEditor(region);
  w_.W.PicturePanelMode = 2;
  ShowPicturePanel(w_.W.PicturePanelMode);
  if (n_.Canvas) n_.Canvas->RedrawPicture();
}

void PanelServices::cmdNewPicture_Click() {
  if (n_.Doc->CurSprite == -1) return;
  const std::optional<QString> chosen = ChoosePictureFile();
  if (!chosen) return;
  MarkCompositionChanged();
  QString path = *chosen;
  LoadRegionPicture(path);
  if (n_.Canvas) n_.Canvas->RedrawPicture();
  w_.picDisplay->setFocus();
}

void PanelServices::imgRotpicinsert_Click(int index) {
  auto& doc = *n_.Doc;
  const int s = doc.CurSprite;
  if (s < 1 || s >= canvas::kSlotCount) return;
  auto& sp = doc.Sprites[s];
  const bool clockwise = index == 1;
  for (int region : {1, 2}) {
    if (!ActiveRegionOf(s, region == 2)) continue;
    int16_t& orientation = region == 1 ? sp.Pic1Orientation : sp.Pic2Orientation;
    orientation = TurnedOrientation(orientation, region == 1 ? sp.Pic1Mirror : sp.Pic2Mirror, clockwise);
    QImage& box = region == 1 ? doc.picBoxClip[s] : doc.picBoxClipBpath[s];
    if (!box.isNull()) box = box.transformed(QTransform().rotate(clockwise ? 90 : 270));
    MarkCompositionChanged();
    w_.W.RedrawReason = 0;
    RebuildEditor(region);
    if (n_.Canvas) n_.Canvas->RedrawPicture();
  }
}

void PanelServices::cmdMirror_Click(int index) {
  toolkit::CheckBox* box = w_.chkMirror[index];
  box->SetValue(box->Value() == 0 ? 1 : 0);
}

void PanelServices::cmdfullshape_Click() {
  auto& doc = *n_.Doc;
  const int s = doc.CurSprite;
  if (s < 1 || s >= canvas::kSlotCount) return;
  auto& sp = doc.Sprites[s];
  sp.Refit1 = -1;
  if (w_.W.ActiveRegion != sp.Region1Path) return;
  // An empty picture or empty bounds give no shape to take.
  if (!FitObjectToPicture(doc, s, doc.picBoxClip[s].size())) return;
  MarkCompositionChanged();
  w_.W.RedrawReason = 3;
  sp.Refit1 = -1;
  RebuildEditor(1);
  if (n_.Canvas) n_.Canvas->RedrawPicture();
}

}  // namespace panels
