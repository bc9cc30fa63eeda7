#pragma once
// Pixel routines shared by the image object, the GDI+ bridge and every codec: row sizes,
// byte order, the classification of an alpha channel, grey weights, flattening onto a
// solid colour and the sorted colour search of the palette builders.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "codecs/host.h"
#include "codecs/pixel_view.h"
#include "platform/gdi/types.h"
#include "platform/ole/picture.h"

namespace codecs {

// Bytes of one row of `width` pixels at `bitCount` bits, padded to 4 bytes; nullopt when
// the product overflows 32 bits.
std::optional<int32_t> ByteAlignOnWord(uint8_t bitCount, int32_t width);

// Reverses the byte order of a 32-bit value.
int32_t SwapLong(int32_t value);

// Classifies the alpha channel of a pixel grid and, with preMultiply, premultiplies straight
// colour or makes an opaque image's alpha 255. imageType enters as the caller's type (-1 for
// a source known to be opaque) and leaves as 1, 6 or 7; alphaKind receives the AlphaKind.
void ValidateAlphaChannel(const ByteView2D& grid, bool preMultiply, int32_t& alphaKind, int32_t& imageType);

// Weights of a GrayScaleFormula (-1 none, 0..7; every other value is 0).
struct GrayWeights {
  float red, green, blue;
};
GrayWeights GetGrayScaleWeights(int32_t formula);

// Composites the image over backColour (&H00BBGGRR) into new bottom-up rows: 3 bytes a
// pixel padded to 4 bytes a row when to24bpp, else 4 bytes a pixel with alpha 255.
// Returns the row stride in bytes (0 when the host holds no image).
int32_t FlattenTo24bpp(const Host& image, uint32_t backColour, std::vector<uint8_t>& output, bool to24bpp = false);

// Binary search in an ascending list indexed from 1 (list[0] unused): the index of value,
// or the position at which it is to be inserted. notFound is true when it is absent.
int32_t FindColorIndex(const std::vector<int32_t>& list, int32_t value, int32_t count, bool& notFound);

// ---- Files by handle --------------------------------------------------------------
// Paths are UTF-8; the wide and 8-bit forms of the system are one here, so useUnicode
// changes nothing. A read-only file is one without write permission bits.
using FileHandle = intptr_t;
inline constexpr FileHandle kInvalidFileHandle = -1;

// forRead: opens an existing file for reading. Otherwise creates the file, emptying an
// existing one and keeping its permission bits; a read-only file is refused.
FileHandle GetFileHandle(const std::string& fileName, bool forRead, bool useUnicode = false);
bool ReadFile(FileHandle file, void* buffer, uint32_t bytes, uint32_t* read);
bool WriteFile(FileHandle file, const void* data, uint32_t bytes, uint32_t* written);
int64_t GetFileSize(FileHandle file);  // -1 on failure
enum FileOrigin : int32_t { FILE_BEGIN = 0, FILE_CURRENT = 1, FILE_END = 2 };
int64_t SetFilePointer(FileHandle file, int64_t offset, FileOrigin origin);  // new position, -1 on failure
bool CloseHandle(FileHandle file);

// Makes the file writable again, then deletes it.
bool DeleteFileEx(const std::string& fileName, bool useUnicode = false);
// True for files and folders alike.
bool FileExists(const std::string& fileName, bool useUnicode = false);

// ---- Libraries and picture objects ----------------------------------------------------
// True when the library loads and exports the function; loads and frees it anew.
bool IsFunctionExported(const std::string& library, const std::string& function);

// Loads an image file held in bytes[start, start + length) with the picture loader; null
// when the range lies outside the buffer or nothing could be decoded.
ole::PicturePtr ArrayToStdPicture(const std::vector<uint8_t>& bytes, size_t start, size_t length);
ole::PicturePtr ArrayToStdPicture(const uint8_t* bytes, size_t length);
// Wraps a bitmap (kind 1) or icon (kind 3) handle into a picture that owns it.
ole::PicturePtr HandleToStdPicture(uintptr_t handle, int32_t kind);

// ---- Views -------------------------------------------------------------------------
// A two-dimensional byte view over memory: `columns` bytes a row, `rows` rows.
inline ByteView2D OverlayByteArray(uint8_t* data, int32_t columns, int32_t rows) {
  return data ? ByteView2D{data, columns, rows} : ByteView2D{};
}

// ---- Region from alpha --------------------------------------------------------------
// A region of the pixels whose alpha is not 0: style 0 the bounding box, 1 one rectangle
// per row from its first to its last visible pixel, 2 one per run of visible pixels. An
// image without transparency (Alpha 0) gives its whole rectangle unscanned; 0 for no region.
gdi::HRGN CreateRegionFromImage(const Host& image, int32_t style);
// The region of rects[first..last] (first >= 2), with the RGNDATA header written in place
// into elements first - 2 and first - 1.
gdi::HRGN RectsToRegion(std::vector<gdi::RECT>& rects, int32_t first, int32_t last, int32_t xOffset, int32_t width);
// The same in batches of 2000 rectangles combined by union, for systems that refuse
// large counts in one call.
gdi::HRGN RectsToRegionBatched(std::vector<gdi::RECT>& rects, int32_t last, int32_t xOffset, int32_t width);

}  // namespace codecs
