// The two "Retouch" buttons: the background picture, or the picture of the region being
// edited, goes to the retouch dialog; afterwards the retouched picture comes back into the
// canvas (reloaded from its working copy when it has a transparency key) and the editor.
#include <QEvent>

#include "canvas/document.h"
#include "canvas/load_picture_gdiplus.h"
#include "canvas/region_pictures.h"
#include "canvas/window_link.h"
#include "common/program_state.h"
#include "panels/panels_services.h"
#include "panels/retouch_copies.h"
#include "panels/working_copy.h"
#include "platform/files/files.h"
#include "platform/toolkit/screen.h"
#include "retouch/frm_colormatrix1.h"

namespace panels {

namespace {
// The key of a region picture drawn from its working copy, for both regions.
constexpr uint32_t kRegionPictureKey = 0x41403F;

// The mouse over the editor's Retouch button gives the tool bar its default pointer back,
// as the other tool-bar controls do.
class ToolBarPointer : public QObject {
 public:
  ToolBarPointer(QWidget* toolBar, QObject* parent) : QObject(parent), toolBar_(toolBar) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove)
      toolkit::SetMousePointer(toolBar_, toolkit::MousePointer::Default);
    return false;
  }

 private:
  QWidget* toolBar_;
};
}  // namespace

void PanelServices::ConnectRetouchHandoff() {
  for (const auto& [i, b] : w_.cmdRetouch)
    QObject::connect(b, &toolkit::CommandButton::Click, b, [this, i = i] { cmdRetouch_Click(i); });
  if (auto* b = w_.cmdRetouch.Get(1); b && w_.picfratools) b->installEventFilter(new ToolBarPointer(w_.picfratools, b));
}

void PanelServices::cmdRetouch_Click(int index) {
  if (!n_.Doc) return;
  canvas::Document& doc = *n_.Doc;
  auto& P = common::Program();
  files::CreateFolder(files::AppPathJoin("\\TempFiles"));
  P.RetouchTemplateMode = w_.W.TemplateMode;

  retouch::RetouchSurfaces surfaces;
  surfaces.PicOriginal = w_.PicOriginal;
  surfaces.picActual = w_.picActual;
  surfaces.imgLangML = &w_.imgLangML;
  int region = 0;       // 1 or 2 for a region picture
  int orientation = 0;  // of the region picture
  const int16_t s = doc.CurSprite;
  if (index == 0) {
    P.RetouchSprite = 0;
    P.RetouchKeyColor = w_.PicOriginal->BackColor();
    P.RetouchTarget = 0;
    if (doc.PicFromFile[0].Region1 == -1) {
      P.RetouchHasKey = true;
      P.RetouchKeyColor = static_cast<uint32_t>(doc.TemplateMaster.BackColor);
      P.SaveKeyColor = P.RetouchKeyColor;
    } else {
      P.RetouchHasKey = false;
    }
    P.RetouchFile = StoredCopyFile(doc.TemplateMaster.BackgroundFile.Trimmed());
    P.RetouchResult = 0;
  } else {
    if (s < 1 || s >= canvas::kSlotCount) return;
    const auto& sprite = doc.Sprites[s];
    if (w_.W.ActiveRegion == sprite.Region1Path) region = 1;
    else if (w_.W.ActiveRegion == sprite.Region2Path && sprite.Kind == records::SpriteRegion2Picture) region = 2;
    else return;
    orientation = region == 1 ? sprite.Pic1Orientation : sprite.Pic2Orientation;
    P.RetouchRegion = static_cast<int16_t>(region - 1);
    P.RetouchResult = 0;
    P.RetouchTarget = 2;
    P.RetouchSprite = s;
    QImage& box = region == 1 ? doc.picBoxClip[s] : doc.picBoxClipBpath[s];
    surfaces.RegionPicture = &box;
    // The hidden region boxes keep no back colour of their own: the loader's one shows.
    P.RetouchKeyColor = common::kLoaderBackColor;
    const int16_t fromFile = region == 1 ? doc.PicFromFile[s].Region1 : doc.PicFromFile[s].Region2;
    if (fromFile == -1) {
      P.RetouchHasKey = true;
      P.RetouchKeyColor = kRegionPictureKey;
      const QString name = (region == 1 ? sprite.Pic1File : sprite.Pic2File).Trimmed();
      // The dialog keys the picture on the region key, but the template loaders hold their
      // pictures on the loader's colour: the box is laid on the key from its working file
      // first, so that its transparent parts stay transparent.
      if (const auto file = canvas::ResolvePictureName(name, files::AppPath().toStdString()))
        if (auto onKey = RegionPictureOnKey(QString::fromStdString(file->string()), orientation, box.size(),
                                            kRegionPictureKey))
          box = *onKey;
      P.RetouchFile = RetouchCopyFor(doc, name);
    } else {
      P.RetouchHasKey = false;
    }
  }

  retouch::ShowRetouchDialog(surfaces);
  if (!P.RetouchResult) return;
  // The dialog has put the retouched picture back: the composition is no longer the saved one.
  MarkCompositionChanged();

  if (P.RetouchHasKey) {
    const QString file = P.RetouchFile.trimmed();
    if (!files::FileExists(file)) return;
    if (index == 0) {
      // The dialog wrote the background as it is shown; its working copy stays upright,
      // because every reload mirrors and turns it again.
      const int orientation = canvas::BackgroundOrientation(doc.TemplateMaster);
      WriteUprightCopy(w_.PicOriginal->Image(), orientation, file, static_cast<uint32_t>(doc.TemplateMaster.BackColor));
      doc.TemplateMaster.BackgroundFile = StoredCopyName(file);
      int32_t width = -1, height = -1;
      canvas::LoadPictureOptions options;
      options.BackColor = doc.TemplateMaster.BackColor;
      options.RetainRatio = true;
      const QImage picture = canvas::LoadPictureGDIPlus(file, width, height, options);
      if (picture.isNull()) return;  // the picture the dialog put back stays
      w_.PicOriginal->SetPicture(canvas::ApplyOrientation(picture, orientation));
      w_.picActual->SetSize(w_.PicOriginal->width(), w_.PicOriginal->height());
      w_.picActual->SetPicture(w_.PicOriginal->Image());
      w_.picActualColor->SetSize(w_.picActual->width(), w_.picActual->height());
      w_.picActual->update();
      if (n_.Canvas) n_.Canvas->RedrawPicture();
      return;
    }
    auto& sprite = doc.Sprites[s];
    (region == 1 ? sprite.Pic1File : sprite.Pic2File) = StoredCopyName(file);
    // The copy is drawn turned by the region's orientation: it holds the picture upright.
    WriteUprightCopy(region == 1 ? doc.picBoxClip[s] : doc.picBoxClipBpath[s], orientation, file, kRegionPictureKey);
  } else if (index == 0) {
    if (n_.Canvas) n_.Canvas->RedrawPicture();
    return;
  }

  w_.W.RedrawReason = 0;
  int16_t sprite = s;
  if (region == 1) ShowPictureEditor(sprite);
  else ShowPictureEditor2(sprite);
  w_.W.PicturePanelMode = 1;
  ShowPicturePanel(w_.W.PicturePanelMode);
  if (n_.Canvas) n_.Canvas->RedrawPicture();
}

}  // namespace panels
