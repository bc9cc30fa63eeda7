/*
 * Holds one 32-bit DIB section with its pixel pointer, size and alpha and type tags, plus an
 * optional copy of the bytes it came from. MakeDIB replaces the image after DestroyDIB has cleared
 * the old one, and LoadDIBinDC selects the bitmap into a memory DC and takes it out again. A
 * nonzero previousBitmap_ means the bitmap is selected now, and the code that deletes the DC or
 * swaps images relies on it. GDI+ work goes through a bridge object, made per call or kept between
 * calls.
 */
#include "imaging/c32bppdib.h"

#include <climits>
#include <cstring>
#include <new>

#include "codecs/mod_parsers.h"
#include "imaging/c_gdiplus.h"
#include "imaging/system_version.h"
#include "platform/gdi/gdi.h"

namespace imaging {

namespace {

// Both allocations end here. Width and height are set last, after the bytes exist, so a failed
// call returns before recording a size.
bool Allocate(WorkArray& a, int32_t w, int32_t h, bool zeroed) {
  a.clear();
  // Widened before multiplying, so the product cannot overflow. The limit keeps the byte count
  // within int32_t: 23170 x 23170 is 536,848,900 pixels and passes, 23171 x 23171 is 536,895,241
  // and exceeds 536,870,911.
  if (w <= 0 || h <= 0 || int64_t{w} * h > INT32_MAX / 4) return false;
  const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
  try {
    if (zeroed) a.bytes.assign(n, 0);
    else a.bytes.resize(n);
  } catch (const std::bad_alloc&) {
    return false;
  }
  a.width = w;
  a.height = h;
  return true;
}

}  // namespace

bool WorkArray::allocate(int32_t w, int32_t h) { return Allocate(*this, w, h, true); }
bool WorkArray::allocateUnfilled(int32_t w, int32_t h) { return Allocate(*this, w, h, false); }

c32bppDIB::c32bppDIB() {
  // Must come before SetGDIplusEnabled, which reads capNoGDIplus from these flags.
  capabilities_ = CapabilitiesFor(GetSystemVersion());
  SetGDIplusEnabled(true);
  if (isGDIplusEnabled()) highQuality_ = true;
  imageType_ = codecs::imgNone;
}

c32bppDIB::~c32bppDIB() {
  DestroyDIB();
  keptBridge_.reset();
}

// Turning it on has no effect unless one of the two platform flags is set; turning it off works on
// any system.
void c32bppDIB::SetAlphaBlendFriendly(bool value) {
  if (value) {
    if (capabilities_ & (capNT5 | capWin98ME)) capabilities_ |= capAlphaBlend;
  } else {
    capabilities_ &= ~uint32_t{capAlphaBlend};
  }
}

void c32bppDIB::SetGDIplusEnabled(bool enabled) {
  if (enabled == isGDIplusEnabled()) return;
  capabilities_ &= ~uint32_t{capGDIplus};
  if (!enabled || (capabilities_ & capNoGDIplus)) return;
  std::unique_ptr<cGDIPlus> scratch;
  // A kept bridge does the probe if there is one; otherwise scratch owns a temporary one until the
  // function returns.
  cGDIPlus* bridge = keptBridge_ ? keptBridge_.get() : (scratch = std::make_unique<cGDIPlus>()).get();
  gdiplus::Token probe = 0;
  if (bridge->isGDIplusOk(probe, false)) capabilities_ |= capGDIplus;
}

void c32bppDIB::SetGdiToken(gdiplus::Token token) {
  if (keepGDIplusActive_) ReleaseKeptBridge();
  gdiToken_ = token;
}

// Creates no bridge itself: the first BridgeForCall with keepNew does. The request is dropped
// while GDI+ is disabled.
void c32bppDIB::SetKeepGDIplusActive(bool keep) {
  if (!keep) ReleaseKeptBridge();
  keepGDIplusActive_ = keep && isGDIplusEnabled();
}

void c32bppDIB::ReleaseKeptBridge() { keptBridge_.reset(); }

// The caller never owns the result directly: it belongs to keptBridge_ or to scratch, so scratch
// must outlive its use.
cGDIPlus* c32bppDIB::BridgeForCall(std::unique_ptr<cGDIPlus>& scratch, bool keepNew) {
  if (keptBridge_) return keptBridge_.get();
  if (keepNew && keepGDIplusActive_) {
    keptBridge_ = std::make_unique<cGDIPlus>();
    return keptBridge_.get();
  }
  scratch = std::make_unique<cGDIPlus>();
  return scratch.get();
}

bool c32bppDIB::isZlibEnabled() const {
  return codecs::IsFunctionExported("zlib1.dll", "crc32") || codecs::IsFunctionExported("zlib.dll", "crc32");
}

void c32bppDIB::SetManageOwnDC(bool manage) {
  if (!manage) {
    if (ownDC_) {
      if (previousBitmap_) gdi::SelectObject(ownDC_, previousBitmap_);
      previousBitmap_ = 0;
      gdi::DeleteDC(ownDC_);
      ownDC_ = 0;
    }
  } else if (!ownDC_ && handle_) {
    // With no image yet, the DC is left for MakeDIB to create.
    ownDC_ = gdi::CreateCompatibleDC(0);
  }
  manageOwnDC_ = manage;
}

bool c32bppDIB::InitializeDIB(int32_t width, int32_t height) { return MakeDIB(width, height, true); }

bool c32bppDIB::InitializeDIBToFill(int32_t width, int32_t height) { return MakeDIB(width, height, false); }

bool c32bppDIB::MakeDIB(int32_t width, int32_t height, bool zeroed) {
  // Runs before the size checks, so a refused size also loses the old image.
  DestroyDIB();
  // INT32_MIN has no positive counterpart: refused like any size beyond 32 bits.
  if (width < 0 || height == 0 || height == INT32_MIN) return false;
  // The sign is dropped, so the section is bottom-up either way: -100 gives the same layout as
  // 100.
  if (height < 0) height = -height;
  if (int64_t{width} * height * 4 > INT32_MAX) return false;
  gdi::BITMAPINFO info;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = gdi::BI_RGB;
  info.bmiHeader.biSizeImage = static_cast<uint32_t>(width) * static_cast<uint32_t>(height) * 4;
  const gdi::HDC screen = gdi::GetDC(0);
  void* bits = nullptr;
  handle_ = zeroed ? gdi::CreateDIBSection(screen, &info, gdi::DIB_RGB_COLORS, &bits, 0, 0)
                   : gdi::CreateDIBSectionToFill(&info, &bits);
  if (handle_ && manageOwnDC_ && !ownDC_) ownDC_ = gdi::CreateCompatibleDC(screen);
  gdi::ReleaseDC(0, screen);
  if (!handle_) return false;
  bits_ = static_cast<uint8_t*>(bits);
  width_ = width;
  height_ = height;
  // A new DIB section starts zeroed: the blank image without another pass over it (the
  // caller of InitializeDIBToFill makes the image itself).
  imageType_ = codecs::imgBlank;
  alpha_ = codecs::AlphaSimple;
  return true;
}

void c32bppDIB::DestroyDIB() {
  ReleaseKeptBridge();
  if (ownDC_) {
    if (previousBitmap_) gdi::SelectObject(ownDC_, previousBitmap_);
    gdi::DeleteDC(ownDC_);
    ownDC_ = 0;
  }
  // Comes after the DC is gone, because GDI does not delete a bitmap that is still selected.
  // Source bytes stored while there was no image survive this call.
  if (handle_) {
    gdi::DeleteObject(handle_);
    sourceBytes_.reset();
  }
  width_ = height_ = 0;
  handle_ = 0;
  bits_ = nullptr;
  previousBitmap_ = 0;
  alpha_ = codecs::AlphaNone;
  imageType_ = codecs::imgNone;
}

void c32bppDIB::EraseDIB() {
  if (!handle_) return;
  std::memset(bits_, 0, static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
  imageType_ = codecs::imgBlank;
  alpha_ = codecs::AlphaSimple;
}

// Calls do not nest: repeated loads return the same DC, and a single unload undoes them.
gdi::HDC c32bppDIB::LoadDIBinDC(bool bLoad) {
  if (bLoad) {
    if (!handle_) return 0;
    if (!ownDC_) ownDC_ = gdi::CreateCompatibleDC(0);
    if (!previousBitmap_) previousBitmap_ = gdi::SelectObject(ownDC_, handle_);
    return ownDC_;
  }
  if (previousBitmap_) {
    gdi::SelectObject(ownDC_, previousBitmap_);
    // A managed DC stays for the next load; otherwise it lasts for one load and unload.
    if (!manageOwnDC_) {
      gdi::DeleteDC(ownDC_);
      ownDC_ = 0;
    }
    previousBitmap_ = 0;
  }
  return 0;
}

// Exchanges handles, not pixels. The DCs and capability flags stay with their objects.
void c32bppDIB::SwapDIBs(c32bppDIB* other) {
  if (!other || other == this) return;
  ReleaseKeptBridge();
  other->ReleaseKeptBridge();
  // Noted first, since unloading may delete the DC. Both bitmaps must be out before the swap, as
  // GDI allows a bitmap in one DC at a time.
  const bool hadDC = ownDC_ != 0, otherHadDC = other->ownDC_ != 0;
  if (hadDC) LoadDIBinDC(false);
  if (otherHadDC) other->LoadDIBinDC(false);
  std::swap(handle_, other->handle_);
  std::swap(bits_, other->bits_);
  std::swap(width_, other->width_);
  std::swap(height_, other->height_);
  std::swap(imageType_, other->imageType_);
  std::swap(alpha_, other->alpha_);
  std::swap(sourceBytes_, other->sourceBytes_);
  if (hadDC && handle_) LoadDIBinDC(true);
  if (otherHadDC && other->handle_) other->LoadDIBinDC(true);
}

bool c32bppDIB::GetOrginalFormat(std::vector<uint8_t>& outStream) const {
  outStream.clear();
  if (!sourceBytes_ || sourceBytes_->empty()) return false;
  outStream = *sourceBytes_;
  return true;
}

void c32bppDIB::SetOriginalFormat(const std::vector<uint8_t>& bytes) {
  if (bytes.empty()) sourceBytes_.reset();
  else sourceBytes_ = std::make_unique<std::vector<uint8_t>>(bytes);
}

}  // namespace imaging
