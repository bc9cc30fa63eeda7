// A built-in template's records become a picture: the stored per-slot state into the
// working arrays, the placeholder texts, the region pictures, the background with its
// mirror and turns, then the composition and the view.
#include "canvas/document.h"
#include "canvas/load_picture_gdiplus.h"
#include "canvas/region_pictures.h"
#include "canvas/window_link.h"
#include "common/program_state.h"
#include "form/new_background.h"
#include "panels/panels_services.h"
#include "platform/files/files.h"
#include "platform/gdi/picture_bytes.h"
#include "platform/imagedb/image_database.h"
#include "platform/toolkit/screen.h"
#include "templates/picture_source.h"
#include "templates/templates_services.h"

namespace templates {

// Gives a null image when the name is not found or its bytes cannot be decoded. A decoded picture
// is brought to RGB32, so callers get one pixel format without transparency.
QImage TemplateServices::FetchSample(const QString& name) {
  std::vector<uint8_t> bytes;
  const QString db = files::AppPathJoin("\\ShapeData\\Samples.mdb");
  if (imagedb::FetchImage(db.toStdString(), name, bytes) != imagedb::Lookup::Found) return QImage();
  QImage img = gdi::DecodePictureBytes(bytes.data(), bytes.size());
  return img.isNull() ? img : img.convertToFormat(QImage::Format_RGB32);
}

QImage TemplateServices::LoadStoredPicture(const QString& name, bool fromFile, bool region2) {
  // A lookup that finds nothing gives no picture, never the picture of an earlier lookup.
  const PictureSource src = ResolvePictureSource(name, fromFile, region2, files::AppPath());
  if (src.kind == PictureSource::Database) return FetchSample(src.path);
  if (src.kind != PictureSource::File) return QImage();
  int32_t w = -1, h = -1;
  return canvas::LoadPictureGDIPlus(src.path, w, h);
}

// Expects ApplyComposition to have filled the document. Objects get their fonts and region
// pictures first, then the background is chosen and sized, and FinishTemplateBackground turns it
// and composes the result.
void TemplateServices::LoadTemplatePictures() {
  auto& doc = *n_.Doc;
  auto& m = doc.TemplateMaster;
  auto& W = w_.W;
  auto& P = common::Program();
  const int count = std::clamp<int>(m.SpriteCount, 0, records::kMaxObjects);
  // Must come before the loop, which reads the ZOrder and PicFromFile entries copied here.
  RestoreSlotState(count);
  const QString firstFont = w_.cmbFontType->ListCount() > 0 ? w_.cmbFontType->List(0) : QString();
  for (int i = 1; i <= count; ++i) {
    // Goes by stacking position, not by slot: with ZOrder[1] = 3, object 3 is handled first.
    // ActiveRegion and EditorRegion therefore end at the last picture region in stacking order.
    const int s = doc.ZOrder[i];
    // A free position or a number outside 1..count is skipped before it can index the tables.
    if (s == records::ZOrderFree || s < 1 || s > count) continue;
    records::SpriteRecord& sp = doc.Sprites[s];
    const bool slot = SetTemplateFont(sp, firstFont);
    // A user-picture slot gets no region-1 picture, though its region-2 picture is still loaded
    // below. An empty name passes this test, but LoadStoredPicture answers it with a null image,
    // which replaces whatever picBoxClip held.
    if (!slot && sp.Pic1File.Trimmed() != QLatin1String("none")) {
      W.ActiveRegion = W.EditorRegion = sp.Region1Path;
      doc.picBoxClip[s] = LoadStoredPicture(sp.Pic1File.Trimmed(), doc.PicFromFile[s].Region1 != 0, false);
    }
    if (sp.Pic2File.Trimmed() != QLatin1String("none")) {
      W.ActiveRegion = W.EditorRegion = sp.Region2PicPath;
      doc.picBoxClipBpath[s] = LoadStoredPicture(sp.Pic2File.Trimmed(), doc.PicFromFile[s].Region2 != 0, true);
    }
  }

  // Background.
  w_.lblcolor[2]->SetBackColor(static_cast<uint32_t>(m.BackColor));
  w_.cmdfullshape->hide();
  w_.FraBackRotate->setVisible(doc.SpriteCount == 0);
  // The stored size is only a first value; a background picture that loads replaces it with its
  // own size further down.
  P.CanvasWidth = m.Width;
  P.CanvasHeight = m.Height;
  const form::Surfaces surfaces{w_.PicOriginal, w_.picActual, w_.picActualColor};
  QImage back;
  if (m.BackgroundKind == records::BackgroundPicture) {
    // Entry 0 of PicFromFile belongs to the background. The last argument turns the marker off, so
    // a background called "none" is looked up like any other name.
    const PictureSource src = ResolvePictureSource(m.BackgroundFile.Trimmed(), doc.PicFromFile[0].Region1 != 0, false,
                                                   files::AppPath(), false);
    if (src.kind == PictureSource::File) {
      int32_t w = -1, h = -1;
      canvas::LoadPictureOptions o;
      o.BackColor = m.BackColor;
      back = canvas::LoadPictureGDIPlus(src.path, w, h, o);
    } else if (src.kind == PictureSource::Database) {
      back = FetchSample(src.path);
    }
  }
  const bool kindZero = m.BackgroundKind == 0;
  // The picture's real size wins: a stored 800 x 600 with a 1024 x 768 picture gives a canvas of
  // 1024 x 768.
  if (!back.isNull()) {
    P.CanvasWidth = back.width();
    P.CanvasHeight = back.height();
    w_.PicOriginal->SetPicture(back, true);
    w_.picActualColor->SetSize(back.width(), back.height());
  } else if (kindZero || m.BackgroundKind == records::BackgroundColor || m.BackgroundKind == records::BackgroundPicture) {
    // Kind 0 takes surfaces of the stored size, a colour its colour, and so does a picture
    // background whose picture is missing; a stored size of nothing is the blank size.
    if (P.CanvasWidth <= 0 || P.CanvasHeight <= 0) {
      // One missing side is enough to replace both: 800 x 0 becomes 1920 x 1200, not 800 x 1200.
      P.CanvasWidth = 1920;
      P.CanvasHeight = 1200;
    }
    // Without panels, kind 0 is painted like a colour background. The canvas size must be settled
    // before either call.
    if (kindZero && n_.Panels) n_.Panels->ResetBackgroundSize();
    else form::NewBackground(surfaces, static_cast<uint32_t>(m.BackColor), m.BackColor);
  }
  FinishTemplateBackground();
}

// Copies the header's per-slot entries into the document's working arrays. It starts at 0 because
// that entry describes the background, so the copy is needed even with a count of 0.
void TemplateServices::RestoreSlotState(int count) {
  auto& doc = *n_.Doc;
  const auto& m = doc.TemplateMaster;
  const QString placeholder = common::Phrase(11).trimmed();
  for (int c = 0; c <= count; ++c) {
    doc.ZOrder[c] = m.ZOrder[c];
    doc.PicFromFile[c] = m.PicFromFile[c];
    doc.Pic1Frame[c] = m.Pic1Frame[c];
    doc.Pic2Frame[c] = m.Pic2Frame[c];
    if (doc.Sprites[c].UserPicSlot == -1) doc.Sprites[c].Text.Text = placeholder;
  }
}

bool TemplateServices::SetTemplateFont(records::SpriteRecord& sp, const QString& firstFont) {
  // The stored size is overwritten for every object; for a slot, 30 then replaces the 10 and the
  // stored font goes too.
  sp.Text.FontSize = 10;
  const bool slot = sp.UserPicSlot != 0;
  if (slot) {
    sp.Text.FontSize = 30;
    sp.Text.FontName = firstFont;
  }
  return slot;
}

// Expects PicOriginal to hold the unturned background and leaves it turned, with the composition
// drawn over it when a canvas link exists.
void TemplateServices::FinishTemplateBackground() {
  auto& doc = *n_.Doc;
  const auto& m = doc.TemplateMaster;
  auto& W = w_.W;
  // Mirror first, then the quarter turns.
  if (const int orientation = canvas::BackgroundOrientation(m); orientation != 0)
    w_.PicOriginal->SetPicture(canvas::ApplyOrientation(w_.PicOriginal->Image(), orientation), true);

  // Finish: compose, pick map, view.
  w_.picActual->SetSize(w_.PicOriginal->Image().width(), w_.PicOriginal->Image().height());
  // No object or handle of the earlier composition may still count as held when the new one is
  // drawn.
  W.DragSprite = -1;
  W.CurHandle = -1;
  if (n_.Canvas) {
    toolkit::SetMousePointer(w_.picDisplay, toolkit::MousePointer::Hourglass);
    // Composed before the view is fitted, so the view is set for the finished picture.
    n_.Canvas->ComposePicture();
    toolkit::SetMousePointer(w_.picDisplay, toolkit::MousePointer::Default);
    if (n_.Canvas->DrawPickMap) n_.Canvas->DrawPickMap();
    n_.Canvas->FitOrFullViewForNewPicture();
  }
  // The new composition starts with nothing selected, with or without a canvas link.
  doc.CurSprite = -1;
}

}  // namespace templates
