#include "databuilder/caption_boxes.h"

namespace databuilder::content {

// Pixels at 15 twips to the pixel: the room inside the smallest control that shows each
// picture (a button's face less its frame, a label's own box), and whether every control
// that shows it lies on a dark ground. The window test of the captions checks each
// control against the picture it shows. The light pictures of the five panel headings are
// for a window whose headings are dark (this one's lie on light panels and take the plain
// pictures); with them the common order reaches its last fixed position.
namespace {
constexpr CaptionBox kCaptionBoxes[] = {
    {0, false, 179, 17, false},  // More colors: the colour wheel's hint line
    {1, false, 370, 15, false},  // message box text
    {2, false, 61, 17, false},  // object button; background panel heading
    {2, true, 179, 17, true},  // a panel heading, light
    {3, false, 53, 17, true},  // retouch: Colorize panel
    {4, false, 40, 17, false},  // text panel
    {5, false, 73, 17, false},  // region panels
    {6, false, 54, 17, false},  // text panel
    {7, false, 72, 17, true},  // retouch: Brightness and contrast panel
    {8, false, 168, 15, false},  // retouch tool button
    {9, false, 58, 15, false},  // message box, size, print and retouch buttons
    {10, false, 40, 17, false},  // text panel
    {12, false, 128, 16, true},  // the editor's thumbnail
    {13, false, 79, 20, false},  // Close buttons
    {14, false, 39, 17, false},  // fill and border panels; the colour wheel's title
    {15, false, 71, 17, false},  // gradient panel; the colour wheel's title
    {16, false, 71, 17, false},  // gradient panel
    {17, false, 62, 15, false},  // retouch tool button
    {18, false, 179, 17, false},  // the colour wheel's hint line
    {19, false, 90, 17, true},  // retouch: Brightness and contrast panel
    {20, false, 118, 20, false},  // canvas menu buttons
    {21, false, 89, 15, false},  // retouch tool button
    {22, false, 118, 20, false},  // canvas menu buttons
    {23, false, 118, 20, false},  // canvas menu buttons
    {24, false, 57, 17, false},  // gradient panel
    {26, false, 79, 20, false},  // text panel button
    {27, false, 113, 17, false},  // text panel
    {28, false, 71, 17, false},  // region panels
    {29, false, 98, 23, false},  // zoom bar button
    {30, false, 98, 19, false},  // zoom bar and editor buttons
    {31, false, 53, 17, false},  // fill, border and text colour panels
    {32, false, 53, 17, true},  // retouch: Colorize panel
    {33, false, 53, 15, false},  // retouch tool button
    {34, false, 95, 15, true},  // the numbered group list of the shapes panel
    {35, false, 64, 17, false},  // gradient panel
    {35, true, 98, 21, true},  // size dialog
    {36, false, 59, 15, false},  // retouch tool button
    {36, true, 120, 16, true},  // retouch: Hue panel
    {37, false, 53, 15, false},  // retouch tool button (never shown)
    {38, false, 40, 17, false},  // text panel
    {39, false, 74, 15, true},  // print dialog
    {40, false, 40, 17, false},  // text panel
    {41, false, 140, 15, true},  // size dialog
    {42, false, 91, 19, false},  // editor and background buttons
    {43, false, 118, 20, false},  // canvas menu buttons
    {44, false, 279, 16, true},  // print dialog
    {45, false, 118, 20, false},  // canvas menu buttons
    {46, false, 118, 20, false},  // canvas menu buttons
    {47, false, 118, 20, false},  // canvas menu buttons
    {48, false, 77, 19, false},  // fill panel button
    {49, false, 146, 15, false},  // top bar button; message box text
    {50, false, 45, 16, false},  // top bar and message box buttons
    {51, false, 41, 17, false},  // fill and border panels
    {52, false, 50, 15, false},  // message box, size and retouch buttons
    {53, false, 72, 15, true},  // print dialog
    {54, false, 89, 15, true},  // print dialog
    {55, false, 118, 20, false},  // canvas menu buttons
    {56, false, 60, 17, false},  // buttons; fill panel
    {56, true, 102, 13, true},  // print dialog
    {57, false, 56, 15, true},  // print dialog
    {58, false, 73, 16, false},  // top bar and print buttons
    {60, false, 53, 17, true},  // retouch: Colorize panel
    {61, false, 123, 15, false},  // retouch top bar
    {62, false, 87, 17, false},  // region button; region 1 panel heading
    {62, true, 179, 17, true},  // a panel heading, light
    {63, false, 87, 17, false},  // region button; region 2 panel heading
    {63, true, 179, 17, true},  // a panel heading, light
    {65, false, 200, 15, false},  // retouch top bar
    {66, false, 114, 12, true},  // size and print dialogs
    {67, false, 69, 19, false},  // editor and zoom bar buttons
    {68, false, 54, 17, false},  // text panel
    {69, false, 61, 19, false},  // object and panel buttons
    {70, false, 67, 15, false},  // retouch tool button
    {70, true, 76, 17, true},  // retouch: Saturation panel
    {71, false, 71, 16, false},  // top bar button; message box header
    {72, false, 370, 15, false},  // message box text
    {73, false, 370, 15, false},  // message box text
    {74, false, 53, 15, false},  // retouch tool button
    {74, true, 50, 17, true},  // retouch: Sepia panel
    {75, false, 116, 16, false},  // top bar button
    {76, false, 61, 17, false},  // object button; text panel heading
    {76, true, 179, 17, true},  // a panel heading, light
    {77, false, 61, 17, false},  // object button; text colour panel heading
    {77, true, 179, 17, true},  // a panel heading, light
    {78, false, 40, 17, false},  // text panel
    {79, false, 87, 17, false},  // border, fill and text colour panels
    {80, false, 370, 15, false},  // message box text
    {81, false, 54, 17, false},  // text panel
    {82, false, 109, 15, false},  // retouch top bar
    {83, false, 89, 15, false},  // retouch top bar
    {84, false, 84, 17, false},  // gradient panel
    {84, true, 106, 21, true},  // size dialog
    {85, false, 80, 17, false},  // border panel
    {86, false, 45, 16, false},  // top bar and message box buttons
    {87, false, 64, 19, true},  // zoom bar
    {88, false, 179, 17, false},  // the colour wheel's hint line
    {89, false, 179, 17, false},  // the colour wheel's hint line
    {90, false, 179, 17, false},  // the colour wheel's hint line
    {91, false, 116, 16, false},  // top bar button
    {92, false, 370, 15, false},  // message box text
    {93, false, 104, 18, true},  // top bar
    {94, false, 49, 16, false},  // top bar button
    {95, false, 370, 15, false},  // message box text
    {96, false, 116, 16, false},  // top bar button
    {97, false, 61, 20, false},  // object button
};
}  // namespace

std::span<const CaptionBox> CaptionBoxes() { return kCaptionBoxes; }

const CaptionBox* FindCaptionBox(int phrase, bool invert) {
  for (const CaptionBox& b : kCaptionBoxes)
    if (b.phrase == phrase && b.invert == invert) return &b;
  return nullptr;
}

}  // namespace databuilder::content
