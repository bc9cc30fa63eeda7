#pragma once
// The graphics object of the drawing layer: a painter on a QImage (a window image, or the
// bitmap selected into a GDI device context), with interpolation modes, world transforms
// and image drawing through image attributes with a 5 x 5 colour matrix.
//
// Paths, pens, brushes, clipping and text (path_drawing.h, text_layout.h) draw on the same
// surface through Painter(). The world transform is kept on the painter: for a bottom-up
// bitmap the painter's transform is the world transform followed by a flip of the rows.
#include <QImage>
#include <QPainter>
#include <QTransform>
#include <array>
#include <memory>

#include "platform/gdi/types.h"
#include "platform/gdiplus/image.h"
#include "platform/gdiplus/startup.h"

namespace gdiplus {

enum InterpolationMode : int32_t {
  InterpolationModeDefault = 0,
  InterpolationModeLowQuality = 1,
  InterpolationModeHighQuality = 2,
  InterpolationModeBilinear = 3,
  InterpolationModeBicubic = 4,
  InterpolationModeNearestNeighbor = 5,
  InterpolationModeHighQualityBilinear = 6,
  InterpolationModeHighQualityBicubic = 7,
};

enum MatrixOrder : int32_t { MatrixOrderPrepend = 0, MatrixOrderAppend = 1 };

// Row-vector convention: (R, G, B, A, 1) x m; row i is input channel i, column j output j.
struct ColorMatrix {
  std::array<std::array<float, 5>, 5> m{};
  static ColorMatrix Identity();
};
enum ColorAdjustType : int32_t { ColorAdjustTypeDefault = 0, ColorAdjustTypeBitmap = 1 };
enum ColorMatrixFlags : int32_t { ColorMatrixFlagsDefault = 0 };

class GpImageAttributes {
 public:
  bool hasMatrix = false;
  ColorMatrix matrix;
};

class Graphics {
 public:
  // Draws on `target`; `bottomUp` when its first row in memory is the picture's bottom row.
  explicit Graphics(QImage* target, bool bottomUp = false);
  ~Graphics();
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;

  // The surface and the painter that draws on it (the world transform applied).
  QPainter& Painter() { return painter_; }
  QImage& Image() { return *target_; }

  void SetInterpolationMode(InterpolationMode mode);
  InterpolationMode GetInterpolationMode() const { return interpolation_; }

  QTransform WorldTransform() const { return world_; }
  void SetWorldTransform(const QTransform& t);
  void ResetWorldTransform() { SetWorldTransform(QTransform()); }
  void RotateWorldTransform(float degrees, MatrixOrder order);
  void TranslateWorldTransform(float dx, float dy, MatrixOrder order);
  void ScaleWorldTransform(float sx, float sy, MatrixOrder order);

  // Draws the source rectangle of the image into the destination rectangle; negative
  // destination sizes mirror. With attributes, the colour matrix is applied to straight
  // colour before drawing.
  Status DrawImageRectRect(GpImage* image, float dstX, float dstY, float dstWidth, float dstHeight, float srcX,
                           float srcY, float srcWidth, float srcHeight, Unit unit,
                           const GpImageAttributes* attributes);

 private:
  void Apply();
  QImage* target_;
  QTransform base_;
  QTransform world_;
  QPainter painter_;
  InterpolationMode interpolation_ = InterpolationModeBilinear;
};
using GpGraphics = Graphics;

// A graphics object on the bitmap selected into a device context (32 or 24 bits); the
// context must keep that bitmap while the graphics object lives.
Status GdipCreateFromHDC(gdi::HDC dc, GpGraphics** graphics);
std::unique_ptr<Graphics> CreateGraphicsFromHDC(gdi::HDC dc);
Status GdipDeleteGraphics(GpGraphics* graphics);
Status GdipSetInterpolationMode(GpGraphics* graphics, InterpolationMode mode);
Status GdipRotateWorldTransform(GpGraphics* graphics, float angle, MatrixOrder order);
Status GdipTranslateWorldTransform(GpGraphics* graphics, float dx, float dy, MatrixOrder order);
Status GdipResetWorldTransform(GpGraphics* graphics);

Status GdipCreateImageAttributes(GpImageAttributes** attributes);
Status GdipSetImageAttributesColorMatrix(GpImageAttributes* attributes, ColorAdjustType type, bool enable,
                                         const ColorMatrix* matrix, const ColorMatrix* grayMatrix,
                                         ColorMatrixFlags flags);
Status GdipDisposeImageAttributes(GpImageAttributes* attributes);

Status GdipDrawImageRectRectI(GpGraphics* graphics, GpImage* image, int32_t dstX, int32_t dstY, int32_t dstWidth,
                              int32_t dstHeight, int32_t srcX, int32_t srcY, int32_t srcWidth, int32_t srcHeight,
                              Unit unit, const GpImageAttributes* attributes);

// Applies a colour matrix to premultiplied pixels (un-premultiplied, transformed, clamped,
// premultiplied again). A matrix that only scales alpha (an opacity) on a large picture
// goes through a table of the same arithmetic's results: the same bytes, many times faster.
QImage ApplyColorMatrix(const QImage& premultiplied, const ColorMatrix& matrix);
// The same, pixel by pixel whatever the matrix: the plain path the table is held to.
QImage ApplyColorMatrixPerPixel(const QImage& premultiplied, const ColorMatrix& matrix);

// The whole pixels of the image that a draw of the source rectangle reads: a draw with a
// colour matrix applies it to these alone, and draws them with `src` moved onto them.
QRect SourceArea(const QImage& image, const QRectF& src);

}  // namespace gdiplus
