// Loading members of the image object: files, byte ranges, picture objects and handles,
// all file and buffer sources through one format dispatcher.
#include <exception>

#include "codecs/bmp_parser.h"
#include "codecs/bmp_platform.h"
#include "codecs/gif_reader.h"
#include "codecs/ico_reader.h"
#include "codecs/mod_parsers.h"
#include "codecs/png_reader.h"
#include "codecs/tga_reader.h"
#include "imaging/c32bppdib.h"
#include "imaging/c_gdiplus.h"
#include "platform/gdi/handles.h"
#include "platform/gdi/icon.h"

namespace imaging {

namespace {

// The whole file from its start; false when it cannot be read or is 2 GB or more.
bool ReadWholeFile(intptr_t file, std::vector<uint8_t>& out) {
  const int64_t size = codecs::GetFileSize(file);
  // The limit is INT32_MAX because LoadPictureEx carries range lengths as int32_t. A negative size
  // counts as a failed query.
  if (size < 0 || size > INT32_MAX) return false;
  out.assign(static_cast<size_t>(size), 0);
  // LoadPictureEx calls this after the PNG reader has had the same handle, so the file position
  // may be anywhere. Without the rewind the read could come up short and be refused below.
  if (codecs::SetFilePointer(file, 0, codecs::FILE_BEGIN) != 0) return false;
  uint32_t read = 0;
  // An empty file succeeds without a read; a short read fails, so a true result means the buffer
  // is complete.
  return size == 0 || (codecs::ReadFile(file, out.data(), static_cast<uint32_t>(size), &read) && read == size);
}

}  // namespace

// Tries PNG, GIF, icon and BMP in turn, then GDI+, then TGA. Success is judged at the end by
// whether a picture handle exists, not by what the readers answered. For a buffer source the range
// must already lie inside inStream, which LoadPicture_Stream checks.
bool c32bppDIB::LoadPictureEx(intptr_t FileHandle, const std::string& Filename, const std::vector<uint8_t>& inStream,
                              int32_t iconCx, int32_t iconCy, int32_t streamStart, int32_t streamLength,
                              bool SaveFormat, int32_t iconBitDepth) {
  // The old picture goes before anything is decoded, so a load that fails from here on leaves the
  // object empty.
  DestroyDIB();
  if (iconCx < 0) iconCx = 0;
  if (iconCy < 0) iconCy = 0;
  // A depth outside 0..32 becomes 32: -1 and 64 both do, while 0 passes through.
  if (iconBitDepth < 0 || iconBitDepth > 32) iconBitDepth = 32;
  const bool fromFile = FileHandle != codecs::kInvalidFileHandle;
  const gdiplus::Token token = gdiToken();
  // Declared ahead of the callback because the callback captures the raw bridge pointer, and
  // scratch may own that bridge for the length of this call.
  std::unique_ptr<cGDIPlus> scratch;
  cGDIPlus* bridge = isGDIplusEnabled() ? BridgeForCall(scratch, KeepGDIplusActive()) : nullptr;
  codecs::GdiplusLoadFunc gdiplusLoad;
  if (bridge) {
    // With a name the bridge gets an empty byte vector and loads by name; without one it gets a
    // copy of the data. If GDI+ is disabled the function stays empty.
    gdiplusLoad = [bridge, this](const std::string& name, const uint8_t* data, int64_t size, codecs::Host&,
                                 uintptr_t t) {
      const std::vector<uint8_t> bytes = name.empty() ? std::vector<uint8_t>(data, data + size) : std::vector<uint8_t>();
      return bridge->LoadImageToDIB(name, bytes, *this, static_cast<gdiplus::Token>(t));
    };
  }

  // The bytes the readers after the PNG reader see: the caller's range, or the whole file.
  std::vector<uint8_t> fileBytes;
  // In file mode LoadPicture_File passes an empty inStream, so this stays empty until the file is
  // read below. The keeping step at the end relies on that to know the file must still be read.
  const std::vector<uint8_t>* bytes = &inStream;
  bool answered;
  {
    codecs::cPNGparser png;
    png.gdiplusLoad = gdiplusLoad;
    answered = fromFile ? png.LoadFile(FileHandle, Filename, *this, token)
                        : png.LoadStream(inStream.data(), static_cast<int64_t>(inStream.size()), *this, streamStart,
                                         streamLength, token);
  }
  bool lastAnswer = answered;
  // A true answer ends the chain of readers even if no picture came of it. The handle test further
  // down then still gives GDI+ a chance, but not TGA.
  if (!answered) {
    if (fromFile) {
      // A failed read can leave a partly filled buffer; clearing it makes the readers below be
      // skipped instead of parsing it.
      if (!ReadWholeFile(FileHandle, fileBytes)) fileBytes.clear();
      bytes = &fileBytes;
      streamStart = 0;
      streamLength = static_cast<int32_t>(fileBytes.size());
    }
    if (!bytes->empty()) {
      lastAnswer = codecs::cGIFparser().LoadStream(*bytes, *this, streamStart, streamLength);
      if (!lastAnswer) {
        codecs::cICOparser ico;
        ico.gdiplusLoad = gdiplusLoad;
        int64_t length = streamLength;
        lastAnswer = ico.LoadStream(bytes->data(), static_cast<int64_t>(bytes->size()), iconCx, iconCy, this,
                                    streamStart, length, iconBitDepth, token);
      }
      if (!lastAnswer) lastAnswer = codecs::cBMPparser().LoadStream(*bytes, *this, streamStart, streamLength);
    }
  }

  // The range itself, for GDI+ and for keeping.
  auto range = [&]() {
    // Iterator arithmetic past the end would be undefined, so start plus length must fit. Start 10
    // with length 50 copies bytes 10 to 59.
    if (bytes->empty()) return std::vector<uint8_t>();
    return std::vector<uint8_t>(bytes->begin() + streamStart, bytes->begin() + streamStart + streamLength);
  };
  std::vector<uint8_t> keep;
  bool keepReady = false;
  if (Handle() == 0) {
    bool viaGdiplus = false;
    if (bridge) {
      viaGdiplus = bridge->LoadImageToDIB(Filename, Filename.empty() ? range() : std::vector<uint8_t>(), *this, token);
      if (viaGdiplus) {
        // A picture that came through GDI+ is kept as PNG, not as its source bytes. If that
        // encoding fails, keepReady stays false and the source is kept instead.
        if (SaveFormat) keepReady = bridge->SaveToPNG(std::string(), keep, *this, token);
        SetImageType(codecs::imgPNG);
      }
    }
    // TGA has no signature: it comes last, and only after a reader that refused outright.
    if (!viaGdiplus && !lastAnswer && !bytes->empty())
      codecs::cTGAparser().LoadStream(*bytes, *this, streamStart, streamLength);
  }
  if (Handle() == 0) return false;
  if (!SaveFormat) return true;
  if (!keepReady) {
    if (!bytes->empty()) {
      keep = range();
    } else if (fromFile) {
      ReadWholeFile(FileHandle, keep);
    }
  }
  SetOriginalFormat(keep);
  return true;
}

// The handle is opened and closed here; catching exceptions before CloseHandle makes one exit
// serve success and failure. A file that cannot be opened, or is under 57 bytes, never reaches
// LoadPictureEx, so the current picture survives.
bool c32bppDIB::LoadPicture_File(const std::string& Filename, int32_t iconCx, int32_t iconCy, bool SaveFormat,
                                 int32_t iconBitDepth) {
  const codecs::FileHandle file = codecs::GetFileHandle(Filename, true);
  if (file == codecs::kInvalidFileHandle) return false;
  bool result = false;
  try {
    if (codecs::GetFileSize(file) >= 57)
      result = LoadPictureEx(file, Filename, std::vector<uint8_t>(), iconCx, iconCy, 0, 0, SaveFormat, iconBitDepth);
  } catch (const std::exception&) {
    result = false;
  }
  codecs::CloseHandle(file);
  return result;
}

bool c32bppDIB::LoadPicture_Stream(const std::vector<uint8_t>& inStream, int32_t iconCx, int32_t iconCy,
                                   int32_t streamStart, int32_t streamLength, bool SaveFormat, int32_t iconBitDepth) {
  if (inStream.empty()) return false;
  if (streamStart < 0) streamStart = 0;
  const int64_t size = static_cast<int64_t>(inStream.size());
  if (size > INT32_MAX || streamStart >= size) return false;
  // Length 0 means up to the end: start 10 in a buffer of 100 bytes gives 90. The cast fits
  // because larger sizes were refused above.
  if (streamLength == 0) streamLength = static_cast<int32_t>(size - streamStart);
  // This also refuses negative lengths.
  if (streamLength < 20) return false;
  // A range past the buffer's end is refused here; the readers never read outside it.
  if (int64_t{streamStart} + streamLength > size) return false;
  return LoadPictureEx(codecs::kInvalidFileHandle, std::string(), inStream, iconCx, iconCy, streamStart, streamLength,
                       SaveFormat, iconBitDepth);
}

// Decodes the kept bytes again, for instance at another icon size or depth. They are fetched into
// a local vector first, since the load begins by destroying the current picture.
bool c32bppDIB::LoadPicture_FromOrignalFormat(int32_t iconCx, int32_t iconCy, int32_t iconBitDepth) {
  std::vector<uint8_t> kept;
  if (!GetOrginalFormat(kept)) return false;
  return LoadPicture_Stream(kept, iconCx, iconCy, 0, 0, true, iconBitDepth);
}

bool c32bppDIB::LoadPicture_StdPicture(const ole::PicturePtr& Picture) {
  DestroyDIB();
  if (!Picture) return false;
  switch (Picture->Type()) {
    case ole::PICTYPE_ICON: codecs::cICOparser().ConvertstdPicTo32bpp(Picture->Handle(), *this); break;
    case ole::PICTYPE_BITMAP: codecs::cBMPparser().ConvertstdPicTo32bpp(nullptr, Picture->Handle(), *this, 0); break;
    case ole::PICTYPE_NONE: break;
    // Other kinds, such as metafiles, go to the bitmap converter as a wrapped picture object
    // instead of a handle. The wrapper must live until the conversion returns.
    default: {
      std::unique_ptr<codecs::StdPicture> wrapped = codecs::WrapStdPicture(Picture);
      codecs::cBMPparser().ConvertstdPicTo32bpp(wrapped.get(), 0, *this, 0);
      break;
    }
  }
  return Handle() != 0;
}

// The parameter hides the member function Handle() in this body, so the bitmap and icon branches
// return the converter's own answer.
bool c32bppDIB::LoadPicture_ByHandle(uintptr_t Handle) {
  DestroyDIB();
  if (Handle == 0) return false;
  switch (gdi::GetObjectType(Handle)) {
    case gdi::OBJ_BITMAP: return codecs::cBMPparser().ConvertstdPicTo32bpp(nullptr, Handle, *this, 0);
    // The final false leaves ownership of the metafile with the caller; the temporary picture
    // object does not delete it.
    case gdi::OBJ_METAFILE:
    case gdi::OBJ_ENHMETAFILE:
      return LoadPicture_StdPicture(ole::OleCreatePictureIndirect(
          gdi::GetObjectType(Handle) == gdi::OBJ_METAFILE ? ole::PICTYPE_METAFILE : ole::PICTYPE_ENHMETAFILE, Handle,
          false));
    default:
      // Icons are not GDI objects, so GetObjectType does not recognise them and they need their
      // own test.
      if (gdi::IsIcon(Handle)) return codecs::cICOparser().ConvertstdPicTo32bpp(Handle, *this);
      return false;
  }
}

}  // namespace imaging
