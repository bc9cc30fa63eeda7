#pragma once
// Where the retouch dialog's window and its main parts go for a given screen: 0.7 of the
// screen's width and 0.8 of its height, centred on the whole screen; the top bar with its
// five buttons centred, the view, the separator and the 580 x 100 control area below it.
#include <QRect>
#include <QSize>
#include <array>

namespace retouch {

inline constexpr int kTopBarHeight = 27;
inline constexpr int kSeparatorHeight = 4;
inline constexpr int kControlAreaWidth = 580;
inline constexpr int kControlAreaHeight = 100;
inline constexpr std::array<int, 5> kMainButtonWidths{202, 111, 125, 91, 91};

struct RetouchLayout {
  QRect window;  // outer rectangle on the screen
  QSize inner;   // the client area
  QRect topBar;
  std::array<QRect, 5> mainButtons;
  QRect view;
  QRect separator;
  QRect controls;
};

// `frame` is what the window's border adds to the client area (nothing offscreen).
RetouchLayout ComputeRetouchLayout(QSize screen, QSize frame = QSize(0, 0));

}  // namespace retouch
