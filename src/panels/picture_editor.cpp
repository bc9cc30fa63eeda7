// Showing the insert-picture editor: the region photograph fitted into the editor box and
// its thumbnail, the crop limits, the default crop and the frame with its grips, by the
// kind of change the caller names in RedrawReason.
#include <QPolygon>

#include "canvas/path_geometry.h"
#include "canvas/window_link.h"
#include "common/program_state.h"
#include "common/vb_math.h"
#include "panels/panels_services.h"
#include "panels/picture_editor_geometry.h"
#include "panels/picture_editor_view.h"
#include "platform/gdiplus/graphics.h"

namespace panels {

namespace {

using common::VbRound;
using records::IntRect;

constexpr uint32_t kEditorBackColor = 0x41403F;

// Draws the whole picture scaled into `place` of the box, with the drawing layer's defaults.
void DrawFitted(toolkit::PictureBox& box, const QImage& picture, const IntRect& place) {
  {
    gdiplus::Graphics g(&box.Image());
    gdiplus::GpImage image(picture);
    g.DrawImageRectRect(&image, static_cast<float>(place.Left), static_cast<float>(place.Top),
                        static_cast<float>(place.Width), static_cast<float>(place.Height), 0, 0,
                        static_cast<float>(picture.width()), static_cast<float>(picture.height()),
                        gdiplus::UnitPixel, nullptr);
  }
  box.update();
}

// Fits the photograph into the editor box (storing where it lies) and into the thumbnail.
void FitAndDraw(form::MainForm& w, const QImage& picture, IntRect& fitted) {
  for (toolkit::PictureBox* box : {w.picInsert, w.picLittle}) {
    if (box->BackColor() != kEditorBackColor) box->SetBackColor(kEditorBackColor);
    else box->Cls();
    box->update();
  }
  if (picture.isNull()) return;
  if (const auto f = FitPicture(picture.width(), picture.height(), w.picInsert->width(), w.picInsert->height())) {
    fitted = *f;
    DrawFitted(*w.picInsert, picture, fitted);
  }
  if (const auto t = FitPicture(picture.width(), picture.height(), w.picLittle->width(), w.picLittle->height()))
    DrawFitted(*w.picLittle, picture, *t);
}

// Height / width of the rectangle that frames the region-2 photograph in the composition.
std::optional<float> Region2FrameAspect(const canvas::Document& doc, int s) {
  const int path = doc.Sprites[s].Region2PicPath;
  if (path < 0 || path > records::kMaxPaths) return std::nullopt;
  const auto p = canvas::CurveCorners(doc, s, doc.PathTable[s][path].FirstCurve);
  if (!p) return std::nullopt;
  const int32_t w2 = std::abs((*p)[2].X - (*p)[0].X), h2 = std::abs((*p)[2].Y - (*p)[1].Y);
  return AspectOf(w2, h2);
}

// The crop's aspect and the largest crop in the fitted photograph; false (nothing changed
// but what could be computed) when the aspect or the photograph has no size.
bool ComputeLimits(PictureEditorState& st, const IntRect& fitted, std::optional<float> aspect) {
  if (!aspect) return false;
  st.CropAspect = *aspect;
  const auto m = LargestCrop(fitted, st.CropAspect);
  if (!m) return false;
  st.MaxCrop = *m;
  return true;
}

void ResetCrop(PictureEditorState& st, IntRect& crop) {
  st.Frame = FrameOnCrop(st.MaxCrop, st.CropAspect);
  crop = RoundedFrame(st.Frame);
}

void RunEditor(form::MainForm& w, canvas::Document* doc, PictureEditorState& st, int sprite, int region) {
  st.MinCropWidth = 40;
  st.MinCropHeight = 40;
  if (region == 1) w.cmdfullshape->setVisible(w.W.TemplateMode == 0);
  else w.cmdfullshape->hide();
  if (!doc || sprite < 0 || sprite >= canvas::kSlotCount) return;
  records::SpriteRecord& sp = doc->Sprites[sprite];
  const std::optional<float> aspect =
      region == 1 ? AspectOf(sp.Bounds.Width, sp.Bounds.Height) : Region2FrameAspect(*doc, sprite);
  const QImage& picture = region == 1 ? doc->picBoxClip[sprite] : doc->picBoxClipBpath[sprite];
  IntRect& fitted = region == 1 ? doc->Pic1Frame[sprite] : doc->Pic2Frame[sprite];
  IntRect& crop = region == 1 ? sp.Crop1 : sp.Crop2;
  const bool refit = (region == 1 ? sp.Refit1 : sp.Refit2) == -1;

  switch (w.W.RedrawReason) {
    case 0:
      FitAndDraw(w, picture, fitted);
      if (ComputeLimits(st, fitted, aspect) && refit) ResetCrop(st, crop);
      break;
    case 3:
      if (refit) {
        if (ComputeLimits(st, fitted, aspect)) ResetCrop(st, crop);
      } else {
        crop.Width = VbRound(st.Frame.Width);
        crop.Height = VbRound(st.Frame.Height);
      }
      break;
    case 4: {
      // A crop stored against another fitting of the same photograph (a template made with
      // another editor size) is carried over, so the composition keeps showing the same
      // part. The limits are recomputed so that a resize is bounded by this region's.
      const IntRect before = fitted;
      FitAndDraw(w, picture, fitted);
      crop = MapCrop(crop, before, fitted);
      ComputeLimits(st, fitted, aspect);
      st.Frame = FrameOf(crop);
      break;
    }
    case 5: return;
    default: break;
  }
  PlaceGrips(w, st);
}

}  // namespace

std::optional<EditedRegion> RegionOf(canvas::Document& doc, int sprite, int activeRegion, int number) {
  if (sprite < 0 || sprite >= canvas::kSlotCount) return std::nullopt;
  records::SpriteRecord& sp = doc.Sprites[sprite];
  if (number == 1 && activeRegion == sp.Region1Path)
    return EditedRegion{1, &doc.Pic1Frame[sprite], &sp.Crop1, &sp.Refit1};
  if (number == 2 && activeRegion == sp.Region2Path && sp.Kind == records::SpriteRegion2Picture)
    return EditedRegion{2, &doc.Pic2Frame[sprite], &sp.Crop2, &sp.Refit2};
  return std::nullopt;
}

bool RegionShowsPicture(const canvas::Document& doc, int sprite, int region) {
  if (sprite < 1 || sprite >= canvas::kSlotCount) return false;
  const records::SpriteRecord& sp = doc.Sprites[sprite];
  if (region == sp.Region1Path && sp.Region1HasPic != 0 && doc.Pic1Active[sprite] != 0) return true;
  return region == sp.Region2Path && sp.Kind == records::SpriteRegion2Picture && sp.Region2HasPic != 0 &&
         doc.Pic2Active[sprite] != 0;
}

void ShowFrame(form::MainForm& w, const FrameRect& f) {
  const IntRect r = RoundedFrame(f);
  w.shpSpriteInsert->setGeometry(r.Left, r.Top, std::max(r.Width, 0), std::max(r.Height, 0));
  w.shpSpriteInsert->show();
}

void PlaceMarks(form::MainForm& w, const FrameRect& frame) {
  const GripPlaces p = PlaceGrips(frame);
  for (const auto& [i, mark] : w.shpInsHand)
    if (i >= 0 && i < 8) mark->move(VbRound(p.Marks[i].x()), VbRound(p.Marks[i].y()));
}

void PlaceGrips(form::MainForm& w, PictureEditorState& st) {
  st.Shpold = st.Frame;
  ShowFrame(w, st.Frame);
  const GripPlaces p = PlaceGrips(st.Frame);
  for (const auto& [i, grip] : w.lblIns)
    if (i >= 0 && i < 8) grip->move(VbRound(p.Grips[i].x()), VbRound(p.Grips[i].y()));
  PlaceMarks(w, st.Frame);
  st.CropCorners = p.Corners;
  QPolygon corners;
  for (const auto& c : p.Corners) corners << QPoint(c.X, c.Y);
  st.CropRegion = QRegion(corners, Qt::OddEvenFill);
}

void PanelServices::ShowPicturePanel(int16_t& mode) {
  switch (mode) {
    case 0:
      w_.fraInsertPic->hide();
      w_.picLittle->hide();
      break;
    case 1:
      w_.fraInsertPic->show();
      w_.picLittle->hide();
      break;
    case 2:
      w_.fraInsertPic->hide();
      w_.picLittle->show();
      break;
    default: break;
  }
}

void PanelServices::ShowPictureEditor(int16_t& sprite) { RunEditor(w_, n_.Doc, editor_, sprite, 1); }

void PanelServices::ShowPictureEditor2(int16_t& sprite) { RunEditor(w_, n_.Doc, editor_, sprite, 2); }

void PanelServices::picLittle_Click() {
  w_.W.PicturePanelMode = 1;
  ShowPicturePanel(w_.W.PicturePanelMode);
  w_.W.ActiveRegion = w_.W.EditorRegion;
}

}  // namespace panels
