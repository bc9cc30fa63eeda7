#pragma once
// cGDIPlus: the bridge between the image object and the GDI+ drawing layer: probing,
// sessions, saving PNG and JPEG through the layer's encoders, loading what the layer
// decodes, and drawing a host onto a device context with scaling, mirroring, rotation,
// grey scale, lightness and opacity.
//
// Session rule: a caller's token (GlobalToken) is used when given, else the bridge's own
// session, else the bridge starts one that lasts until the bridge ends.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/types.h"
#include "platform/gdiplus/image.h"
#include "platform/gdiplus/startup.h"
#include "platform/ole/stream.h"

namespace imaging {

class c32bppDIB;

class cGDIPlus {
 public:
  cGDIPlus() = default;
  ~cGDIPlus();
  cGDIPlus(const cGDIPlus&) = delete;
  cGDIPlus& operator=(const cGDIPlus&) = delete;

  // True when the bridge runs a session of its own, else when a session can be started
  // (written to gdiToken); without keepToken the session is ended again at once.
  bool isGDIplusOk(gdiplus::Token& gdiToken, bool keepToken = false);

  // An empty Filename writes into outStream.
  bool SaveToPNG(const std::string& Filename, std::vector<uint8_t>& outStream, c32bppDIB& cHost,
                 gdiplus::Token GlobalToken);
  // Quality is limited to 30..100; an image with transparency is flattened over
  // TransFillColor (&H00BBGGRR) first.
  bool SaveToJPG(const std::string& Filename, std::vector<uint8_t>& outStream, c32bppDIB& cHost, int32_t Quality = 80,
                 uint32_t TransFillColor = 0, gdiplus::Token GlobalToken = 0);

  // ---- Library-internal ---------------------------------------------------------------
  // Loads the file, or the whole inStream when Filename is empty, into cHost (ImageType 10).
  bool LoadImageToDIB(const std::string& Filename, const std::vector<uint8_t>& inStream, c32bppDIB& cHost,
                      gdiplus::Token GlobalToken);
  bool RenderDIB(c32bppDIB& cHost, gdi::HDC hDC, float Angle, int32_t Opacity, int32_t destX, int32_t destY,
                 int32_t destWidth, int32_t destHeight, int32_t SrcX, int32_t SrcY, int32_t srcWidth,
                 int32_t srcHeight, bool HighQuality, int32_t grayScale, gdiplus::Token GlobalToken,
                 float LightAdjustment);
  // shutdown: releases the cached bitmap and ends the session of token (when not 0),
  // result false. Otherwise starts a session into token; true when one was started.
  bool StartupShutdown(gdiplus::Token& token, bool shutdown);
  void SetRotateFlip(int32_t value);
  // Index of the encoder of the MIME type (letter case ignored), -1 when there is none.
  int32_t GetEncoderClsid(const std::string& mimeType, gdiplus::CLSID& classId);
  static std::string PtrToStringW(const char16_t* text);
  static bool StreamToArray(const ole::StreamPtr& stream, std::vector<uint8_t>& bytes);
  // A stream over bytes[start..]; an empty growable stream when the buffer is empty.
  static ole::StreamPtr ArrayToStream(const std::vector<uint8_t>& bytes, size_t start);

  gdiplus::Token ownToken() const { return ownToken_; }
  int32_t rotateFlip() const { return rotateFlip_; }
  bool hasCachedBitmap() const { return cachedBitmap_ != nullptr; }

 private:
  bool UseSession(gdiplus::Token globalToken, bool probe);
  bool EnsureBitmap(c32bppDIB& host);
  bool Save(const std::string& Filename, std::vector<uint8_t>& outStream, const gdiplus::CLSID& encoder,
            const gdiplus::EncoderParameters* params);

  gdiplus::GpImage* cachedBitmap_ = nullptr;
  gdiplus::Token ownToken_ = 0;
  int32_t rotateFlip_ = 0;
};

}  // namespace imaging
