// The export form's preview controls and menu bar, built as designed.
#include <QIntValidator>

#include "output/export_preview_rules.h"
#include "output/frm_save.h"
#include "platform/toolkit/screen.h"

namespace output {
namespace {

// One row for the `fill` helper in BuildMenus.
struct MenuItem {
  // The slot in the control array and the number the handler receives, which is what the handlers'
  // switches and CheckOnly lists depend on.
  int index;
  const char* caption;  // "-" a separator; null ends the list
  bool checked = false;
};

}  // namespace

// The order of `indices` decides if several are checked; -1 means none. Callers use that by
// leaving out the default item: RenderPreview asks for mirror items 0 to 2, so "No Mirroring"
// comes back as -1.
int frmSave::FirstChecked(const toolkit::ControlArray<QAction>& items, std::initializer_list<int> indices) {
  for (int i : indices)
    if (const QAction* a = items.Get(i); a && a->isChecked()) return i;
  return -1;
}

// PicOriginal and lblTransparent must exist before this runs; the other controls are created here
// as children of the form, which deletes them with itself. Signals are connected last, so setting
// the starting values loads and draws nothing.
void frmSave::BuildPreviewControls() {
  // Creates a label, enters it in Label1 and returns it for further settings.
  auto label = [&](int index, const QString& caption, QRect r) {
    auto* l = Label1.Load(index, new toolkit::Label(this, caption));
    l->setGeometry(r);
    return l;
  };
  label(0, "Opacity (0 - 100)", {8, 40, 120, 18});
  txtOpacity = new QLineEdit("100", this);
  txtOpacity->setGeometry(130, 38, 40, 20);
  txtOpacity->setMaxLength(3);
  txtOpacity->setToolTip("Valid values are 0 to 100");
  // The tag holds the last text that was drawn. Starting equal to the text, it keeps
  // txtOpacity_Validate quiet until the value really changes.
  toolkit::SetTag(txtOpacity, "100");
  cboAngle = new toolkit::ComboBox(this);
  cboAngle->setGeometry(8, 64, 200, 22);
  cboAngle->setToolTip("Use mousewheel or up/down arrows to cycle thru");
  cboType = new toolkit::ComboBox(this);
  cboType->setGeometry(8, 92, 200, 22);
  cboType->setToolTip("Sample Images");
  // Entries go in by sample position, so ListIndex can be used directly with SampleFileName and
  // kBrowseSample.
  for (int i = 0; i < kSampleCount; ++i) cboType->AddItem(SampleEntry(i));
  // Starts with no sample selected; ShowLoadedImage treats the negative index as nothing to load.
  cboType->SetListIndex(-1);
  optSource.Load(0, new toolkit::OptionButton(this, "From File"))->setGeometry(8, 120, 100, 20);
  optSource.Load(1, new toolkit::OptionButton(this, "From Resource"))->setGeometry(108, 120, 110, 20);
  optSource[0]->setChecked(true);
  optSource[0]->setToolTip("Load from file Example");
  optSource[1]->setToolTip("Load from Resource example");
  chkBiLinear = new toolkit::CheckBox(this, "Quality Sizing");
  chkBiLinear->setGeometry(8, 146, 200, 20);
  chkBiLinear->setToolTip("Stretch Quality Option");
  lblType = new toolkit::Label(this, "Label2");
  lblType->setGeometry(8, 172, 210, 36);
  lblType->setWordWrap(true);
  lblType->setToolTip("Basic Image Info");
  cmdbitblt = new toolkit::CommandButton(this, "bitblt");
  cmdbitblt->setGeometry(8, 212, 60, 24);
  cmdclipboard = new toolkit::CommandButton(this, "paste");
  cmdclipboard->setGeometry(72, 212, 60, 24);
  label(1, "* ARGB pixel format where alpha channel is included", {8, 240, 210, 30})->setWordWrap(true);
  label(2, "* pARGB pixel format - ARGB but pre-multiplied RGB", {8, 272, 210, 30})->setWordWrap(true);
  auto* paste = label(3, "Drag & Drop, Copy & Paste too.  Unicode Compatible", {8, 304, 210, 30});
  paste->setWordWrap(true);
  paste->setToolTip("To Paste: Click on display box and press Ctrl+V");
  lblTransparent->setFrameShape(QFrame::Box);
  lblTransparent->setGeometry(8, 338, 80, 18);
  // This label was made elsewhere and only takes its place in the array here.
  Label1.Load(4, lblTransparent);

  PicOriginal->move(228, 34);
  PicOriginal->SetBackColor(0x404040);
  // The box ends at 228 + 480 = 708 and 34 + 360 = 394; the form size below leaves 8 pixels beyond
  // each. Change them together.
  PicOriginal->SetSize(480, 360);
  PicOriginal->setAcceptDrops(true);
  // Drops on the box reach the form through eventFilter, which needs both this filter and
  // setAcceptDrops.
  PicOriginal->installEventFilter(this);
  PicOriginal->setToolTip("Drag & Drop or Copy & Paste here as needed");
  resize(716, 402);

  connect(cboAngle, &toolkit::ComboBox::Click, this, &frmSave::cboAngle_Click);
  connect(cboType, &toolkit::ComboBox::Click, this, &frmSave::cboType_Click);
  connect(chkBiLinear, &toolkit::CheckBox::Click, this, &frmSave::chkBiLinear_Click);
  connect(cmdbitblt, &toolkit::CommandButton::Click, this, &frmSave::cmdbitblt_Click);
  // editingFinished also comes when the field merely loses focus; the handler compares with the
  // tag to avoid a needless redraw.
  connect(txtOpacity, &QLineEdit::editingFinished, this, &frmSave::txtOpacity_Validate);
  // `i` is captured by value because the loop variable is gone by the time a button is clicked.
  for (int i : {0, 1}) connect(optSource[i], &toolkit::OptionButton::Click, this, [this, i] { optSource_Click(i); });
}

// Builds the menus from lists whose order is the order on screen. Where a submenu sits between
// items, the parent's list is split into several `fill` calls with `sub` in between, so moving a
// call moves the entries.
void frmSave::BuildMenus() {
  menuBar = new QMenuBar(this);
  // Keeps the bar inside the form on platforms that would move it to a shared system menu bar; the
  // controls are placed below its 24 pixels.
  menuBar->setNativeMenuBar(false);
  menuBar->setGeometry(0, 0, 716, 24);

  // Fills one control array of items into `menu`; each item raises `handler`(index).
  auto fill = [&](QMenu* menu, toolkit::ControlArray<QAction>& items, std::initializer_list<MenuItem> list,
                  void (frmSave::*handler)(int)) {
    for (const MenuItem& m : list) {
      QAction* a = nullptr;
      // Separators take a slot in the array like other items but get no check and no handler.
      if (QString(m.caption) == "-") {
        a = menu->addSeparator();
      } else {
        a = menu->addAction(QString::fromLatin1(m.caption));
        // Commands such as the saves are checkable too; the wrapper below undoes the toggle, so
        // they do not stay checked.
        a->setCheckable(true);
        a->setChecked(m.checked);
        // Copied because the lambda outlives `m` and the list it comes from.
        const int i = m.index;
        // The click runs the handler with the check as it was; the handler sets it.
        connect(a, &QAction::triggered, this, [this, a, handler, i](bool) {
          // For example, on a click on a checked mirror item, Qt has just unchecked it; this
          // checks it again, so mnuMirror_Click sees it as active and goes to item 4.
          a->setChecked(!a->isChecked());
          (this->*handler)(i);
        });
      }
      items.Load(m.index, a);
    }
  };
  auto sub = [&](QMenu* menu, toolkit::ControlArray<QAction>& items, int index, const char* caption) {
    QMenu* child = menu->addMenu(QString::fromLatin1(caption));
    // The submenu's own action fills the slot, which keeps the numbering of the items after it.
    items.Load(index, child->menuAction());
    return child;
  };

  // Kept as a member because the tag on its menu action carries the gray mode.
  mnuGrayScale = menuBar->addMenu("Gray Scale/Shadows");
  fill(mnuGrayScale, mnuGray,
       {{0, "NTSC-PAL"}, {1, "CIRC 702"}, {2, "Simple Average"}, {3, "Red Mask"}, {4, "Green Mask"},
        {5, "Blue Mask"}, {6, "Red-Green Mask"}, {7, "Blue-Green Mask"}, {8, "No Gray Scaling"}, {9, "-"}},
       &frmSave::mnuGray_Click);
  // Slot 10 lies outside the 0 to 8 that mnuGray_Click accepts.
  QMenu* shadow = sub(mnuGrayScale, mnuGray, 10, "Shadow");
  fill(shadow, mnuShadow, {{0, "Use Shadow"}}, &frmSave::mnuShadow_Click);
  QMenu* shadowColor = sub(shadow, mnuShadow, 1, "Shadow Color");
  // The item numbers are the inputs of ShadowColor, and those of the depth list below the inputs
  // of ShadowBlur, so captions and functions must change together.
  fill(shadowColor, mnuShadowColor, {{0, "Black", true}, {1, "Red"}, {2, "Green"}, {3, "Blue"}},
       &frmSave::mnuShadowColor_Click);
  QMenu* depth = sub(shadow, mnuShadow, 2, "Blur Depth");
  fill(depth, mnuShadowDepth, {{0, "Light"}, {1, "Medium", true}, {2, "Heavy"}}, &frmSave::mnuShadowDepth_Click);

  QMenu* other = menuBar->addMenu("Other Options");
  fill(other, mnuSubOpts, {{0, "Don't Use GDI+"}, {1, "Use GDI+"}, {2, "-"}}, &frmSave::mnuSubOpts_Click);
  QMenu* mirror = sub(other, mnuSubOpts, 3, "Mirroring");
  fill(mirror, mnuMirror,
       {{0, "Mirror Horizontally"}, {1, "Mirror Vertically"}, {2, "Mirror Both Directions"}, {3, "-"},
        {4, "No Mirroring", true}},
       &frmSave::mnuMirror_Click);
  fill(other, mnuSubOpts, {{4, "-"}, {5, "Use Negative Rotation Angles"}, {6, "-"}}, &frmSave::mnuSubOpts_Click);
  QMenu* saveAs = sub(other, mnuSubOpts, 7, "Save As");
  fill(saveAs, mnuSaveAs, {{0, "Save As PNG (Using GDI+)"}}, &frmSave::mnuSaveAs_Click);
  QMenu* zlib = sub(saveAs, mnuSaveAs, 1, "Save As PNG (Using zLIB)");
  // The seven positions are handed to the PNG encoder as filter numbers.
  fill(zlib, mnuZlibPng,
       {{0, "Use Default Filter"}, {1, "Use No Filters (Fastest)"}, {2, "Use Adjacent Left Filter"},
        {3, "Use Adjacent Top Filter"}, {4, "Use Adjacent Average Filter"}, {5, "Use Paeth Filter"},
        {6, "Use Adaptive Filtering (Slowest)"}},
       &frmSave::mnuZlibPng_Click);
  fill(saveAs, mnuSaveAs, {{2, "Save As JPG"}}, &frmSave::mnuSaveAs_Click);
  QMenu* tga = sub(saveAs, mnuSaveAs, 3, "Save As TGA");
  fill(tga, mnuTGA, {{0, "Compressed"}, {1, "Uncompressed"}}, &frmSave::mnuTGA_Click);
  fill(saveAs, mnuSaveAs,
       {{4, "Save As GIF"}, {5, "Save As BMP (Red Bkg)"}, {6, "-"}, {7, "Save As Rendered Example (GDI+ required)"}},
       &frmSave::mnuSaveAs_Click);
  fill(other, mnuSubOpts,
       {{8, "-"}, {9, "Make Image Inverse (Invert Colors)"}, {10, "Make Transparent Example"}, {11, "-"}},
       &frmSave::mnuSubOpts_Click);
  QMenu* light = sub(other, mnuSubOpts, 12, "Light Adjustment");
  // Items 0 to 4 pair with kLightTags; a new entry needs its percentage there and wider range
  // checks in mnuLight_Click.
  fill(light, mnuLight,
       {{0, "No Light Adjustment", true}, {1, "Lighter by 10%"}, {2, "Lighter by 50%"}, {3, "Darker by 10%"},
        {4, "Darker by 50%"}},
       &frmSave::mnuLight_Click);
  fill(other, mnuSubOpts, {{13, "-"}, {14, "Blend To Color (25% Blend)"}, {15, "-"}, {16, "Simple Text Example"}, {17, "-"}},
       &frmSave::mnuSubOpts_Click);
  QMenu* tiles = sub(other, mnuSubOpts, 18, "Tile Examples");
  fill(tiles, mnuTiles, {{0, "Basic Tiles"}, {1, "Staggered Tiles"}, {2, "Multiple Overlapping Tiles"}},
       &frmSave::mnuTiles_Click);

  QMenu* scale = menuBar->addMenu("Scale");
  // Actual size is the starting choice, matching case 4 in RenderPreview.
  fill(scale, mnuScalePop,
       {{0, "Scale Down As Needed"}, {1, "Scale Up/Down To Checkerboard"}, {2, "Reduce by 50%"}, {3, "Enlarge by 50%"},
        {4, "Actual Size", true}},
       &frmSave::mnuScalePop_Click);
  QMenu* pos = menuBar->addMenu("Position");
  // Top left is checked at the start. RenderPreview does not ask for item 1, and PreviewCorner
  // turns the resulting -1 into (0, 0).
  fill(pos, mnuPosSub, {{0, "Centered"}, {1, "Top Left", true}, {2, "Top Right"}, {3, "Bottom Left"}, {4, "Bottom Right"}},
       &frmSave::mnuPosSub_Click);
}

}  // namespace output
