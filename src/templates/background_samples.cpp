// The background-sample library: the grid of thumbnails of "SampleIcons.mdb" and a pick
// that makes a sample the background or the picture of a region of the selected object.
#include <QPixmap>

#include "canvas/document.h"
#include "canvas/edit_link.h"
#include "canvas/load_picture_gdiplus.h"
#include "canvas/region_pictures.h"
#include "canvas/window_link.h"
#include "common/program_state.h"
#include "panels/panels_services.h"
#include "panels/working_copy.h"
#include "platform/files/files.h"
#include "platform/gdi/picture_bytes.h"
#include "platform/imagedb/image_database.h"
#include "templates/sample_library.h"
#include "templates/templates_services.h"

namespace templates {

namespace {

// The colour laid under a PNG sample for a region and also the key passed for its working copy.
// Both uses must stay equal, or the key would no longer match the filled area.
constexpr uint32_t kRegionKey = 0x41403F;

}  // namespace

// Fills the name list, makes boxes for the samples beyond the first row, fetches the thumbnails
// and sets the scroll range. The boxes of the first row must already exist, since they are placed
// without a check.
void TemplateServices::LoadBackgroundSamples() {
  for (int i = 0; i < kSamplesPerRow; ++i) {
    const QPoint at = SamplePlace(i);
    w_.imgBack[i]->setGeometry(at.x(), at.y(), kSampleSize, kSampleSize);
  }
  const QString database = files::AppPathJoin("\\ShapeData\\SampleIcons.mdb");
  // Without a sample database the library is simply empty.
  if (files::FileExists(database)) ListImageNames(*w_.LstSamples, database);
  else w_.LstSamples->Clear();
  // The list is the one source for the count: box i, list entry i and thumbnail i all belong to
  // the same sample, and imgBack_Click relies on that.
  const int n = w_.LstSamples->ListCount();
  const SampleGrid grid = SampleGridFor(n);
  for (int i = kSamplesPerRow; i < n; ++i) {
    // A box made by an earlier load is kept and not connected again, so one click still gives one
    // pick.
    if (w_.imgBack.Has(i)) continue;
    auto* b = w_.imgBack.Load(i, new toolkit::ImageBox(w_.picBackIcon));
    b->SetStretch(true);
    b->setFrameShape(w_.imgBack[0]->frameShape());
    QObject::connect(b, &toolkit::ImageBox::Click, &w_, [this, i] { imgBack_Click(i); });
  }
  w_.picBackIcon->SetSize(w_.picBackIcon->width(), grid.Height);

  if (n > 0) {
    imagedb::ImageDatabase db;
    std::vector<QString> names;
    for (int i = 0; i < n; ++i) names.push_back(w_.LstSamples->List(i).trimmed());
    // Every thumbnail in one run of the database reader.
    std::vector<imagedb::ImageDatabase::Fetched> pictures;
    // If the database does not open, the vector stays empty. The size test in the loop below then
    // lets the boxes be placed and shown without a new picture.
    if (db.Open(database.toStdString())) pictures = db.FetchImages(names);
    for (int i = 0; i < n; ++i) {
      toolkit::ImageBox* b = w_.imgBack[i];
      if (i < static_cast<int>(pictures.size()) && pictures[i].lookup == imagedb::Lookup::Found) {
        const auto& bytes = pictures[i].bytes;
        b->SetPicture(QPixmap::fromImage(gdi::DecodePictureBytes(bytes.data(), bytes.size())));
      }
      const QPoint at = SamplePlace(i);
      b->setGeometry(at.x(), at.y(), kSampleSize, kSampleSize);
      b->show();
      b->raise();
    }
  }
  // The first row's places stay in view, empty and framed, when there are fewer samples.
  for (int i = n; i < kSamplesPerRow; ++i) w_.imgBack[i]->show();
  // The scroll value is the distance by which picBackIcon moves up. A small step is one row and a
  // large step is the number of rows in view.
  w_.vscrollBack->SetMin(0);
  w_.vscrollBack->SetMax(grid.ScrollMax);
  w_.vscrollBack->SetSmallChange(kSamplePitch);
  w_.vscrollBack->SetLargeChange(kSamplePitch * kSampleRowsShown);
}

// Connects the boxes that exist at the time of the call. It has to run before
// LoadBackgroundSamples adds more, because those connect themselves and would otherwise answer
// each click twice.
void TemplateServices::ConnectSamples() {
  for (const auto& [i, b] : w_.imgBack)
    QObject::connect(b, &toolkit::ImageBox::Click, &w_, [this, i = i] { imgBack_Click(i); });
  // Follows the thumb while it is dragged and after every change.
  QObject::connect(w_.vscrollBack, &QScrollBar::valueChanged, &w_,
                   [this](int value) { w_.picBackIcon->move(w_.picBackIcon->x(), -value); });
}

int TemplateServices::SampleCount() const { return w_.LstSamples->ListCount(); }

// Gets a picture either from the PNG folder or through FetchSample, depending on the name; a null
// image means it could not be had. The optional pngFile is written only for a PNG sample whose
// file name is known, and is set before the picture is loaded. Callers therefore start with an
// empty string and check the image first.
QImage TemplateServices::SamplePicture(const QString& name, QString* pngFile) {
  if (!IsPngSample(name)) return FetchSample(name);
  const QString file = PngSampleFile(name);
  if (file.isEmpty()) return QImage();
  if (pngFile) *pngFile = file;
  return canvas::LoadWorkingPicture((files::AppPath() + "/PNG files/" + file).toStdString());
}

void TemplateServices::imgBack_Click(int index) {
  auto& P = common::Program();
  P.NothingToSave = false;
  // Boxes of the first row stay clickable without a sample behind them. With an empty list, a
  // click on box 0 stops here because 0 >= 0.
  if (index < 0 || index >= w_.LstSamples->ListCount() || !n_.Panels) return;
  const int16_t target = w_.W.LibraryTarget;
  // Target 0 means the background. Targets 1 and 2 both lead to PickRegionSample, which finds the
  // region from the editor's state and not from this number.
  if (target != 0 && target != 1 && target != 2) return;
  const QString name = w_.LstSamples->List(index).trimmed();
  // A sample whose picture cannot be had changes nothing.
  QString pngFile;
  const QImage source = SamplePicture(name, &pngFile);
  if (source.isNull()) return;
  if (target == 0) PickBackgroundSample(name, pngFile, source);
  else PickRegionSample(name, pngFile, source);
  // Set once more so that the flag is false after the pick, whatever the called functions did to
  // it.
  P.NothingToSave = false;
}

// Puts the sample into one region of the selected object: it records where the picture comes from,
// resets mirror and orientation, switches the region to a picture fill and then reopens the
// editor. It uses n_.Panels and the source unchecked, as imgBack_Click has tested both.
void TemplateServices::PickRegionSample(const QString& name, const QString& pngFile, const QImage& source) {
  auto& doc = *n_.Doc;
  auto& W = w_.W;
  const int s = doc.CurSprite;
  // Slot 0 belongs to the background, so a selected object starts at 1.
  if (s < 1 || s >= canvas::kSlotCount) return;
  auto& sp = doc.Sprites[s];
  if (W.TemplateMode == 1) {
    W.TemplateUntouched = false;
    // Both sides are trimmed and lowered, so the placeholder is recognised despite padding or
    // different case. Text the user has changed does not match and stays.
    const QString placeholder = common::Phrase(11).trimmed().toLower();
    if (sp.Text.Text.Trimmed().toLower() == placeholder) {
      sp.HasText = 0;
      sp.Text.Text = QString();
    }
  }

  QImage preview = source;
  if (!pngFile.isEmpty()) {
    canvas::LoadPictureOptions o;
    o.BackColor = static_cast<int32_t>(kRegionKey);
    o.RetainRatio = true;
    int32_t width = -1, height = -1;
    preview = canvas::LoadPictureGDIPlus(source, width, height, o);
  }
  picPreview_ = preview;
  // The region is the one whose picture the editor shows; a region the editor does not
  // name takes nothing.
  int region = 0;
  // If both regions have the same path number, region 1 takes the picture.
  if (W.EditorRegion == sp.Region1Path) region = 1;
  else if (W.EditorRegion == sp.Region2Path) region = 2;
  if (region == 0) return;
  const bool one = region == 1;
  const int16_t regionPath = one ? sp.Region1Path : sp.Region2Path;

  auto& file = one ? sp.Pic1File : sp.Pic2File;
  int16_t& fromFile = one ? doc.PicFromFile[s].Region1 : doc.PicFromFile[s].Region2;
  if (!pngFile.isEmpty()) {
    // Has guards the index, since the option may not exist. With "Oak.png", region 1 stores
    // "QMROak.png" and region 2 the full path in the PNG folder.
    if (w_.OptTN.Has(1) && w_.OptTN[1]->Value()) {
      // The authoring option: the library's own names, no working copy.
      file = one ? "QMR" + pngFile : files::AppPath() + "/PNG files/" + pngFile;
    } else {
      // The counter goes into the copy's name, so a new pick does not reuse the name of the one
      // before. After INT32_MAX it restarts at 1, because adding one would overflow.
      doc.TempFileCounter = doc.TempFileCounter == INT32_MAX ? 1 : doc.TempFileCounter + 1;
      const QString copy = panels::ScratchFile(SampleCopyName(pngFile, region, doc.TempFileCounter));
      panels::WriteKeyedCopy(preview, copy, kRegionKey);
      file = copy;
    }
    // -1 marks a picture that comes from a file, 0 one that is known by its name in the sample
    // database.
    fromFile = -1;
  } else {
    file = name;
    fromFile = 0;
  }
  (one ? sp.Pic1Mirror : sp.Pic2Mirror) = 0;
  (one ? sp.Pic1Orientation : sp.Pic2Orientation) = 0;
  // InCodeChange tells handlers that the code and not the user moves the control;
  // cmbCategories_Click, for one, returns at once while it is set. It must be lowered straight
  // afterwards, or real clicks would be ignored too.
  W.InCodeChange = true;
  w_.chkMirror[0]->SetValue(0);
  W.InCodeChange = false;
  (one ? sp.Region1HasPic : sp.Region2HasPic) = -1;
  // The path number is checked because it indexes PathTable; a negative one has no entry to mark.
  if (regionPath >= 0 && regionPath <= records::kMaxPaths) doc.PathTable[s][regionPath].FillType = records::FillPicture;
  W.InCodeChange = true;
  w_.optFillType[3]->SetValue(true);
  W.InCodeChange = false;
  (one ? doc.Pic1Active : doc.Pic2Active)[s] = -1;
  w_.FraFillTrans->show();
  (one ? sp.Refit1 : sp.Refit2) = -1;
  (one ? doc.picBoxClip : doc.picBoxClipBpath)[s] = preview;
  W.RedrawReason = 0;
  int16_t slot = static_cast<int16_t>(s);
  if (one) n_.Panels->ShowPictureEditor(slot);
  else n_.Panels->ShowPictureEditor2(slot);
  W.PicturePanelMode = 2;
  n_.Panels->ShowPicturePanel(W.PicturePanelMode);
  if (n_.Canvas) n_.Canvas->RedrawPicture();
}

// Makes the sample the background and gives the canvas the size of the picture. A PNG sample is
// laid over the panel colour and kept as a working copy, while a database sample is stored by name
// alone.
void TemplateServices::PickBackgroundSample(const QString& name, const QString& pngFile, const QImage& source) {
  auto& doc = *n_.Doc;
  auto& W = w_.W;
  auto& P = common::Program();
  // Asked only when objects exist. A false answer ends the pick before the background record is
  // touched.
  if (doc.SpriteCount > 0 && !n_.Panels->ClearCanvasByShapes()) return;
  auto& m = doc.TemplateMaster;
  m.BackgroundKind = records::BackgroundPicture;
  // The new picture starts unturned and unmirrored, whatever was set for the one before.
  m.BackTurns = 0;
  m.BackMirror = 0;
  QImage preview = source;
  if (!pngFile.isEmpty()) {
    // Held over the panel colour, which is also the key of its working copy.
    const uint32_t panel = w_.lblcolor[2]->BackColor();
    canvas::LoadPictureOptions o;
    o.BackColor = static_cast<int32_t>(panel);
    o.RetainRatio = true;
    int32_t width = -1, height = -1;
    preview = canvas::LoadPictureGDIPlus(source, width, height, o);
    doc.PicFromFile[0].Region1 = -1;
    m.BackColor = static_cast<int32_t>(panel);
    // Buttons 2 and 3 are hidden for a PNG sample and shown for a database sample. The last button
    // set is 1 in this branch and 3 in the other.
    w_.optBackground[2]->hide();
    w_.optBackground[3]->hide();
    W.InCodeChange = true;
    w_.optBackground[3]->SetValue(true);
    W.InCodeChange = false;
    // The background passes region 0 and number 0, where a region copy passes its region and the
    // running counter.
    const QString copy = panels::ScratchFile(SampleCopyName(pngFile, 0, 0));
    panels::WriteKeyedCopy(preview, copy, panel);
    m.BackgroundFile = panels::StoredCopyName(copy);
    W.ColorTarget = 5;
    W.InCodeChange = true;
    w_.optBackground[1]->SetValue(true);
    W.InCodeChange = false;
    w_.FraColorWheel->show();
  } else {
    m.BackgroundFile = name;
    w_.optBackground[2]->show();
    w_.optBackground[3]->show();
    P.SaveTransparent = false;
    doc.PicFromFile[0].Region1 = 0;
    W.InCodeChange = true;
    w_.optBackground[3]->SetValue(true);
    W.InCodeChange = false;
    w_.FraColorWheel->hide();
  }
  picPreview_ = preview;
  w_.PicOriginal->SetPicture(preview, true);
  w_.picActual->SetSize(preview.width(), preview.height());
  w_.picActualColor->SetSize(preview.width(), preview.height());
  w_.FraGrad->hide();
  if (n_.Panels->Neighbours().Edit) n_.Panels->Neighbours().Edit->DeselectSprite();
  if (n_.Canvas) n_.Canvas->Session().View().TruePicRect = {};
  // The new size must be in place before the redraw and the fit test below, which both belong to
  // the new picture.
  P.CanvasWidth = preview.width();
  P.CanvasHeight = preview.height();
  w_.cmdRetouch[0]->show();
  W.InCodeChange = true;
  w_.chkMirror[1]->SetValue(0);
  W.InCodeChange = false;

  w_.picDisplay->hide();
  if (n_.Canvas) {
    // The view refresh is held back during the redraw, because FitOrFullView sets the view right
    // after it. picDisplay is hidden around both, so the steps between are not seen.
    W.NoViewRefresh = true;
    n_.Canvas->RedrawPicture();
    W.NoViewRefresh = false;
    // Both sides must be strictly smaller: a canvas of 800 by 600 in a display 800 wide does not
    // count as fitting, and 0 is passed.
    const bool fits = P.CanvasWidth < w_.picDisplay->width() && P.CanvasHeight < w_.picDisplay->height();
    n_.Canvas->FitOrFullView(fits ? 1 : 0);
  }
  w_.picDisplay->show();
}

}  // namespace templates
