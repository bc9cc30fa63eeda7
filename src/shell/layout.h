#pragma once
// The start-up layout of the main window, as numbers: a pure function of the screen, its
// work area, the maximised window's inner size and the twips per pixel. Positions are in
// the container's pixels and may be fractional; applying them rounds once, halves to even.
#include <QRectF>
#include <QSizeF>

namespace shell {

struct LayoutInput {
  int twipsX = 15, twipsY = 15;
  double screenWidthTwips = 0, screenHeightTwips = 0;
  double taskbarTwips = 0;    // GetTaskbarHeight
  double innerWidth = 0;      // the maximised window's inner size, pixels
  double innerHeight = 0;
};

struct EditorTools {
  double retouch = 0, rotateLeft = 0, mirrorCheck = 0, mirror = 0, rotateRight = 0, fullShape = 0;  // Left of each
};

struct Layout {
  double screenWidth = 0, screenHeight = 0, Tb = 0, SW = 0, AH = 0, h0 = 0, wS = 0, wV = 0, hH = 0;
  QSizeF restoredSize;  // the window's restored size, twips
  QRectF FraShapes, fraCategory, picFraIconMain, FraTopButtons, picFraIcons, HSIcon, fraFlag;
  double imgCatListWidthTwips = 0;
  double picBigIconTop = 0;
  QRectF FraBottom;
  double FraBackRotateLeftTwips = 0, frazoomLeftTwips = 0;
  QRectF picFrame, picDisplay, HScroll, VScroll;
  QRectF fraInsertPic, picLittle;
  // Inside the editor (pixels of fraInsertPic, from its rounded size).
  QRectF picInsert, imgInsert[4], imgMove, picfratools;
  EditorTools tools;
  // Side panels (pixels of the window).
  QRectF FraRegion, FraBackground, FraSubShape, FraBorder, FraMainShape, FraFill, FraTextColors, FraText,
      FraBackIcon, FraColorWheel, FraGrad;
  // Icon i of a strip sits at Left 2 + 72 i.
  static double IconLeft(int i) { return 2 + 72.0 * i; }
};

Layout ComputeLayout(const LayoutInput& in);

}  // namespace shell
