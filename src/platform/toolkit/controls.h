#pragma once
// The controls of the program's forms, on Qt widgets, with the event rules the program
// relies on: setting an option button's or a check box's value, or a list's index, in
// code raises its Click exactly as a user's click does (the program's own InCodeChange
// flag is what guards a handler, not the toolkit). Positions are in pixels of the
// container; colours are OLE colours (&H00BBGGRR).
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QWidget>
#include <cstdint>

namespace toolkit {

// A picture box with a persistent image: what is drawn into Image() stays until the box
// is erased (SetBackColor, Cls) or resized. Resizing keeps the image's top-left part and
// fills the new area with the back colour, so the image always has the box's size.
class PictureBox : public QWidget {
  Q_OBJECT
 public:
  explicit PictureBox(QWidget* parent = nullptr, QImage::Format format = QImage::Format_RGB32);

  // The image for drawing: always of the box's size, also while the box is hidden (a
  // hidden widget receives its resize events only when it is shown).
  QImage& Image() {
    FitImage();
    return image_;
  }
  const QImage& Image() const { return image_; }
  uint32_t BackColor() const { return backColor_; }
  // Sets the back colour and erases the image to it.
  void SetBackColor(uint32_t oleColor);
  // Erases the image to the back colour.
  void Cls();
  // Sizes the box (and its image) in pixels.
  void SetSize(int width, int height);
  void SetWidth(int width) { SetSize(width, height()); }
  void SetHeight(int height) { SetSize(width(), height); }
  // Replaces the image (the box takes the picture's size when autoSize).
  void SetPicture(const QImage& picture, bool autoSize = true);

 signals:
  void Click();
  void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
  void MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x, int y);
  void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void FitImage();
  QImage image_;
  uint32_t backColor_ = 0xFFFFFF;
};

// A plain container placed in its parent (a frame of the design).
class Frame : public QFrame {
  Q_OBJECT
 public:
  explicit Frame(QWidget* parent = nullptr);
  void SetBackColor(uint32_t oleColor);
  // 0 none, 1 single line.
  void SetBorderStyle(int style);
};

class Label : public QLabel {
  Q_OBJECT
 public:
  explicit Label(QWidget* parent = nullptr, const QString& caption = QString());
  void SetCaption(const QString& caption) { setText(caption); }
  QString Caption() const { return text(); }
  // Transparent (0) or opaque (1) background.
  void SetBackStyle(int style);
  void SetBackColor(uint32_t oleColor);
  uint32_t BackColor() const { return backColor_; }
  void SetForeColor(uint32_t oleColor);
 signals:
  void Click();
  void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
 private:
  uint32_t backColor_ = 0;
};

// A command button; in the graphical style it shows a picture in place of its caption.
class CommandButton : public QPushButton {
  Q_OBJECT
 public:
  explicit CommandButton(QWidget* parent = nullptr, const QString& caption = QString());
  void SetCaption(const QString& caption) { setText(caption); }
  QString Caption() const { return text(); }
  void SetPicture(const QPixmap& picture);
  void SetBackColor(uint32_t oleColor);
  // Presses the button in code: raises Click as a user's press does.
  void Press() { emit Click(); }
 signals:
  void Click();
};

class OptionButton : public QRadioButton {
  Q_OBJECT
 public:
  explicit OptionButton(QWidget* parent = nullptr, const QString& caption = QString());
  bool Value() const { return isChecked(); }
  // Setting True raises Click (when it was not already set); setting False raises none.
  void SetValue(bool value);
 signals:
  void Click();
};

class CheckBox : public QCheckBox {
  Q_OBJECT
 public:
  explicit CheckBox(QWidget* parent = nullptr, const QString& caption = QString());
  // 0 unchecked, 1 checked, 2 greyed.
  int Value() const;
  // A change of value raises Click.
  void SetValue(int value);
 signals:
  void Click();
};

// A drop-down list. Sorted lists keep their items in text order (letter case ignored).
class ComboBox : public QComboBox {
  Q_OBJECT
 public:
  explicit ComboBox(QWidget* parent = nullptr, bool sorted = false);
  void AddItem(const QString& item);
  int ListCount() const { return count(); }
  QString List(int index) const { return itemText(index); }
  int ListIndex() const { return currentIndex(); }
  // Selects item `index` (-1 for none); a valid index raises Click.
  void SetListIndex(int index);
  void Clear() { clear(); }
  bool Sorted() const { return sorted_; }
 signals:
  void Click();
 private:
  bool sorted_;
};

class ListBox : public QListWidget {
  Q_OBJECT
 public:
  explicit ListBox(QWidget* parent = nullptr, bool sorted = false);
  void AddItem(const QString& item);
  int ListCount() const { return count(); }
  QString List(int index) const;
  int ListIndex() const { return currentRow(); }
  void SetListIndex(int index);
  void Clear() { clear(); }
 signals:
  void Click();
 private:
  bool sorted_;
};

// The files of one folder matching a pattern ("*.*"), in name order.
class FileListBox : public ListBox {
  Q_OBJECT
 public:
  explicit FileListBox(QWidget* parent = nullptr);
  void SetPath(const QString& folder);
  void SetPattern(const QString& pattern);
  QString Path() const { return path_; }
  void Refresh();
 private:
  QString path_;
  QString pattern_ = "*";
};

class ScrollBar : public QScrollBar {
  Q_OBJECT
 public:
  explicit ScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);
  void SetMin(int v) { setMinimum(v); }
  void SetMax(int v) { setMaximum(v); }
  void SetSmallChange(int v) { setSingleStep(v); }
  void SetLargeChange(int v) { setPageStep(v); }
  int Value() const { return value(); }
  void SetValue(int v) { setValue(v); }
 signals:
  // The value changed (by the user or by code).
  void Change();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// A shape control: rectangle, square, oval, circle or rounded rectangle outline/fill.
class Shape : public QWidget {
  Q_OBJECT
 public:
  enum Kind { Rectangle = 0, Square = 1, Oval = 2, Circle = 3, RoundedRectangle = 4, RoundedSquare = 5 };
  explicit Shape(QWidget* parent = nullptr, Kind kind = Rectangle);
  void SetKind(Kind kind);
  void SetBorderColor(uint32_t oleColor);
  void SetBorderWidth(int width);
  // 0 transparent border, 1 solid, 2 dash, 3 dot.
  void SetBorderStyle(int style);
  void SetFillColor(uint32_t oleColor);
  // 0 solid fill, 1 transparent.
  void SetFillStyle(int style);
 protected:
  void paintEvent(QPaintEvent* event) override;
 private:
  Kind kind_;
  uint32_t borderColor_ = 0;
  int borderWidth_ = 1;
  int borderStyle_ = 1;
  uint32_t fillColor_ = 0;
  int fillStyle_ = 1;
};

// A line control between two points of its container (pixels).
class Line : public QWidget {
  Q_OBJECT
 public:
  explicit Line(QWidget* parent = nullptr);
  void SetPoints(int x1, int y1, int x2, int y2);
  int X1() const { return x1_; }
  int Y1() const { return y1_; }
  int X2() const { return x2_; }
  int Y2() const { return y2_; }
  void SetBorderColor(uint32_t oleColor);
  void SetBorderWidth(int width);
 protected:
  void paintEvent(QPaintEvent* event) override;
 private:
  int x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
  uint32_t color_ = 0;
  int width_ = 1;
};

// An image control: shows a picture, at its own size or stretched over the control.
class ImageBox : public QLabel {
  Q_OBJECT
 public:
  explicit ImageBox(QWidget* parent = nullptr);
  void SetPicture(const QPixmap& picture);
  const QPixmap& Picture() const { return picture_; }
  bool HasPicture() const { return !picture_.isNull(); }
  void SetStretch(bool stretch);
 signals:
  void Click();
  void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
 private:
  void Refresh();
  QPixmap picture_;
  bool stretch_ = false;
};

}  // namespace toolkit
