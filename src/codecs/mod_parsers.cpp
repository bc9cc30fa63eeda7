/*
 * Supplies pixel, file and picture helpers around 32-bit images whose bytes run blue, green, red,
 * alpha. The pixel part classifies and premultiplies alpha, flattens images onto a back colour and
 * turns alpha into window regions; the rest wraps POSIX file calls and picture creation behind
 * handle-style functions. The functions keep no state between calls, and failure comes back as a
 * value such as false, 0, -1 or null. For regions, CreateRegionFromImage gathers rectangles behind
 * two free slots, which RectsToRegion fills with the header.
 */
#include "codecs/mod_parsers.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/dynlib/dynlib.h"
#include "platform/gdi/handles.h"
#include "platform/gdi/region.h"
#include "platform/ole/loader.h"

namespace codecs {

// Bytes per row, rounded up to a multiple of 4: 5 pixels of 24 bits are 120 bits, rounded to 128,
// so 16 bytes. The product is taken in 64 bits so that a size beyond int32_t gives nullopt instead
// of wrapping.
std::optional<int32_t> ByteAlignOnWord(uint8_t bitCount, int32_t width) {
  const int64_t bits = static_cast<int64_t>(bitCount) * width;
  if (bits + 31 > INT32_MAX || bits < INT32_MIN) return std::nullopt;
  return static_cast<int32_t>(((bits + 31) & ~int64_t{31}) / 8);
}

// Works on an unsigned copy so that the right shifts bring in zeros, not the sign: 0x11223344
// becomes 0x44332211.
int32_t SwapLong(int32_t value) {
  const uint32_t v = static_cast<uint32_t>(value);
  return static_cast<int32_t>((v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24));
}

namespace {

// Alpha 255 for n pixels: the fourth byte of every 4.
void MakeRowOpaque(uint8_t* p, int32_t n) {
  int32_t i = 0;
#if defined(__SSE2__)
  // The OR touches only the top byte of each 32-bit lane, which is the alpha in little-endian
  // order. The loop below finishes the remainder: of 6 pixels, 4 are done here and 2 there.
  const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  for (; i + 4 <= n; i += 4) {
    __m128i* q = reinterpret_cast<__m128i*>(p + 4 * static_cast<size_t>(i));
    _mm_storeu_si128(q, _mm_or_si128(_mm_loadu_si128(q), alpha));
  }
#endif
  for (; i < n; ++i) p[4 * static_cast<size_t>(i) + 3] = 255;
}

}  // namespace

// Decides from the pixels whether alpha is unused, premultiplied or straight. Premultiplied colour
// cannot exceed its alpha, so one pixel that breaks this proves straight alpha. With preMultiply
// the pixels are changed in place: unused alpha becomes 255 and straight colours are multiplied.
void ValidateAlphaChannel(const ByteView2D& grid, bool preMultiply, int32_t& alphaKind, int32_t& imageType) {
  bool noAlpha = false;
  bool straight = false;
  bool partial = false;
  if (imageType == -1 || !grid.attached()) {
    noAlpha = true;
  } else {
    const int64_t pixels = static_cast<int64_t>(grid.columns / 4) * grid.rows;
    int64_t zeros = 0, opaques = 0;
    bool stopped = false;
    for (int32_t r = 0; r < grid.rows && !stopped; ++r) {
      const uint8_t* p = grid.row(r);
      for (int32_t c = 0; c + 3 < grid.columns; c += 4) {
        const uint8_t a = p[c + 3];
        if (a == 0) {
          // Colour under alpha 0 is still ambiguous: it means straight alpha, or a channel nobody
          // filled in. The scan goes on, and the first non-zero alpha settles it as straight; if
          // none comes, the image counts as having no alpha.
          if (!straight && (p[c] | p[c + 1] | p[c + 2]) != 0) straight = true;
          ++zeros;
        } else if (a == 255) {
          if (straight) { stopped = true; break; }
          ++opaques;
        } else {
          if (straight) { stopped = true; break; }
          // For example, blue 120 at alpha 100 cannot be premultiplied, so the scan can end here.
          if (p[c] > a || p[c + 1] > a || p[c + 2] > a) { straight = true; stopped = true; break; }
          partial = true;
        }
      }
    }
    // Alpha that is 0 everywhere or 255 everywhere carries no information. A grid without pixels
    // lands here too, as both counts equal 0.
    noAlpha = !stopped && (zeros == pixels || opaques == pixels);
  }

  if (noAlpha) {
    imageType = imgBitmap;
    alphaKind = AlphaNone;
    if (preMultiply && grid.attached()) {
      const int32_t columns = grid.columns, rows = grid.rows;
      for (int32_t r = 0; r < rows; ++r) MakeRowOpaque(grid.row(r), columns / 4);
    }
    return;
  }
  // The colours already fit premultiplied alpha, so no pixel is changed even when preMultiply is
  // set; multiplying again would darken them.
  if (!straight) {
    imageType = imgBmpPARGB;
    alphaKind = partial ? AlphaComplex : AlphaSimple;
    return;
  }
  imageType = imgBmpARGB;
  if (!preMultiply) {
    alphaKind = partial ? AlphaComplex : AlphaSimple;
    return;
  }
  // Partial alpha is looked for afresh, because the first scan may have ended early. The division
  // truncates: 200 at alpha 128 becomes 25600 / 255 = 100. Pixels with alpha 0 lose their colour,
  // and opaque ones stay as they are.
  bool anyPartial = false;
  for (int32_t r = 0; r < grid.rows; ++r) {
    uint8_t* p = grid.row(r);
    for (int32_t c = 0; c + 3 < grid.columns; c += 4) {
      const uint32_t a = p[c + 3];
      if (a == 0) {
        p[c] = p[c + 1] = p[c + 2] = 0;
      } else if (a != 255) {
        anyPartial = true;
        p[c] = static_cast<uint8_t>(p[c] * a / 255);
        p[c + 1] = static_cast<uint8_t>(p[c + 1] * a / 255);
        p[c + 2] = static_cast<uint8_t>(p[c + 2] * a / 255);
      }
    }
  }
  alphaKind = anyPartial ? AlphaComplex : AlphaSimple;
}

// Each set of weights sums to 1, so white stays white, except formula -1, whose weights sum to 3.
// An unlisted formula gets the default weights, the same as those for Y in the JPEG colour
// conversion.
GrayWeights GetGrayScaleWeights(int32_t formula) {
  switch (formula) {
    case -1: return {1.0f, 1.0f, 1.0f};
    case 1: return {0.213f, 0.715f, 0.072f};
    case 2: return {0.333f, 0.334f, 0.333f};
    case 3: return {0.8f, 0.1f, 0.1f};
    case 4: return {0.1f, 0.8f, 0.1f};
    case 5: return {0.1f, 0.1f, 0.8f};
    case 6: return {0.45f, 0.45f, 0.1f};
    case 7: return {0.1f, 0.45f, 0.45f};
    default: return {0.299f, 0.587f, 0.114f};
  }
}

// Returns the stride of the rows in output, or 0 with output emptied when the image has no pixels
// to map. Rows keep the order of the source grid. backColour holds red in its low byte, while
// pixels start with blue.
int32_t FlattenTo24bpp(const Host& image, uint32_t backColour, std::vector<uint8_t>& output, bool to24bpp) {
  const ByteView2D grid = MapDIBToArray(image);
  if (!grid.attached()) {
    output.clear();
    return 0;
  }
  const uint32_t backR = backColour & 0xFF, backG = (backColour >> 8) & 0xFF, backB = (backColour >> 16) & 0xFF;
  const int32_t width = image.Width();
  const int32_t stride = to24bpp ? *ByteAlignOnWord(24, width) : image.scanWidth();
  const int32_t step = to24bpp ? 3 : 4;
  // The zero fill also sets the padding at the row ends: 5 pixels of 3 bytes leave one such byte
  // in a 16-byte row.
  output.assign(static_cast<size_t>(stride) * grid.rows, 0);
  for (int32_t r = 0; r < grid.rows; ++r) {
    const uint8_t* src = grid.row(r);
    uint8_t* dst = output.data() + static_cast<size_t>(r) * stride;
    for (int32_t x = 0; x < width; ++x, src += 4, dst += step) {
      const uint32_t a = src[3];
      if (a == 255) {
        dst[0] = src[0]; dst[1] = src[1]; dst[2] = src[2];
      } else if (a == 0) {
        dst[0] = static_cast<uint8_t>(backB); dst[1] = static_cast<uint8_t>(backG); dst[2] = static_cast<uint8_t>(backR);
      } else {
        // The source colour is added unweighted, so it must be premultiplied; then it is at most
        // a, and the sum stays within 255. Blue 100 at alpha 128 over 255 gives 100 + 127 = 227.
        const uint32_t inv = 255 - a;
        dst[0] = static_cast<uint8_t>(src[0] + backB * inv / 255);
        dst[1] = static_cast<uint8_t>(src[1] + backG * inv / 255);
        dst[2] = static_cast<uint8_t>(src[2] + backR * inv / 255);
      }
      if (!to24bpp) dst[3] = 255;
    }
  }
  return stride;
}

// Binary search over list[1..count], which must be ascending; list[0] is not read. When the value
// is missing, the result is the place to insert it: in 10, 20, 30 the value 25 gives 3, and 35
// gives 4, one past the end.
int32_t FindColorIndex(const std::vector<int32_t>& list, int32_t value, int32_t count, bool& notFound) {
  if (count <= 0) {
    notFound = true;
    return 1;
  }
  int32_t low = 1, high = count, mid = 1;
  while (low <= high) {
    mid = low + (high - low) / 2;
    if (list[mid] == value) {
      notFound = false;
      return mid;
    }
    if (list[mid] > value) high = mid - 1; else low = mid + 1;
  }
  notFound = true;
  return list[mid] < value ? mid + 1 : mid;
}

// ---- Files, libraries and picture objects ----------------------------------------------


FileHandle GetFileHandle(const std::string& fileName, bool forRead, bool) {
  if (fileName.empty()) return kInvalidFileHandle;
  int fd;
  if (forRead) {
    fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
      struct stat st;
      // Opening a directory read-only succeeds on POSIX, so it has to be turned away here.
      if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) { ::close(fd); fd = -1; }
    }
  } else {
    struct stat st;
    mode_t mode = 0644;
    // A file with no write bit at all is refused here, because open() would still succeed for a
    // privileged user. The mode takes effect only if open() creates the file; an existing one is
    // emptied and keeps its permissions.
    if (::stat(fileName.c_str(), &st) == 0) {
      if (S_ISDIR(st.st_mode) || (st.st_mode & 0222) == 0) return kInvalidFileHandle;
      mode = st.st_mode & 07777;
    }
    fd = ::open(fileName.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  }
  return fd < 0 ? kInvalidFileHandle : static_cast<FileHandle>(fd);
}

// Loops over short reads and interrupted calls until bytes are read or the file ends. Reaching the
// end early still returns true, so callers must compare *read with what they asked for. After an
// error *read stays 0, even if some data arrived.
bool ReadFile(FileHandle file, void* buffer, uint32_t bytes, uint32_t* read) {
  if (read) *read = 0;
  if (file < 0 || (!buffer && bytes)) return false;
  uint32_t done = 0;
  while (done < bytes) {
    const ssize_t n = ::read(static_cast<int>(file), static_cast<uint8_t*>(buffer) + done, bytes - done);
    if (n < 0) { if (errno == EINTR) continue; return false; }
    if (n == 0) break;
    done += static_cast<uint32_t>(n);
  }
  if (read) *read = done;
  return true;
}

// Continues after short writes, so true means that all bytes were accepted. After an error
// *written stays 0, although part of the data may already be in the file.
bool WriteFile(FileHandle file, const void* data, uint32_t bytes, uint32_t* written) {
  if (written) *written = 0;
  if (file < 0 || (!data && bytes)) return false;
  uint32_t done = 0;
  while (done < bytes) {
    const ssize_t n = ::write(static_cast<int>(file), static_cast<const uint8_t*>(data) + done, bytes - done);
    if (n < 0) { if (errno == EINTR) continue; return false; }
    done += static_cast<uint32_t>(n);
  }
  if (written) *written = done;
  return true;
}

int64_t GetFileSize(FileHandle file) {
  struct stat st;
  if (file < 0 || ::fstat(static_cast<int>(file), &st) != 0) return -1;
  return st.st_size;
}

int64_t SetFilePointer(FileHandle file, int64_t offset, FileOrigin origin) {
  if (file < 0) return -1;
  const int whence = origin == FILE_BEGIN ? SEEK_SET : origin == FILE_CURRENT ? SEEK_CUR : SEEK_END;
  const off_t p = ::lseek(static_cast<int>(file), static_cast<off_t>(offset), whence);
  return p < 0 ? -1 : static_cast<int64_t>(p);
}

bool CloseHandle(FileHandle file) { return file >= 0 && ::close(static_cast<int>(file)) == 0; }

bool DeleteFileEx(const std::string& fileName, bool) {
  struct stat st;
  if (fileName.empty() || ::stat(fileName.c_str(), &st) != 0) return false;
  if (S_ISDIR(st.st_mode)) return false;
  // Lets read-only files be deleted as well. chmod() works only for the owner or a privileged
  // user, so a file belonging to someone else is refused here, even where the directory would
  // permit the unlink.
  if (::chmod(fileName.c_str(), (st.st_mode & 07777) | S_IWUSR) != 0) return false;
  return ::unlink(fileName.c_str()) == 0;
}

// Directories count as existing too; a symbolic link counts only if its target exists.
bool FileExists(const std::string& fileName, bool) {
  struct stat st;
  return !fileName.empty() && ::stat(fileName.c_str(), &st) == 0;
}

bool IsFunctionExported(const std::string& library, const std::string& function) {
  return dynlib::IsFunctionExported(library, function);
}

ole::PicturePtr ArrayToStdPicture(const std::vector<uint8_t>& bytes, size_t start, size_t length) {
  // Comparing length with the bytes left after start avoids the sum start + length, which could
  // wrap around.
  if (length == 0 || start > bytes.size() || length > bytes.size() - start) return nullptr;
  return ArrayToStdPicture(bytes.data() + start, length);
}

ole::PicturePtr ArrayToStdPicture(const uint8_t* bytes, size_t length) {
  if (!bytes || length == 0) return nullptr;
  ole::HGlobal block = ole::GlobalAlloc(length);
  if (!block) return nullptr;
  // The picture is loaded from this copy, so the loader does not read the caller's buffer.
  std::memcpy(block->data(), bytes, length);
  return ole::OleLoadPicture(ole::CreateStreamOnHGlobal(std::move(block)));
}

ole::PicturePtr HandleToStdPicture(uintptr_t handle, int32_t kind) {
  if (!handle) return nullptr;
  return ole::OleCreatePictureIndirect(static_cast<ole::PictureType>(kind), handle, true);
}

}  // namespace codecs

namespace codecs {

// ---- Region from alpha ------------------------------------------------------------------

gdi::HRGN RectsToRegion(std::vector<gdi::RECT>& rects, int32_t first, int32_t last, int32_t xOffset, int32_t width) {
  // Builds the region data in place: the 32-byte header takes exactly the two 16-byte slots before
  // first, so first must be at least 2 and those slots are overwritten. The bounds use the top of
  // the first rectangle and the bottom of the last, which requires the list to run from top to
  // bottom.
  if (first < 2 || last < first || static_cast<size_t>(last) >= rects.size()) return 0;
  const int32_t count = last - first + 1;
  const int32_t header[4] = {32, 1, count, count * 16};
  std::memcpy(&rects[first - 2], header, 16);
  rects[first - 1] = gdi::RECT{xOffset, rects[first].top, xOffset + width, rects[last].bottom};
  return gdi::ExtCreateRegion(nullptr, static_cast<uint32_t>(32 + 16 * count), &rects[first - 2]);
}

gdi::HRGN RectsToRegionBatched(std::vector<gdi::RECT>& rects, int32_t last, int32_t xOffset, int32_t width) {
  gdi::HRGN result = 0;
  for (int32_t f = 2; f <= last; f += 2000) {
    // e is inclusive, so neighbouring batches share one rectangle: with last = 4500 they are
    // 2..2002, 2002..4002 and 4002..4500. The union makes the repeated rectangle harmless.
    const int32_t e = std::min(f + 2000, last);
    // The header of a later batch overwrites two rectangles the previous batch has used.
    const gdi::RECT keep[2] = {rects[f - 2], rects[f - 1]};
    const gdi::HRGN part = RectsToRegion(rects, f, e, xOffset, width);
    rects[f - 2] = keep[0];
    rects[f - 1] = keep[1];
    if (!part) {
      if (result) gdi::DeleteObject(result);
      return 0;
    }
    // The first part becomes the result and is kept; later parts are merged into it and then
    // deleted, so the caller owns a single region.
    if (result) {
      gdi::CombineRgn(result, result, part, gdi::RGN_OR);
      gdi::DeleteObject(part);
    } else {
      result = part;
    }
  }
  return result;
}

// Style 0 gives one bounding rectangle, style 1 one span per row from the first to the last
// non-transparent pixel, and style 2 the exact runs. Any alpha above 0 counts as covered. An image
// marked as having no alpha gives its full rectangle before the other checks; a fully transparent
// one gives 0.
gdi::HRGN CreateRegionFromImage(const Host& image, int32_t style) {
  const int32_t w = image.Width(), h = image.Height();
  if (image.Alpha() == AlphaNone) return gdi::CreateRectRgn(0, 0, w, h);
  if (w < 1 || h < 1 || !image.Handle() || style < 0 || style > 2) return 0;
  const ByteView2D view = MapDIBToArray(image);
  // y counts from the top here, while the mapped rows run bottom-up.
  const auto alpha = [&](int32_t x, int32_t y) { return view(4 * x + 3, h - 1 - y); };
  if (style == 0) {
    int32_t left = w, right = -1, top = -1, bottom = -1;
    for (int32_t y = 0; y < h; ++y) {
      int32_t x1 = 0;
      while (x1 < w && alpha(x1, y) == 0) ++x1;
      if (x1 == w) continue;
      int32_t x2 = w - 1;
      while (x2 > x1 && alpha(x2, y) == 0) --x2;
      left = std::min(left, x1);
      right = std::max(right, x2);
      if (top < 0) top = y;
      bottom = y;
    }
    // top stays -1 if no row had a visible pixel. Region edges on the right and bottom are
    // exclusive, hence the + 1.
    return top < 0 ? 0 : gdi::CreateRectRgn(left, top, right + 1, bottom + 1);
  }
  std::vector<gdi::RECT> rects;
  try {
    rects.resize(static_cast<size_t>(3) * w + 1);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  int32_t count = 0;
  const auto append = [&](int32_t l, int32_t t, int32_t r, int32_t b) {
    // Rectangle n goes to slot n + 2, which keeps slots 0 and 1 free for the header.
    if (static_cast<size_t>(count) + 2 >= rects.size()) rects.resize(rects.size() + static_cast<size_t>(3) * w);
    rects[static_cast<size_t>(count) + 2] = gdi::RECT{l, t, r, b};
    ++count;
  };
  for (int32_t y = 0; y < h; ++y) {
    if (style == 1) {
      int32_t x1 = 0;
      while (x1 < w && alpha(x1, y) == 0) ++x1;
      if (x1 == w) continue;
      // The loop below needs no lower bound, since it stops at x1 at the latest, whose alpha is
      // not 0.
      int32_t x2 = w - 1;
      while (alpha(x2, y) == 0) --x2;
      append(x1, y, x2 + 1, y + 1);
    } else {
      // start is -1 outside a run. Alphas 0, 9, 9, 0, 5 give the spans 1 to 3 and 4 to 5; the
      // second reaches the right edge, so it is closed after the loop.
      int32_t start = -1;
      for (int32_t x = 0; x < w; ++x) {
        if (alpha(x, y) != 0) {
          if (start < 0) start = x;
        } else if (start >= 0) {
          append(start, y, x, y + 1);
          start = -1;
        }
      }
      if (start >= 0) append(start, y, w, y + 1);
    }
  }
  if (count == 0) return 0;
  // The last rectangle sits at count + 1 because of the two header slots. Batches are tried only
  // when one call fails for more than 2000 rectangles; a shorter list would just repeat the same
  // call.
  gdi::HRGN region = RectsToRegion(rects, 2, count + 1, 0, w);
  if (!region && count > 2000) region = RectsToRegionBatched(rects, count + 1, 0, w);
  return region;
}

}  // namespace codecs
