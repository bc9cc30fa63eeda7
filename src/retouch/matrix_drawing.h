#pragma once
// Drawing a picture through the dialog's colour matrix, and the key-colour replacement, on
// images. Pictures here are opaque 32-bit images.
#include <QImage>
#include <cstdint>

#include "retouch/adjust_matrix.h"
#include "retouch/fit_rect.h"

namespace retouch {

// The picture with the matrix applied to every pixel, at its own size.
QImage ThroughMatrix(const QImage& picture, const AdjustMatrix& matrix);
// Draws `source` scaled (smoothly) into rectangle `r` of `target`, then through the matrix.
void DrawThroughMatrix(const QImage& source, QImage& target, const IntRect& r, const AdjustMatrix& matrix);
// Draws `source` scaled smoothly into `r` of `target`, at `opacity` (0..1).
void DrawFitted(const QImage& source, QImage& target, const IntRect& r, qreal opacity = 1.0);
// Every pixel whose red, green and blue equal `color`'s takes those of `keyColor`.
void ReplaceImageColor(QImage& picture, uint32_t color, uint32_t keyColor);

}  // namespace retouch
