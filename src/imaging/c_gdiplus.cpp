/*
 * Draws a 32-bit picture through GDI+, encodes it as PNG or JPEG, and decodes files or byte
 * buffers into it. Saving and rendering first settle the session with UseSession, then wrap the
 * host's pixels in cachedBitmap_, then turn that bitmap with SetRotateFlip before handing it on.
 * cachedBitmap_ and rotateFlip_ belong together: the second records the turn the first currently
 * carries, so code that swaps one must reset or restore the other. Loading takes a separate path
 * that draws a decoded image into a freshly sized host and leaves the cache alone.
 */
#include "imaging/c_gdiplus.h"

#include <cctype>
#include <cmath>

#include "codecs/mod_parsers.h"
#include "codecs/writer_alpha.h"
#include "imaging/c32bppdib.h"
#include "platform/dynlib/dynlib.h"
#include "platform/gdiplus/graphics.h"

namespace imaging {

using namespace gdiplus;

// Runs the shutdown branch even when ownToken_ is 0, so a bitmap cached under a caller's session
// is released here too; that session must still be running at this point.
cGDIPlus::~cGDIPlus() { StartupShutdown(ownToken_, true); }

bool cGDIPlus::StartupShutdown(Token& token, bool shutdown) {
  if (shutdown) {
    // GDI+ objects have to be disposed while their session is alive, so the bitmap goes before
    // GdiplusShutdown.
    if (cachedBitmap_) {
      GdipDisposeImage(cachedBitmap_);
      cachedBitmap_ = nullptr;
    }
    if (token) GdiplusShutdown(token);
    // The next bitmap is created unturned, and the recorded state has to say so.
    rotateFlip_ = 0;
    return false;
  }
  if (GdiplusStartup(&token, 1) != Ok) {
    token = 0;
    return false;
  }
  return token != 0;
}

bool cGDIPlus::isGDIplusOk(Token& gdiToken, bool keepToken) {
  if (ownToken_) return true;
  if (!codecs::IsFunctionExported(dynlib::kGdiplusName, "GdiplusStartup")) return false;
  const bool result = StartupShutdown(gdiToken, false);
  // Ending the trial session uses the same shutdown branch, so a cached bitmap is dropped as well
  // and EnsureBitmap has to build it again.
  if (!keepToken) StartupShutdown(gdiToken, true);
  return result;
}

bool cGDIPlus::UseSession(Token globalToken, bool probe) {
  if (globalToken || ownToken_) return true;
  if (probe && !codecs::IsFunctionExported(dynlib::kGdiplusName, "GdiplusStartup")) return false;
  return StartupShutdown(ownToken_, false);
}

// With a bitmap cached the host is not looked at, so a bridge stays tied to one picture until
// StartupShutdown releases the bitmap.
bool cGDIPlus::EnsureBitmap(c32bppDIB& host) {
  if (cachedBitmap_) return true;
  if (!host.Handle()) return false;
  return GdipCreateBitmapFromScan0(host.Width(), host.Height(), host.scanWidth(), PixelFormat32bppPARGB,
                                   host.BitsPointer(), &cachedBitmap_) == Ok;
}

// The XOR yields the turn that leads from the current state to the wanted one. It works for the
// values without a quarter turn (0, 2, 4, 6): from 6 (vertical mirror) to 4 (horizontal mirror) it
// gives 2, a half turn. Without a bitmap nothing is recorded.
void cGDIPlus::SetRotateFlip(int32_t value) {
  if (value == rotateFlip_ || !cachedBitmap_) return;
  GdipImageRotateFlip(cachedBitmap_, static_cast<RotateFlipType>(rotateFlip_ ^ value));
  rotateFlip_ = value;
}

std::string cGDIPlus::PtrToStringW(const char16_t* text) {
  std::string out;
  if (!text) return out;
  // Works per UTF-16 unit, so a character outside ASCII becomes one '?', or two when it is a
  // surrogate pair; enough for comparing MIME types.
  for (; *text; ++text) out.push_back(*text < 0x80 ? static_cast<char>(*text) : '?');
  return out;
}

int32_t cGDIPlus::GetEncoderClsid(const std::string& mimeType, CLSID& classId) {
  uint32_t count = 0, size = 0;
  // The first call reports the count and byte size that the second one needs. On each -1 path
  // classId keeps its old value.
  if (GdipGetImageEncodersSize(&count, &size) != Ok || size == 0) return -1;
  std::vector<ImageCodecInfo> encoders;
  if (GdipGetImageEncoders(count, size, &encoders) != Ok) return -1;
  const auto lower = [](std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  for (size_t i = 0; i < encoders.size(); ++i) {
    if (lower(PtrToStringW(encoders[i].MimeType.c_str())) == lower(mimeType)) {
      classId = encoders[i].Clsid;
      return static_cast<int32_t>(i);
    }
  }
  return -1;
}

bool cGDIPlus::StreamToArray(const ole::StreamPtr& stream, std::vector<uint8_t>& bytes) {
  const ole::HGlobal block = ole::GetHGlobalFromStream(stream);
  if (!block || block->empty()) return false;
  bytes = *block;
  return true;
}

ole::StreamPtr cGDIPlus::ArrayToStream(const std::vector<uint8_t>& bytes, size_t start) {
  if (bytes.empty()) return ole::CreateStreamOnHGlobal(nullptr);
  // A start at or past the end gives a null stream, unlike an empty buffer. With 5 bytes and start
  // 2, a block of 3 bytes is filled.
  if (start >= bytes.size()) return nullptr;
  ole::HGlobal block = ole::GlobalAlloc(bytes.size() - start);
  if (!block) return nullptr;
  std::copy(bytes.begin() + static_cast<std::ptrdiff_t>(start), bytes.end(), block->begin());
  return ole::CreateStreamOnHGlobal(std::move(block));
}

bool cGDIPlus::Save(const std::string& Filename, std::vector<uint8_t>& outStream, const CLSID& encoder,
                    const EncoderParameters* params) {
  if (!Filename.empty()) return GdipSaveImageToFile(cachedBitmap_, Filename, &encoder, params) == Ok;
  // Clearing first matters twice: old bytes are discarded, and ArrayToStream answers an empty
  // buffer with a growable stream for the encoder to write into.
  outStream.clear();
  ole::StreamPtr stream = ArrayToStream(outStream, 0);
  if (!stream || GdipSaveImageToStream(cachedBitmap_, stream, &encoder, params) != Ok) return false;
  StreamToArray(stream, outStream);
  return true;
}

bool cGDIPlus::SaveToPNG(const std::string& Filename, std::vector<uint8_t>& outStream, c32bppDIB& cHost,
                         Token GlobalToken) {
  if (!cHost.Handle() || !UseSession(GlobalToken, true)) return false;
  if (!EnsureBitmap(cHost)) return false;
  CLSID png;
  if (GetEncoderClsid("image/png", png) == -1) return false;
  // A half turn plus a horizontal flip equals a vertical mirror, which sets the bottom-up rows of
  // the DIB upright for the encoder.
  SetRotateFlip(Rotate180FlipX);
  return Save(Filename, outStream, png, nullptr);
}

bool cGDIPlus::SaveToJPG(const std::string& Filename, std::vector<uint8_t>& outStream, c32bppDIB& cHost,
                         int32_t Quality, uint32_t TransFillColor, Token GlobalToken) {
  if (!cHost.Handle() || !UseSession(GlobalToken, true)) return false;
  int32_t kind = 0, type = 0;
  codecs::ValidateAlphaChannel(codecs::MapDIBToArray(cHost), false, kind, type);
  // Both halves of the cached state are kept so that the flattened copy can use the same members,
  // and SetRotateFlip and Save work on it unchanged.
  GpImage* remembered = cachedBitmap_;
  const int32_t rememberedFlip = rotateFlip_;
  std::vector<uint8_t> flat;
  bool ok = false;
  if (kind == 0) {
    EnsureBitmap(cHost);
  } else {
    // An opaque copy over the fill colour stands in for the image during this call.
    rotateFlip_ = 0;
    codecs::FlattenTo24bpp(cHost, TransFillColor, flat, false);
    cachedBitmap_ = nullptr;
    GdipCreateBitmapFromScan0(cHost.Width(), cHost.Height(), cHost.scanWidth(), PixelFormat32bppPARGB, flat.data(),
                              &cachedBitmap_);
  }
  CLSID jpeg;
  if (cachedBitmap_ && GetEncoderClsid("image/jpeg", jpeg) != -1) {
    // Quality 10 becomes 30 and 200 becomes 100. The parameter holds a pointer to this local, so
    // it must live until Save has returned.
    const int32_t quality = Quality < 30 ? 30 : Quality > 100 ? 100 : Quality;
    EncoderParameters params;
    EncoderParameter p;
    CLSIDFromString(EncoderQualityGuid, &p.Guid);
    p.NumberOfValues = 1;
    p.Type = EncoderParameterValueTypeLong;
    p.Value = &quality;
    params.Parameter.push_back(p);
    SetRotateFlip(Rotate180FlipX);
    ok = Save(Filename, outStream, jpeg, &params);
  }
  if (kind != 0) {
    // The temporary bitmap was created over the memory of flat, so it is disposed before that
    // vector goes out of scope; then the picture's own bitmap and turn come back.
    if (cachedBitmap_) GdipDisposeImage(cachedBitmap_);
    cachedBitmap_ = remembered;
    rotateFlip_ = rememberedFlip;
  }
  return ok;
}

bool cGDIPlus::LoadImageToDIB(const std::string& Filename, const std::vector<uint8_t>& inStream, c32bppDIB& cHost,
                              Token GlobalToken) {
  if (!UseSession(GlobalToken, true)) return false;
  GpImage* image = nullptr;
  if (!Filename.empty()) {
    GdipLoadImageFromFile(Filename, &image);
  } else {
    ole::StreamPtr stream = ArrayToStream(inStream, 0);
    if (stream) GdipLoadImageFromStream(stream, &image);
  }
  if (!image) return false;
  RectF bounds;
  Unit unit;
  bool drawn = false;
  if (GdipGetImageBounds(image, &bounds, &unit) == Ok) {
    // Bounds are floats; they are rounded to whole pixels, halves to even, and the image is drawn
    // to exactly that size.
    const int32_t w = static_cast<int32_t>(std::nearbyint(bounds.Width));
    const int32_t h = static_cast<int32_t>(std::nearbyint(bounds.Height));
    if (cHost.InitializeDIB(w, h)) {
      const gdi::HDC dc = cHost.LoadDIBinDC(true);
      GpGraphics* g = nullptr;
      if (GdipCreateFromHDC(dc, &g) == Ok) {
        g->SetInterpolationMode(InterpolationModeNearestNeighbor);
        g->DrawImageRectRect(image, 0, 0, static_cast<float>(w), static_cast<float>(h), bounds.X, bounds.Y,
                             bounds.Width, bounds.Height, UnitPixel, nullptr);
        GdipDeleteGraphics(g);
        drawn = true;
      }
      cHost.LoadDIBinDC(false);
    }
  }
  GdipDisposeImage(image);
  // A failure after decoding empties the host, because InitializeDIB may already have replaced its
  // picture. When nothing could be decoded, the earlier return leaves the host as it was.
  if (!drawn) {
    cHost.DestroyDIB();
    return false;
  }
  // A picture whose every pixel is fully transparent is simple transparency, as the writers
  // count it: taken for "no alpha" the system blend would draw it opaque black.
  cHost.SetAlpha(codecs::WriterAlphaKind(cHost));
  cHost.SetImageType(codecs::imgPNG);
  return true;
}

bool cGDIPlus::RenderDIB(c32bppDIB& cHost, gdi::HDC hDC, float Angle, int32_t Opacity, int32_t destX, int32_t destY,
                         int32_t destWidth, int32_t destHeight, int32_t SrcX, int32_t SrcY, int32_t srcWidth,
                         int32_t srcHeight, bool HighQuality, int32_t grayScale, Token GlobalToken,
                         float LightAdjustment) {
  // Full transparency counts as success and is settled before a session or bitmap is created.
  if (Opacity == 0) return true;
  if (!UseSession(GlobalToken, false)) return false;
  if (!EnsureBitmap(cHost)) return false;
  GpGraphics* g = nullptr;
  if (GdipCreateFromHDC(hDC, &g) != Ok) return false;
  g->SetInterpolationMode(HighQuality ? InterpolationModeHighQualityBicubic : InterpolationModeNearestNeighbor);

  // The upright state is 6, the vertical mirror. A negative height asks for the opposite, so the
  // stored rows are used as they are (0); a negative width toggles the horizontal flip, giving 6 ^
  // 4 = 2 or 0 ^ 4 = 4. Sizes are positive from here on.
  int32_t v = Rotate180FlipX;
  if (destHeight < 0) { v = RotateNoneFlipNone; destHeight = -destHeight; }
  if (destWidth < 0) { v ^= RotateNoneFlipX; destWidth = -destWidth; }
  SetRotateFlip(v);

  GpImageAttributes* attr = nullptr;
  const float light = LightAdjustment / 100.0f;
  ColorMatrix m = ColorMatrix::Identity();
  if (grayScale != -1) {
    const codecs::GrayWeights w = codecs::GetGrayScaleWeights(grayScale);
    // Rows are input channels and columns are outputs, so writing one weight across a row gives
    // red, green and blue the same weighted sum.
    for (int j = 0; j < 3; ++j) { m.m[0][j] = w.red; m.m[1][j] = w.green; m.m[2][j] = w.blue; }
  }
  // Row 4 is added to each colour channel on a 0 to 1 scale: a LightAdjustment of 20 adds 0.2.
  for (int j = 0; j < 3; ++j) m.m[4][j] = light;
  if (grayScale != -1 || LightAdjustment != 0) {
    // If the matrix is refused here, drawing continues without it; the opacity and angle branch
    // below tries again and treats a refusal as failure.
    if (GdipCreateImageAttributes(&attr) == Ok &&
        GdipSetImageAttributesColorMatrix(attr, ColorAdjustTypeBitmap, true, &m, nullptr, ColorMatrixFlagsDefault) != Ok) {
      GdipDisposeImageAttributes(attr);
      attr = nullptr;
    }
  }
  float dx = static_cast<float>(destX), dy = static_cast<float>(destY);
  float dw = static_cast<float>(destWidth), dh = static_cast<float>(destHeight);
  if (Angle != 0 || Opacity != 100) {
    // Without attributes yet: the identity (grey rows only when asked) plus the light row.
    if (!attr) GdipCreateImageAttributes(&attr);
    // Scales alpha: an Opacity of 40 multiplies it by 0.4.
    m.m[3][3] = static_cast<float>(Opacity) / 100.0f;
    if (!attr || GdipSetImageAttributesColorMatrix(attr, ColorAdjustTypeBitmap, true, &m, nullptr,
                                                   ColorMatrixFlagsDefault) != Ok) {
      GdipDisposeImageAttributes(attr);
      GdipDeleteGraphics(g);
      return false;
    }
    if (Angle != 0) {
      // Prepending the rotation and appending the translation turns the picture about the origin
      // first and then moves it to the target's centre. The rectangle therefore has to be centred
      // on the origin: for 100 x 60 it starts at (50, 30) with size (-100, -60). The negative
      // sizes amount to a half turn, which the added 180 degrees cancels.
      if (GdipRotateWorldTransform(g, Angle + 180.0f, MatrixOrderPrepend) == Ok)
        GdipTranslateWorldTransform(g, static_cast<float>(destX + destWidth / 2), static_cast<float>(destY + destHeight / 2),
                                    MatrixOrderAppend);
      dx = static_cast<float>(destWidth / 2);
      dy = static_cast<float>(destHeight / 2);
      dw = -dw;
      dh = -dh;
    }
  }
  const bool ok = g->DrawImageRectRect(cachedBitmap_, dx, dy, dw, dh, static_cast<float>(SrcX),
                                       static_cast<float>(SrcY), static_cast<float>(srcWidth),
                                       static_cast<float>(srcHeight), UnitPixel, attr) == Ok;
  GdipDisposeImageAttributes(attr);
  GdipDeleteGraphics(g);
  return ok;
}

}  // namespace imaging
