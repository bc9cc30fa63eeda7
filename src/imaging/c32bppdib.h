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
//   c32bppdib_text.cpp, c32bppdib_geometry.cpp, c32bppdib_shadow.cpp   text, geometry, shadows
#include <any>
#include <climits>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "codecs/host.h"
#include "codecs/pixel_view.h"
#include "codecs/png_properties.h"
#include "codecs/unfilled_bytes.h"
#include "platform/gdi/types.h"
#include "platform/gdiplus/startup.h"
#include "platform/ole/picture.h"

class QMimeData;

namespace codecs {
class cPNGwriter;
}

namespace imaging {

class cGDIPlus;
struct StdFont;       // imaging/std_font.h
struct IconSizeRecord;  // below

// A work array: 4 bytes B, G, R, A a pixel, row 0 the bottom row, rows without gaps.
struct WorkArray {
  codecs::UnfilledBytes bytes;
  int32_t width = 0;   // pixels
  int32_t height = 0;  // rows
  bool empty() const { return bytes.empty(); }
  void clear() { bytes.clear(); bytes.shrink_to_fit(); width = height = 0; }
  bool allocate(int32_t w, int32_t h);  // zero-filled; false when too large
  // As allocate, the bytes left unset: for a writer that fills every pixel.
  bool allocateUnfilled(int32_t w, int32_t h);
  codecs::ByteView2D view() { return empty() ? codecs::ByteView2D{} : codecs::ByteView2D{bytes.data(), width * 4, height}; }
};

// A byte buffer of GetDIBbits, SetDIBbits and GetAlphaMask: rows of rowBytes bytes one
// after another; twoDimensional records the (byte, row) shape the caller asked for.
struct PixelBuffer {
  std::vector<uint8_t> data;
  int32_t rowBytes = 0;
  int32_t rows = 0;
  bool twoDimensional = false;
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
  bool InitializeDIBToFill(int32_t width, int32_t height) override;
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

  // ---- Loading (c32bppdib_load.cpp) ------------------------------------------------------
  // Each is true when the object holds an image afterwards. File and buffer sources go
  // through the format dispatcher: PNG, GIF, ICO/CUR, BMP, GDI+, then TGA. Icon wishes
  // (iconCx, iconCy, iconBitDepth) choose one entry of a multi-image icon or cursor file.
  bool LoadPicture_File(const std::string& Filename, int32_t iconCx = 32, int32_t iconCy = 32, bool SaveFormat = false,
                        int32_t iconBitDepth = 32);
  bool LoadPicture_Stream(const std::vector<uint8_t>& inStream, int32_t iconCx = 32, int32_t iconCy = 32,
                          int32_t streamStart = 0, int32_t streamLength = 0, bool SaveFormat = false,
                          int32_t iconBitDepth = 32);
  bool LoadPicture_StdPicture(const ole::PicturePtr& Picture);
  bool LoadPicture_ByHandle(uintptr_t Handle);
  bool LoadPicture_FromOrignalFormat(int32_t iconCx = 32, int32_t iconCy = 32, int32_t iconBitDepth = 32);
  // A bitmap on the clipboard (the current image stays when there is none).
  bool LoadPicture_ClipBoard();
  // File lists of a drop (the data object's URLs) and of the clipboard; FileIndex from 1.
  bool GetDroppedFileNames(const QMimeData* OLEDragDrop_DataObject, std::vector<std::string>* names = nullptr) const;
  bool LoadPicture_DropedFiles(const QMimeData* DragDrop_DataObject, int32_t FileIndex = 1, int32_t iconCx = 32,
                               int32_t iconCy = 32, bool SaveFormat = false, int32_t iconBitDepth = 32);
  int32_t GetPastedFileNames(std::vector<std::string>& ListOfFiles) const;  // indexed from 1 (entry 0 unused)
  bool LoadPicture_PastedFiles(int32_t FileIndex, int32_t iconCx, int32_t iconCy, bool SaveFormat,
                               int32_t iconBitDepth, int32_t& FileCount);
  // ResSection a section name: the resource ":/ResSection/ResIndex" loaded as a stream;
  // resourceRoot replaces ":/" with another module's resource root.
  bool LoadPicture_Resource(const std::string& ResIndex, const std::string& ResSection,
                            const std::string& resourceRoot = ":/", int32_t iconCx = 32, int32_t iconCy = 32,
                            int32_t streamStart = 0, int32_t streamLength = 0, int32_t iconBitDepth = 32);
  // Library-internal: the format dispatcher over an open file (FileHandle not -1) or the
  // byte range [streamStart, streamStart + streamLength) of inStream.
  bool LoadPictureEx(intptr_t FileHandle, const std::string& Filename, const std::vector<uint8_t>& inStream,
                     int32_t iconCx, int32_t iconCy, int32_t streamStart, int32_t streamLength, bool SaveFormat,
                     int32_t iconBitDepth);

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

  // ---- Rendering ----------------------------------------------------------------------
  // Draws the picture or a rectangle of it onto a device context, or into destHostDIB's
  // pixels: scaled, mirrored (negative sizes), rotated, faded, grey, lighter or darker.
  // Opacity below 1 draws nothing (true when there is an image).
  bool Render(gdi::HDC destinationDC, int32_t destX = 0, int32_t destY = 0, int32_t destWidth = 0,
              int32_t destHeight = 0, int32_t SrcX = 0, int32_t SrcY = 0, int32_t srcWidth = 0, int32_t srcHeight = 0,
              int32_t Opacity = 100, bool Blend = true, bool SetHalfTone = true, c32bppDIB* destHostDIB = nullptr,
              int32_t grayScale = -1, float LightAdjustment = 0, float Angle = 0, bool CenterOnDestXY = false);

  // ---- Scaling and rotation -------------------------------------------------------------
  // The size at which the picture fits a box: mode 0 fit, 1 fit without enlarging, 2
  // stretch, any other the picture's own size. Without an image the outputs are untouched.
  void ScaleImage(int32_t destWidth, int32_t destHeight, int32_t& newWidth, int32_t& newHeight,
                  int32_t ScaleMode = 1) const;

  // ---- Pixel access and copying -------------------------------------------------------
  // The RGB colour value (&H00BBGGRR) of pixel (X, Y) from the top-left and its alpha;
  // -1 with alpha 0 outside the image.
  int32_t GetPixel(int32_t X, int32_t Y, int32_t& AlphaValue, bool asPreMultiplied = false) const;
  // Writes one pixel; the result is the pixel's address, 0 when nothing was written.
  uintptr_t SetPixel(int32_t X, int32_t Y, int32_t Color, int32_t AlphaValue = 255, bool isPreMultiplied = false);
  // A rectangle of pixels in the layout the flags ask for (see PixelBuffer).
  bool GetDIBbits(PixelBuffer& outStream, bool as2dArray = true, bool asBGRformat = true, bool as32bpp = true,
                  bool asWordAligned = true, bool asBottomUp = true, int32_t X = 0, int32_t Y = 0, int32_t Width = 0,
                  int32_t Height = 0, bool asPreMultiplied = true) const;
  bool SetDIBbits(const PixelBuffer& inStream, bool isBGRformat = true, bool is32bpp = true, bool isWordAligned = true,
                  bool isBottomUp = true, int32_t dstX = 0, int32_t dstY = 0, int32_t dstWidth = 0,
                  int32_t dstHeight = 0);
  bool GetAlphaMask(PixelBuffer& outStream, bool as2dArray = true, bool asWordAligned = true, bool asBottomUp = true,
                    int32_t X = 0, int32_t Y = 0, int32_t Width = 0, int32_t Height = 0) const;
  // A region of the pixels the alpha channel keeps (style 0 bounding box, 1 row spans, 2
  // runs), moved by the offsets; 0 when none. The region belongs to the caller.
  gdi::HRGN CreateRegion(int32_t Style = 0, int32_t xOffset = 0, int32_t yOffset = 0) const;
  // Copies the picture, at its size or another (negative sizes mirror), into cDIBclass,
  // which is made when it is null.
  void CopyImageTo(std::unique_ptr<c32bppDIB>& cDIBclass, int32_t newWidth = 0, int32_t newHeight = 0,
                   bool CopyOriginalFormat = false);
  void CopyImageTo(c32bppDIB& target, int32_t newWidth = 0, int32_t newHeight = 0, bool CopyOriginalFormat = false);

  // ---- Drawing routines of the library ------------------------------------------------
  // The own blender: work's pixels (or the image's own from SrcX, SrcY when work is empty)
  // over a device context or destHostDIB, at an opacity byte 0..255. Releases work.
  bool BlendToTarget(gdi::HDC destinationDC, WorkArray& work, int32_t SrcX, int32_t SrcY, int32_t destX,
                     int32_t destY, int32_t destWidth, int32_t destHeight, int32_t opacity, c32bppDIB* destHostDIB,
                     int32_t grayScale, float LightAdjustment);
  // The light pass: copy mode (source = this image) or in place over work (source null).
  void AdjustLightness(const c32bppDIB* source, float LightAdjustment, WorkArray& work, int32_t& SrcX,
                       int32_t& SrcY, int32_t width, int32_t height) const;
  // The mirror pre-pass; false when neither size is negative.
  bool MirrorToArray(int32_t& SrcX, int32_t& SrcY, int32_t srcWidth, int32_t srcHeight, int32_t& destWidth,
                     int32_t& destHeight, WorkArray& work, c32bppDIB* destDIB, float& LightAdjustment) const;
  // Resamples a rectangle into outArray (or destDIB's pixels), nearest or bilinear.
  // visibleWidth/visibleHeight, the size of the surface drawn on, leave out the columns
  // right of it and the rows below it: they would not be seen.
  bool ScaleToArray(WorkArray& outArray, WorkArray& srcArray, c32bppDIB* destDIB, int32_t SrcX, int32_t SrcY,
                    int32_t srcWidth, int32_t srcHeight, int32_t destX, int32_t destY, int32_t& destWidth,
                    int32_t& destHeight, float& LightAdjustment, int32_t visibleWidth = INT32_MAX,
                    int32_t visibleHeight = INT32_MAX) const;
  bool RenderRotated(gdi::HDC destinationDC, float Angle, int32_t destX, int32_t destY, int32_t destWidth,
                     int32_t destHeight, int32_t SrcX, int32_t SrcY, int32_t srcWidth, int32_t srcHeight,
                     int32_t Opacity, c32bppDIB* destHostDIB, int32_t grayScale, float LightAdjustment);
  // Render's rotation path: a host's own device context becomes the destination.
  bool RenderRotatedOnTarget(gdi::HDC destinationDC, float Angle, int32_t x, int32_t y, int32_t destWidth,
                             int32_t destHeight, int32_t SrcX, int32_t SrcY, int32_t srcWidth, int32_t srcHeight,
                             int32_t percent, c32bppDIB* destHostDIB, int32_t grayScale, float LightAdjustment);

  // ---- Text drawing (c32bppdib_text.cpp) ------------------------------------------------
  // Draws text with proper alpha: glyph coverage becomes premultiplied ForeColor, then the
  // text picture is rendered into this picture (destX .. CenterOnDestXY as for Render).
  // Without a picture, the text picture becomes the image. Lines break at "\r\n";
  // Alignment is a SetTextAlign value; BackColor < 0 means a transparent background.
  bool DrawText_stdFont(const StdFont* theFont, const std::u16string& theText, int32_t Alignment = 0,
                        int32_t destX = 0, int32_t destY = 0, int32_t destWidth = 0, int32_t destHeight = 0,
                        int32_t ForeColor = 0, int32_t BackColor = -1, int32_t Opacity = 100, int32_t grayScale = -1,
                        float Angle = 0.0f, bool CenterOnDestXY = false);
  bool DrawText_hFont(gdi::HFONT theFontHandle, const std::u16string& theText, int32_t Alignment = 0,
                      int32_t destX = 0, int32_t destY = 0, int32_t destWidth = 0, int32_t destHeight = 0,
                      int32_t ForeColor = 0, int32_t BackColor = -1, int32_t Opacity = 100, int32_t grayScale = -1,
                      float Angle = 0.0f, bool CenterOnDestXY = false);

  // ---- Geometry operations (c32bppdib_geometry.cpp) -------------------------------------
  // Scales in place; 0 keeps that side, a negative side mirrors that axis.
  bool Resize(int32_t newWidth, int32_t newHeight);
  // Bounding box of the visible pixels on the sides of Method (TrimSides; 0 = all); with
  // UpdateDIB the image is cropped to it (X and Y then 0). Outputs are optional.
  bool TrimImage(bool UpdateDIB, int32_t Method, int32_t* X = nullptr, int32_t* Y = nullptr, int32_t* Width = nullptr,
                 int32_t* Height = nullptr);
  // Tiles the image over a rectangle of a device context.
  bool TileImage(gdi::HDC destinationDC, int32_t destX, int32_t destY, int32_t destWidth, int32_t destHeight,
                 int32_t TileWidth = 0, int32_t TileHeight = 0, int32_t ColumnGap = 0, int32_t RowGap = 0,
                 bool StaggerRows = false, bool FlipAlternateTilesX = false, bool FlipAlternateTilesY = false,
                 int32_t Opacity = 100, int32_t grayScale = -1, float LightAdjustment = 0.0f);
  bool MirrorImage(bool MirrorAxisX, bool MirrorAxisY);
  // Cells of CheckerSize pixels (RGB colours), opaque; ImageType becomes 64.
  bool CreateCheckerBoard(int32_t CheckerSize = 12, int32_t FirstColor = 0xFFFFFF, int32_t SecondColor = 0xC0C0C0);
  // Sizes of the icons in the icon or cursor file the image was loaded from; the count.
  int32_t SourceIconSizes(std::vector<IconSizeRecord>& sizeArray) const;

  // ---- Drop shadows (c32bppdib_shadow.cpp) -----------------------------------------------
  // A new image of the blurred silhouette (blurDepth clamped to 0..10) in Color; null
  // without an image. The caller owns it.
  std::unique_ptr<c32bppDIB> CreateDropShadow(int32_t blurDepth = 4, int32_t Color = 0xC0C0C0) const;
  // Makes a shadow and renders it unscaled at (X, Y); false when no shadow could be made.
  bool RenderDropShadow_JIT(gdi::HDC hDC, int32_t X, int32_t Y, int32_t blurDepth = 4, int32_t Color = 0xC0C0C0,
                            int32_t Opacity = 50, float LightAdjustment = 0.0f, c32bppDIB* destHostDIB = nullptr);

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
  bool MakeDIB(int32_t width, int32_t height, bool zeroed);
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

// One icon of an icon file: width, height, bits per pixel and the colour value of its
// depth (1 -> 2, 2 -> 4, 4 -> 16, 8 -> 256, 24 -> &HFF000000, above 24 -> -1, else &HFFFF00).
struct IconSizeRecord {
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t BitDepth = 0;
  int32_t Colors = 0;
  bool operator==(const IconSizeRecord&) const = default;
};

}  // namespace imaging
