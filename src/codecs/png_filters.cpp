// Row filters and image data of the PNG encoder: rows top first, one filter-type byte
// each, the five PNG filters (fixed, or chosen per row by a score), one zlib stream.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "codecs/png_filter_rows.h"
#include "codecs/png_writer.h"

namespace codecs {
namespace {

enum Filter { kNone = 0, kSub = 1, kUp = 2, kAverage = 3, kPaeth = 4 };

using png::Paeth;

// The prediction of filter f for byte i of the row.
inline int32_t Predict(int32_t f, const uint8_t* row, const uint8_t* above, int32_t i, int32_t bpp) {
  const int32_t left = i >= bpp ? row[i - bpp] : 0;
  const int32_t up = above ? above[i] : 0;
  const int32_t upLeft = above && i >= bpp ? above[i - bpp] : 0;
  switch (f) {
    case kSub: return left;
    case kUp: return up;
    case kAverage: return (left + up) / 2;
    case kPaeth: return Paeth(left, up, upLeft);
    default: return 0;
  }
}

// Sum of |x - prediction| over the row, or -1 once it exceeds best (Sub compares only after
// its first bpp bytes).
int64_t Score(int32_t f, const uint8_t* row, const uint8_t* above, int32_t rowBytes, int32_t bpp, int64_t best) {
  int64_t sum = 0;
  for (int32_t i = 0; i < rowBytes; ++i) {
    sum += std::abs(static_cast<int32_t>(row[i]) - Predict(f, row, above, i, bpp));
    if (sum > best && (f != kSub || i >= bpp)) return -1;
  }
  return sum;
}

}  // namespace

int16_t cPNGwriter::PaethPredictor(int16_t left, int16_t above, int16_t upperLeft) {
  return static_cast<int16_t>(Paeth(left, above, upperLeft));
}

void cPNGwriter::BeginRows(int32_t width, int32_t height, int32_t bpp) {
  int32_t setting = FilterSetting < 0 || FilterSetting > 6 ? 0 : FilterSetting;
  if (setting == 0) setting = ColorType == 2 || ColorType == 6 ? 5 : 1;
  rows_.height = height;
  rows_.rowBytes = static_cast<int32_t>((static_cast<int64_t>(width) * bpp * 8 + 7) / 8);
  rows_.bpp = bpp;
  rows_.setting = setting;
  rows_.filtered = 0;
  rows_.raw.resize(static_cast<size_t>(rows_.rowBytes));
  RowData.resize(static_cast<size_t>(height) * (static_cast<size_t>(rows_.rowBytes) + 1));
}

// A row's filter reads the unfiltered row above it, so each row is filtered once the row
// above is laid out, and the top row last.
void cPNGwriter::RowLaidOut(int32_t fileRow) {
  if (fileRow + 1 < rows_.height) FilterLaidOutRow(fileRow + 1);
  if (fileRow == 0) FilterLaidOutRow(0);
}

// Filters file row i in place, its own unfiltered bytes taken from a copy.
void cPNGwriter::FilterLaidOutRow(int32_t i) {
  const int32_t rowBytes = rows_.rowBytes, bpp = rows_.bpp;
  const size_t pitch = static_cast<size_t>(rowBytes) + 1;
  uint8_t* dst = RowData.data() + static_cast<size_t>(i) * pitch;
  std::memcpy(rows_.raw.data(), dst + 1, rows_.raw.size());
  const uint8_t* row = rows_.raw.data();
  const uint8_t* above = i == 0 ? nullptr : dst + 1 - pitch;
  int32_t f;
  if (rows_.setting <= 5) {
    f = rows_.setting - 1;
  } else {
    f = kNone;
    int64_t best = int64_t{254} * rowBytes;
    for (int32_t candidate = kNone; candidate <= kPaeth; ++candidate) {
      if (i == 0 && candidate >= kUp) break;
      const int64_t score = Score(candidate, row, above, rowBytes, bpp, best);
      if (score < 0) continue;
      best = score == 0 ? 1 : score;
      f = candidate;
    }
  }
  dst[0] = static_cast<uint8_t>(f);
  png::FilterRow(f, row, above, rowBytes, bpp, dst + 1);
  ++rows_.filtered;
}

// The rows were filtered with the stored filter setting as they were laid out (BeginRows);
// what is left is one zlib stream of them.
bool cPNGwriter::WriteImageData(std::vector<uint8_t>& out, const Host& host) {
  const size_t n = static_cast<size_t>(host.Height()) * (static_cast<size_t>(rows_.rowBytes) + 1);
  if (n > UINT32_MAX / 2 || RowData.size() != n || rows_.filtered != host.Height()) return false;

  // The worst case of zlib's output bounds the buffer; only the pages zlib writes are used.
  const double capacity = std::nearbyint(static_cast<double>(n) + static_cast<double>(n) * 0.01 + 12.0);
  uint32_t compressedLength = static_cast<uint32_t>(capacity);
  UnfilledBytes buffer(static_cast<size_t>(compressedLength) + 4);
  if (!zlib_.ZlibCompress(buffer.data() + 4, compressedLength, RowData.data(), static_cast<uint32_t>(n)))
    return false;
  RowData.clear();
  RowData.shrink_to_fit();
  out.reserve(out.size() + compressedLength + 12);
  return WriteIDAT(out, buffer, compressedLength);
}

}  // namespace codecs
