/*
 * Turns the start-up measurements of screen and window into the rectangles of the main window's
 * parts. Design sizes in twips are divided by the twips per pixel, and each area is then placed
 * from earlier ones: the frame starts under the icon strip, the display and its scroll bars lie
 * inside the frame, and the side panels stack below the shape strip. Since later fields read
 * earlier ones of the same Layout, the order of the assignments matters.
 */
#include "shell/layout.h"

#include <cmath>

#include "common/vb_math.h"

namespace shell {
namespace {
using common::VbRoundD;

// Design sizes, twips.
constexpr double kTopBarHeight = 270, kShapesWidth = 1980, kScrollWidth = 270, kScrollHeight = 270;
constexpr double kImgCatBottom = 210 + 225;
constexpr double kFraBackRotateWidth = 2535, kFrazoomWidth = 9945;
constexpr double kLittle = 1920, kToolsHeight = 345, kCornerWidth = 240, kCornerHeight = 255;
constexpr double kFlagWidth = 4815, kFlagHeight = 9375, kCategoryHeight = 9345;
// Editor tools, left to right: Retouch, turn left, mirror box, Mirror, turn right, Full Image.
constexpr double kRetouchW = 1065, kRotW = 420, kMirrorCheckW = 195, kMirrorW = 1410, kFullShapeW = 1665;
struct Panel { double w, h; };
constexpr Panel kRegion{2865, 510}, kBackground{2865, 1830}, kSubShape{2865, 825}, kMainShape{2865, 795},
    kBorder{2865, 1500}, kFill{2865, 1500}, kTextColors{2865, 2250}, kText{2865, 4695}, kBackIcon{10875, 7080},
    kColorWheel{2865, 4095}, kGrad{2865, 1545};
constexpr double kEditorShare = .38;  // the caption of lblf
}  // namespace

// twipsX and twipsY must not be zero, because the conversions divide by them. Fields whose names
// end in Twips, and restoredSize, stay in twips. The examples below use 15 twips per pixel.
Layout ComputeLayout(const LayoutInput& in) {
  Layout L;
  const double tx = in.twipsX, ty = in.twipsY;
  auto px = [&](double twips) { return twips / tx; };
  auto py = [&](double twips) { return twips / ty; };

  L.screenWidth = VbRoundD(in.screenWidthTwips / tx);
  L.screenHeight = VbRoundD(in.screenHeightTwips / ty);
  L.restoredSize = QSizeF(tx * L.screenWidth + 50000, ty * L.screenHeight + 50000);
  L.Tb = VbRoundD(in.taskbarTwips / ty);
  L.SW = VbRoundD(in.innerWidth);
  // Tb is already whole here: a taskbar of 600 twips gives 40, and an inner height of 1080 leaves
  // 1040.
  L.AH = VbRoundD(in.innerHeight - L.Tb);
  L.h0 = py(kTopBarHeight);
  L.wS = px(kShapesWidth);
  L.wV = px(kScrollWidth);
  L.hH = py(kScrollHeight);

  // The icon strips and the category panel are placed from the top bar's design height;
  // the bar gets its final 34 pixels afterwards.
  L.FraShapes = QRectF(L.SW - L.wS - L.wV - 2, L.h0, L.wS, 125);
  L.fraCategory = QRectF(L.FraShapes.left(), L.FraShapes.top() + py(kImgCatBottom), L.wS, py(kCategoryHeight));
  L.imgCatListWidthTwips = L.wS * ty - 240;
  // The width is cut down to a multiple of the 72-pixel icon step, so no icon is shown in part.
  // With SW = 1920 and wS = 132, 1788 / 72 gives 24 steps, or 1728 pixels.
  L.picFraIconMain = QRectF(0, 0 + L.h0, std::floor((L.SW - L.wS) / 72) * 72, 106);
  L.FraTopButtons = QRectF(0, 0, L.SW, 34);
  L.picFraIcons = QRectF(0, 11, L.picFraIconMain.width(), 68);
  L.HSIcon = QRectF(0, 11 + 68 + 11, L.picFraIconMain.width(), 16);
  L.fraFlag = QRectF(L.FraTopButtons.left(), L.FraTopButtons.top() + L.FraTopButtons.height(), px(kFlagWidth),
                     py(kFlagHeight));
  L.picBigIconTop = L.picFraIconMain.top() + L.picFraIconMain.height();

  L.FraBottom = QRectF(0, L.AH - 37, L.SW, 37);
  // Centres the two frames as one group: for SW = 1920 this is (28800 - 9945 - 2535) / 2 = 8160
  // twips, and the second frame starts at 10695, where the first ends.
  L.FraBackRotateLeftTwips = (L.FraBottom.width() * tx - kFrazoomWidth - kFraBackRotateWidth) / 2;
  L.frazoomLeftTwips = L.FraBackRotateLeftTwips + kFraBackRotateWidth;

  L.picFrame = QRectF(0, L.picFraIconMain.top() + L.picFraIconMain.height(), L.SW, L.AH - (34 + 106 + 37));
  // One bar's thickness stays free on all four sides; the two scroll bars then fill the right and
  // bottom margins.
  L.picDisplay = QRectF(L.wV, L.hH, L.picFrame.width() - 2 * L.wV, L.picFrame.height() - 2 * L.hH);
  L.HScroll = QRectF(L.picDisplay.left(), L.picDisplay.top() + L.picDisplay.height(), L.picDisplay.width(), L.hH);
  L.VScroll = QRectF(L.picDisplay.left() + L.picDisplay.width(), L.picDisplay.top(), L.wV, L.picDisplay.height());

  const double boxW = kEditorShare * L.picFrame.width(), boxH = kEditorShare * L.AH;
  L.fraInsertPic = QRectF(20, L.picFrame.height() - boxH - L.hH - 2, boxW, boxH);
  L.picLittle = QRectF(20, L.picFrame.height() - py(kLittle) - L.hH, px(kLittle), py(kLittle));

  // Inside the editor, from the box's size as placed (whole pixels).
  const double W = VbRoundD(boxW), H = VbRoundD(boxH);
  const double cw = px(kCornerWidth), ch = py(kCornerHeight), toolsH = py(kToolsHeight);
  // Fills the height between the 17-pixel move strip and the tool row, so that the tool row ends
  // exactly at H.
  L.picInsert = QRectF(16, 17, W - 32, H - toolsH - 17);
  L.imgMove = QRectF(cw, 0, W - 2 * cw, 17);
  // Corners by index: 0 top right, 1 top left, 2 bottom left, 3 bottom right; imgMove spans the
  // space between the upper two.
  L.imgInsert[1] = QRectF(0, 0, cw, ch);
  L.imgInsert[2] = QRectF(0, H - ch, cw, ch);
  L.imgInsert[3] = QRectF(W - cw, H - ch, cw, ch);
  L.imgInsert[0] = QRectF(cw + L.imgMove.width(), 0, cw, ch);
  L.picfratools = QRectF(cw, L.picInsert.top() + L.picInsert.height(), L.imgMove.width(), toolsH);
  const double g = 4;
  const double rW = px(kRetouchW), rotW = px(kRotW), mcW = px(kMirrorCheckW), mW = px(kMirrorW), fW = px(kFullShapeW);
  auto& t = L.tools;
  // Centres the row. The six tools take 345 pixels and the gaps 24, as 6 * g covers four single
  // gaps and the double one before mirror. A strip of 698 pixels starts at (698 - 369) / 2 =
  // 164.5; one narrower than 369 gives a negative start.
  t.retouch = (L.picfratools.width() - rW - fW - mcW - mW - 2 * rotW - 6 * g) / 2;
  t.rotateLeft = t.retouch + rW + g;
  t.mirrorCheck = t.rotateLeft + rotW + g;
  t.mirror = t.mirrorCheck + mcW + 2 * g;
  t.rotateRight = t.mirror + mW + g;
  t.fullShape = t.rotateRight + rotW + g;

  auto panel = [&](const Panel& p, double left, double top) { return QRectF(left, top, px(p.w), py(p.h)); };
  L.FraRegion = panel(kRegion, L.SW - px(kRegion.w) - L.wV - 2, L.FraShapes.top() + 125);
  L.FraBackground = panel(kBackground, L.SW - px(kBackground.w) - L.wV - 2, L.FraRegion.top());
  L.FraSubShape = panel(kSubShape, L.FraBackground.left(), L.FraRegion.top() + L.FraRegion.height());
  L.FraBorder = panel(kBorder, L.FraBackground.left(), L.FraSubShape.top() + L.FraSubShape.height());
  // Has the same top left corner as FraSubShape, as FraFill has with FraBorder, so the two of a
  // pair overlap if shown together.
  L.FraMainShape = panel(kMainShape, L.FraBackground.left(), L.FraRegion.top() + L.FraRegion.height());
  L.FraFill = panel(kFill, L.FraBackground.left(), L.FraBorder.top());
  L.FraTextColors = panel(kTextColors, L.FraBackground.left(), L.FraRegion.top());
  L.FraText = panel(kText, L.FraBackground.left(), L.FraRegion.top());
  L.FraBackIcon = panel(kBackIcon, L.SW - px(kBackIcon.w) - L.wV, L.FraShapes.top() + 125);
  L.FraColorWheel = panel(kColorWheel, L.FraBackground.left(), L.FraBackground.top() + L.FraBackground.height());
  L.FraGrad = panel(kGrad, L.FraBackground.left(), L.FraColorWheel.top() + L.FraColorWheel.height());
  return L;
}

}  // namespace shell
