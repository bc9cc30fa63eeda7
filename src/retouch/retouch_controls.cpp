// The retouch dialog's controls as designed: the top bar, the view with the crop frame
// and handles, the control area with the tool bar and the eight tool panels, and the hidden
// scratch pictures. ArrangeControls later sizes the window and the main parts.
#include <QPainter>

#include "platform/toolkit/design_font.h"
#include "platform/toolkit/screen.h"
#include "retouch/frm_colormatrix1.h"
#include "retouch/retouch_colors.h"

namespace retouch {

namespace {

// One tool button. `index` is its place in the control array and the number cmdMasterControl_Click
// switches on, not its place in the row; `tag` is the phrase number for ApplyLanguage.
struct Design {
  int index;
  int left;
  int width;
  const char* caption;
  int tag;
};

// Tool buttons left to right; 5 "Invert" is never visible.
constexpr Design kTools[] = {{0, 2, 170, "Brightness and contrast", 8}, {1, 174, 64, "Colorize", 17},
                             {2, 240, 61, "Hue", 36},      {7, 304, 69, "Saturation", 70},
                             {3, 375, 55, "Sepia", 74},    {4, 433, 55, "Grey", 33},
                             {6, 491, 91, "Crop", 21},     {5, 0, 55, "Invert", 37}};

// Captions and tags run in parallel by button index. The captions serve until ApplyLanguage
// replaces them through the tags.
constexpr const char* kMainCaptions[] = {"Reset Image", "Undo", "Redo", "Update", "Cancel"};
constexpr int kMainTags[] = {65, 82, 61, 83, 9};
// Also parallel, by label index; the colour settings, kLblPanel and kRows in BuildControls depend
// on this order.
constexpr const char* kLblCaptions[] = {"Brightness", "Contrast", "Red", "Green", "Blue", "Sepia", "Saturation", "Hue"};
constexpr int kLblTags[] = {7, 19, 60, 32, 3, 74, 70, 36};

// Draws a circular arrow. Arc angles count in sixteenths of a degree: from 60 degrees the arc runs
// 280 degrees anticlockwise, leaving a gap of 80 degrees at the right. The triangle at the top is
// the arrow head.
QPixmap ResetPicture() {
  QPixmap p(12, 12);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(QPen(QColor(40, 40, 40), 1.5));
  g.drawArc(QRectF(2, 2, 8, 8), 60 * 16, 280 * 16);
  g.setBrush(QColor(40, 40, 40));
  g.drawPolygon(QPolygonF({QPointF(6, 0), QPointF(9.5, 2.5), QPointF(6, 5)}));
  return p;
}

}  // namespace

// Only builds the dialog at its design size. BuildControls runs before ConnectControls, so that
// the controls exist by then.
frmcolormatrix1::frmcolormatrix1(const RetouchSurfaces& surfaces, QWidget* parent) : toolkit::Form(parent), s_(surfaces) {
  setWindowTitle("Quillmoor");
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  // Makes the window paint its background from the palette's Window colour, set to the dark ground
  // just below.
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, OleColor(kDark));
  setPalette(pal);
  resize(620, 520);  // the design size; ArrangeControls gives the final one
  BuildControls();
  ConnectControls();
}

// Creates the controls from the tables, each under its Qt parent, which deletes it. Positions are
// pixels relative to that parent. The indexes given to Load are the numbers the click handlers
// receive, so they must agree with the switch there and with the numbering in Adjust.
void frmcolormatrix1::BuildControls() {
  using toolkit::CommandButton;
  using toolkit::Label;
  const QFont design = toolkit::DesignFont();

  FraTop = new toolkit::Frame(this);
  FraTop->SetBorderStyle(0);
  FraTop->SetBackColor(kDark);
  FraTop->setGeometry(0, 0, 620, 27);
  for (int i = 0; i < 5; ++i) {
    auto* b = cmdMain.Load(i, new CommandButton(FraTop, kMainCaptions[i]));
    toolkit::SetTag(b, QString::number(kMainTags[i]));
    b->setFont(design);
  }

  picDisplay = new toolkit::PictureBox(this);
  picDisplay->SetBackColor(kDark);
  // Without tracking, Qt reports moves only while a button is down, and picDisplay_MouseMove could
  // not change the pointer over the crop frame.
  picDisplay->setMouseTracking(true);
  shpCrop = new toolkit::Shape(picDisplay, toolkit::Shape::Rectangle);
  shpCrop->SetBorderStyle(3);
  shpCrop->SetBorderColor(0xFFFFFF);
  shpCrop->SetFillStyle(1);
  // The outline lies over the view. Letting the mouse through makes presses inside the frame reach
  // picDisplay, which handles dragging it.
  shpCrop->setAttribute(Qt::WA_TransparentForMouseEvents);
  shpCrop->hide();
  // Clockwise from the top left corner, the same order as the points in PlaceCropHandles. Opposite
  // handles share a pointer.
  static const toolkit::MousePointer kHandlePointers[] = {
      toolkit::MousePointer::SizeNWSE, toolkit::MousePointer::SizeNS, toolkit::MousePointer::SizeNESW,
      toolkit::MousePointer::SizeWE,   toolkit::MousePointer::SizeNWSE, toolkit::MousePointer::SizeNS,
      toolkit::MousePointer::SizeNESW, toolkit::MousePointer::SizeWE};
  for (int i = 0; i < 8; ++i) {
    // Handles are children of the view, so the crop frame's coordinates apply to them directly.
    auto* h = lblHand.Load(i, new CropHandle(picDisplay));
    h->resize(10, 10);
    toolkit::SetMousePointer(h, kHandlePointers[i]);
    h->hide();
  }

  shpLine = new toolkit::Shape(this, toolkit::Shape::Rectangle);
  shpLine->SetFillStyle(0);
  shpLine->SetBorderStyle(0);
  // The separator follows the desktop's button colour; ToOle turns it into the blue-green-red
  // order the toolkit colours use.
  shpLine->SetFillColor(ToOle(palette().color(QPalette::Active, QPalette::Button)));

  picFraControls = new toolkit::PictureBox(this);
  picFraControls->SetBackColor(kDark);
  picFraControls->SetSize(580, 100);
  ProgressBar = new QProgressBar(picFraControls);
  ProgressBar->setGeometry(160, 4, 260, 9);
  ProgressBar->setTextVisible(false);
  ProgressBar->setValue(0);
  lblpicsize = new Label(picFraControls);
  lblpicsize->setGeometry(441, 3, 132, 16);
  lblpicsize->SetForeColor(0xFFFFFF);
  lblpicsize->setFont(design);

  FraMaster = new toolkit::Frame(picFraControls);
  FraMaster->SetBorderStyle(0);
  FraMaster->SetBackColor(kDark);
  FraMaster->setGeometry(0, 25, 580, 27);
  // The table is in order of position, while Load files each button under its own index.
  for (const Design& d : kTools) {
    auto* b = cmdMasterControl.Load(d.index, new CommandButton(FraMaster, d.caption));
    b->setGeometry(d.left, 5, d.width, 17);
    toolkit::SetTag(b, QString::number(d.tag));
    if (d.index == 5) b->hide();
  }

  // Tool panels, 38 high, 60 below the control area's top.
  static const int kPanelLeft[] = {0, 0, 0, 101, 185, 185, 185, 101};
  // Narrower panels are centred in the 580 wide control area: 101 + 378 + 101 and 185 + 210 + 185
  // both give 580.
  static const int kPanelWidth[] = {580, 580, 580, 378, 210, 210, 210, 378};
  for (int i = 0; i < 8; ++i) {
    auto* f = Fra.Load(i, new toolkit::Frame(picFraControls));
    f->SetBorderStyle(0);
    f->SetBackColor(kDark);
    f->setGeometry(kPanelLeft[i], 60, kPanelWidth[i], 38);
    // OK and Cancel stand at the panel's right end. In a panel 580 wide, OK covers 460 to 512 and
    // Cancel 514 to 574, which leaves 6 free.
    const int okLeft = kPanelWidth[i] - 120;
    auto* ok = cmdOK.Load(i, new CommandButton(f, "OK"));
    ok->setGeometry(okLeft, 11, 52, 17);
    toolkit::SetTag(ok, "52");
    auto* cancel = cmdCancel.Load(i, new CommandButton(f, "Cancel"));
    cancel->setGeometry(okLeft + 54, 11, 60, 17);
    // The same phrase number as the top bar's Cancel button.
    toolkit::SetTag(cancel, "9");
    f->hide();
  }

  // Panel captions with their caption pictures.
  static const int kLblPanel[] = {0, 0, 1, 1, 1, 3, 7, 2};
  // Entry i of kLblPanel names the panel that holds caption i.
  for (int i = 0; i < 8; ++i) {
    auto* l = lbl.Load(i, new Label(Fra[kLblPanel[i]], kLblCaptions[i]));
    toolkit::SetTag(l, QString::number(kLblTags[i]));
    QFont bold = design;
    bold.setBold(true);
    l->setFont(bold);
    l->SetForeColor(0xFFFFFF);
    // The caption picture needs the label's index and parent, since SetCaptionsFromPictures puts
    // it at the label's position.
    auto* img = imgLangx.Load(i, new toolkit::ImageBox(Fra[kLblPanel[i]]));
    img->hide();
  }
  // Blue-green-red order: 0x0000FF is pure red. The blue caption takes a light blue, with red C1,
  // green D5 and blue E1.
  lbl[2]->SetForeColor(0x0000FF);
  lbl[3]->SetForeColor(0x00FF00);
  lbl[4]->SetForeColor(0xE1D5C1);

  // Each quantity left to right: caption, "<", value label, ">", reset button.
  struct Row {
    // Apart from `left` and `captionWidth`, the fields are indexes into Fra, lbl, cmdControl,
    // lblControlv, cmdControl and cmdReset.
    int panel, caption, less, value, more, reset, left, captionWidth;
  };
  // The step buttons do not follow one pattern: for brightness 1 is "<" and 0 is ">", for contrast
  // 2 is "<" and 3 is ">". Adjust.Step gets these numbers, so they must not be tidied here alone.
  // Hue has no row, as it is picked on the strip.
  static const Row kRows[] = {{0, 0, 1, 1, 0, 1, 4, 72},   {0, 1, 2, 2, 3, 2, 214, 90},
                              {1, 2, 4, 3, 5, 3, 4, 53},   {1, 3, 6, 4, 7, 4, 156, 53},
                              {1, 4, 8, 5, 9, 5, 308, 53}, {3, 5, 10, 6, 11, 7, 8, 50},
                              {7, 6, 13, 0, 12, 0, 8, 76}};
  const QPixmap resetPicture = ResetPicture();
  // x walks along the row. For the first one: caption at 4, "<" at 76, value at 97, ">" at 132,
  // reset at 155, ending at 175, before the next row's start at 214.
  for (const Row& r : kRows) {
    QWidget* f = Fra[r.panel];
    int x = r.left;
    lbl[r.caption]->setGeometry(x, 11, r.captionWidth, 17);
    x += r.captionWidth;
    auto* less = cmdControl.Load(r.less, new CommandButton(f, "<"));
    less->setGeometry(x, 11, 20, 17);
    x += 21;
    // Saturation, value 0, starts at 1; the other quantities start at 0.
    auto* v = lblControlv.Load(r.value, new Label(f, r.value == 0 ? "1" : "0"));
    v->setGeometry(x, 11, 34, 17);
    v->setAlignment(Qt::AlignCenter);
    v->SetForeColor(0xFFFFFF);
    x += 35;
    auto* more = cmdControl.Load(r.more, new CommandButton(f, ">"));
    more->setGeometry(x, 11, 20, 17);
    x += 23;
    auto* reset = cmdReset.Load(r.reset, new CommandButton(f));
    reset->setGeometry(x, 11, 20, 17);
    reset->SetPicture(resetPicture);
  }
  picHueDemo = new toolkit::PictureBox(Fra[2]);
  picHueDemo->setGeometry(19, 18, 360, 15);
  // A width of 360 gives one pixel for each degree of hue, which picHueDemo_MouseDown takes for
  // granted.
  picHueDemo->SetSize(360, 15);
  lbl[7]->setGeometry(19 + (360 - 120) / 2, 1, 120, 16);
  lbl[7]->setAlignment(Qt::AlignCenter);
  auto* hueReset = cmdReset.Load(6, new CommandButton(Fra[2]));
  hueReset->setGeometry(392, 16, 20, 17);
  hueReset->SetPicture(resetPicture);
  // A first state only; SyncLabels later sets the reset buttons from Adjust.
  for (int i : {1, 2, 6}) cmdReset[i]->setEnabled(false);

  // Hidden scratch pictures.
  PicTemp = new toolkit::PictureBox(this);
  picActual = new toolkit::PictureBox(this);
  pictransparency = new toolkit::PictureBox(this);
  // Large enough for the pixel at (10, 10) that KeyRestore reads.
  pictransparency->SetSize(20, 20);
  // These are never shown by the code here; they hold the pictures the tools compute with.
  for (auto* p : {PicTemp, picActual, pictransparency}) {
    p->SetBackColor(kDark);
    p->hide();
  }
}

}  // namespace retouch
