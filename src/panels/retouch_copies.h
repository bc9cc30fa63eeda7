#pragma once
// The working copies a retouch rewrites. A picture drawn from its working copy is turned
// and mirrored by its orientation when it is drawn, so the copy must hold it upright, and
// the dialog keys it on the region key, so the picture must lie on that key.
#include <QImage>
#include <QString>
#include <cstdint>
#include <optional>

#include "canvas/document.h"

namespace panels {

// The file the retouch dialog rewrites for a region picture drawn from `name`: that file
// when it is a working copy in the scratch folder, else a new numbered working copy there,
// so that neither a picture of the data folder nor one of the user's is ever written.
QString RetouchCopyFor(canvas::Document& doc, const QString& name);

// The region picture as the compositor draws it: the working file `file` on `key`, turned
// by `orientation`. Nothing when the file cannot be read or its picture is not of the size
// `box` (a picture the region does not hold as drawn).
std::optional<QImage> RegionPictureOnKey(const QString& file, int orientation, QSize box, uint32_t key);

// Writes `shown`, which is seen turned by `orientation`, upright into the working copy
// `file`, with `key` transparent. Orientation 0 needs nothing: the dialog wrote it so.
void WriteUprightCopy(const QImage& shown, int orientation, const QString& file, uint32_t key);

}  // namespace panels
