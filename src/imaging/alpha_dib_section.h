#pragma once
// A 32-bit bottom-up DIB section selected into a memory device context of its own: filled
// from a device context or a bitmap, drawn plainly or with per-pixel alpha, resampled, and
// saved as a 32 bpp BMP file. Pixels are B, G, R, A in memory, memory row 0 the bottom row;
// where the class makes alpha itself the colours are premultiplied.
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "codecs/pixel_view.h"
#include "imaging/alpha_dib_pixels.h"
#include "platform/gdi/types.h"

namespace ole {
class Picture;
}

namespace imaging {

// An error the section raises to its caller: 17 when the BMP file cannot be created,
// 9 when a section too small to interpolate is resampled.
class DibSectionError : public std::runtime_error {
 public:
  DibSectionError(int32_t number, std::string source, std::string description);
  int32_t Number;
  std::string Source;
  std::string Description;
};

class cAlphaDibSection {
 public:
  cAlphaDibSection();
  ~cAlphaDibSection();
  cAlphaDibSection(const cAlphaDibSection&) = delete;
  cAlphaDibSection& operator=(const cAlphaDibSection&) = delete;

  // True while a DrawDib instance is held; PaintPicture then draws through it.
  bool UseDrawDib() const;
  void SetUseDrawDib(bool bState);

  // Fills the bitmap info for the size and creates the section on lhDC; the pixel address
  // is kept, the section handed back through hDib. Neither selects it nor frees an earlier one.
  bool CreateDIB(gdi::HDC lhDC, int32_t lWidth, int32_t lHeight, gdi::HBITMAP& hDib);
  // CreateFromHBitmap with the picture's bitmap handle.
  void CreateFromPicture(const ole::Picture* picThis);
  // A section of the bitmap's size with the bitmap copied in; failures are silent.
  void CreateFromHBitmap(gdi::HBITMAP hBmp);
  // Replaces the section by a new one in a new memory context; the DrawDib setting
  // survives a success and is lost on failure.
  bool Create(int32_t lWidth, int32_t lHeight);

  int32_t BytesPerScanLine() const { return info_.biWidth * 4; }
  int32_t Width() const { return info_.biWidth; }
  int32_t Height() const { return info_.biHeight; }

  // BitBlt from lhDC at (lSrcLeft, lSrcTop) into the section at (0, 0); a negative size
  // means the section's own.
  void LoadPictureBlt(gdi::HDC lhDC, int32_t lSrcLeft = 0, int32_t lSrcTop = 0, int32_t lSrcWidth = -1,
                      int32_t lSrcHeight = -1, uint32_t eRop = gdi::SRCCOPY);
  // Writes the section as a BMP file (pixels at offset 58, after the zero colour entry).
  // Raises error 17 when the file cannot be created; false when a write falls short (the
  // short file stays) or when there is no pixel memory (nothing is written).
  bool SavePicture(const std::string& sFilename);
  // Draws the section unscaled onto lhDC; a negative size means the section's own.
  void PaintPicture(gdi::HDC lhDC, int32_t lDestLeft = 0, int32_t lDestTop = 0, int32_t lDestWidth = -1,
                    int32_t lDestHeight = -1, int32_t lSrcLeft = 0, int32_t lSrcTop = 0,
                    uint32_t eRop = gdi::SRCCOPY);
  // Premultiplied source-over with a constant alpha, clipped to the section.
  void AlphaPaintPicture(gdi::HDC lhDC, int32_t lDestLeft = 0, int32_t lDestTop = 0, int32_t lDestWidth = -1,
                         int32_t lDestHeight = -1, int32_t lSrcLeft = 0, int32_t lSrcTop = 0,
                         uint8_t lConstantAlpha = 255);

  gdi::HDC hDC() const { return dc_; }
  gdi::HBITMAP hDib() const { return dib_; }
  uint8_t* DIBSectionBitsPtr() const { return bits_; }

  // Random premultiplied pixels (grey levels with bGray); the generator is seeded from
  // the time of day unless a source was set.
  void RandomiseBits(bool bGray = false);
  // Releases the section, the memory context and the DrawDib instance; the size stays.
  void ClearUp();
  // A copy at the new size (height first), owned by the caller; null when the new section
  // cannot be made or this one has no pixel memory. Raises error 9 when this section is
  // less than 2 pixels wide or high and the size differs.
  std::unique_ptr<cAlphaDibSection> Resample(int32_t lNewHeight, int32_t lNewWidth);

  // The pixel memory as a view: BytesPerScanLine columns by Height rows; empty without it.
  codecs::ByteView2D Pixels() const;
  // Replaces the random generator (values in [0, 1)); an empty function restores the default.
  void SetRandomSource(std::function<float()> source);

 private:
  bool WriteBitmapFile(const uint8_t* bits, const std::string& fileName);
  static std::string ApiErrorText(int errorNumber);
  static void CheckWrite(bool writeResult, size_t asked, size_t written, bool& failed);
  bool ResampleBilinear(cAlphaDibSection& target);

  gdi::HBITMAP dib_ = 0;
  gdi::HGDIOBJ previousBitmap_ = 0;
  gdi::HDC dc_ = 0;
  uintptr_t drawDib_ = 0;
  uint8_t* bits_ = nullptr;
  AlphaDibInfo info_;
  std::function<float()> random_;
};

}  // namespace imaging
