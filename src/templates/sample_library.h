#pragma once
// The rules of the background-sample library, free of widgets: the grid of thumbnails and
// the files behind a sample's name.
#include <QPoint>
#include <QString>
#include <cstdint>

namespace templates {

inline constexpr int kSamplesPerRow = 5;
inline constexpr int kSamplePitch = 140;  // a 128-pixel thumbnail and its gap
inline constexpr int kSampleSize = 128;
inline constexpr int kSampleRowsShown = 3;

struct SampleGrid {
  int Rows = 0;
  int Height = 0;     // of the thumbnail box, in pixels
  int ScrollMax = 0;  // of the scroll bar; 0 while every row is in view
};
SampleGrid SampleGridFor(int samples);
// Top-left corner of thumbnail i.
QPoint SamplePlace(int index);

// A name whose first three characters are "png" (exactly) is a PNG sample: its picture is
// a file of "\PNG files\", otherwise a picture of "Samples.mdb".
bool IsPngSample(const QString& name);
// The file name of a PNG sample: its last three characters replaced by "png" (pngRose.jpg
// gives pngRose.png). Empty when that is no plain file name (separators, "." or "..").
QString PngSampleFile(const QString& name);

// Name of the working copy of a PNG sample: for the background the file name itself, for
// region 1 the counter before it, for region 2 the counter and "x" (7pngRose.png,
// 7xpngRose.png). region: 0 background, 1, 2.
QString SampleCopyName(const QString& pngFile, int region, int32_t counter);

}  // namespace templates
