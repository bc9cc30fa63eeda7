#pragma once
// Walks a form's captioned controls and measures their captions as they are drawn: each
// in its control's own font, against the room the control's style leaves for it. Used by
// the caption tests of every language.
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QWidget>
#include <string>
#include <vector>

namespace qmtest {

// A caption that does not fit, described for the failure message.
struct Misfit {
  std::string where;  // language / form / control
  std::string what;   // the caption and by how many pixels it is too wide or too high
};

// Every button, label, option button, check box and fixed-text list item under `root`,
// shown or hidden, whose text caption is wider than the room its control leaves for it
// (or, for a word-wrapping label, does not fit its height, or holds a word wider than
// its width). `where` starts each description.
std::vector<Misfit> TextMisfits(QWidget* root, const std::string& where);

// Every text caption under `root` whose colour differs from its ground's by less than 40 %
// of luminance: a label's text on the ground it lies on, a button's on its face, an
// option's or a check box's on its container. Controls hidden in themselves are passed
// over; `except` lists captions drawn in colours of their own design.
std::vector<Misfit> UnreadableText(QWidget* root, const std::string& where, const std::vector<const QWidget*>& except);

// The room a command button leaves for its caption or picture (the style's contents).
QRect ButtonContents(QWidget* button);

// A caption picture shown in `box` (the control's room, in the control's parent) that is
// larger than the box.
void CheckPictureFits(std::vector<Misfit>& out, const std::string& where, const QString& control,
                      const QPixmap& picture, QSize box);

// Relative luminance (0 black .. 1 white) of the picture's ink, that is of its opaque
// pixels, and of the ground the picture lies on in `rendered`: the median of its pixels
// (the ink covers the smaller part; a button's face may be a gradient). Negative when
// the picture has no ink.
double InkLuminance(const QPixmap& picture);
double GroundLuminance(const QImage& rendered);

// A control described for a message: its class, its phrase (Tag) and caption, its place
// and its container.
std::string Describe(const QWidget* control);

// The misfits as one message, one line each.
std::string Report(const std::vector<Misfit>& misfits);

}  // namespace qmtest
