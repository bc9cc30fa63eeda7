// cICOparser::ConvertstdPicTo32bpp: an icon or cursor handle of the GDI layer into a host.
#include "codecs/ico_reader.h"
#include "codecs/mod_parsers.h"
#include "codecs/pixel_view.h"
#include "platform/gdi/bitmaps.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/handles.h"
#include "platform/gdi/icon.h"

namespace codecs {

// GetIconInfo hands over a colour bitmap, a mask, or both, and the result comes from one of two
// routes. Colour pixels that carry alpha are used as they are; otherwise the mask is read as 1 bpp
// bits and ApplyIconMasks, shared with the stream reader, turns it into alpha.
bool cICOparser::ConvertstdPicTo32bpp(uintptr_t Handle, Host& cHost) {
  gdi::ICONINFO info;
  if (Handle == 0 || !gdi::GetIconInfo(Handle, &info)) return false;
  type_ = info.fIcon ? 1 : 0;
  // One made-up entry stands in for a directory, so that the mask code can work on a handle as it
  // does on a stream.
  entries_.assign(1, Entry{});
  Entry& e = entries_[0];
  const gdi::HDC screen = gdi::GetDC(0);
  bool produced = false;
  int32_t bitCount = 0;
  bool failed = false;
  if (info.hbmColor) {
    gdi::BITMAPINFO bi;
    // With a null buffer GetDIBits fills in just the header, which gives the size to allocate.
    if (gdi::GetDIBits(screen, info.hbmColor, 0, 0, nullptr, &bi, gdi::DIB_RGB_COLORS) == 0) {
      failed = true;
    } else {
      const int32_t w = bi.bmiHeader.biWidth, h = bi.bmiHeader.biHeight < 0 ? -bi.bmiHeader.biHeight : bi.bmiHeader.biHeight;
      if (cHost.InitializeDIB(w, h)) {
        gdi::BITMAPINFO out;
        out.bmiHeader.biWidth = w;
        out.bmiHeader.biHeight = h;
        out.bmiHeader.biBitCount = 32;
        gdi::GetDIBits(screen, info.hbmColor, 0, static_cast<uint32_t>(h), cHost.BitsPointer(), &out,
                       gdi::DIB_RGB_COLORS);
        const ByteView2D grid = MapDIBToArray(cHost);
        bool anyAlpha = false;
        // One non-zero alpha byte is enough to treat the bitmap as 32 bpp ARGB. If all are 0 the
        // colours are kept, and the mask has to supply the alpha.
        for (size_t i = 3; i < grid.size() && !anyAlpha; i += 4) anyAlpha = grid.data[i] != 0;
        if (anyAlpha) {
          bitCount = 32;
          int32_t kind = 0, t = 0;
          ValidateAlphaChannel(grid, true, kind, t);
          cHost.SetImageType(type_ == 1 ? imgIconARGB : imgCursorARGB);
          cHost.SetAlpha(kind);
          produced = true;
        } else {
          // This is not the bitmap's real depth: 1 sends the picture on to the mask stage below.
          bitCount = 1;
        }
      } else {
        failed = true;
      }
    }
  } else {
    bitCount = 1;
  }
  if (!failed && bitCount == 1 && info.hbmMask) {
    gdi::BITMAPINFO bi;
    if (gdi::GetDIBits(screen, info.hbmMask, 0, 0, nullptr, &bi, gdi::DIB_RGB_COLORS) != 0) {
      const int32_t maskW = bi.bmiHeader.biWidth;
      const int32_t maskH = bi.bmiHeader.biHeight < 0 ? -bi.bmiHeader.biHeight : bi.bmiHeader.biHeight;
      bool ready = cHost.Handle() != 0;
      if (!info.hbmColor) {
        // A monochrome icon: the mask holds the AND half above the XOR half. Drawn on a
        // blank picture the icon shows its XOR half.
        ready = cHost.InitializeDIB(maskW, maskH / 2);
        if (ready) {
          const gdi::HDC dc = gdi::CreateCompatibleDC(screen);
          gdi::BITMAPINFO dib;
          dib.bmiHeader.biWidth = maskW;
          dib.bmiHeader.biHeight = maskH / 2;
          dib.bmiHeader.biBitCount = 32;
          gdi::GetDIBits(dc, info.hbmMask, 0, static_cast<uint32_t>(maskH / 2), cHost.BitsPointer(), &dib,
                         gdi::DIB_RGB_COLORS);
          gdi::DeleteDC(dc);
        }
      }
      if (ready) {
        const int32_t w = cHost.Width(), h = cHost.Height();
        const int64_t row = *ByteAlignOnWord(1, w);
        std::vector<uint8_t> mask(static_cast<size_t>(row * h), 0);
        gdi::BITMAPINFO mi;
        mi.bmiHeader.biWidth = w;
        mi.bmiHeader.biHeight = h;
        mi.bmiHeader.biBitCount = 1;
        // The AND half: the upper rows of a monochrome mask, all of a colour icon's mask.
        const uint32_t start = info.hbmColor ? 0 : static_cast<uint32_t>(maskH - h);
        gdi::GetDIBits(screen, info.hbmMask, start, static_cast<uint32_t>(h), mask.data(), &mi, gdi::DIB_RGB_COLORS);
        // The entry keeps each side in one byte, with 0 standing for 256.
        e.width = static_cast<uint8_t>(maskW == 256 ? 0 : maskW);
        e.height = static_cast<uint8_t>(h == 256 ? 0 : h);
        e.bitCount = 1;
        e.planes = 1;
        // MaskByteOffset counts back from the end of the entry. For 32 x 32 the mask has 4 * 32 =
        // 128 bytes, so the offset is 0 + 128 - 128 = 0, the start of the buffer.
        e.bytesInRes = static_cast<uint32_t>(mask.size());
        e.imageOffset = 0;
        data_ = mask.data();
        size_ = static_cast<int64_t>(mask.size());
        ApplyIconMasks(e, cHost);
        // The buffer dies with this block, so the member must not keep pointing at it.
        data_ = nullptr;
        size_ = 0;
        produced = true;
      }
    }
  }
  // Failures above set flags instead of returning, so that the screen DC and both bitmaps are
  // released on every path.
  gdi::ReleaseDC(0, screen);
  if (info.hbmColor) gdi::DeleteObject(info.hbmColor);
  if (info.hbmMask) gdi::DeleteObject(info.hbmMask);
  return produced;
}

}  // namespace codecs
