#pragma once
// The export form's preview rules on plain values: numbers read from text, the format
// label, the preview's mirror, corner, shadow blur and colour, the sample files and the
// file dialog's type lists.
#include <QPoint>
#include <QString>
#include <cstdint>

namespace output {

// The leading number of a text ("12abc" 12, " -2.5" -2.5), 0 when there is none.
double LeadingNumber(const QString& text);

// The format label: "Format: PNG {W x H}" and the like, "Image was not loaded" for an
// empty image, "..." for an unknown type.
QString FormatLabel(int32_t imageType, int32_t alpha, int32_t width, int32_t height);

// Mirror factors of the "Mirroring" item: 0 horizontal, 1 vertical, 2 both; others none.
QPoint MirrorFactors(int mirrorItem);
// Top-left corner of a W x H drawing in an SW x SH box for the "Position" item:
// 0 centred, 2 top right, 3 bottom left, 4 bottom right; others the top left.
QPoint PreviewCorner(int positionItem, double boxWidth, double boxHeight, int width, int height);
// Blur of the "Blur Depth" item (0 light 2, 1 medium 4, 2 heavy 8; -1 none 0) and colour of
// the "Shadow Color" item (black, red, &H008080, blue; -1 none black), &H00BBGGRR.
int32_t ShadowBlur(int depthItem);
uint32_t ShadowColor(int colorItem);

// The sample of list position 0..11 ("Forest.bmp" ...), empty for other positions.
QString SampleFileName(int position);
inline constexpr int kBrowseSample = 12;
inline constexpr int kSampleCount = 13;
// The entries of the sample list.
QString SampleEntry(int position);

// The type list of the form's own file dialog (Qt filter text): one type for a save of
// one format, or every picture type for the open dialog.
QString OneTypeFilter(const QString& ext);
QString OpenFilter(bool gdiplus);

}  // namespace output
