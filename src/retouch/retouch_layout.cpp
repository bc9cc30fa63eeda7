/*
 * Turns the screen size and the border size into the rectangles ArrangeControls applies. The outer
 * window comes first, the client area follows from it, and the parts are stacked from the top,
 * with the view taking the height left over. It keeps no state and touches no widget.
 */
#include "retouch/retouch_layout.h"

#include <cmath>

namespace retouch {

namespace {
int Round(double v) { return static_cast<int>(std::nearbyint(v)); }  // halves to even
}  // namespace

RetouchLayout ComputeRetouchLayout(QSize screen, QSize frame) {
  RetouchLayout l;
  // A screen of 1920 x 1080 gives a window of 1344 x 864 at (288, 108).
  const int width = Round(0.7 * screen.width());
  const int height = Round(0.8 * screen.height());
  l.window = QRect(Round((screen.width() - width) / 2.0), Round((screen.height() - height) / 2.0), width, height);
  l.inner = QSize(width - frame.width(), height - frame.height());
  l.topBar = QRect(0, 0, l.inner.width(), kTopBarHeight);
  int sum = 0;
  for (int w : kMainButtonWidths) sum += w;
  // The widths add up to 620, so in a window 1344 wide the first button starts at 362.
  int left = (width - sum) / 2;  // centred across the outer width
  for (size_t i = 0; i < kMainButtonWidths.size(); ++i) {
    l.mainButtons[i] = QRect(left, 9, kMainButtonWidths[i], 17);
    left += kMainButtonWidths[i];
  }
  // Without a border, a window 864 high leaves 864 - 100 - 4 - 27 = 733 for the view.
  const int viewHeight = l.inner.height() - kControlAreaHeight - kSeparatorHeight - kTopBarHeight;
  l.view = QRect(0, kTopBarHeight, l.inner.width(), viewHeight);
  l.separator = QRect(0, kTopBarHeight + viewHeight, l.inner.width(), kSeparatorHeight);
  l.controls = QRect((l.inner.width() - kControlAreaWidth) / 2, l.separator.top() + kSeparatorHeight, kControlAreaWidth,
                     kControlAreaHeight);
  return l;
}

}  // namespace retouch
