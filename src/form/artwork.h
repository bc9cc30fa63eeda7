#pragma once
// Small pictures of the window's design, drawn by code: flags of the interface languages,
// the editor's corner pieces and drag bar, turn arrows, the colour wheel and the four
// message-box icons.
#include <QCursor>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <utility>
#include <vector>

namespace form::art {

// The 24 text languages in flag-list order: Key (the language's own name as stored,
// trailing blanks included) and Tag (its LanguageOffset).
const std::vector<std::pair<QString, QString>>& FlagKeysAndTags();
// The 52 x 34 flag of the language with this tag ("0" English ... "2323" Czech).
QPixmap Flag(const QString& tag);
// The top bar's button that opens the flag panel.
QPixmap FlagPanelButton();
// Corner piece i (0..3) of the insert-picture editor, 16 x 17.
QPixmap EditorCorner(int i);
QPixmap EditorDragBar();
// A quarter-turn arrow, anticlockwise or clockwise.
QPixmap RotateArrow(bool clockwise);
// A hue/brightness wheel of the given diameter.
QImage ColorWheel(int size);
// The colour tools: the eyedropper and "More colors" buttons (32 x 32) and the dropper
// pointer, whose tip lies 11 pixels left of and 11 below its hot spot.
QImage EyedropperButton();
QImage MoreColorsButton();
QCursor DropperPointer();
// The text panel's arrow beside the font list: up (previous font) or down (next).
QPixmap FontArrow(bool up);
// Message-box icon: 0 warning, 1 information, 2 error, 3 question; 64 x 64, 24-bit.
QPixmap MessageIcon(int kind);

}  // namespace form::art
