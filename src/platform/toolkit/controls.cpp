/*
 * Dresses Qt widgets in a classic form-control interface: numeric style codes, colours with red in
 * the low byte, list indices and Click-like signals. User input arrives through Qt's signals or
 * event handlers and is passed on as the control's own signals. The setters that stand for a
 * choice emit Click themselves, because the Qt signals they listen to do not fire for changes made
 * in code. The drawn controls only store their properties and ask for a repaint, while the picture
 * box keeps its contents in an image of its own.
 */
#include "platform/toolkit/controls.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace toolkit {
namespace {
// Red is the lowest byte: 0xFF8000 gives red 0, green 128, blue 255.
QColor Qc(uint32_t ole) { return QColor(ole & 0xFF, (ole >> 8) & 0xFF, (ole >> 16) & 0xFF); }

// A control's back colour. Only a button's own face takes it: a container's colour is not
// its buttons' colour (the palette would hand it down to them).
void SetWidgetBackColor(QWidget* w, uint32_t ole, bool buttonFace = false) {
  QPalette p = w->palette();
  p.setColor(QPalette::Window, Qc(ole));
  if (buttonFace) p.setColor(QPalette::Button, Qc(ole));
  w->setPalette(p);
  // Without this a plain child widget would not paint its Window colour.
  w->setAutoFillBackground(true);
}

// Where a list item goes in a sorted list: after every item that sorts before or equal.
template <typename Count, typename Text>
int SortedPosition(const QString& item, Count count, Text text) {
  // The list must already be in this order. Equal items keep their order of arrival: "b" goes into
  // a, B, c at position 2, after "B".
  int pos = 0;
  const int n = count();
  while (pos < n && QString::compare(text(pos), item, Qt::CaseInsensitive) <= 0) ++pos;
  return pos;
}
}  // namespace

// ---- PictureBox

PictureBox::PictureBox(QWidget* parent, QImage::Format format) : QWidget(parent) {
  // The image starts at one pixel so that it is never null and carries the format that later
  // resizes and conversions keep.
  image_ = QImage(1, 1, format);
  image_.fill(Qc(backColor_));
  // Qt then skips erasing the background, so paintEvent has to cover the whole widget.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureBox::SetBackColor(uint32_t oleColor) {
  // Only the three colour bytes are kept. Setting the colour also wipes the drawing, through Cls.
  backColor_ = oleColor & 0xFFFFFF;
  SetWidgetBackColor(this, backColor_);
  Cls();
}

void PictureBox::Cls() {
  FitImage();
  image_.fill(Qc(backColor_));
  update();
}

void PictureBox::SetSize(int width, int height) {
  resize(std::max(width, 0), std::max(height, 0));
  // Qt holds back resize events for a hidden widget, so the image is fitted here at once and can
  // be drawn on before the first show.
  FitImage();
}

void PictureBox::SetPicture(const QImage& picture, bool autoSize) {
  // Autosizing gives the box the picture's size and replaces the image outright. Otherwise the box
  // keeps its size and the picture is drawn at the top left, cut off at the edges; a null picture
  // just leaves the back colour.
  if (autoSize && !picture.isNull()) {
    resize(picture.size());
    image_ = picture.convertToFormat(image_.format());
  } else {
    FitImage();
    image_.fill(Qc(backColor_));
    QPainter p(&image_);
    p.drawImage(0, 0, picture);
  }
  update();
}

// Brings the image to the widget's size, at least 1 x 1, keeping what was drawn from the top left.
// Growing from 100 to 120 pixels wide adds 20 columns of back colour; shrinking drops what lies
// outside for good.
void PictureBox::FitImage() {
  const QSize want(std::max(width(), 1), std::max(height(), 1));
  if (image_.size() == want) return;
  QImage next(want, image_.format());
  next.fill(Qc(backColor_));
  QPainter p(&next);
  p.drawImage(0, 0, image_);
  // The painter must let go of the image before it is moved.
  p.end();
  image_ = std::move(next);
}

void PictureBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qc(backColor_));
  p.drawImage(0, 0, image_);
}

void PictureBox::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FitImage();
}

void PictureBox::mousePressEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  emit MouseDown(e->button(), e->modifiers(), p.x(), p.y());
}

void PictureBox::mouseMoveEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  // A move has no button of its own, so it reports all those held down, unlike press and release.
  emit MouseMove(e->buttons(), e->modifiers(), p.x(), p.y());
}

void PictureBox::mouseReleaseEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  emit MouseUp(e->button(), e->modifiers(), p.x(), p.y());
  // Click follows MouseUp, and only when the button is let go inside the box; dragging out cancels
  // it.
  if (rect().contains(p)) emit Click();
}

// ---- Frame

Frame::Frame(QWidget* parent) : QFrame(parent) {}

void Frame::SetBackColor(uint32_t oleColor) { SetWidgetBackColor(this, oleColor); }

void Frame::SetBorderStyle(int style) {
  setFrameShape(style ? QFrame::Box : QFrame::NoFrame);
  setLineWidth(1);
}

// ---- Label

Label::Label(QWidget* parent, const QString& caption) : QLabel(caption, parent) {}

// Style 0 is transparent. SetBackColor switches the background fill on again, so a transparent
// label needs this call after it.
void Label::SetBackStyle(int style) {
  setAutoFillBackground(style != 0);
  setAttribute(Qt::WA_TranslucentBackground, style == 0);
}

void Label::SetBackColor(uint32_t oleColor) {
  backColor_ = oleColor;
  SetWidgetBackColor(this, oleColor);
}

void Label::SetForeColor(uint32_t oleColor) {
  QPalette p = palette();
  p.setColor(QPalette::WindowText, Qc(oleColor));
  setPalette(p);
}

void Label::mousePressEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  emit MouseDown(e->button(), e->modifiers(), p.x(), p.y());
}

void Label::mouseReleaseEvent(QMouseEvent* e) {
  if (rect().contains(e->position().toPoint())) emit Click();
}

// ---- CommandButton

CommandButton::CommandButton(QWidget* parent, const QString& caption) : QPushButton(caption, parent) {
  // Otherwise a button in a dialog could become the one that Enter presses.
  setAutoDefault(false);
  connect(this, &QPushButton::clicked, this, &CommandButton::Click);
}

void CommandButton::SetPicture(const QPixmap& picture) {
  setIcon(QIcon(picture));
  // Icons are shown at the style's own size unless told otherwise; this shows the picture at full
  // size.
  setIconSize(picture.size());
}

void CommandButton::SetBackColor(uint32_t oleColor) { SetWidgetBackColor(this, oleColor, true); }

// ---- OptionButton

OptionButton::OptionButton(QWidget* parent, const QString& caption) : QRadioButton(caption, parent) {
  // clicked fires for the user's clicks but not for setChecked, so SetValue has to emit Click for
  // changes made in code.
  connect(this, &QRadioButton::clicked, this, [this] { emit Click(); });
}

void OptionButton::SetValue(bool value) {
  // Read before the change, so that only going from off to on counts as a click; clearing the
  // button or setting it again is silent.
  const bool was = isChecked();
  setChecked(value);
  if (value && !was) emit Click();
}

// ---- CheckBox

CheckBox::CheckBox(QWidget* parent, const QString& caption) : QCheckBox(caption, parent) {
  connect(this, &QCheckBox::clicked, this, [this] { emit Click(); });
}

int CheckBox::Value() const {
  switch (checkState()) {
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    default: return 0;
  }
}

void CheckBox::SetValue(int value) {
  // Setting the present value again gives no Click, which also stops a handler that writes the
  // same value back from looping.
  if (value == Value()) return;
  // The third state stays enabled afterwards, so the user's own clicks can reach it too.
  if (value == 2) setTristate(true);
  setCheckState(value == 1 ? Qt::Checked : value == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
  emit Click();
}

// ---- ComboBox

ComboBox::ComboBox(QWidget* parent, bool sorted) : QComboBox(parent), sorted_(sorted) {
  // activated reports a user's choice, even of the item already selected, and is silent for
  // setCurrentIndex.
  connect(this, &QComboBox::activated, this, [this](int) { emit Click(); });
}

void ComboBox::AddItem(const QString& item) {
  // A list without a selection keeps none (the widget would select its first item).
  const bool none = currentIndex() < 0;
  if (!sorted_) addItem(item);
  else insertItem(SortedPosition(item, [this] { return count(); }, [this](int i) { return itemText(i); }), item);
  if (none) setCurrentIndex(-1);
}

void ComboBox::SetListIndex(int index) {
  // An index out of range is ignored. -1 clears the selection without a Click, while choosing the
  // current item again does emit one.
  if (index < -1 || index >= count()) return;
  setCurrentIndex(index);
  if (index >= 0) emit Click();
}

// ---- ListBox

ListBox::ListBox(QWidget* parent, bool sorted) : QListWidget(parent), sorted_(sorted) {
  connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem*) { emit Click(); });
}

void ListBox::AddItem(const QString& item) {
  if (!sorted_) {
    addItem(item);
    return;
  }
  // this-> is needed because the parameter named item hides the member function.
  insertItem(SortedPosition(item, [this] { return count(); }, [this](int i) { return this->item(i)->text(); }), item);
}

QString ListBox::List(int index) const {
  const QListWidgetItem* it = item(index);
  // item() gives null for an index out of range, which becomes an empty text.
  return it ? it->text() : QString();
}

void ListBox::SetListIndex(int index) {
  if (index < -1 || index >= count()) return;
  setCurrentRow(index);
  if (index >= 0) emit Click();
}

// ---- FileListBox

FileListBox::FileListBox(QWidget* parent) : ListBox(parent, false) {}

void FileListBox::SetPath(const QString& folder) {
  path_ = folder;
  Refresh();
}

void FileListBox::SetPattern(const QString& pattern) {
  pattern_ = pattern;
  Refresh();
}

// Rereads the folder each time the path or the pattern is set. The list is emptied first, so an
// empty path leaves it empty. QDir already returns the names sorted without regard to case, which
// is why the base list is created unsorted.
void FileListBox::Refresh() {
  Clear();
  if (path_.isEmpty()) return;
  QDir dir(path_);
  const QStringList names =
      dir.entryList({pattern_}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
  for (const QString& n : names) AddItem(n);
}

// ---- ScrollBar

ScrollBar::ScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {
  // The arrows are drawn in the text colour: a form's light caption colour on its dark
  // ground must not make them vanish on their light buttons.
  // Every role is marked as set, or the form's palette would still pass down to the bar.
  QPalette own = QApplication::palette(this);
  own.setResolveMask(~QPalette::ResolveMask(0));
  setPalette(own);
  // valueChanged also fires for values set in code, so Change needs no extra emit.
  connect(this, &QScrollBar::valueChanged, this, [this](int) { emit Change(); });
}

void ScrollBar::keyPressEvent(QKeyEvent* event) {
  // Qt's bars invert their controls so that Up lowers a vertical bar; on a horizontal bar
  // that turns Left and Right round. Here they go the way the bar's arrow buttons point.
  const int key = event->key();
  if (orientation() == Qt::Horizontal && (key == Qt::Key_Left || key == Qt::Key_Right)) {
    // Left lowers the value in a left-to-right layout (true != false) and raises it in a
    // right-to-left one (true != true).
    const bool lower = (key == Qt::Key_Left) != isRightToLeft();  // right to left: minimum at the right
    triggerAction(lower ? SliderSingleStepSub : SliderSingleStepAdd);
    event->accept();
    return;
  }
  QScrollBar::keyPressEvent(event);
}

// ---- Shape

Shape::Shape(QWidget* parent, Kind kind) : QWidget(parent), kind_(kind) {
  // Clicks pass through to whatever lies beneath the shape.
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Shape::SetKind(Kind kind) { kind_ = kind; update(); }
void Shape::SetBorderColor(uint32_t c) { borderColor_ = c; update(); }
void Shape::SetBorderWidth(int w) { borderWidth_ = std::max(w, 0); update(); }
void Shape::SetBorderStyle(int s) { borderStyle_ = s; update(); }
void Shape::SetFillColor(uint32_t c) { fillColor_ = c; update(); }
void Shape::SetFillStyle(int s) { fillStyle_ = s; update(); }

void Shape::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QRectF r = rect();
  // The equal-sided kinds take the largest centred square: in a 100 x 60 widget it is 60 wide and
  // starts at x = 20.
  if (kind_ == Square || kind_ == Circle || kind_ == RoundedSquare) {
    const qreal side = std::min(r.width(), r.height());
    r = QRectF(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
  }
  // A pen is centred on the outline, so half its width would fall outside the widget; a border of
  // 4 moves the outline in by 2.
  const qreal inset = borderWidth_ / 2.0;
  r.adjust(inset, inset, -inset, -inset);
  // Width 0 needs its own test because Qt draws a pen of width 0 as one pixel.
  if (borderStyle_ == 0 || borderWidth_ == 0) p.setPen(Qt::NoPen);
  else {
    QPen pen(Qc(borderColor_), borderWidth_);
    pen.setStyle(borderStyle_ == 2 ? Qt::DashLine : borderStyle_ == 3 ? Qt::DotLine : Qt::SolidLine);
    p.setPen(pen);
  }
  p.setBrush(fillStyle_ == 0 ? QBrush(Qc(fillColor_)) : QBrush(Qt::NoBrush));
  switch (kind_) {
    case Oval:
    case Circle: p.drawEllipse(r); break;
    case RoundedRectangle:
    case RoundedSquare: p.drawRoundedRect(r, r.width() / 10, r.height() / 10); break;
    default: p.drawRect(r); break;
  }
}

// ---- Line

Line::Line(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

void Line::SetPoints(int x1, int y1, int x2, int y2) {
  x1_ = x1, y1_ = y1, x2_ = x2, y2_ = y2;
  // Room for the pen's thickness, and a visible area for a level or upright line. From (10, 20) to
  // (50, 20) at width 1 the pad is 2 and the widget covers (8, 18) to (52, 22).
  const int pad = width_ + 1;
  setGeometry(QRect(QPoint(std::min(x1, x2) - pad, std::min(y1, y2) - pad),
                    QPoint(std::max(x1, x2) + pad, std::max(y1, y2) + pad)));
  update();
}

void Line::SetBorderColor(uint32_t c) { color_ = c; update(); }
// The padding depends on the width, so the geometry is worked out again from the stored points.
void Line::SetBorderWidth(int w) { width_ = std::max(w, 1); SetPoints(x1_, y1_, x2_, y2_); }

void Line::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(QPen(Qc(color_), width_));
  // The points are in the parent's coordinates, and taking off the widget's position makes them
  // local: x 10 in a widget at 8 is drawn at 2.
  const QPoint o = pos();
  p.drawLine(QPoint(x1_, y1_) - o, QPoint(x2_, y2_) - o);
}

// ---- ImageBox

ImageBox::ImageBox(QWidget* parent) : QLabel(parent) {}

void ImageBox::SetPicture(const QPixmap& picture) {
  picture_ = picture;
  // Without stretching the box takes the picture's size; with it the box keeps its own and the
  // picture is scaled to fit.
  if (!stretch_ && !picture.isNull()) resize(picture.size());
  Refresh();
}

void ImageBox::SetStretch(bool stretch) {
  // Turning stretch off does not resize the box; its size follows a picture again at the next
  // SetPicture.
  stretch_ = stretch;
  Refresh();
}

void ImageBox::Refresh() {
  setScaledContents(stretch_);
  setPixmap(picture_);
}

void ImageBox::resizeEvent(QResizeEvent* event) { QLabel::resizeEvent(event); }

void ImageBox::mousePressEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  emit MouseDown(e->button(), e->modifiers(), p.x(), p.y());
}

void ImageBox::mouseReleaseEvent(QMouseEvent* e) {
  if (rect().contains(e->position().toPoint())) emit Click();
}

}  // namespace toolkit
