/*
 * Draws images through a QPainter that stays open on one QImage for the life of a Graphics object,
 * with flat Gdip functions that forward to it. The caller's world transform is kept apart from the
 * surface's fixed row flip, and a change to it recombines the two on the painter. A draw takes the
 * upright picture, runs the pixels it needs through a colour matrix if one is set, then paints
 * through the painter's transform or, when smooth sampling would mirror, from a mirrored copy
 * placed directly in device pixels.
 */
#include "platform/gdiplus/graphics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/gdi/bitmaps.h"
#include "platform/gdi/objects.h"

namespace gdiplus {

ColorMatrix ColorMatrix::Identity() {
  // The array starts zeroed, so the diagonal is all that needs setting.
  ColorMatrix c;
  for (int i = 0; i < 5; ++i) c.m[i][i] = 1.0f;
  return c;
}

// The painter stays open on the target until the destructor ends it, so the image must outlive
// this object. If begin fails, the painter stays inactive and draws return WrongState.
Graphics::Graphics(QImage* target, bool bottomUp) : target_(target) {
  // Maps y to height - y: in a picture 100 rows high, row 0 (0 to 1) lands on 99 to 100, the last
  // row in memory.
  if (bottomUp) base_ = QTransform(1, 0, 0, -1, 0, target->height());
  painter_.begin(target_);
  painter_.setRenderHint(QPainter::SmoothPixmapTransform, true);
  Apply();
}

Graphics::~Graphics() {
  if (painter_.isActive()) painter_.end();
}

// World first, then the flip. The other way round, a positive dy would move drawings up the
// picture on a bottom-up surface.
void Graphics::Apply() { painter_.setWorldTransform(world_ * base_); }

void Graphics::SetInterpolationMode(InterpolationMode mode) {
  interpolation_ = mode;
  // Every mode but nearest neighbour shares Qt's one smooth filter; the exact mode is stored for
  // the getter and for the choice of path in DrawImageRectRect.
  painter_.setRenderHint(QPainter::SmoothPixmapTransform, mode != InterpolationModeNearestNeighbor);
}

void Graphics::SetWorldTransform(const QTransform& t) {
  world_ = t;
  Apply();
}

// Qt multiplies row vectors on the right: a transform applied first stands on the left.
void Graphics::RotateWorldTransform(float degrees, MatrixOrder order) {
  const QTransform r = QTransform().rotate(degrees);
  SetWorldTransform(order == MatrixOrderPrepend ? r * world_ : world_ * r);
}

void Graphics::TranslateWorldTransform(float dx, float dy, MatrixOrder order) {
  const QTransform t = QTransform::fromTranslate(dx, dy);
  SetWorldTransform(order == MatrixOrderPrepend ? t * world_ : world_ * t);
}

// The order matters once the world is not the identity: with a world that moves x by 10, a
// prepended scale of 2 takes x = 1 to 12, an appended one takes it to 22.
void Graphics::ScaleWorldTransform(float sx, float sy, MatrixOrder order) {
  const QTransform s = QTransform::fromScale(sx, sy);
  SetWorldTransform(order == MatrixOrderPrepend ? s * world_ : world_ * s);
}

namespace {

// One premultiplied pixel through the matrix: un-premultiplied, transformed, clamped,
// premultiplied again.
QRgb MatrixPixel(QRgb p, const ColorMatrix& cm) {
  const auto& m = cm.m;
  const int a = qAlpha(p);
  float in[4];
  // Avoids a division by zero. A transparent pixel enters as all zeros, yet the matrix's last row
  // can still give it colour and alpha.
  if (a == 0) {
    in[0] = in[1] = in[2] = in[3] = 0;
  } else {
    // A channel larger than its alpha is not valid premultiplied colour; it is held at full
    // intensity.
    in[0] = std::min(1.0f, qRed(p) / static_cast<float>(a));
    in[1] = std::min(1.0f, qGreen(p) / static_cast<float>(a));
    in[2] = std::min(1.0f, qBlue(p) / static_cast<float>(a));
    in[3] = a / 255.0f;
  }
  float o[4];
  for (int j = 0; j < 4; ++j) {
    // The fifth input is the constant 1, so row 4 is a plain offset. Column 4 is not read.
    float v = m[4][j];
    for (int i = 0; i < 4; ++i) v += in[i] * m[i][j];
    o[j] = std::clamp(v, 0.0f, 1.0f);
  }
  // Alpha is rounded first and the colours are scaled by the rounded value, so no channel can
  // exceed its alpha. Opaque red 200 at an alpha factor of 0.5 gives alpha 128 (127.5 rounds to
  // even) and red 200 / 255 * 128, which rounds to 100.
  const int na = static_cast<int>(std::nearbyint(o[3] * 255.0f));
  const auto ch = [&](float v) { return static_cast<int>(std::nearbyint(v * na)); };
  return qRgba(ch(o[0]), ch(o[1]), ch(o[2]), na);
}

// The identity but for the alpha entry: each colour channel's result then depends on that
// channel and the alpha alone (the other products are exact zeros).
bool ScalesAlphaOnly(const ColorMatrix& cm) {
  // Column 4 is left out of the test because MatrixPixel ignores it. The comparison is exact: a
  // nearly neutral entry sends the picture down the per-pixel path.
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 4; ++j)
      if (!(i == 3 && j == 3) && cm.m[i][j] != (i == j ? 1.0f : 0.0f)) return false;
  return true;
}

}  // namespace

QImage ApplyColorMatrixPerPixel(const QImage& premultiplied, const ColorMatrix& cm) {
  QImage out = premultiplied.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  // The conversion may return an image that shares the caller's pixels when the format already
  // matches; `out` needs its own before it is written.
  out.detach();
  for (int y = 0; y < out.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) row[x] = MatrixPixel(row[x], cm);
  }
  return out;
}

QImage ApplyColorMatrix(const QImage& premultiplied, const ColorMatrix& cm) {
  // Below this size the table costs more than it saves.
  constexpr qint64 kTableFrom = 1 << 17;
  // Filling the table takes 65,792 MatrixPixel calls, about half of the 131,072 pixels of a 512 x
  // 256 picture, the smallest count that uses it. The 64-bit product cannot overflow for large
  // pictures.
  if (!ScalesAlphaOnly(cm) || qint64{premultiplied.width()} * premultiplied.height() < kTableFrom)
    return ApplyColorMatrixPerPixel(premultiplied, cm);
  // An opacity (the common case: a region picture drawn at an opacity) maps each channel
  // value under each alpha the same way: a table of every result, each made by the pixel
  // arithmetic itself, gives the same bytes.
  std::vector<uint8_t> channel(256 * 256);
  std::array<uint8_t, 256> alpha{};
  for (int a = 0; a < 256; ++a) {
    // Under such a matrix the new alpha depends on the old alpha alone, so 256 entries cover it.
    alpha[static_cast<size_t>(a)] = static_cast<uint8_t>(qAlpha(MatrixPixel(qRgba(0, 0, 0, a), cm)));
    // Red stands for all three colour channels, since the matrix treats them alike. Values of c
    // above a are filled too, so any stored pixel finds an entry.
    for (int c = 0; c < 256; ++c)
      channel[static_cast<size_t>(a * 256 + c)] = static_cast<uint8_t>(qRed(MatrixPixel(qRgba(c, 0, 0, a), cm)));
  }
  QImage out = premultiplied.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  out.detach();
  for (int y = 0; y < out.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) {
      const QRgb p = row[x];
      const uint8_t* t = &channel[static_cast<size_t>(qAlpha(p)) * 256];
      row[x] = qRgba(t[qRed(p)], t[qGreen(p)], t[qBlue(p)], alpha[static_cast<size_t>(qAlpha(p))]);
    }
  }
  return out;
}

// Rounds outwards, then clips to the image: a source from 1.5 to 3.5 reads pixels 1, 2 and 3. The
// result is empty when the source lies outside the image.
QRect SourceArea(const QImage& image, const QRectF& src) { return src.toAlignedRect().intersected(image.rect()); }

Status Graphics::DrawImageRectRect(GpImage* image, float dstX, float dstY, float dstWidth, float dstHeight,
                                   float srcX, float srcY, float srcWidth, float srcHeight, Unit unit,
                                   const GpImageAttributes* attributes) {
  if (!image || (unit != UnitPixel && unit != UnitWorld)) return InvalidParameter;
  if (!painter_.isActive()) return WrongState;
  // An empty rectangle draws nothing and counts as success, but only after the argument and
  // painter checks have passed.
  if (srcWidth == 0 || srcHeight == 0 || dstWidth == 0 || dstHeight == 0) return Ok;
  QImage source = image->Upright();
  QRectF src(srcX, srcY, srcWidth, srcHeight);
  if (attributes && attributes->hasMatrix) {
    const QRect area = SourceArea(source, src);
    if (area.isEmpty()) return Ok;
    // Cropping first keeps the matrix off pixels the draw does not read. The source rectangle then
    // moves by the same whole pixels and keeps its fraction: a left edge of 100.5 becomes 0.5.
    source = ApplyColorMatrix(source.copy(area), attributes->matrix);
    src.translate(-area.left(), -area.top());
  }
  painter_.save();
  painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
  const QTransform device = painter_.worldTransform();
  // A negative size and a negative device scale cancel out: a height of -50 on a bottom-up surface
  // needs no mirroring.
  const bool mirrorX = (dstWidth < 0) != (device.m11() < 0);
  const bool mirrorY = (dstHeight < 0) != (device.m22() < 0);
  // Up to TxScale there is no rotation or shear, so the signs of m11 and m22 describe the
  // mirroring completely. Other transforms go through the painter below.
  if (interpolation_ != InterpolationModeNearestNeighbor && device.type() <= QTransform::TxScale &&
      (mirrorX || mirrorY) && src.width() > 0 && src.height() > 0) {
    // Qt's smooth sampler is biased by a fraction of a pixel under a mirroring transform
    // (every draw on a bottom-up surface is one), which blurs even a 1:1 copy. Mirror the
    // source exactly instead and let the sampler see only a positive scale. It reads no
    // further than the source rectangle's whole pixels, so copying just those changes nothing.
    const QRect area = SourceArea(source, src);
    // This early return must undo the save above, or the painter's state stack would grow.
    if (area.isEmpty()) {
      painter_.restore();
      return Ok;
    }
    source = source.copy(area).mirrored(mirrorX, mirrorY);
    src.translate(-area.left(), -area.top());
    // After mirroring, the gap on the right becomes the gap on the left: in an area 10 wide, a
    // source from 0.25 to 9.5 moves to 0.5 to 9.75.
    if (mirrorX) src.moveLeft(area.width() - src.right());
    if (mirrorY) src.moveTop(area.height() - src.bottom());
    const QRectF target = device.mapRect(QRectF(dstX, dstY, dstWidth, dstHeight).normalized());
    // The target is already in device pixels; leaving the world transform on would apply it twice.
    painter_.setWorldTransform(QTransform());
    painter_.drawImage(target, source, src);
  } else {
    // With the origin moved to the destination corner, a negative size extends left or up from
    // that corner.
    painter_.translate(dstX, dstY);
    painter_.scale(dstWidth < 0 ? -1.0 : 1.0, dstHeight < 0 ? -1.0 : 1.0);
    painter_.drawImage(QRectF(0, 0, std::abs(dstWidth), std::abs(dstHeight)), source, src);
  }
  painter_.restore();
  return Ok;
}

// The result is cleared before the lookups, so a failure past the first check leaves a null
// pointer.
Status GdipCreateFromHDC(gdi::HDC dc, GpGraphics** graphics) {
  if (!graphics) return InvalidParameter;
  *graphics = nullptr;
  gdi::DeviceContext* d = gdi::DCOf(dc);
  if (!d) return InvalidParameter;
  gdi::Surface* s = gdi::SurfaceOf(d->bitmap);
  if (!s || (s->bpp != 32 && s->bpp != 24)) return OutOfMemory;
  QImage* image = gdi::ImageOf(d->bitmap);
  if (!image || image->isNull()) return OutOfMemory;
  *graphics = new Graphics(image, s->bottomUp);
  return Ok;
}

// The status is dropped; a failure shows as an empty pointer.
std::unique_ptr<Graphics> CreateGraphicsFromHDC(gdi::HDC dc) {
  GpGraphics* g = nullptr;
  GdipCreateFromHDC(dc, &g);
  return std::unique_ptr<Graphics>(g);
}

// Ends the painter on the surface; a null pointer is accepted.
Status GdipDeleteGraphics(GpGraphics* graphics) {
  delete graphics;
  return Ok;
}

Status GdipSetInterpolationMode(GpGraphics* graphics, InterpolationMode mode) {
  if (!graphics) return InvalidParameter;
  graphics->SetInterpolationMode(mode);
  return Ok;
}

Status GdipRotateWorldTransform(GpGraphics* graphics, float angle, MatrixOrder order) {
  if (!graphics) return InvalidParameter;
  graphics->RotateWorldTransform(angle, order);
  return Ok;
}

Status GdipTranslateWorldTransform(GpGraphics* graphics, float dx, float dy, MatrixOrder order) {
  if (!graphics) return InvalidParameter;
  graphics->TranslateWorldTransform(dx, dy, order);
  return Ok;
}

Status GdipResetWorldTransform(GpGraphics* graphics) {
  if (!graphics) return InvalidParameter;
  graphics->ResetWorldTransform();
  return Ok;
}

Status GdipCreateImageAttributes(GpImageAttributes** attributes) {
  if (!attributes) return InvalidParameter;
  *attributes = new GpImageAttributes;
  return Ok;
}

// The adjust type and the grey matrix have no effect. The matrix is copied, so the caller's may go
// away afterwards; disabling keeps the stored copy but stops draws from using it.
Status GdipSetImageAttributesColorMatrix(GpImageAttributes* attributes, ColorAdjustType, bool enable,
                                         const ColorMatrix* matrix, const ColorMatrix*, ColorMatrixFlags flags) {
  if (!attributes || (enable && !matrix) || flags != ColorMatrixFlagsDefault) return InvalidParameter;
  attributes->hasMatrix = enable;
  if (enable) attributes->matrix = *matrix;
  return Ok;
}

Status GdipDisposeImageAttributes(GpImageAttributes* attributes) {
  delete attributes;
  return Ok;
}

Status GdipDrawImageRectRectI(GpGraphics* graphics, GpImage* image, int32_t dstX, int32_t dstY, int32_t dstWidth,
                              int32_t dstHeight, int32_t srcX, int32_t srcY, int32_t srcWidth, int32_t srcHeight,
                              Unit unit, const GpImageAttributes* attributes) {
  // Coordinates pass through float, which holds every integer exactly up to 16,777,216.
  if (!graphics) return InvalidParameter;
  return graphics->DrawImageRectRect(image, static_cast<float>(dstX), static_cast<float>(dstY),
                                     static_cast<float>(dstWidth), static_cast<float>(dstHeight),
                                     static_cast<float>(srcX), static_cast<float>(srcY), static_cast<float>(srcWidth),
                                     static_cast<float>(srcHeight), unit, attributes);
}

}  // namespace gdiplus
