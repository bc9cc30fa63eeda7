#pragma once
// OLE picture objects: a bitmap, icon or metafile handle with its size in HIMETRIC units
// (0.01 mm) and its own drawing operation.
#include <cstdint>
#include <memory>

#include "platform/gdi/types.h"

namespace ole {

enum PictureType : int32_t {
  PICTYPE_NONE = 0,
  PICTYPE_BITMAP = 1,
  PICTYPE_METAFILE = 2,
  PICTYPE_ICON = 3,
  PICTYPE_ENHMETAFILE = 4,
};

// Pixels at 96 dpi to HIMETRIC, rounded to the nearest.
int32_t PixelsToHimetric(int32_t pixels);

class Picture {
 public:
  Picture(PictureType type, uintptr_t handle, bool owns, int32_t widthPixels, int32_t heightPixels);
  ~Picture();
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  PictureType Type() const { return type_; }
  uintptr_t Handle() const { return handle_; }
  int32_t Width() const { return PixelsToHimetric(widthPx_); }   // HIMETRIC
  int32_t Height() const { return PixelsToHimetric(heightPx_); }  // HIMETRIC
  int32_t WidthPixels() const { return widthPx_; }
  int32_t HeightPixels() const { return heightPx_; }

  // Draws the picture into (x, y, cx, cy) of the context. The source rectangle is in
  // HIMETRIC with its origin at the picture's lower-left corner, y upwards: the usual
  // upright call is (0, Height, Width, -Height).
  bool Render(gdi::HDC dc, int32_t x, int32_t y, int32_t cx, int32_t cy, int32_t xSrc, int32_t ySrc, int32_t cxSrc,
              int32_t cySrc) const;

 private:
  PictureType type_;
  uintptr_t handle_;
  bool owns_;
  int32_t widthPx_, heightPx_;
};

using PicturePtr = std::shared_ptr<Picture>;

// A picture over a bitmap or icon handle; with `own` the picture deletes the handle when it
// is released. Null for a handle that is not of the kind.
PicturePtr OleCreatePictureIndirect(PictureType type, uintptr_t handle, bool own);

}  // namespace ole
