/*
 * Works out the size and places of the thumbnail grid from plain numbers, and builds file names
 * from a sample's name by text rules alone, without looking at the disk or keeping state.
 */
#include "templates/sample_library.h"

#include <algorithm>

namespace templates {

SampleGrid SampleGridFor(int samples) {
  SampleGrid g;
  // Rounds up, so a part-filled row counts: 16 samples give (16 + 4) / 5 = 4 rows, a Height of 560
  // and a ScrollMax of 140.
  g.Rows = samples <= 0 ? 0 : (samples + kSamplesPerRow - 1) / kSamplesPerRow;
  g.Height = g.Rows * kSamplePitch;
  // Fewer rows than the view shows must not give a negative range (the bar would then
  // let the grid move down).
  g.ScrollMax = std::max(0, (g.Rows - kSampleRowsShown) * kSamplePitch);
  return g;
}

QPoint SamplePlace(int index) {
  // Index 7 is column 2 of row 1, at (286, 146).
  return QPoint(6 + kSamplePitch * (index % kSamplesPerRow), 6 + kSamplePitch * (index / kSamplesPerRow));
}

bool IsPngSample(const QString& name) { return name.left(3) == QLatin1String("png"); }

QString PngSampleFile(const QString& name) {
  const QString trimmed = name.trimmed();
  if (trimmed.size() < 3) return QString();
  const QString file = trimmed.left(trimmed.size() - 3) + QLatin1String("png");
  if (file.contains('/') || file.contains('\\') || file == QLatin1String(".png")) return QString();
  if (file.startsWith(QLatin1String(".."))) return QString();
  return file;
}

QString SampleCopyName(const QString& pngFile, int region, int32_t counter) {
  if (region == 1) return QString::number(counter) + pngFile;
  if (region == 2) return QString::number(counter) + 'x' + pngFile;
  return pngFile;
}

}  // namespace templates
