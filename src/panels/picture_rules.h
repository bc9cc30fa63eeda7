#pragma once
// The arithmetic of region and background pictures, free of widgets: the orientation a
// turn or a mirror leaves, the size a small picture is enlarged to (and the first load it
// decides), and the reshaping of an object to the aspect of its picture ("Full Image").
#include <QSize>
#include <cstdint>
#include <optional>

#include "canvas/document.h"
#include "canvas/load_picture_gdiplus.h"

namespace panels {

// The PictureOrientation after a quarter turn (clockwise or not). A turn changes only the
// values that agree with the mirror flag: 0..3 while it is 0, 4..7 while it is 1; any other
// value, or any other flag, stays as it was.
int16_t TurnedOrientation(int16_t orientation, int16_t mirrorFlag, bool clockwise);
// The PictureOrientation after a mirror: every value 0..7 changes, others stay.
int16_t MirroredOrientation(int16_t orientation);

// The size a w x h picture is loaded at when its area is below minPixels: about minPixels
// with the same aspect (W rounded first, H = minPixels / W rounded). Nothing for a picture
// that is large enough (the loader then keeps its size, scaling it down above MaxPixels).
std::optional<QSize> EnlargedSize(int width, int height, int32_t minPixels);

// The first load of a picture the user chose, on the back colour of `options`: enlarged to
// EnlargedSize when it is small, else at its own size (scaled down above MaxPixels),
// letterboxed. `options` keeps that choice for a later load of the same file.
QImage LoadChosenPicture(canvas::PictureFile& picture, canvas::LoadPictureOptions& options, int32_t minPixels);

// Reshapes object `slot` to the aspect of a picture of size `picture`, keeping about its
// area: its outline points are scaled about the bounds' top-left corner, the bounds and the
// centre follow. False, with nothing changed, for an empty picture or empty bounds.
bool FitObjectToPicture(canvas::Document& doc, int slot, QSize picture);

}  // namespace panels
