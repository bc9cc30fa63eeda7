/*
 * Shows a picture on a scaled paper sheet, where it can be resized and dragged, with rulers along
 * the sheet. Loading reads the file into source_, picks the orientation from its shape and starts
 * the layout. Changes of paper, orientation and scale all end in optOrient_Click, which recomputes
 * sheet_, fitted_ and place_ and redraws. place_ holds the exact position in sheet pixels, while
 * the pic widget only shows it rounded. The rulers are drawn into surface_, which paintEvent
 * copies to the window.
 */
#include "output/print_dialog.h"

#include <QPainter>

#include "canvas/load_picture_gdiplus.h"
#include "common/program_state.h"
#include "common/vb_math.h"
#include "platform/files/files.h"
#include "platform/toolkit/screen.h"

namespace output {
namespace {

constexpr uint32_t kDarkGrey = 0x404040;
constexpr uint32_t kWindowBackground = 0xFFFFFF;
constexpr uint32_t kPreviewBack = 0xFFC0C0;

// The index is the position in both lbl and imgLangx. The constructor also reads kLabels by that
// number, so the rows must stay in index order.
struct Caption {
  int index;
  int phrase;
  const char* design;
};
// lbl(i): phrase number (its Tag) and design caption.
constexpr Caption kLabels[] = {{0, 53, "Orientation"}, {1, 57, "Portrait"},
                               {2, 39, "LandScape"},   {3, 66, "Resize"},
                               {4, 54, "Paper Size"},  {5, 44, "Move image with mouse"},
                               {6, 56, "Picture"}};

// The lowest byte is red and the third is blue, the reverse of Qt's usual order: 0xFFC0C0 gives
// red 192, green 192, blue 255, a light blue.
QColor Qc(uint32_t ole) { return QColor(ole & 0xFF, (ole >> 8) & 0xFF, (ole >> 16) & 0xFF); }

}  // namespace

frmPrint::frmPrint(const toolkit::ControlArray<toolkit::ImageBox>* langPics, QWidget* parent)
    : toolkit::Form(parent), langPics_(langPics) {
  setWindowTitle("Quillmoor");
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  // Positions and sizes below are in twips and are divided down to whole pixels. The minimum of 1
  // keeps the divisions valid.
  const int tx = std::max(1, toolkit::TwipsPerPixelX()), ty = std::max(1, toolkit::TwipsPerPixelY());
  auto R = [&](int l, int t, int w, int h) { return QRect(l / tx, t / ty, w / tx, h / ty); };
  auto P = [&](int l, int t) { return QPoint(l / tx, t / ty); };
  // At 15 twips per pixel this is 379 - 6 = 373 by 503 - 29 = 474 pixels.
  setFixedSize(5685 / tx - 6, 7545 / ty - 29);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qc(kDarkGrey));
  pal.setColor(QPalette::WindowText, Qt::white);
  setPalette(pal);

  auto frame = [&](int index, QRect r) {
    auto* f = Picture1.Load(index, new toolkit::Frame(this));
    f->setGeometry(r);
    f->SetBackColor(kDarkGrey);
    return f;
  };
  auto text = [&](QWidget* parent, const QString& caption, QPoint at, QSize size) {
    auto* l = new toolkit::Label(parent, caption);
    l->SetForeColor(0xFFFFFF);
    l->setGeometry(QRect(at, size));
    return l;
  };
  // The captions inside the two choice boxes have no size of their own in the design: each
  // has the room up to the next control, or to its box's right edge.
  auto upTo = [&](int left, int top, int right) { return R(left, top, right - left, 225).size(); };
  // The button is only as large as its mark; its caption is a separate label placed beside it.
  auto option = [&](toolkit::ControlArray<toolkit::OptionButton>& array, int index, QWidget* parent, QPoint at) {
    auto* o = array.Load(index, new toolkit::OptionButton(parent));
    o->move(at);
    o->resize(16, 16);
    return o;
  };

  auto* orient = frame(1, R(150, 90, 3720, 330));
  option(optOrient, 0, orient, P(1140, 60))->setChecked(true);
  option(optOrient, 1, orient, P(2340, 60));
  lbl.Load(0, text(orient, kLabels[0].design, P(60, 75), upTo(60, 75, 1140)));
  lbl.Load(1, text(orient, kLabels[1].design, P(1500, 90), upTo(1500, 90, 2340)));
  lbl.Load(2, text(orient, kLabels[2].design, P(2610, 90), upTo(2610, 90, 3720)));

  auto* paper = frame(0, R(165, 510, 3645, 330));
  option(optPaperSize, 0, paper, P(1335, 45));
  option(optPaperSize, 1, paper, P(2250, 30));
  lbl.Load(4, text(paper, kLabels[4].design, P(0, 45), upTo(0, 45, 1335)));
  label1 = text(paper, "A4", P(1650, 30), upTo(1650, 30, 2250));
  label2 = text(paper, "8 1/2\" x11\"", P(2520, 60), upTo(2520, 60, 3645));

  const QRect resize = R(3870, 120, 1710, 180);
  lbl.Load(3, text(this, kLabels[3].design, resize.topLeft(), resize.size()))->setAlignment(Qt::AlignCenter);
  const QRect percent = R(4020, 390, 1320, 195);
  LabPercent = text(this, "%", percent.topLeft(), percent.size());
  LabPercent->setAlignment(Qt::AlignCenter);
  scrPercent = new toolkit::ScrollBar(Qt::Horizontal, this);
  scrPercent->setGeometry(R(3945, 720, 1425, 225));
  scrPercent->SetMin(10);
  scrPercent->SetMax(100);
  scrPercent->SetLargeChange(10);
  scrPercent->SetSmallChange(1);
  scrPercent->SetValue(10);
  // A tab stop: Qt's scroll bars take no focus by default, and the scale would then be out
  // of reach of the keyboard (the arrows and page keys move it).
  scrPercent->setFocusPolicy(Qt::StrongFocus);
  const QRect move = R(720, 990, 4185, 240);
  lbl.Load(5, text(this, kLabels[5].design, move.topLeft(), move.size()))->setAlignment(Qt::AlignCenter);
  const QRect picture = R(1110, 1380, 1530, 195);
  lbl.Load(6, text(this, kLabels[6].design, picture.topLeft(), picture.size()))->setAlignment(Qt::AlignCenter);
  const QRect wh = R(3030, 1350, 1425, 195);
  LabWH = text(this, "W x H", wh.topLeft(), wh.size());

  // Marks the area in which optOrient_Click centres the sheet. It is created before picPaper, so
  // the sheet lies above it.
  Shape1 = new toolkit::Shape(this, toolkit::Shape::Rectangle);
  Shape1->setGeometry(R(225, 1245, 5175, 5235));
  Shape1->SetBorderColor(0xFFFFFF);
  Shape1->setAttribute(Qt::WA_TransparentForMouseEvents);

  picPaper = new toolkit::PictureBox(this);
  picPaper->SetBackColor(kWindowBackground);
  picPaper->hide();
  // A child of the sheet: its position is in sheet pixels, it is clipped at the sheet's edges, and
  // it is hidden and shown with the sheet.
  pic = new toolkit::PictureBox(picPaper);
  pic->SetBackColor(kPreviewBack);
  toolkit::SetMousePointer(pic, toolkit::MousePointer::SizeAll);

  cmdCancel = new toolkit::CommandButton(this, "Cancel");
  cmdCancel->setGeometry(R(450, 6690, 1170, 270));
  cmdPrint = new toolkit::CommandButton(this, "Print");
  cmdPrint->setGeometry(R(3945, 6675, 1170, 270));

  // Each caption picture shares its label's parent, and so its coordinates. This loop needs all
  // seven labels to be loaded already.
  for (const auto& c : kLabels) {
    auto* img = imgLangx.Load(c.index, new toolkit::ImageBox(lbl[c.index]->parentWidget()));
    img->hide();
  }

  // Takes the window's size, so it has to come after setFixedSize.
  surface_ = QImage(size(), QImage::Format_RGB32);
  surface_.fill(Qc(kDarkGrey));

  // Connected after the starting values are set, so setting them runs no handler while there is no
  // picture or sheet.
  for (int i : {0, 1}) {
    connect(optOrient[i], &toolkit::OptionButton::Click, this, [this, i] { optOrient_Click(i); });
    connect(optPaperSize[i], &toolkit::OptionButton::Click, this, [this, i] { optPaperSize_Click(i); });
  }
  connect(scrPercent, &toolkit::ScrollBar::Change, this, &frmPrint::scrPercent_Change);
  connect(cmdPrint, &toolkit::CommandButton::Click, this, &frmPrint::cmdPrint_Click);
  connect(cmdCancel, &toolkit::CommandButton::Click, this, &frmPrint::cmdCancel_Click);
  // The handlers ignore which mouse button is reported, so a drag does not depend on the left one.
  connect(pic, &toolkit::PictureBox::MouseDown, this,
          [this](Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) { pic_MouseDown(x, y); });
  connect(pic, &toolkit::PictureBox::MouseMove, this,
          [this](Qt::MouseButtons, Qt::KeyboardModifiers, int x, int y) { pic_MouseMove(x, y); });
  connect(pic, &toolkit::PictureBox::MouseUp, this,
          [this](Qt::MouseButton, Qt::KeyboardModifiers, int, int) { dragging_ = false; });
}

void frmPrint::Form_Load() {
  toolkit::CenterForm(*this);
  picPaper->hide();
  const QString file = common::Program().SavePath;
  int32_t w = -1, h = -1;
  canvas::LoadPictureOptions options;
  options.BackColor = 0xFFFFFF;
  options.RetainRatio = true;
  source_ = canvas::LoadPictureGDIPlus(file, w, h, options);
  // Deleted whether or not it loaded, since later drawing uses source_ alone. SavePath must
  // therefore name a temporary export, not a file the user wants to keep.
  files::DeleteFile(file);
  if (source_.isNull() || source_.width() <= 0 || source_.height() <= 0) {
    // Nothing to print (the export has already reported its failure): close quietly.
    Unload();
    return;
  }
  // Setting the option buttons can raise their Click handlers. They are held off here so that no
  // layout runs with only one of paper and orientation set; the single call below then does it
  // once.
  handlersReady_ = false;
  optPaperSize[0]->SetValue(true);
  // Only a picture wider than it is high starts in landscape; a square one starts in portrait.
  if (source_.height() < source_.width()) {
    pageOrientation_ = 2;
    optOrient[1]->SetValue(true);
  } else {
    pageOrientation_ = 1;
    optOrient[0]->SetValue(true);
  }
  handlersReady_ = true;
  optPaperSize_Click(0);
  DrawRuler();
  scalePercent_ = 100;
  scrPercent->SetValue(100);
  LabPercent->SetCaption(PercentText(scalePercent_));
  picPaper->show();
  update();
  ApplyLanguage();
}

// Stores the paper, then repeats the layout with the current orientation. Any index other than 1
// means A4.
void frmPrint::optPaperSize_Click(int index) {
  if (!handlersReady_) return;
  paper_ = index == 1 ? PaperKind::Letter : PaperKind::A4;
  optOrient_Click(pageOrientation_ == 2 ? 1 : 0);
}

// The common layout step. Its order matters: the rulers need the sheet's new size and position,
// the scaled picture needs the widget's new size, and the size label needs the new place_.
void frmPrint::optOrient_Click(int index) {
  if (!handlersReady_) return;
  const bool landscape = index == 1;
  pageOrientation_ = landscape ? 2 : 1;
  sheet_ = SheetSize(paper_, landscape);
  const QRect frame = Shape1->geometry();
  picPaper->move(common::VbRound(frame.left() + (frame.width() - sheet_.width()) / 2.0),
                 common::VbRound(frame.top() + (frame.height() - sheet_.height()) / 2.0));
  picPaper->SetSize(sheet_.width(), sheet_.height());
  fitted_ = FitToSheet(source_.size(), sheet_);
  DrawRuler();
  // The place is computed afresh from fit, sheet and scale, so a position reached by dragging is
  // lost on every change of paper, orientation or percentage.
  PlacePreview(PreviewPlace(fitted_, sheet_, scalePercent_));
  DrawScaledPicture(*pic);
  LabWH->SetCaption(SizeText(place_.size(), paper_, landscape));
}

void frmPrint::scrPercent_Change() {
  scalePercent_ = scrPercent->Value();
  if (scalePercent_ > 100) {
    scalePercent_ = 100;
    // Setting the bar back raises Change again with 100, and that call updates the label and the
    // layout, hence the return.
    scrPercent->SetValue(100);
    return;
  }
  LabPercent->SetCaption(PercentText(scalePercent_));
  optOrient_Click(pageOrientation_ == 2 ? 1 : 0);
}

// Keeps the exact rectangle in place_ and gives the widget the rounded one, at least 1 x 1 so that
// there is always something to scale the picture to.
void frmPrint::PlacePreview(const QRectF& place) {
  place_ = place;
  pic->move(common::VbRound(place.left()), common::VbRound(place.top()));
  pic->SetSize(std::max(1, common::VbRound(place.width())), std::max(1, common::VbRound(place.height())));
}

void frmPrint::DrawRuler() {
  surface_.fill(Qc(kDarkGrey));
  // Before the first layout there is no sheet, and only the cleared background remains.
  if (sheet_.isEmpty()) return;
  const QPointF unit = UnitPixels(paper_, pageOrientation_ == 2);
  const int left = picPaper->x(), top = picPaper->y();
  QPainter p(&surface_);
  p.setPen(Qt::white);
  for (const RulerTick& t : RulerTicks(sheet_.height(), unit.y())) {
    const int y = top + static_cast<int>(t.offset);
    // Ticks run outward from the sheet and end one pixel before it: with left 80 and length 5 the
    // line covers x 75 to 79.
    p.drawLine(left - t.length, y, left - 1, y);
  }
  for (const RulerTick& t : RulerTicks(sheet_.width(), unit.x())) {
    const int x = left + static_cast<int>(t.offset);
    p.drawLine(x, top - t.length, x, top - 1);
  }
  p.end();
  update();
}

void frmPrint::DrawScaledPicture(toolkit::PictureBox& target) {
  if (source_.isNull()) return;
  // Scaled from the full-resolution source each time, so repeated size changes do not add up to a
  // blurred picture. The aspect ratio is ignored to fill the widget's rounded size exactly.
  const QImage scaled = source_.scaled(target.width(), target.height(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  target.SetPicture(scaled, false);
}

void frmPrint::pic_MouseDown(int x, int y) {
  dragging_ = true;
  // The grab point is relative to the picture, not to the sheet. It stays fixed during the drag
  // because the widget moves along with the mouse.
  grab_ = QPoint(x, y);
}

void frmPrint::pic_MouseMove(int x, int y) {
  if (!dragging_) return;
  const QPointF next = DragTo(place_.topLeft(), place_.size(), sheet_, QPoint(x, y), grab_);
  if (next == place_.topLeft()) return;
  // The exact position is kept and only the widget is rounded, so rounding errors do not build up
  // over a long drag.
  place_.moveTopLeft(next);
  pic->move(next.toPoint());
}

void frmPrint::cmdCancel_Click() { Unload(); }

// Any index other than 1 cancels. Pressing the real buttons takes the same path as a click by the
// user.
void frmPrint::PressButton(int index) {
  if (index == 1)
    cmdPrint->Press();
  else
    cmdCancel->Press();
}

void frmPrint::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, surface_);
}

}  // namespace output
