#pragma once
// The program's picture loader: a picture file (or an image already decoded) drawn onto a
// solid back colour at a chosen size, or scaled down to about MaxPixels keeping its aspect,
// stretched or letterboxed, as an opaque image the picture boxes show as they are.
#include <QImage>
#include <QSize>
#include <QString>
#include <cstdint>

namespace canvas {

inline constexpr int32_t kDefaultMaxPixels = 5'000'000;

// The size the loader chooses for a W x H picture: the picture's own size when its area is
// below maxPixels, else about maxPixels with the same aspect (never enlarged).
QSize LoaderTargetSize(int width, int height, int32_t maxPixels);

struct LoadPictureOptions {
  int32_t BackColor = -1;      // OLE colour of the uncovered parts; -1 the loader's back colour
  bool RetainRatio = false;    // letterbox instead of stretching
  int32_t MaxPixels = -1;       // -1: the program's MaxPixels (5,000,000 before start-up sets it)
};

// Decodes `path` and draws it at width x height. When either is -1 both are replaced by
// the chosen size (see LoaderTargetSize). A file that cannot be decoded (missing, damaged,
// or of a format the drawing layer does not read, such as TGA) gives a null image, leaves
// width and height as they were and, when `error` is given, describes the failure as
// "Error loading picture " followed by the path.
QImage LoadPictureGDIPlus(const QString& path, int32_t& width, int32_t& height, const LoadPictureOptions& options = {},
                          QString* error = nullptr);
// The same for an image already in memory (the caller keeps it).
QImage LoadPictureGDIPlus(const QImage& image, int32_t& width, int32_t& height, const LoadPictureOptions& options = {});

// A picture file for the loader, measured from its header before anything is decoded. A
// picture the loader draws smaller than it is comes from a decoder that can decode at a
// reduced scale (JPEG) at the size it is drawn at, so the whole picture is never held;
// any other is decoded in full once and kept for later loads.
class PictureFile {
 public:
  explicit PictureFile(const QString& path);
  // The picture's size: from the header, or, when the header says nothing, from the
  // decoded picture; empty when the file cannot be decoded.
  QSize Size();
  // LoadPictureGDIPlus on the file; a null image when it cannot be decoded (Unreadable)
  // or no bitmap can be made of the size chosen.
  QImage Load(int32_t& width, int32_t& height, const LoadPictureOptions& options = {});
  bool Unreadable() const { return unreadable_; }

 private:
  QString path_;
  QSize size_;
  QImage whole_;
  bool reducedScale_ = false;
  bool decodedWhole_ = false;
  bool unreadable_ = false;
};

}  // namespace canvas
