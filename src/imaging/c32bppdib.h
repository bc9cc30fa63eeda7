#pragma once
// c32bppDIB: the image object. One 32-bit bottom-up DIB section with premultiplied alpha
// (bytes B, G, R, A), its own memory device context, and the state needed to load, draw,
// edit and save it. Every codec fills or reads it through codecs::Host.
//
// The members are grouped by subject, each group in its own source file:
//   c32bppdib.cpp          properties, life cycle, host protocol
//   c32bppdib_gdiplus.cpp  GDI+ session members
//   c32bppdib_load.cpp     loading from files, streams, handles, picture objects
//   c32bppdib_save.cpp     saving and PNG properties
//   render.cpp, blend.cpp, scale.cpp, pixels.cpp   drawing, blending, scaling, pixel access
#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "codecs/host.h"
#include "codecs/pixel_view.h"
#include "codecs/png_properties.h"
#include "platform/gdi/types.h"
#include "platform/gdiplus/startup.h"

namespace codecs {
class cPNGwriter;
}

namespace imaging {

class cGDIPlus;

// A work array: 4 bytes B, G, R, A a pixel, row 0 the bottom row, rows without gaps.
struct WorkArray {
  std::vector<uint8_t> bytes;
  int32_t width = 0;   // pixels
  int32_t height = 0;  // rows
  bool empty() const { return bytes.empty(); }
  void clear() { bytes.clear(); bytes.shrink_to_fit(); width = height = 0; }
  bool allocate(int32_t w, int32_t h);  // zero-filled; false when too large
  codecs::ByteView2D view() { return empty() ? codecs::ByteView2D{} : codecs::ByteView2D{bytes.data(), width * 4, height}; }
};

class c32bppDIB : public codecs::Host {
 public:
  c32bppDIB();
  ~c32bppDIB() override;
  c32bppDIB(const c32bppDIB&) = delete;
  c32bppDIB& operator=(const c32bppDIB&) = delete;

  // ---- Properties -------------------------------------------------------------------
  int32_t Alpha() const override { return alpha_; }
  void SetAlpha(int32_t kind) override { alpha_ = kind; }
  bool HighQualityInterpolation() const { return highQuality_; }
  void SetHighQualityInterpolation(bool value) { highQuality_ = value; }
  int32_t ImageType() const override { return imageType_; }
  void SetImageType(int32_t type) override { imageType_ = type; }
  bool ManageOwnDC() const { return manageOwnDC_; }
  void SetManageOwnDC(bool manage);
  bool isAlphaBlendFriendly() const { return (capabilities_ & 1) != 0; }
  void SetAlphaBlendFriendly(bool value);
  bool isGDIplusEnabled() const { return (capabilities_ & 2) != 0; }
  void SetGDIplusEnabled(bool enabled);
  // A GDI+ session owned by the caller (0 = none); the object never starts or ends it.
  gdiplus::Token gdiToken() const { return gdiToken_; }
  void SetGdiToken(gdiplus::Token token);
  // The caller's free value; store a shared_ptr to hold an object by reference.
  const std::any& Tag() const { return tag_; }
  void SetTag(std::any value) { tag_ = std::move(value); }
  bool KeepGDIplusActive() const { return keepGDIplusActive_; }
  void SetKeepGDIplusActive(bool keep);
  int32_t Width() const override { return width_; }
  int32_t Height() const override { return height_; }
  uint8_t* BitsPointer() const override { return bits_; }
  uintptr_t Handle() const override { return handle_; }
  // True when "zlib1.dll" or else "zlib.dll" exports "crc32".
  bool isZlibEnabled() const;
  uint32_t capabilities() const { return capabilities_; }

  // ---- Life cycle ---------------------------------------------------------------------
  bool InitializeDIB(int32_t width, int32_t height) override;
  void DestroyDIB() override;
  void EraseDIB();
  // true: selects the DIB into the own DC and returns it; false: takes it out, returns 0.
  gdi::HDC LoadDIBinDC(bool bLoad);
  void SwapDIBs(c32bppDIB* swapFromDIB);
  bool GetOrginalFormat(std::vector<uint8_t>& outStream) const;
  void SetOriginalFormat(const std::vector<uint8_t>& bytes);

  // ---- GDI+ sessions ------------------------------------------------------------------
  gdiplus::Token CreateGDIplusToken();
  bool DestroyGDIplusToken(gdiplus::Token token);

  // ---- Loading (declared by the loading members' file) --------------------------------

  // ---- Saving and PNG properties (c32bppdib_save.cpp) -----------------------------------
  // File members write through a temporary file that replaces the target only when the
  // encoder succeeded. Colours are &H00BBGGRR.
  bool SaveToFile_Bitmap(const std::string& Filename, bool KeepPreMultipliedPixels = false,
                         uint32_t TransparentFillColor = 0, bool PromptOverwrite = true);
  bool SaveToFile_PNG(const std::string& Filename, bool PromptOverwrite = true);
  bool SaveToFile_JPG(const std::string& Filename, int32_t Quality = 70, uint32_t TransparentFillColor = 0,
                      bool PromptOverwrite = true);
  bool SaveToFile_GIF(const std::string& Filename, bool UseAdaptivePalette = true, uint8_t OpaquenessTolerance = 128,
                      bool PromptOverwrite = true);
  bool SaveToFile_TGA(const std::string& Filename, bool Compress = false, bool ReduceBitDepth = false,
                      bool AllowPreMultipliedPixels = false, bool PromptOverwrite = true);
  bool SaveToStream_Bitmap(std::vector<uint8_t>& outStream, bool KeepPreMultipliedPixels = false,
                           uint32_t TransparentFillColor = 0);
  bool SaveToStream_PNG(std::vector<uint8_t>& outStream);
  bool SaveToStream_JPG(std::vector<uint8_t>& outStream, int32_t Quality = 70);
  bool SaveToStream_GIF(std::vector<uint8_t>& outStream, bool UseAdaptivePalette = true,
                        uint8_t OpaquenessTolerance = 128, bool PromptOverwrite = true);
  bool SaveToStream_TGA(std::vector<uint8_t>& outStream, bool Compress = false, bool ReduceBitDepth = false,
                        bool AllowPreMultipliedPixels = false, bool PromptOverwrite = true);
  // PropertyID -1 drops every property; a missing value removes one (PngPropertyID).
  bool PngPropertySet(int32_t PropertyID, const std::optional<codecs::PngValue>& PropertyValue = std::nullopt,
                      const std::string& Caption_Misc = std::string());
  codecs::PngValue PngPropertyGet(int32_t PropertyID, const std::string& Caption_Misc = std::string()) const;
  // Library-internal: the target may be written (asks "Overwrite existing file?" when
  // PromptOverwrite and the file exists).
  bool ConfirmOverwrite(const std::string& Filename, bool PromptOverwrite);

  // ---- Transparency and colour operations (c32bppdib_transparency.cpp) -------------------
  bool MakeTransparent(uint32_t TransparentColor, bool Revert = false);
  bool BlendToColor(uint32_t BlendColor, int32_t BlendOpacity = 33);
  bool MakeGrayScale(int32_t Formula);
  bool MakeImageInverse();
  bool MakeLighterDarker(float Percent);

  // ---- Library-internal access --------------------------------------------------------
  // The kept bridge, or null.
  cGDIPlus* keptBridge() const { return keptBridge_.get(); }
  // The bridge for one call: the kept one, or a new one that is kept only while
  // KeepGDIplusActive is set (ownership goes to `scratch` otherwise).
  cGDIPlus* BridgeForCall(std::unique_ptr<cGDIPlus>& scratch, bool keepNew);
  void ReleaseKeptBridge();
  gdi::HDC ownDC() const { return ownDC_; }
  bool isSelectedInOwnDC() const { return previousBitmap_ != 0; }

 private:
  std::any tag_;
  std::shared_ptr<codecs::cPNGwriter> pngWriter_;
  bool highQuality_ = false;
  gdi::HBITMAP handle_ = 0;
  uint8_t* bits_ = nullptr;
  int32_t height_ = 0;
  int32_t width_ = 0;
  gdi::HDC ownDC_ = 0;
  gdi::HGDIOBJ previousBitmap_ = 0;
  uint32_t capabilities_ = 0;
  int32_t imageType_ = codecs::imgNone;
  bool manageOwnDC_ = false;
  int32_t alpha_ = 0;
  gdiplus::Token gdiToken_ = 0;
  std::unique_ptr<std::vector<uint8_t>> sourceBytes_;
  std::unique_ptr<cGDIPlus> keptBridge_;
  bool keepGDIplusActive_ = false;
};

}  // namespace imaging
