/*
 * Compares captions with the room that the widget style and the enclosing containers leave for
 * them, and compares text and picture colours by luminance. The two walks over the widget tree
 * take `root` to be a window: they test each descendant's window() against it, so a `root` that is
 * itself a child would yield nothing. Both return a new list in findChildren order, whereas the
 * picture check appends to its caller's list. No state is kept between calls, so the checks can
 * run in any order, and an empty list means nothing was found.
 */
#include "gui/caption_walk.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOption>
#include <cmath>
#include <algorithm>

#include "platform/toolkit/ground.h"
#include "platform/toolkit/screen.h"

namespace qmtest {
namespace {

// The style computes its rectangles from this option, not from the widget alone, so the option has
// to carry what the button really shows. initFrom supplies the rectangle, font metrics and state;
// the default flags matter because a style may reserve space for a default button's frame.
QStyleOptionButton ButtonOption(const QAbstractButton* b) {
  QStyleOptionButton opt;
  opt.initFrom(b);
  opt.text = b->text();
  opt.icon = b->icon();
  opt.iconSize = b->iconSize();
  if (auto* push = qobject_cast<const QPushButton*>(b)) {
    if (push->isDefault()) opt.features |= QStyleOptionButton::DefaultButton;
    if (push->autoDefault()) opt.features |= QStyleOptionButton::AutoDefaultButton;
  }
  return opt;
}

// What of `room` (in w's coordinates) the containers leave visible: each cuts its children
// at the inside of its frame.
QRect Visible(const QWidget* w, QRect room) {
  // Ends after the window that holds w has made its cut. Each container's contents rectangle is
  // moved into w's coordinates by subtracting w's origin in that container, so every cut applies
  // to the same `room`. A control pushed wholly outside ends up with an empty rectangle.
  for (const QWidget* c = w; c->parentWidget() && !c->isWindow(); c = c->parentWidget()) {
    const QWidget* p = c->parentWidget();
    const QRect inside = QRect(w->mapTo(p, QPoint(0, 0)) * -1 + p->contentsRect().topLeft(), p->contentsRect().size());
    room = room.intersected(inside);
  }
  return room;
}

// The room a label leaves for its text: its contents less margin and indent.
QRect LabelRoom(const QLabel* l) {
  QRect r = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
  int indent = l->indent();
  // A negative indent is QLabel's automatic one: half an "x" when the label has a frame, otherwise
  // nothing.
  if (indent < 0) indent = l->frameWidth() > 0 ? l->fontMetrics().horizontalAdvance('x') / 2 : 0;
  // Centred text gets no indent, so its full width remains.
  if (l->alignment() & (Qt::AlignLeft | Qt::AlignRight)) r.setWidth(r.width() - indent);
  return Visible(l, r);
}

// Undoes the sRGB encoding, so that differences are taken in linear light: 255 gives 1, but the
// middle value 128 gives only about 0.22.
double Channel(int v) {
  const double c = v / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
// The three weights add up to 1, which keeps the result between 0 for black and 1 for white.
double Luminance(QRgb c) { return 0.2126 * Channel(qRed(c)) + 0.7152 * Channel(qGreen(c)) + 0.0722 * Channel(qBlue(c)); }

// Callers pass a positive `excess`; `unit` completes the sentence, as in "Save" is 5 px too wide.
void Add(std::vector<Misfit>& out, const std::string& where, const QWidget* w, const QString& text, int excess,
         const char* unit) {
  out.push_back({where + " / " + Describe(w),
                 "\"" + text.toStdString() + "\" is " + std::to_string(excess) + " px too " + unit});
}

}  // namespace

// A widget that is not a button has no style contents, so its whole rectangle counts as room.
QRect ButtonContents(QWidget* button) {
  auto* b = qobject_cast<QAbstractButton*>(button);
  if (!b) return button->rect();
  const QStyleOptionButton opt = ButtonOption(b);
  return b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
}

// Positions are relative to each widget's own parent. A top-level widget has no parent, and its
// description ends after the size.
std::string Describe(const QWidget* c) {
  std::string s = c->metaObject()->className();
  const QString tag = toolkit::Tag(c);
  if (!tag.isEmpty()) s += " phrase " + tag.toStdString();
  s += " at " + std::to_string(c->x()) + "," + std::to_string(c->y()) + " (" + std::to_string(c->width()) + "x" +
       std::to_string(c->height()) + ")";
  if (const QWidget* p = c->parentWidget()) {
    s += " in ";
    s += p->metaObject()->className();
    s += " at " + std::to_string(p->x()) + "," + std::to_string(p->y());
  }
  return s;
}

std::vector<Misfit> TextMisfits(QWidget* root, const std::string& where) {
  std::vector<Misfit> out;
  for (QWidget* w : root->findChildren<QWidget*>()) {
    if (w->window() != root) continue;  // another form's controls are measured with that form
    // A control wholly outside its container's visible part (the zoom buttons below the
    // bottom bar's edge) shows no caption to fit.
    if (Visible(w, w->rect()).isEmpty()) continue;
    const QFontMetrics fm(w->font());
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
      const QString text = b->text();
      if (text.isEmpty()) continue;
      const QStyleOptionButton opt = ButtonOption(b);
      QStyle::SubElement room = QStyle::SE_PushButtonContents;
      // Options and check boxes lose the width of their indicator, so each needs its own style
      // element. Other kinds of button are skipped.
      if (qobject_cast<QRadioButton*>(b)) room = QStyle::SE_RadioButtonContents;
      else if (qobject_cast<QCheckBox*>(b)) room = QStyle::SE_CheckBoxContents;
      else if (!qobject_cast<QPushButton*>(b)) continue;
      // With contents 80 px wide of which a container cuts off 20, 60 remain, and a caption of 70
      // is reported as 10 px too wide.
      const int width = Visible(b, b->style()->subElementRect(room, &opt, b)).width();
      // TextShowMnemonic leaves the "&" of a shortcut out of the width, as it is not drawn.
      const int need = fm.size(Qt::TextShowMnemonic, text).width();
      if (need > width) Add(out, where, w, text, need - width, "wide");
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
      const QString text = l->text();
      if (text.isEmpty() || !l->pixmap().isNull()) continue;
      const QRect room = LabelRoom(l);
      if (!l->wordWrap()) {
        const int need = fm.size(0, text).width();
        if (need > room.width()) Add(out, where, w, text, need - room.width(), "wide");
        continue;
      }
      // Wrapping breaks between words, so a single long word can still overflow. Each one is
      // reported by itself, before the height of the whole text is checked.
      for (const QString& word : text.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts)) {
        const int need = fm.horizontalAdvance(word);
        if (need > room.width()) Add(out, where, w, word, need - room.width(), "wide");
      }
      // The rectangle is given a height no caption reaches, so only the width limits the wrapping
      // and the result is the height the text needs.
      const int high = fm.boundingRect(QRect(0, 0, room.width(), 1 << 20), int(l->alignment()) | Qt::TextWordWrap, text)
                           .height();
      if (high > room.height()) Add(out, where, w, text, high - room.height(), "high when wrapped");
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
      if (c->isEditable()) continue;  // numbers and font names, not captions
      QStyleOptionComboBox opt;
      opt.initFrom(c);
      opt.editable = false;
      opt.frame = c->hasFrame();
      const int width = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c).width();
      // Every item is measured, not just the current one, since any of them may be selected later.
      for (int i = 0; i < c->count(); ++i) {
        const int need = fm.horizontalAdvance(c->itemText(i));
        if (need > width) Add(out, where, w, c->itemText(i), need - width, "wide");
      }
    }
  }
  return out;
}

std::vector<Misfit> UnreadableText(QWidget* root, const std::string& where, const std::vector<const QWidget*>& except) {
  std::vector<Misfit> out;
  for (QWidget* w : root->findChildren<QWidget*>()) {
    if (w->window() != root || std::find(except.begin(), except.end(), w) != except.end()) continue;
    if (w->isHidden()) continue;  // a control hidden in itself is never seen (one in a hidden panel is)
    QColor text, ground;
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
      if (b->text().isEmpty()) continue;
      // A push button paints its own face, so both colours come from its palette. Options and
      // check boxes are drawn straight on their parent, whose ground is used instead.
      const bool face = qobject_cast<QPushButton*>(b) != nullptr;
      text = b->palette().color(face ? QPalette::ButtonText : QPalette::WindowText);
      ground = face ? b->palette().color(QPalette::Button) : toolkit::GroundColor(b->parentWidget());
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
      if (l->text().isEmpty() || !l->pixmap().isNull()) continue;
      text = l->palette().color(l->foregroundRole());
      ground = toolkit::GroundColor(l);
    } else {
      continue;
    }
    const double a = Luminance(text.rgb()), b = Luminance(ground.rgb());
    // Mid grey (128) has a luminance of about 0.22: on black it is reported, on white the
    // difference of 0.78 passes.
    if (std::abs(a - b) < 0.4)
      out.push_back({where + " / " + Describe(w), "text " + text.name().toStdString() + " on " + ground.name().toStdString()});
  }
  return out;
}

// A picture as large as the box fits. One of 120x30 in a box of 100x40 gives 20 and -10, so only
// the width is named.
void CheckPictureFits(std::vector<Misfit>& out, const std::string& where, const QString& control,
                      const QPixmap& picture, QSize box) {
  if (picture.isNull()) return;
  const int wide = picture.width() - box.width(), high = picture.height() - box.height();
  if (wide <= 0 && high <= 0) return;
  std::string what = "picture " + std::to_string(picture.width()) + "x" + std::to_string(picture.height()) + " in " +
                     std::to_string(box.width()) + "x" + std::to_string(box.height()) + ":";
  if (wide > 0) what += " " + std::to_string(wide) + " px too wide";
  if (high > 0) what += " " + std::to_string(high) + " px too high";
  out.push_back({where + " / " + control.toStdString(), what});
}

double InkLuminance(const QPixmap& picture) {
  const QImage img = picture.toImage().convertToFormat(QImage::Format_ARGB32);
  double sum = 0;
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QRgb p = img.pixel(x, y);
      // Translucent pixels, such as soft edges, are left out so that they do not shift the mean.
      if (qAlpha(p) < 224) continue;
      sum += Luminance(p);
      ++n;
    }
  // -1 cannot be mistaken for black ink, whose luminance is 0.
  return n ? sum / n : -1;
}

double GroundLuminance(const QImage& rendered) {
  std::vector<double> lum;
  const QImage img = rendered.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) lum.push_back(Luminance(img.pixel(x, y)));
  if (lum.empty()) return 0;
  // Only the middle element has to be in its sorted place, so a full sort is not needed. With an
  // even count the upper of the two middle values is taken.
  std::nth_element(lum.begin(), lum.begin() + lum.size() / 2, lum.end());
  return lum[lum.size() / 2];
}

// No misfits give an empty string.
std::string Report(const std::vector<Misfit>& misfits) {
  std::string s;
  for (const Misfit& m : misfits) s += m.where + ": " + m.what + "\n";
  return s;
}

}  // namespace qmtest
