// Saving members of the image object and its PNG property store. Every encoder writes into
// a buffer; a file member then writes the buffer through a temporary file that replaces the
// target only on success, so a failed save leaves the old file as it was and no partial
// file behind.
#include <sys/stat.h>

#include "codecs/bmp_parser.h"
#include "codecs/gif_writer.h"
#include "codecs/jpeg_writer.h"
#include "codecs/mod_parsers.h"
#include "codecs/png_writer.h"
#include "codecs/tga_writer.h"
#include "codecs/writer_file.h"
#include "imaging/c32bppdib.h"
#include "imaging/c_gdiplus.h"
#include "platform/dialogs/common_dialogs.h"

namespace imaging {
namespace {

// The GDI+ encoders of the bridge (the kept one, or one for this call), into a buffer.
bool BridgeSavePNG(c32bppDIB& image, std::vector<uint8_t>& out) {
  std::unique_ptr<cGDIPlus> scratch;
  return image.BridgeForCall(scratch, false)->SaveToPNG("", out, image, image.gdiToken());
}
bool BridgeSaveJPG(c32bppDIB& image, std::vector<uint8_t>& out, int32_t quality, uint32_t fill) {
  std::unique_ptr<cGDIPlus> scratch;
  return image.BridgeForCall(scratch, false)->SaveToJPG("", out, image, quality, fill, image.gdiToken());
}

bool WriteTarget(const std::string& Filename, const std::vector<uint8_t>& bytes) {
  return codecs::WriteFileReplacing(Filename, bytes);
}

}  // namespace

bool c32bppDIB::ConfirmOverwrite(const std::string& Filename, bool PromptOverwrite) {
  if (Filename.empty() || Handle() == 0) return false;
  if (!codecs::FileExists(Filename)) return codecs::CanCreateFile(Filename);
  if (PromptOverwrite) {
    // No is the default button: Enter keeps the old file.
    const int answer = dialogs::MsgBox(QStringLiteral("Overwrite existing file?"), dialogs::MsgBoxButtons::YesNo,
                                       dialogs::MsgBoxIcon::Question, QStringLiteral("Overwrite Confirmation"),
                                       nullptr, dialogs::vbNo);
    if (answer != dialogs::vbYes) return false;
  }
  // The old file stays until the new one replaces it; its attributes become normal.
  struct stat st {};
  if (::stat(Filename.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  if ((st.st_mode & S_IWUSR) == 0 && ::chmod(Filename.c_str(), st.st_mode | S_IWUSR) != 0) return false;
  return codecs::CanCreateFile(Filename);
}

bool c32bppDIB::SaveToFile_Bitmap(const std::string& Filename, bool KeepPreMultipliedPixels,
                                  uint32_t TransparentFillColor, bool PromptOverwrite) {
  if (!ConfirmOverwrite(Filename, PromptOverwrite)) return false;
  std::vector<uint8_t> bytes;
  return SaveToStream_Bitmap(bytes, KeepPreMultipliedPixels, TransparentFillColor) && WriteTarget(Filename, bytes);
}

bool c32bppDIB::SaveToFile_PNG(const std::string& Filename, bool PromptOverwrite) {
  if (!ConfirmOverwrite(Filename, PromptOverwrite)) return false;
  std::vector<uint8_t> bytes;
  return SaveToStream_PNG(bytes) && WriteTarget(Filename, bytes);
}

bool c32bppDIB::SaveToFile_JPG(const std::string& Filename, int32_t Quality, uint32_t TransparentFillColor,
                               bool PromptOverwrite) {
  if (!ConfirmOverwrite(Filename, PromptOverwrite)) return false;
  std::vector<uint8_t> bytes;
  bool ok = BridgeSaveJPG(*this, bytes, Quality, TransparentFillColor);
  if (!ok) {
    // The own encoder takes the quality as a byte; 0 divides by zero and fails the save, and
    // a value outside 0..255 would overflow the conversion: refused.
    if (Quality < 0 || Quality > 255) return false;
    bytes.clear();
    ok = codecs::cJPGWriter().SaveAsJPG("", bytes, this, static_cast<uint8_t>(Quality), TransparentFillColor);
  }
  return ok && WriteTarget(Filename, bytes);
}

bool c32bppDIB::SaveToFile_GIF(const std::string& Filename, bool UseAdaptivePalette, uint8_t OpaquenessTolerance,
                               bool PromptOverwrite) {
  if (!ConfirmOverwrite(Filename, PromptOverwrite)) return false;
  std::vector<uint8_t> bytes;
  return SaveToStream_GIF(bytes, UseAdaptivePalette, OpaquenessTolerance) && WriteTarget(Filename, bytes);
}

bool c32bppDIB::SaveToFile_TGA(const std::string& Filename, bool Compress, bool ReduceBitDepth,
                               bool AllowPreMultipliedPixels, bool PromptOverwrite) {
  if (!ConfirmOverwrite(Filename, PromptOverwrite)) return false;
  std::vector<uint8_t> bytes;
  return SaveToStream_TGA(bytes, Compress, ReduceBitDepth, AllowPreMultipliedPixels) && WriteTarget(Filename, bytes);
}

bool c32bppDIB::SaveToStream_Bitmap(std::vector<uint8_t>& outStream, bool KeepPreMultipliedPixels,
                                    uint32_t TransparentFillColor) {
  if (Handle() == 0) return false;
  if (codecs::cBMPparser().SaveAsBMP(*this, "", outStream, KeepPreMultipliedPixels, TransparentFillColor)) return true;
  outStream.clear();
  return false;
}

bool c32bppDIB::SaveToStream_PNG(std::vector<uint8_t>& outStream) {
  if (Handle() == 0) return false;
  std::vector<uint8_t> bytes;
  bool ok;
  if (!pngWriter_) {
    ok = BridgeSavePNG(*this, bytes);
    if (!ok) {
      bytes.clear();
      ok = codecs::cPNGwriter().SaveAsPNG(*this, "", bytes);
    }
  } else {
    // The held writer goes first, with its properties; GDI+ writes none of them.
    ok = pngWriter_->SaveAsPNG(*this, "", bytes);
    if (!ok) {
      bytes.clear();
      ok = BridgeSavePNG(*this, bytes);
    }
  }
  if (ok) outStream = std::move(bytes);
  return ok;
}

bool c32bppDIB::SaveToStream_JPG(std::vector<uint8_t>& outStream, int32_t Quality) {
  if (Handle() == 0) return false;
  return BridgeSaveJPG(*this, outStream, Quality, 0);
}

bool c32bppDIB::SaveToStream_GIF(std::vector<uint8_t>& outStream, bool UseAdaptivePalette,
                                 uint8_t OpaquenessTolerance, bool /*PromptOverwrite*/) {
  if (Handle() == 0) return false;
  return codecs::cGIFwriter().SaveAsGIF(*this, "", outStream, UseAdaptivePalette, OpaquenessTolerance);
}

bool c32bppDIB::SaveToStream_TGA(std::vector<uint8_t>& outStream, bool Compress, bool ReduceBitDepth,
                                 bool AllowPreMultipliedPixels, bool /*PromptOverwrite*/) {
  if (Handle() == 0) return false;
  return codecs::cTGAwriter().SaveAsTGA("", outStream, this, AllowPreMultipliedPixels, Compress, ReduceBitDepth);
}

bool c32bppDIB::PngPropertySet(int32_t PropertyID, const std::optional<codecs::PngValue>& PropertyValue,
                               const std::string& Caption_Misc) {
  if (PropertyID == -1) {
    pngWriter_.reset();
    return true;
  }
  if (!PropertyValue) return pngWriter_ ? pngWriter_->RemovePngProperty(PropertyID, Caption_Misc) : false;
  if (!pngWriter_) pngWriter_ = std::make_shared<codecs::cPNGwriter>();
  return pngWriter_->SetPngProperty(PropertyID, *PropertyValue, Caption_Misc);
}

codecs::PngValue c32bppDIB::PngPropertyGet(int32_t PropertyID, const std::string& Caption_Misc) const {
  if (pngWriter_) return pngWriter_->GetPngProperty(PropertyID, Caption_Misc);
  if (PropertyID == codecs::pngBackgroundColor) return int32_t{-1};
  if (PropertyID == codecs::pngTimeStamp) return codecs::PngDate{0};
  return std::string();
}

}  // namespace imaging
