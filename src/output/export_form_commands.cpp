// The export form's menu commands: preview choices kept in the menus, the shadow, saves in
// one format, the rendered example and the image samples.
#include <cmath>

#include "common/vb_math.h"
#include "imaging/std_font.h"
#include "output/export_preview_rules.h"
#include "output/frm_save.h"
#include "output/sample_extract.h"
#include "output/sample_resources.h"
#include "platform/toolkit/screen.h"
#include "platform/dialogs/common_dialogs.h"
#include "platform/gdi/dc.h"

namespace output {
namespace {

using dialogs::MsgBox;
using dialogs::MsgBoxButtons;
using dialogs::MsgBoxIcon;

// Unchecks whichever of `indices` is checked and checks `index`.
void CheckOnly(toolkit::ControlArray<QAction>& items, std::initializer_list<int> indices, int index) {
  for (int i : indices)
    if (QAction* a = items.Get(i)) a->setChecked(false);
  // The clearing loop has to run first, since callers list `index` among `indices` too; in the
  // other order nothing would stay checked. QAction::setChecked emits toggled but not triggered,
  // and the menu handlers hang on triggered, so they do not run again from here.
  if (QAction* a = items.Get(index)) a->setChecked(true);
}

// Percentages by mnuLight item: 1 and 2 lighten, 3 and 4 darken. The order must match the captions
// in BuildMenus. The text is read back through LeadingNumber, so item 3 reaches Render as -10.
constexpr const char* kLightTags[] = {"0", "10", "50", "-10", "-50"};

}  // namespace

void frmSave::mnuGray_Click(int index) {
  if (index < 0 || index > 8) return;  // the submenu and the separator run nothing
  CheckOnly(mnuGray, {0, 1, 2, 3, 4, 5, 6, 7, 8}, index);
  // RenderPreview and SaveRenderedExample read the gray mode from this tag, not from the check
  // marks, so it must be set before the redraw. Item 8 is stored as -1, while item 3 is stored as
  // its own number, "3".
  toolkit::SetTag(mnuGrayScale->menuAction(), index == 8 ? QString("-1") : QString::number(index));
  RenderPreview();
}

void frmSave::mnuLight_Click(int index) {
  if (index < 0 || index > 4) return;
  if (mnuLight[index]->isChecked()) index = 0;  // a second click returns to no adjustment
  CheckOnly(mnuLight, {0, 1, 2, 3, 4}, index);
  // The percentage goes on item 0 whichever item was clicked, because the drawing code looks at
  // that one tag.
  toolkit::SetTag(mnuLight[0], kLightTags[index]);
  RenderPreview();
}

void frmSave::mnuMirror_Click(int index) {
  if (index < 0 || index > 4 || index == 3) return;
  // Clicking the active mirror again falls back to item 4, no mirroring. Item 3 is a separator and
  // so is missing from the list below. No tag is kept: the drawing code reads the check marks.
  if (mnuMirror[index]->isChecked()) index = 4;
  CheckOnly(mnuMirror, {0, 1, 2, 4}, index);
  RenderPreview();
}

void frmSave::mnuPosSub_Click(int index) {
  // Returning early leaves the mark in place, because the click wrapper in BuildMenus has already
  // undone Qt's own toggle.
  if (index < 0 || index > 4 || mnuPosSub[index]->isChecked()) return;
  CheckOnly(mnuPosSub, {0, 1, 2, 3, 4}, index);
  RenderPreview();
}

// The choice lives only in the check marks; RenderPreview and SaveRenderedExample find it with
// FirstChecked and compute the size at each drawing.
void frmSave::mnuScalePop_Click(int index) {
  if (index < 0 || index > 4 || mnuScalePop[index]->isChecked()) return;
  CheckOnly(mnuScalePop, {0, 1, 2, 3, 4}, index);
  RenderPreview();
}

void frmSave::mnuShadow_Click(int index) {
  if (index != 0) return;
  if (mnuShadow[0]->isChecked()) {
    // A non-null shadowImage_ is what "shadow on" means to the rest of the form, so releasing it
    // switches the shadow off at the next drawing.
    shadowImage_.reset();
    RenderPreview();
  } else {
    // MakeShadow ends with its own redraw, so this branch needs none.
    MakeShadow();
  }
  // The mark follows the result and not the click: if no shadow could be made, the item stays
  // unchecked.
  mnuShadow[0]->setChecked(shadowImage_ != nullptr);
}

void frmSave::mnuShadowColor_Click(int index) {
  if (index < 0 || index > 3 || mnuShadowColor[index]->isChecked()) return;
  // The mark must move before MakeShadow runs, because MakeShadow takes the color from the check
  // marks. Picking a color also turns the shadow on if it was off.
  CheckOnly(mnuShadowColor, {0, 1, 2, 3}, index);
  mnuShadow[0]->setChecked(true);
  MakeShadow();
}

void frmSave::mnuShadowDepth_Click(int index) {
  if (index < 0 || index > 2 || mnuShadowDepth[index]->isChecked()) return;
  // As with the color, MakeShadow reads the depth from these marks, so they are set first.
  CheckOnly(mnuShadowDepth, {0, 1, 2}, index);
  mnuShadow[0]->setChecked(true);
  MakeShadow();
}

void frmSave::mnuSaveAs_Click(int index) {
  // Items 1 and 3 are submenus, whose entries arrive through mnuZlibPng_Click and mnuTGA_Click,
  // and 6 is a separator.
  switch (index) {
    case 0:
    case 2:
    case 4:
    case 5: SaveInOneFormat(index, 0); break;
    case 7: SaveRenderedExample(); break;
    default: break;
  }
}

void frmSave::mnuZlibPng_Click(int index) {
  // The menu position is passed on unchanged as the row filter, so reordering the captions would
  // change which filter each one selects.
  if (index >= 0 && index <= 6) SaveInOneFormat(1, index);
}

void frmSave::mnuTGA_Click(int index) {
  if (index >= 0 && index <= 1) SaveInOneFormat(3, index);
}

// command: the mnuSaveAs item (1 the own PNG encoder with row filter `option`, 3 TGA with
// `option` 0 compressed).
void frmSave::SaveInOneFormat(int command, int option) {
  EnsureLoaded();
  // Serves both as the dialog's default extension and as the key for OneTypeFilter, so it must be
  // one that function knows.
  const char* ext = command == 0 || command == 1 ? "png" : command == 2 ? "jpg" : command == 3 ? "tga"
                                                  : command == 4 ? "gif" : "bmp";
  const QString path = ShowFileDialog(true, "Save As", ext, true);
  if (path.isEmpty()) return;
  auto& img = *workImage_;
  const std::string file = path.toStdString();
  bool ok = false;
  QString kind;
  // Commands 0 and 1 make the same PNG call and differ only in the property set just before it, so
  // that order matters.
  switch (command) {
    case 0:
      img.PngPropertySet(-1);
      ok = img.SaveToFile_PNG(file, false), kind = "PNG";
      break;
    case 1:
      img.PngPropertySet(8192, codecs::PngValue(static_cast<int32_t>(option)));
      ok = img.SaveToFile_PNG(file, false), kind = "PNG";
      break;
    case 2: ok = img.SaveToFile_JPG(file, 70, 0xFFFFFF, false), kind = "JPG"; break;
    case 3: ok = img.SaveToFile_TGA(file, option == 0, false, true, false), kind = "TGA"; break;
    case 4: ok = img.SaveToFile_GIF(file, true, 200, false), kind = "GIF"; break;
    // Colors here hold red in the low byte, so 0x0000FF is the red named in the menu caption.
    default: ok = img.SaveToFile_Bitmap(file, false, 0x0000FF, false), kind = "BMP"; break;
  }
  if (!ok) {
    MsgBox(kind + " failed to be created", MsgBoxButtons::OK, MsgBoxIcon::Exclamation, "Failure", this);
    return;
  }
  if (MsgBox(kind + " successfully created. Load it now?", MsgBoxButtons::YesNo, MsgBoxIcon::Question, "Success",
             this) != dialogs::vbYes)
    return;
  // The file is already in workImage_ at this point, so keepCurrent is true; with false,
  // ShowLoadedImage would load the selected sample over it.
  if (img.LoadPicture_File(file, 32, 32, false, 32))
    ShowLoadedImage(true, true);
  else
    MsgBox("Could not load that new image -- Error in my routines?", MsgBoxButtons::OK, MsgBoxIcon::Exclamation,
           QString(), this);
}

// Draws the picture off screen with the same mirror, scale, light, gray, opacity and angle choices
// as RenderPreview, but without the shadow and the position, then writes it as PNG. workImage_ is
// only the source.
void frmSave::SaveRenderedExample() {
  EnsureLoaded();
  const QString path = ShowFileDialog(true, "Save As", "png", true);
  if (path.isEmpty()) return;
  auto& img = *workImage_;
  // Mirroring is a negative drawing size: a width of 200 with mx -1 is passed to Render as -200.
  int mx = 1, my = 1;
  if (mnuMirror[0]->isChecked())
    mx = -1;
  else if (mnuMirror[1]->isChecked())
    my = -1;
  else if (mnuMirror[2]->isChecked())
    mx = my = -1;
  const float sign = mnuSubOpts[5]->isChecked() ? -1.0f : 1.0f;
  const float light = static_cast<float>(LeadingNumber(toolkit::Tag(mnuLight[0])));
  int32_t nw = 0, nh = 0;
  // nw and nh are filled in by ScaleImage. Items 0 and 1 fit the picture to the preview box and
  // differ only in the last argument. The default covers actual size and the case of no checked
  // item.
  switch (FirstChecked(mnuScalePop, {0, 1, 2, 3, 4})) {
    case 0: img.ScaleImage(PicOriginal->width(), PicOriginal->height(), nw, nh, 1); break;
    case 1: img.ScaleImage(PicOriginal->width(), PicOriginal->height(), nw, nh, 0); break;
    case 2: img.ScaleImage(img.Width() / 2, img.Height() / 2, nw, nh, 0); break;
    case 3: img.ScaleImage(common::VbRound(img.Width() * 1.5), common::VbRound(img.Height() * 1.5), nw, nh, 0); break;
    default: nw = img.Width(), nh = img.Height(); break;
  }
  // Each list entry is a step of 15 degrees, so entry 3 is 45. With nothing selected ListIndex is
  // negative, and max turns that into 0.
  const int angle = 15 * std::max(0, cboAngle->ListIndex());
  const int32_t w = nw, h = nh;  // the drawn size; the canvas grows to hold it turned
  // A square with the diagonal as its side holds the picture at any angle: 300 x 400 needs 500 x
  // 500. Whole turns keep the plain size. w and h must be copied beforehand, or the picture would
  // be stretched to the square.
  if (angle % 360 != 0) nw = nh = common::VbRound(std::sqrt(double(nw) * nw + double(nh) * nh));
  imaging::c32bppDIB out;
  bool ok = false;
  if (out.InitializeDIB(nw, nh)) {
    img.Render(0, nw / 2, nh / 2, w * mx, h * my, 0, 0, 0, 0, common::VbRound(LeadingNumber(txtOpacity->text())),
               true, true, &out, common::VbRound(LeadingNumber(toolkit::Tag(mnuGrayScale->menuAction()))), light,
               angle * sign, true);
    // Trimming sits between drawing and saving, because the diagonal canvas leaves empty margins
    // around the picture that would otherwise go into the file.
    out.TrimImage(true, 0);
    ok = out.SaveToFile_PNG(path.toStdString(), false);
  }
  if (ok)
    MsgBox("PNG successfully created", MsgBoxButtons::OK, MsgBoxIcon::Information, "Success", this);
  else
    MsgBox("PNG failed to be created", MsgBoxButtons::OK, MsgBoxIcon::Exclamation, "Failure", this);
}

// Items 0 and 1 behave as a pair of which one is checked, item 5 is a toggle and the rest are
// commands. Submenus and separators share this index range and fall to the default.
void frmSave::mnuSubOpts_Click(int index) {
  EnsureLoaded();
  auto& img = *workImage_;
  switch (index) {
    case 0:
      if (mnuSubOpts[0]->isChecked()) return;
      img.SetGDIplusEnabled(false);
      mnuSubOpts[0]->setChecked(true);
      mnuSubOpts[1]->setChecked(false);
      // One token serves both the picture and its shadow. After it is destroyed, the member and
      // both images are set to 0 so that none of them goes on using it.
      if (workerGdipToken_ != 0) {
        img.DestroyGDIplusToken(workerGdipToken_);
        workerGdipToken_ = 0;
        img.SetGdiToken(0);
        if (shadowImage_) shadowImage_->SetGdiToken(0);
      }
      RenderPreview();
      break;
    case 1:
      if (mnuSubOpts[1]->isChecked()) return;
      mnuSubOpts[0]->setChecked(false);
      mnuSubOpts[1]->setChecked(true);
      img.SetGDIplusEnabled(true);
      // Enabling may not take effect, so the state is asked again before a token is created. The
      // form keeps the token, because item 0 has to destroy it later.
      if (img.isGDIplusEnabled()) {
        workerGdipToken_ = img.CreateGDIplusToken();
        img.SetGdiToken(workerGdipToken_);
        if (shadowImage_) shadowImage_->SetGdiToken(workerGdipToken_);
      }
      // Turning on GDI+ also ticks quality sizing. If the box is ticked already, the redraw is
      // requested here.
      if (chkBiLinear->Value() == 1)
        RenderPreview();
      else
        chkBiLinear->SetValue(1);  // its own handler redraws
      break;
    case 5:
      mnuSubOpts[5]->setChecked(!mnuSubOpts[5]->isChecked());
      RenderPreview();
      break;
    case 9:
      img.MakeImageInverse();
      RenderPreview();
      break;
    case 10: {
      // Starts again from picture_, so samples or files loaded since then are replaced.
      img.LoadPicture_StdPicture(picture_);
      int32_t alpha = 0;
      // The top left pixel decides which color becomes transparent; a result of -1 is not used as
      // a color and leaves the picture as it is.
      const int32_t color = img.GetPixel(0, 0, alpha, false);
      if (color != -1) img.MakeTransparent(static_cast<uint32_t>(color), false);
      // A shadow made from the earlier outline would no longer fit, so it is rebuilt. Both
      // branches end in a redraw.
      if (shadowImage_)
        MakeShadow();
      else
        ShowLoadedImage(true, true);
      break;
    }
    case 14: BlendSampleDemo(); break;
    case 16: SimpleTextExample(); break;
    default: break;
  }
}

// Replaces the picture with a 2 x 2 mosaic of itself: the original and three tinted copies. The
// caller must have run EnsureLoaded, since workImage_ is used without a test.
void frmSave::BlendSampleDemo() {
  auto& img = *workImage_;
  QAction* tagHolder = mnuSubOpts[14];
  // Remembered now because the tag is set only at the end; both messages depend on this one value.
  const bool first = toolkit::Tag(tagHolder).isEmpty();
  if (first)
    MsgBox("There are some functions that cannot be performed on the fly.\r\n"
           "This function will permanently change the image. In order to revert back \r\n"
           "to the original image, it must be re-loaded.",
           MsgBoxButtons::OK, MsgBoxIcon::Information, QString(), this);
  const int32_t w = img.Width(), h = img.Height();
  auto mosaic = std::make_unique<imaging::c32bppDIB>();
  // A 100 x 80 picture gives a 200 x 160 mosaic. An empty picture or a failed allocation leaves
  // workImage_ alone.
  if (w > 0 && h > 0 && mosaic->InitializeDIB(w * 2, h * 2)) {
    constexpr uint32_t kBlend[] = {0, 0xFF0000, 0x0000FF, 0x00FF00};
    // i % 2 is the column and i / 2 the row: i = 1 lands at (w, 0) in blue and i = 2 at (0, h) in
    // red. This order must agree with the closing message.
    for (int i = 0; i < 4; ++i) {
      imaging::c32bppDIB copy;
      // Each quarter starts from a fresh copy, so the tints do not pile up and the source stays
      // unchanged.
      img.CopyImageTo(copy, w, h);
      if (i > 0) copy.BlendToColor(kBlend[i], 25);
      copy.Render(0, (i % 2) * w, (i / 2) * h, w, h, 0, 0, 0, 0, 100, true, true, mosaic.get());
    }
    // FormatLabel shows type 7 as a pARGB bitmap, so it is set before ShowLoadedImage builds the
    // label.
    mosaic->SetImageType(7);
    // This destroys the picture that `img` refers to; `img` must not be used after this line.
    workImage_ = std::move(mosaic);
    ShowLoadedImage(true, true);
  }
  if (first) {
    toolkit::SetTag(tagHolder, "msg shown");
    MsgBox("Top Left: Original image\r\nTop Right: Blue blend\r\nBottom Left: Red blend\r\nBottom Right: Green blend",
           MsgBoxButtons::OK, MsgBoxIcon::Information, "Blend/Tint Sample", this);
  }
}

void frmSave::SimpleTextExample() {
  // Sample 8 is loaded afresh, so text from an earlier run does not remain beneath the new text.
  // If it is already selected, it is reloaded directly; otherwise the changed selection is left to
  // load it through cboType_Click.
  if (cboType->ListIndex() == 8)
    ShowLoadedImage(true, false);
  else
    cboType->SetListIndex(8);
  auto& img = *workImage_;
  if (img.Width() <= 0) return;
  const std::u16string line1 = u"TEXT OVERLAY\r\n";
  imaging::StdFont font;
  // Example 1: blue on silver in a text picture of its own, faded onto the picture.
  font.Name = u"Times New Roman";
  font.Size = 16;
  font.Weight = 400;
  imaging::c32bppDIB text1;
  text1.DrawText_stdFont(&font, line1 + u"Example #1", 6, 0, 0, 0, 0, 0xFF0000, 0xC0C0C0, 100, -1, 0, false);
  // The context is borrowed from the picture: drawing has to stay between this call and the
  // matching LoadDIBinDC(false).
  const gdi::HDC dc = img.LoadDIBinDC(true);
  // Half the spare width centers the text: a picture 400 wide and text 120 wide give x = 140.
  text1.Render(dc, common::VbRound((img.Width() - text1.Width()) / 2.0), 6, 0, 0, 0, 0, 0, 0, 55);
  img.LoadDIBinDC(false);
  // Example 3: turned a quarter, black then cyan one pixel off: a one-pixel shadow.
  font.Name = u"Tahoma";
  font.Weight = 800;
  font.Size = 16;
  img.DrawText_stdFont(&font, line1 + u"Example #3", 6, 39, img.Height() / 2 + 1, 0, 0, 0x000000, -1, 100, -1, -90,
                       true);
  // Drawn second so that cyan covers all but the offset edge of the black. In a picture 100 high
  // the two start at (39, 51) and (40, 50).
  img.DrawText_stdFont(&font, line1 + u"Example #3", 6, 40, img.Height() / 2, 0, 0, 0xFFFF00, -1, 100, -1, -90, true);
  // Example 2: blue text with a blue drop shadow, turned -45 degrees near the lower right.
  font.Name = u"Comic Sans MS";
  font.Weight = 800;
  font.Size = 14;
  imaging::c32bppDIB text2;
  text2.DrawText_stdFont(&font, line1 + u"Example #2", 6, 0, 0, 0, 0, 0xFF0000, -1, 100, -1, 0, false);
  const auto shadow = text2.CreateDropShadow(10, 0xFF0000);
  // Three quarters across and down: (300, 150) in a 400 x 200 picture. Shadow and text share this
  // point and the angle, and the shadow goes first to lie underneath.
  const int cx = common::VbRound(img.Width() * 0.75), cy = common::VbRound(img.Height() * 0.75);
  const gdi::HDC dc2 = img.LoadDIBinDC(true);
  if (shadow) shadow->Render(dc2, cx, cy, 0, 0, 0, 0, 0, 0, 80, true, true, nullptr, -1, 0, -45, true);
  text2.Render(dc2, cx, cy, 0, 0, 0, 0, 0, 0, 90, true, true, nullptr, -1, 0, -45, true);
  img.LoadDIBinDC(false);
  RenderPreview();
}

void frmSave::mnuTiles_Click(int index) { TileExample(index); }

// Paints straight into the preview box and leaves workImage_ alone, so the next RenderPreview
// clears the tiles.
void frmSave::TileExample(int index) {
  if (index < 0 || index > 2) return;
  // The tag on item 0 marks the notice as shown, whichever of the three examples was run first.
  if (toolkit::Tag(mnuTiles[0]).isEmpty()) {
    toolkit::SetTag(mnuTiles[0], "nomsg");
    MsgBox("The tiling examples are only temporary. Selecting any other menu options or \r\n"
           "clicking on any other form controls will erase the sample.",
           MsgBoxButtons::OK, MsgBoxIcon::Information, "FYI", this);
  }
  // Without its bitmap resource the tiling draws nothing.
  const std::string root = SampleResourceRoot().toStdString();
  imaging::c32bppDIB tile;
  if (!tile.LoadPicture_Resource(kTileSample, "Bitmap", root, 32, 32, 0, 0, 32)) {
    PicOriginal->update();
    return;
  }
  const int SW = PicOriginal->width(), SH = PicOriginal->height();
  // Created only after the early return above, so every path from here reaches DeleteDC.
  const gdi::HDC dc = gdi::CreateDCOverImage(&PicOriginal->Image());
  tile.TileImage(dc, 0, 0, SW, SH, 0, 0, 0, 0, index == 1, false, false, 100, -1, 0);
  if (index == 2) {
    imaging::c32bppDIB over;
    if (over.LoadPicture_Resource(kOverlayTileSample, "Bitmap", root, 32, 32, 0, 0, 32)) {
      int32_t alpha = 0;
      over.MakeTransparent(static_cast<uint32_t>(over.GetPixel(0, 0, alpha, false)), false);
      const int w = over.Width(), h = over.Height();
      // Room for four columns with three gaps of 20 and three rows with two gaps of 30, at half
      // size. A 64 x 64 tile gives 188 x 156, which starts at (146, 102) in a 480 x 360 box.
      const int aw = (w / 2) * 4 + 60, ah = (h / 2) * 3 + 60;
      over.TileImage(dc, (SW - aw) / 2, (SH - ah) / 2, aw, ah, w / 2, h / 2, 20, 30, false, false, true, 80, -1, 0);
    }
  }
  gdi::DeleteDC(dc);
  PicOriginal->update();
}

// The index is not needed, because ShowLoadedImage looks at the buttons itself. Focus then moves
// to the list, so the keyboard can step through the samples.
void frmSave::optSource_Click(int index) {
  (void)index;
  ShowLoadedImage(true, false);
  cboType->setFocus();
}

}  // namespace output
