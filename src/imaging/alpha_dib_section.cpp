/*
 * Owns a memory device context with one 32-bit section selected into it, and moves pixels in and
 * out through GDI calls on dc_ or directly through bits_. Create builds the pair after ClearUp has
 * released the earlier one, and loading and resampling both go through it. Drawing reads dc_,
 * while random filling, bilinear scaling and the BMP writer use bits_, which is null without a
 * section. The size in info_ is refilled by CreateDIB but not reset by ClearUp, so a size alone
 * does not show that pixels exist.
 */
#include "imaging/alpha_dib_section.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <random>

#include "platform/gdi/bitmaps.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/handles.h"
#include "platform/ole/picture.h"

namespace imaging {

namespace {

// The video library's DrawDib has no counterpart here: an instance is a token, and its
// draw (always unscaled in this class) is a plain copy from the section's context.
uintptr_t DrawDibOpen() {
  // The first token is 1, which tells an open instance apart from the 0 that drawDib_ holds when
  // there is none.
  static uintptr_t next = 0;
  return ++next;
}
void DrawDibClose(uintptr_t) {}

std::string ErrorSource() { return std::string(program_invocation_short_name) + ".cDIBSection"; }

std::function<float()> TimeSeededRandom() {
  const auto seed = static_cast<uint32_t>(
      std::chrono::system_clock::now().time_since_epoch().count());
  // Copying a std::function copies its callable, so the engine is shared: a copied generator
  // continues the one sequence instead of replaying it.
  auto engine = std::make_shared<std::mt19937>(seed);
  return [engine] { return std::uniform_real_distribution<float>(0.0f, 1.0f)(*engine); };
}

}  // namespace

DibSectionError::DibSectionError(int32_t number, std::string source, std::string description)
    : std::runtime_error(description), Number(number), Source(std::move(source)), Description(std::move(description)) {}

cAlphaDibSection::cAlphaDibSection() = default;

cAlphaDibSection::~cAlphaDibSection() { ClearUp(); }

bool cAlphaDibSection::UseDrawDib() const { return drawDib_ != 0; }

void cAlphaDibSection::SetUseDrawDib(bool bState) {
  if (bState) {
    if (drawDib_ == 0) drawDib_ = DrawDibOpen();
  } else if (drawDib_ != 0) {
    DrawDibClose(drawDib_);
    drawDib_ = 0;
  }
}

bool cAlphaDibSection::CreateDIB(gdi::HDC lhDC, int32_t lWidth, int32_t lHeight, gdi::HBITMAP& hDib) {
  info_ = AlphaDibInfo::ForSize(lWidth, lHeight);
  gdi::BITMAPINFO bmi;
  bmi.bmiHeader.biWidth = lWidth;
  bmi.bmiHeader.biHeight = lHeight;
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 32;
  bmi.bmiHeader.biCompression = gdi::BI_RGB;
  bmi.bmiHeader.biSizeImage = info_.biSizeImage;
  void* bits = nullptr;
  hDib = gdi::CreateDIBSection(lhDC, &bmi, gdi::DIB_RGB_COLORS, &bits);
  // The pixel memory belongs to the section and is valid only as long as hDib. On failure info_
  // already has the new size while bits_ is null.
  bits_ = hDib != 0 ? static_cast<uint8_t*>(bits) : nullptr;
  return hDib != 0;
}

bool cAlphaDibSection::Create(int32_t lWidth, int32_t lHeight) {
  // Read first, because ClearUp switches DrawDib off; the value is restored once the new section
  // is selected.
  const bool drawDib = UseDrawDib();
  ClearUp();
  dc_ = gdi::CreateCompatibleDC(0);
  if (dc_ == 0) return false;
  if (!CreateDIB(dc_, lWidth, lHeight, dib_)) {
    gdi::DeleteDC(dc_);
    dc_ = 0;
    return false;
  }
  // The context's original bitmap is remembered because GDI does not delete a bitmap that is still
  // selected; ClearUp puts it back before deleting dib_.
  previousBitmap_ = gdi::SelectObject(dc_, dib_);
  SetUseDrawDib(drawDib);
  return true;
}

void cAlphaDibSection::ClearUp() {
  if (dc_ != 0) {
    if (dib_ != 0) {
      gdi::SelectObject(dc_, previousBitmap_);
      gdi::DeleteObject(dib_);
    }
    gdi::DeleteDC(dc_);
  }
  dc_ = 0;
  dib_ = 0;
  previousBitmap_ = 0;
  bits_ = nullptr;
  SetUseDrawDib(false);
}

void cAlphaDibSection::CreateFromPicture(const ole::Picture* picThis) {
  CreateFromHBitmap(picThis != nullptr ? picThis->Handle() : 0);
}

void cAlphaDibSection::CreateFromHBitmap(gdi::HBITMAP hBmp) {
  gdi::BITMAP bm;
  // A handle that yields no bitmap leaves the present section untouched. Once Create has run the
  // old pixels are gone, and a later failure leaves the new section without the copy.
  if (gdi::GetObject(hBmp, &bm) == 0) return;
  if (!Create(bm.bmWidth, bm.bmHeight)) return;
  const gdi::HDC desktop = gdi::GetDC(0);
  if (desktop == 0) return;
  const gdi::HDC memory = gdi::CreateCompatibleDC(desktop);
  gdi::ReleaseDC(0, desktop);
  if (memory == 0) return;
  // GDI lets a bitmap be selected into one context at a time, so this fails for one in use
  // elsewhere, and the copy is skipped. Putting displaced back afterwards releases the caller's
  // bitmap before the context is deleted.
  const gdi::HGDIOBJ displaced = gdi::SelectObject(memory, hBmp);
  if (displaced != 0) {
    LoadPictureBlt(memory);
    gdi::SelectObject(memory, displaced);
  }
  gdi::DeleteDC(memory);
}

void cAlphaDibSection::LoadPictureBlt(gdi::HDC lhDC, int32_t lSrcLeft, int32_t lSrcTop, int32_t lSrcWidth,
                                      int32_t lSrcHeight, uint32_t eRop) {
  if (lSrcWidth < 0) lSrcWidth = Width();
  if (lSrcHeight < 0) lSrcHeight = Height();
  gdi::BitBlt(dc_, 0, 0, lSrcWidth, lSrcHeight, lhDC, lSrcLeft, lSrcTop, eRop);
}

void cAlphaDibSection::PaintPicture(gdi::HDC lhDC, int32_t lDestLeft, int32_t lDestTop, int32_t lDestWidth,
                                    int32_t lDestHeight, int32_t lSrcLeft, int32_t lSrcTop, uint32_t eRop) {
  if (lDestWidth < 0) lDestWidth = Width();
  if (lDestHeight < 0) lDestHeight = Height();
  // Through DrawDib the source rectangle has the destination's size and the raster
  // operation is not used: a plain copy.
  const uint32_t rop = drawDib_ != 0 ? gdi::SRCCOPY : eRop;
  gdi::BitBlt(lhDC, lDestLeft, lDestTop, lDestWidth, lDestHeight, dc_, lSrcLeft, lSrcTop, rop);
}

void cAlphaDibSection::AlphaPaintPicture(gdi::HDC lhDC, int32_t lDestLeft, int32_t lDestTop, int32_t lDestWidth,
                                         int32_t lDestHeight, int32_t lSrcLeft, int32_t lSrcTop,
                                         uint8_t lConstantAlpha) {
  if (lDestWidth < 0) lDestWidth = Width();
  if (lDestHeight < 0) lDestHeight = Height();
  // AlphaBlend fails when the source rectangle leaves the bitmap, so the size is cut to what
  // remains. In a section 100 wide, lSrcLeft 30 with the default width gives 100 - 30 = 70; source
  // and destination share the result, so nothing is scaled.
  if (lSrcLeft + lDestWidth > Width()) lDestWidth = Width() - lSrcLeft;
  if (lSrcTop + lDestHeight > Height()) lDestHeight = Height() - lSrcTop;
  gdi::BLENDFUNCTION blend;
  blend.BlendOp = gdi::AC_SRC_OVER;
  blend.BlendFlags = 0;
  blend.SourceConstantAlpha = lConstantAlpha;
  blend.AlphaFormat = gdi::AC_SRC_ALPHA;
  gdi::AlphaBlend(lhDC, lDestLeft, lDestTop, lDestWidth, lDestHeight, dc_, lSrcLeft, lSrcTop, lDestWidth,
                  lDestHeight, blend);
}

codecs::ByteView2D cAlphaDibSection::Pixels() const {
  if (bits_ == nullptr) return {};
  return codecs::ByteView2D{bits_, BytesPerScanLine(), Height()};
}

void cAlphaDibSection::SetRandomSource(std::function<float()> source) { random_ = std::move(source); }

void cAlphaDibSection::RandomiseBits(bool bGray) {
  if (bits_ == nullptr) return;
  const std::function<float()> random = random_ ? random_ : TimeSeededRandom();
  RandomisePixels(Pixels(), Width(), Height(), bGray, random);
}

std::unique_ptr<cAlphaDibSection> cAlphaDibSection::Resample(int32_t lNewHeight, int32_t lNewWidth) {
  if (bits_ == nullptr) return nullptr;
  auto target = std::make_unique<cAlphaDibSection>();
  if (!target->Create(lNewWidth, lNewHeight)) return nullptr;
  // An equal size is copied by BitBlt, which also keeps sections one pixel wide or high away from
  // the exception in ResampleBilinear.
  if (lNewWidth == Width() && lNewHeight == Height()) {
    target->LoadPictureBlt(dc_);
  } else if (!ResampleBilinear(*target)) {
    return nullptr;
  }
  return target;
}

bool cAlphaDibSection::ResampleBilinear(cAlphaDibSection& target) {
  if (Width() < 2 || Height() < 2)
    throw DibSectionError(9, ErrorSource(), "Subscript out of range");
  return ResampleBilinearPixels(Pixels(), Width(), Height(), target.Pixels(), target.Width(), target.Height());
}

bool cAlphaDibSection::SavePicture(const std::string& sFilename) { return WriteBitmapFile(bits_, sFilename); }

std::string cAlphaDibSection::ApiErrorText(int errorNumber) {
  const char* text = std::strerror(errorNumber);
  if (text == nullptr || *text == '\0') return {};
  return std::string(text) + "\r\n";
}

// failed is set here but not reset, so one bad part marks the whole file. A write that returned 0
// arrives with writeResult true and is caught by the size comparison.
void cAlphaDibSection::CheckWrite(bool writeResult, size_t asked, size_t written, bool& failed) {
  if (!writeResult || asked != written) failed = true;
}

bool cAlphaDibSection::WriteBitmapFile(const uint8_t* bits, const std::string& fileName) {
  if (bits == nullptr) return false;  // no pixel memory (after ClearUp): nothing to write
  const int fd = ::open(fileName.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    // Saved at once, since building the exception's strings can change errno.
    const int error = errno;
    throw DibSectionError(17, ErrorSource(), ApiErrorText(error));
  }
  // Both vectors must stay alive through the loop, because parts keeps bare pointers into them.
  // The order of parts is the order in the file.
  const std::vector<uint8_t> fileHeader = AlphaDibFileHeader(info_);
  const std::vector<uint8_t> infoBytes = info_.Bytes();
  const struct {
    const uint8_t* data;
    size_t size;
  } parts[] = {{fileHeader.data(), fileHeader.size()}, {infoBytes.data(), infoBytes.size()}, {bits, info_.biSizeImage}};
  bool failed = false;
  for (const auto& part : parts) {
    size_t written = 0;
    bool ok = true;
    while (written < part.size) {
      // A write may take fewer bytes than asked: if 1500 of 4000 go out, the next call starts at
      // offset 1500 and asks for 2500. An interrupted call is repeated from the same offset.
      const ssize_t n = ::write(fd, part.data + written, part.size - written);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        ok = n == 0;
        break;
      }
      written += static_cast<size_t>(n);
    }
    CheckWrite(ok, part.size, written, failed);
    if (failed) break;
  }
  ::close(fd);
  return !failed;
}

}  // namespace imaging
