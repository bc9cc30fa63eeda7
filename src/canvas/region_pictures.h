#pragma once
// Photographs inside regions: where a region picture comes from, how it is turned and
// mirrored, and how its crop is scaled and placed so that it follows the object's size,
// position and rotation.
#include <QImage>
#include <QRect>
#include <QString>
#include <filesystem>
#include <functional>
#include <optional>

#include "canvas/document.h"
#include "platform/gdiplus/graphics.h"

namespace canvas {

// Decodes a picture file; a null image when it cannot be read.
using PictureLoader = std::function<QImage(const std::filesystem::path&)>;
// The loader of working files: the drawing layer's decoder (no TGA), the picture upright.
QImage LoadWorkingPicture(const std::filesystem::path& file);

// The file a picture name taken from data stands for. A name beginning "QMRpng" is a
// file of "PNG files" named by the name without its first three characters (only its
// file-name part counts); other names are paths, with backslashes as separators, relative
// ones below the program folder. Nothing when the file would lie outside the data and
// scratch folders of the program folder.
std::optional<std::filesystem::path> ResolvePictureName(const QString& name, const std::filesystem::path& programFolder);

// The name a record keeps for a working copy at `path`: the path itself, or, when the
// record's code page lacks some of its letters or its field is too short for it, the same
// file named from the program folder ("\TempFiles\name"), which ResolvePictureName reads.
QString StoredPictureName(const QString& path, const std::filesystem::path& programFolder);
// The file a stored picture name stands for, to open: a name below the program folder
// ("\TempFiles\...") resolved, any other as it is.
QString PictureFilePath(const QString& stored, const std::filesystem::path& programFolder);

// The picture turned and mirrored by a PictureOrientation 0..7 through the drawing layer's
// rotate-flip (1..3 quarter turns clockwise; 4..7 the same turns of the mirrored picture).
QImage ApplyOrientation(const QImage& picture, int orientation);
// A picture file decoded by `load` and turned by the orientation; null when it cannot be read.
QImage LoadTurnedPicture(const std::filesystem::path& file, int orientation, const PictureLoader& load);

// The colour matrix that draws a region picture at an opacity 0..255: the identity but for
// the alpha entry, the opacity / 255.
gdiplus::ColorMatrix OpacityMatrix(int alpha);

// The orientation that undoes `orientation`: quarter turns the other way round; a mirrored
// orientation undoes itself. Values outside 0..7 give 0.
int InverseOrientation(int orientation);

// The background's mirror and quarter turns (mirrored first, then turned: the order in
// which the loaders apply them) as one orientation for ApplyOrientation.
int BackgroundOrientation(const TemplateMasterRecord& master);

// Destination (relative to the object's centre, turning with it) and source of a picture.
struct PicturePlacement {
  QRect Destination;
  QRect Source;
};

// Region 1: the crop, scaled to the object's width, centred on its centre; the whole
// picture around it at the same scale. Nothing for a crop of zero width.
std::optional<PicturePlacement> Region1Placement(int boundsWidth, const IntRect& frame, const IntRect& crop, QSize picture);

// Region 2: the crop stretched over the frame G; the part of it under the path's clip
// bounds B. Nothing when the frame, G or the crop has no size.
std::optional<PicturePlacement> Region2Placement(const IntRect& frame, const IntRect& crop, QSize picture,
                                                 const QRect& G, const QRect& B, IntPoint center);

}  // namespace canvas
