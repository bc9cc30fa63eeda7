#pragma once
// The own PNG encoder: bit depth 8, no interlacing, colour type 0, 2, 3 or 6 chosen from the
// pixels, one IDAT through zlib, and the optional property chunks of its property store.
// The object is either made for one save or held by an image object as its property store.
#include <cstdint>
#include <string>
#include <vector>

#include "codecs/host.h"
#include "codecs/png_properties.h"
#include "codecs/png_zlib_binding.h"
#include "codecs/unfilled_bytes.h"

namespace codecs {

class cPNGwriter {
 public:
  // Writes the host as a PNG file (Filename not empty; outStream untouched) or into
  // outStream (erased on failure). False without an image, without zlib, or when a chunk
  // could not be written; a failed save leaves no file behind.
  bool SaveAsPNG(const Host& cHost, const std::string& Filename, std::vector<uint8_t>& outStream);

  // The property store.
  bool SetPngProperty(int32_t PropertyID, const PngValue& PropertyValue, const std::string& Caption_Misc);
  bool RemovePngProperty(int32_t PropertyID, const std::string& Caption_Misc);
  PngValue GetPngProperty(int32_t PropertyID, const std::string& Caption_Misc) const;

  // Open to tests: the Paeth predictor of the row filters.
  static int16_t PaethPredictor(int16_t left, int16_t above, int16_t upperLeft);

 private:
  // Per-save state.
  bool AnalyzeColors(const Host& host, int32_t alphaKind);
  void PrepareTrueColor(const Host& host, int32_t alphaKind);
  bool WriteImageData(std::vector<uint8_t>& out, const Host& host);
  // Rows are filtered as they are laid out, while the row above is still in the cache:
  // BeginRows sizes RowData for rows of `bpp`-byte pixels, RowLaidOut(r) tells that file
  // row r (0 the top) is in place, the rows coming bottom first.
  void BeginRows(int32_t width, int32_t height, int32_t bpp);
  void RowLaidOut(int32_t fileRow);
  void FilterLaidOutRow(int32_t fileRow);

  bool WriteChunk(std::vector<uint8_t>& out, const uint8_t* typeAndData, size_t size);
  bool WriteChunk(std::vector<uint8_t>& out, std::vector<uint8_t>& typeAndData);
  bool WriteChunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data);
  bool WriteHeader(std::vector<uint8_t>& out, const Host& host, int16_t interlace);
  bool WriteTextChunks(std::vector<uint8_t>& out, bool BeforeImage);
  bool WritePLTE(std::vector<uint8_t>& out, bool& SkipBackground);
  bool WriteBKGD(std::vector<uint8_t>& out);
  bool WriteTRNS(std::vector<uint8_t>& out);
  bool WriteIDAT(std::vector<uint8_t>& out, UnfilledBytes& data, uint32_t compressedLength);
  bool WriteTIME(std::vector<uint8_t>& out);
  bool WriteCustomText(std::vector<uint8_t>& out);
  bool WriteIEND(std::vector<uint8_t>& out);

  int32_t ColorType = 0;
  int32_t TransKey = -1;
  std::vector<uint8_t> PaletteData;  // "PLTE" room, then R, G, B per entry
  std::vector<uint8_t> TransData;    // "tRNS" room, then the alphas
  // The image data: rows top first, each a filter-type byte and the row's bytes, filtered
  // in place as they are laid out.
  UnfilledBytes RowData;
  struct LaidOutRows {
    int32_t height = 0, rowBytes = 0, bpp = 1, setting = 0, filtered = 0;
    std::vector<uint8_t> raw;  // the unfiltered bytes of the row being filtered
  } rows_;
  int32_t backgroundIndex_ = 0;
  PngWriterZlib zlib_;

  // The property store.
  int32_t PropertyFlags = 0;
  std::vector<std::string> PropertyTexts;  // Latin-1; 0..9 the keywords, 10 the time, 11.. custom
  int32_t BackgroundColor = 0;
  int32_t FilterSetting = 0;
};

}  // namespace codecs
