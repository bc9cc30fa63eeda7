/*
 * Translates what the export form's controls hold into values for drawing, labels and file
 * dialogs. Menu item numbers become mirror factors, a corner, a blur or a color; tag and field
 * text becomes a number; sample positions become names looked up in kSampleList. The functions
 * keep no state and do not depend on each other, so they can be called in any order. Values
 * outside the known ones get a neutral result, such as 0, an empty string or no mirroring, which
 * lets callers pass the -1 of FirstChecked straight in.
 */
#include "output/export_preview_rules.h"

#include <QStringList>

#include "common/vb_math.h"
#include "output/sample_resources.h"

namespace output {

// Reads as much of the text as forms a number: "50%" gives 50, "-10" gives -10, and an empty text
// gives 0. Callers therefore need no check of tags or typed input.
double LeadingNumber(const QString& text) {
  // Blanks before the number are passed over; the number ends at its first stranger.
  const QString s = text.trimmed();
  int i = 0;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  // Counts digits on both sides of the point, so ".5" and "5." are numbers while "-" and "." alone
  // are not.
  int digits = 0;
  while (i < s.size() && s[i].isDigit()) ++i, ++digits;
  // Only one point is taken: "1.2.3" stops at the second and gives 1.2.
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && s[i].isDigit()) ++i, ++digits;
  }
  if (digits == 0) return 0;
  return s.left(i).toDouble();
}

QString FormatLabel(int32_t imageType, int32_t alpha, int32_t width, int32_t height) {
  QString text;
  switch (imageType) {
    case -1:
    case 0: text = "Image was not loaded"; break;
    case 1: text = "Format: Standard Bitmap or JPG"; break;
    case 2: text = "Format: Standard Windows Metafile"; break;
    case 3: text = "Format: Standard Icon"; break;
    case 4: text = "Format: Extended Windows Metafile"; break;
    case 5: text = "Format: Standard Cursor"; break;
    case 6: text = "Format: 32bpp Bitmap with ARGB"; break;
    case 7: text = "Format: 32bpp Bitmap with pARGB"; break;
    case 8: text = "Format: Alpha Icon"; break;
    // Alpha changes the wording only for GIF and TGA.
    case 9: text = alpha > 0 ? "Format: Transparent GIF" : "Format: GIF"; break;
    case 10: text = "Format: PNG"; break;
    case 11: text = "Format: PNG in Vista Icon"; break;
    case 12: text = "Format: Alpha Cursor"; break;
    case 128: text = alpha > 0 ? "Format: Transparent TGA" : "Format: TGA (Targa)"; break;
    default: text = "..."; break;
  }
  // The size is added for every positive type, even one without a name here: a 640 x 480 PNG reads
  // "Format: PNG {640 x 480}".
  if (imageType > 0) text += QStringLiteral(" {%1 x %2}").arg(width).arg(height);
  return text;
}

// The factors multiply the drawing size, so -1 flips that axis.
QPoint MirrorFactors(int mirrorItem) {
  switch (mirrorItem) {
    case 0: return {-1, 1};
    case 1: return {1, -1};
    case 2: return {-1, -1};
    default: return {1, 1};
  }
}

QPoint PreviewCorner(int positionItem, double boxWidth, double boxHeight, int width, int height) {
  // The room left over, negative when the picture is larger than the box. A 200 x 100 picture in a
  // 480 x 360 box leaves 280 and 260, so centering starts at (140, 130); a picture 485 wide leaves
  // -5 and starts at -2.
  const int dx = common::VbRound(boxWidth - width), dy = common::VbRound(boxHeight - height);
  switch (positionItem) {
    case 0: return {dx / 2, dy / 2};  // the halving truncates toward zero
    case 2: return {dx, 0};
    case 3: return {0, dy};
    case 4: return {dx, dy};
    default: return {0, 0};
  }
}

// The result is used as the blur depth and, through a tag, for the shadow's offset.
int32_t ShadowBlur(int depthItem) {
  switch (depthItem) {
    case 0: return 2;
    case 1: return 4;
    case 2: return 8;
    default: return 0;
  }
}

// Red is in the low byte, so 0xFF0000 is blue. Item 0 and no choice both give black.
uint32_t ShadowColor(int colorItem) {
  switch (colorItem) {
    case 1: return 0x0000FF;
    case 2: return 0x008080;  // red 128, green 128: the olive the menu has always given
    case 3: return 0xFF0000;
    default: return 0;
  }
}

QString SampleFileName(int position) {
  // The range is tested before the table is indexed; -1 and the browse entry must not reach it.
  if (position < 0 || position >= kSampleResources) return {};
  return QString::fromLatin1(kSampleList[static_cast<size_t>(position)].file);
}

QString SampleEntry(int position) {
  // Tested before the range check so that the browse entry gets its own caption.
  if (position == kBrowseSample) return QStringLiteral("Browse for File");
  if (position < 0 || position >= kSampleResources) return {};
  return QString::fromLatin1(kSampleList[static_cast<size_t>(position)].entry);
}

QString OneTypeFilter(const QString& ext) {
  if (ext == "png") return "PNG (*.png)";
  if (ext == "jpg") return "JPG (*.jpg)";
  if (ext == "tga") return "TGA (Targa) (*.tga)";
  if (ext == "gif") return "GIF (*.gif)";
  if (ext == "bmp") return "Bitmap (*.bmp)";
  return {};
}

QString OpenFilter(bool gdiplus) {
  QString all = "*.gif *.bmp *.jpg *.jpeg *.ico *.cur *.wmf *.emf *.png *.tga";
  // TIFF is offered only with GDI+, both in the combined entry and as a type of its own.
  if (gdiplus) all += " *.tiff";
  QStringList types = {"Image Files (" + all + ")", "Bitmaps (*.bmp)", "GIFs (*.gif)", "Icons/Cursors (*.ico *.cur)",
                       "JPGs (*.jpg *.jpeg)", "Meta Files (*.wmf *.emf)", "PNGs (*.png)", "TGAs (Targa) (*.tga)"};
  if (gdiplus) types << "TIFFs (*.tiff)";
  types << "All Files (*)";
  // Qt separates filters with ";;" and patterns within one filter with spaces.
  return types.join(";;");
}

}  // namespace output
