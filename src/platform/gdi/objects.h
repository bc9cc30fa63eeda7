#pragma once
// The objects behind GDI handles. Other platform layers (the drawing layer, OLE pictures)
// reach a bitmap's pixels and a device context's state through these structures.
#include <QImage>
#include <QRegion>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/types.h"

namespace gdi {

struct Object {
  explicit Object(ObjectType t) : type(t) {}
  virtual ~Object() = default;
  ObjectType type;
};

// Zeroed pixel memory from calloc: large blocks come straight from the system as zero
// pages, so making a bitmap costs no pass over its memory.
struct FreePixels {
  void operator()(uint8_t* p) const { std::free(p); }
};
using PixelStorage = std::unique_ptr<uint8_t[], FreePixels>;
// Null when the memory cannot be had.
inline PixelStorage ZeroedPixels(size_t bytes) { return PixelStorage(static_cast<uint8_t*>(std::calloc(bytes ? bytes : 1, 1))); }
// Pixel memory whose bytes start undefined, for a caller that writes every one of them
// before anything reads it; a block the allocator serves again needs no pass to zero it.
inline PixelStorage UnfilledPixels(size_t bytes) { return PixelStorage(static_cast<uint8_t*>(std::malloc(bytes ? bytes : 1))); }

// Pixel memory of a bitmap: 1, 4, 8, 24 or 32 bits a pixel, rows of `stride` bytes in
// either order. Coordinates given to its accessors count rows from the top.
struct Surface : Object {
  Surface() : Object(OBJ_BITMAP) {}
  int32_t width = 0;
  int32_t height = 0;
  uint16_t bpp = 32;
  int32_t stride = 0;
  bool bottomUp = true;
  bool isDib = true;  // a DIB section: GetObject reports its bits
  std::vector<RGBQUAD> palette;
  PixelStorage storage;
  uint8_t* external = nullptr;  // bits owned by someone else (a QImage of the window toolkit)
  QImage* externalImage = nullptr;
  // Alpha written by plain drawing (fills, lines, blits from other depths): 0 on the
  // program's own 32-bit bitmaps, 255 on an opaque window image.
  uint8_t plainAlpha = 0;
  int selectedCount = 0;  // device contexts holding it
  QImage view;            // the bits in memory order (null for 4 bits a pixel)

  uint8_t* bits() const { return externalImage ? externalImage->bits() : external ? external : storage.get(); }
  size_t byteSize() const { return static_cast<size_t>(stride) * static_cast<size_t>(height); }
  // Row y counted from the top of the picture.
  uint8_t* row(int32_t y) const {
    return bits() + static_cast<size_t>(bottomUp ? height - 1 - y : y) * static_cast<size_t>(stride);
  }
  bool contains(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < width && y < height; }

  // B, G, R, A of pixel (x, y); A is 255 for pixels without alpha. Inside only.
  void read(int32_t x, int32_t y, uint8_t out[4]) const;
  // Writes B, G, R (and A at 32 bits); indexed surfaces take the nearest palette entry.
  void write(int32_t x, int32_t y, const uint8_t bgra[4]);
  int nearestIndex(uint8_t r, uint8_t g, uint8_t b) const;
  void buildView();
};

struct DeviceContext : Object {
  DeviceContext() : Object(OBJ_MEMDC) {}
  HBITMAP bitmap = 0;
  HBRUSH brush = 0;
  HPEN pen = 0;
  HFONT font = 0;
  HPALETTE palette = 0;
  HBITMAP ownedBitmap = 0;  // wrapper of a window image, deleted with the context
  bool screen = false;
  int32_t stretchMode = BLACKONWHITE;
  POINT position;
  COLORREF textColor = 0;
  COLORREF bkColor = 0xFFFFFF;
  int32_t bkMode = 2;  // OPAQUE
  uint32_t textAlign = 0;
};

struct Brush : Object {
  Brush() : Object(OBJ_BRUSH) {}
  COLORREF color = 0;
  bool null = false;
};

struct Pen : Object {
  Pen() : Object(OBJ_PEN) {}
  int32_t style = PS_SOLID;
  int32_t width = 1;
  COLORREF color = 0;
};

struct Font : Object {
  Font() : Object(OBJ_FONT) {}
  LOGFONTW logfont;
};

struct Palette : Object {
  Palette() : Object(OBJ_PAL) {}
  std::vector<PALETTEENTRY> entries;
};

struct Region : Object {
  Region() : Object(OBJ_REGION) {}
  QRegion region;
};

struct Icon : Object {
  Icon() : Object(OBJ_ICON) {}
  bool isIcon = true;
  uint32_t xHotspot = 0, yHotspot = 0;
  HBITMAP mask = 0;   // owned
  HBITMAP color = 0;  // owned, may be 0 (monochrome icon: mask is twice as high)
};

// Handle table.
HGDIOBJ Register(std::unique_ptr<Object> object);
// An object that lives for the whole run and is not counted among the live handles.
HGDIOBJ RegisterStock(std::unique_ptr<Object> object);
Object* Find(HGDIOBJ handle);
template <class T>
T* FindAs(HGDIOBJ handle, ObjectType type) {
  Object* o = Find(handle);
  return o && o->type == type ? static_cast<T*>(o) : nullptr;
}
bool IsStock(HGDIOBJ handle);
// Removes and frees an object without the checks of DeleteObject.
void Unregister(HGDIOBJ handle);

Surface* SurfaceOf(HBITMAP bitmap);
DeviceContext* DCOf(HDC dc);
// The bitmap selected into a device context, or nullptr.
Surface* SurfaceOfDC(HDC dc);

}  // namespace gdi
