/*
 * Turns a 32-bit image into a baseline JPEG, in memory or as a file. SaveAsJPG drives the work: it
 * sets the quantiser tables, samples the image into quantised coefficients per component, has
 * Huffman tables built for them, and then appends the segments to out_. The zigzag_ map from the
 * constructor must exist before SetQuality, which files the divisors by it, and the divisors must
 * exist before sampling, which multiplies by them. Encoder errors travel as JpegError until
 * SaveAsJPG turns them into false.
 */
#include "codecs/jpeg_writer.h"

#include <cmath>
#include <cstring>

#include "codecs/jpeg_values.h"
#include "codecs/writer_file.h"

namespace codecs {
namespace {

// T.81 Tables K.1 and K.2, in zigzag order.
constexpr int16_t kLuminance[64] = {16, 11, 12, 14, 12, 10, 16, 14, 13, 14, 18, 17, 16, 19, 24, 40,
                                    26, 24, 22, 22, 24, 49, 35, 37, 29, 40, 58, 51, 61, 60, 57, 51,
                                    56, 55, 64, 72, 92, 78, 64, 68, 87, 69, 55, 56, 80, 109, 81, 87,
                                    95, 98, 103, 104, 103, 62, 77, 113, 121, 112, 100, 120, 92, 101, 103, 99};
constexpr int16_t kChrominance[64] = {17, 18, 18, 24, 21, 24, 47, 26, 26, 47, 99, 66, 56, 66, 99, 99,
                                      99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
                                      99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
                                      99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};
// Entry 0 is 1/(2*sqrt(2)) and entry k is 1/(4*cos(k*pi/16)). The AAN passes leave their outputs
// scaled by row and column; kScale[r] * kScale[c] undoes this inside the quantiser divisors, so
// the transform itself needs no extra multiplications.
constexpr double kScale[8] = {0.353553390593273, 0.25489778955208,  0.270598050073098, 0.300672443467523,
                              0.353553390593273, 0.449988111568207, 0.653281482438186, 1.28145772387074};

}  // namespace

cJPGWriter::cJPGWriter() {
  // Zigzag order of T.81 Figure A.6: diagonal runs turning at the edges.
  int32_t row = 0, col = 0;
  for (int32_t z = 0; z < 64; ++z) {
    // Indexed by natural position, giving the zigzag index: (0,1) gets 1, (1,0) gets 2, (2,0) gets
    // 3, (1,1) gets 4.
    zigzag_[row * 8 + col] = static_cast<uint8_t>(z);
    if ((row + col) % 2 == 0) {  // moving up-right
      if (col == 7) ++row;
      else if (row == 0) ++col;
      else --row, ++col;
    } else {  // moving down-left
      // The bottom edge is tested before the left one because (7,0) lies on both: the path must go
      // right to (7,1), and a step down would leave the block.
      if (row == 7) ++col;
      else if (col == 0) ++row;
      else ++row, --col;
    }
  }
  // The fast forms keep a block in the transform's order: natural (row, column) at
  // column * 8 + row.
  for (int32_t n = 0; n < 64; ++n) storeOf_[zigzag_[n]] = static_cast<uint8_t>((n % 8) * 8 + n / 8);
  // Eight lookups, one per byte of a stored block's mask, ORed together give the mask in zigzag
  // bits. Natural position 1 is stored at place 8, so byte 1 with bit 0 set yields zigzag bit 1.
  // The loop starts at k = 1, so the DC's place adds no bit.
  zigzagBits_.assign(8 * 256, 0);
  for (int32_t k = 1; k < 64; ++k) {
    const int32_t place = storeOf_[k];
    for (int32_t b = 0; b < 256; ++b)
      if (b >> (place % 8) & 1) zigzagBits_[static_cast<size_t>(place / 8) * 256 + b] |= uint64_t{1} << k;
  }
  SetSamplingFactors(1, 1, 1, 1, 1, 1);
}

namespace {

// A template because Component is a private nested type, which a free function cannot name.
template <class C>
void Describe(C& c, int32_t id, int32_t h, int32_t v, int32_t tq) {
  c.id = id;
  c.h = h;
  c.v = v;
  c.tq = tq;
}

}  // namespace

// Four zero chroma factors select a single grey component; any non-zero one among them makes all
// four required, each 1 to 4. The grey component is recorded as 1x1 whatever H1 and V1 are, though
// both must still be valid.
void cJPGWriter::SetSamplingFactors(int32_t H1, int32_t V1, int32_t H2, int32_t V2, int32_t H3, int32_t V3) {
  auto valid = [](int32_t f) { return f >= 1 && f <= 4; };
  if (!valid(H1) || !valid(V1)) throw JpegError(1, "Invalid Sampling Value");
  comps_.clear();
  if (H2 != 0 || V2 != 0 || H3 != 0 || V3 != 0) {
    if (!valid(H2) || !valid(V2) || !valid(H3) || !valid(V3)) throw JpegError(1, "Invalid Sampling Value");
    comps_.resize(3);
    Describe(comps_[0], 1, H1, V1, 0);
    Describe(comps_[1], 2, H2, V2, 1);
    Describe(comps_[2], 3, H3, V3, 1);
  } else {
    comps_.resize(1);
    Describe(comps_[0], 1, 1, 1, 0);
  }
  hmax_ = vmax_ = 1;
  for (const Component& c : comps_) {
    hmax_ = std::max(hmax_, c.h);
    vmax_ = std::max(vmax_, c.v);
  }
}

// Quality 50 gives scale 100 and leaves the base tables as they are, 25 doubles them, and 100 or
// more gives scale 0, which makes every entry 1. At 75 the scale is 50, so base 16 becomes 8.5 and
// rounds to the even 8.
void cJPGWriter::SetQuality(uint8_t Quality) {
  if (Quality == 0) throw JpegError(11, "Division by zero");
  int32_t scale;
  if (Quality < 50) scale = static_cast<int32_t>(std::nearbyint(5000.0 / Quality));
  else if (Quality <= 100) scale = 200 - 2 * Quality;
  else scale = 0;
  for (int32_t z = 0; z < 64; ++z) {
    // The lower clamp keeps the later division by the entry possible; the upper one keeps entries
    // to one byte in the DQT segment.
    auto entry = [scale](int16_t base) {
      const double v = std::nearbyint((static_cast<double>(scale) * base + 50.0) / 100.0);
      return static_cast<int16_t>(v < 1 ? 1 : (v > 255 ? 255 : v));
    };
    qtable_[0][z] = entry(kLuminance[z]);
    qtable_[1][z] = entry(kChrominance[z]);
  }
  PrepareQuantDivisors(0);
  PrepareQuantDivisors(1);
}

// Folds the transform's scale and the table entry into one factor, so quantising is a single
// multiplication: for the DC with entry 16 it is 0.125 / 16 = 0.0078125. The transposed copy
// reuses the same rounded float, so its values cannot differ from those of the plain form.
void cJPGWriter::PrepareQuantDivisors(int32_t selector) {
  const int32_t maxEntry = precision_ == 12 ? 65535 : 255;
  for (int32_t r = 0; r < 8; ++r) {
    for (int32_t c = 0; c < 8; ++c) {
      const int32_t z = zigzag_[r * 8 + c];
      const int32_t q = qtable_[selector][z];
      if (q < 1 || q > maxEntry) throw JpegError(1, "Bad Quantization Table");
      const long double d = static_cast<long double>(kScale[r]) * kScale[c] / q;
      divisors_[selector][z] = static_cast<float>(d);
      transposedDivisors_[selector][c * 8 + r] = divisors_[selector][z];
    }
  }
}

// Rows are stored bottom-up while y counts from the top, hence height_ - 1 - y - k. The colours
// must be premultiplied, since only the fill is weighted here: 200 at alpha 128 over fill 255
// gives 200 + 127 = 327 and throws.
void cJPGWriter::ReadStripRGB(const uint8_t* bits, int32_t scan, int32_t x, int32_t y, const uint8_t fill[3],
                              uint8_t strip[8][24]) {
  // Both counts are at least 1, because SampleImage starts blocks only inside the image; the
  // padding below relies on this when it reads the last real column and row.
  const int32_t rows = std::min(8, height_ - y);
  const int32_t cols = std::min(8, width_ - x);
  for (int32_t k = 0; k < rows; ++k) {
    const uint8_t* src = bits + static_cast<size_t>(height_ - 1 - y - k) * scan + static_cast<size_t>(x) * 4;
    uint8_t* dst = strip[k];
    for (int32_t l = 0; l < cols; ++l, src += 4, dst += 3) {
      const uint32_t a = src[3];
      if (a == 255) {
        dst[0] = src[0];
        dst[1] = src[1];
        dst[2] = src[2];
      } else if (a == 0) {
        dst[0] = fill[0];
        dst[1] = fill[1];
        dst[2] = fill[2];
      } else {
        for (int32_t c = 0; c < 3; ++c) {
          const uint32_t v = src[c] + fill[c] * (255 - a) / 255;
          if (v > 255) throw JpegError(6, "Overflow");
          dst[c] = static_cast<uint8_t>(v);
        }
      }
    }
    // Repeating the last pixel avoids an artificial edge, which would cost high-frequency
    // coefficients. Columns are padded first, so the row copies below take over complete 8-pixel
    // rows.
    for (int32_t l = cols; l < 8; ++l) std::memcpy(strip[k] + l * 3, strip[k] + (cols - 1) * 3, 3);
  }
  for (int32_t k = rows; k < 8; ++k) std::memcpy(strip[k], strip[rows - 1], 24);
}

bool cJPGWriter::SampleImage(const Host& host, uint32_t fill) {
  precision_ = 8;
  height_ = host.Height();
  width_ = host.Width();
  const int32_t roundedW = (width_ + 7) / 8 * 8, roundedH = (height_ + 7) / 8 * 8;
  for (Component& c : comps_) {
    // One coefficient per pixel of the padded image, for each component: 10 x 10 pixels become 16
    // x 16, four blocks of 64. writePos goes back to 0 because QuantizeBlock appends from there.
    c.coef.Reset(static_cast<size_t>(roundedW) * roundedH);
    c.writePos = 0;
  }
  // Fill colour &H00BBGGRR as blue, green, red in memory order.
  const uint8_t fillBGR[3] = {static_cast<uint8_t>(fill >> 16), static_cast<uint8_t>(fill >> 8),
                              static_cast<uint8_t>(fill)};
  const uint8_t* bits = host.BitsPointer();
  const int32_t scan = host.scanWidth();
  uint8_t strip[8][24];
  const bool colour = comps_.size() == 3;
  for (int32_t y = 0; y < roundedH; y += 8) {
    for (int32_t x = 0; x < roundedW; x += 8) {
      ReadStripRGB(bits, scan, x, y, fillBGR, strip);
      ConvertStrip(strip, colour);
      for (size_t c = 0; c < comps_.size(); ++c) {
        ForwardDCT(blocks_[c]);
        QuantizeBlock(comps_[c], blocks_[c], comps_[c].tq);
      }
    }
  }
  return true;
}

// The working blocks from a strip of B, G, R bytes: Y, and with colour Cb and Cr.
void cJPGWriter::ConvertStrip(const uint8_t strip[8][24], bool colour) {
  for (int32_t k = 0; k < 8; ++k) {
    const uint8_t* p = strip[k];
    for (int32_t l = 0; l < 8; ++l, p += 3) {
      float y, cb, cr;
      jpeg::ToYCbCr(static_cast<float>(p[2]), static_cast<float>(p[1]), static_cast<float>(p[0]), y, cb, cr);
      blocks_[0][k * 8 + l] = y;
      if (colour) {
        blocks_[1][k * 8 + l] = cb;
        blocks_[2][k * 8 + l] = cr;
      }
    }
  }
}

// First down the columns, then along the rows.
void cJPGWriter::ForwardDCT(float* d) {
  // Pass 0 steps by 8 through a column, so i = 3 takes d[3], d[11] up to d[59]; pass 1 steps by 1
  // through a row. The results stay scaled until QuantizeBlock applies the divisors.
  for (int32_t pass = 0; pass < 2; ++pass) {
    const int32_t step = pass == 0 ? 8 : 1;
    const int32_t next = pass == 0 ? 1 : 8;
    for (int32_t i = 0; i < 8; ++i) {
      float* p = d + i * next;
      float v[8];
      for (int32_t k = 0; k < 8; ++k) v[k] = p[k * step];
      jpeg::DctPass(v);
      for (int32_t k = 0; k < 8; ++k) p[k * step] = v[k];
    }
  }
}

// Reads the block in natural order and writes it in zigzag order at writePos, then moves on by 64.
// Calls must therefore come in raster order, and no more often than coef has blocks.
void cJPGWriter::QuantizeBlock(Component& comp, const float* block, int32_t selector) {
  const float* divisors = divisors_[selector].data();
  int16_t* out = comp.coef.data() + comp.writePos;
  for (int32_t p = 0; p < 64; ++p) {
    const int32_t z = zigzag_[p];
    out[z] = jpeg::ToInt16(divisors[z] * block[p]);
  }
  comp.writePos += 64;
}

// outLimit_ must be set before the first byte is written; it starts at 0, which refuses
// everything.
void cJPGWriter::WriteByte(uint8_t b) {
  if (out_.size() >= outLimit_) throw JpegError(9, "Subscript out of range");
  out_.push_back(b);
}

void cJPGWriter::WriteMarker(uint8_t code) {
  WriteByte(0xFF);
  WriteByte(code);
}

void cJPGWriter::WriteJFIFHeader() {
  // The index of the last of the 18 bytes must lie below the limit, so the header is refused
  // before any part of it is written.
  if (out_.size() + 17 >= outLimit_) throw JpegError(9, "Subscript out of range");
  static constexpr uint8_t kApp0[] = {0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0x00,
                                      0x01, 0x01, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00};
  for (const uint8_t b : kApp0) WriteByte(b);
}

// start is where the segment's marker stands. A segment already begun there gets the table
// appended; otherwise the marker and two placeholder length bytes are written first. The length is
// patched at the end and leaves out the marker: one table of byte entries gives 2 + 1 + 64 = 67.
void cJPGWriter::WriteDQT(size_t start, int32_t selector) {
  if (out_.size() < start + 4) {
    WriteMarker(0xDB);
    WriteByte(0);
    WriteByte(0);
  }
  bool small = true;
  for (int32_t z = 0; z < 64; ++z) small = small && qtable_[selector][z] <= 255;
  if (small) {
    WriteByte(static_cast<uint8_t>(selector));
    for (int32_t z = 0; z < 64; ++z) WriteByte(static_cast<uint8_t>(qtable_[selector][z]));
  } else if (precision_ == 12) {
    WriteByte(static_cast<uint8_t>(selector + 0x10));
    for (int32_t z = 0; z < 64; ++z) {
      WriteByte(static_cast<uint8_t>(static_cast<uint16_t>(qtable_[selector][z]) >> 8));
      WriteByte(static_cast<uint8_t>(qtable_[selector][z]));
    }
  } else {
    throw JpegError(1, "Illegal precission in Quantization Table");
  }
  const size_t length = out_.size() - start - 2;
  out_[start + 2] = static_cast<uint8_t>(length >> 8);
  out_[start + 3] = static_cast<uint8_t>(length);
}

void cJPGWriter::WriteSOF(uint8_t code) {
  // The frame header has two bytes for each dimension, so a larger image cannot be described.
  if (width_ > 65535 || height_ > 65535) throw JpegError(6, "Overflow");
  WriteMarker(code);
  const int32_t length = 8 + 3 * static_cast<int32_t>(comps_.size());
  WriteByte(static_cast<uint8_t>(length >> 8));
  WriteByte(static_cast<uint8_t>(length));
  WriteByte(static_cast<uint8_t>(precision_));
  WriteByte(static_cast<uint8_t>(height_ >> 8));
  WriteByte(static_cast<uint8_t>(height_));
  WriteByte(static_cast<uint8_t>(width_ >> 8));
  WriteByte(static_cast<uint8_t>(width_));
  WriteByte(static_cast<uint8_t>(comps_.size()));
  for (const Component& c : comps_) {
    WriteByte(static_cast<uint8_t>(c.id));
    WriteByte(static_cast<uint8_t>(c.h * 16 + c.v));
    WriteByte(static_cast<uint8_t>(c.tq));
  }
}

bool cJPGWriter::SaveAsJPG(const std::string& Filename, std::vector<uint8_t>& outStream, const Host* cHost,
                           uint8_t Quality, uint32_t TransparentFillColor) {
  if (cHost == nullptr || cHost->Handle() == 0) return false;
  if (!Filename.empty() && !CanCreateFile(Filename)) return false;
  bool ok = false;
  try {
    SetQuality(Quality);
    // Cleared so that symbol counts from an earlier save are not taken for this image's.
    counted_ = false;
    if (UsesFastForm()) SampleImageFast(*cHost, TransparentFillColor);
    else if (!SampleImage(*cHost, TransparentFillColor)) return false;
    const int32_t n = static_cast<int32_t>(comps_.size());
    std::vector<int32_t> comps(n), dcSel(n), acSel(n);
    for (int32_t i = 0; i < n; ++i) {
      comps[i] = i;
      // Y uses Huffman tables 0, while Cb and Cr share tables 1.
      dcSel[i] = acSel[i] = i == 0 ? 0 : 1;
    }
    // Must follow sampling and precede WriteDHT, which needs the finished tables. The estimate
    // also sets the output limit: 10000 gives a bound of 14000 and a limit of 14001 bytes, and
    // going past it fails the save.
    const int64_t estimate = OptimizeHuffmanTables(comps, dcSel, acSel, 0, n - 1);
    const double bound = std::nearbyint(static_cast<double>(estimate) * 1.3 + 1000.0);
    outLimit_ = static_cast<size_t>(bound) + 1;
    out_.clear();
    out_.reserve(outLimit_);
    WriteMarker(0xD8);
    WriteJFIFHeader();
    WriteDQT(out_.size(), 0);
    if (n > 1) WriteDQT(out_.size(), 1);
    WriteSOF(0xC0);
    WriteDHT(out_.size(), 0, false);
    WriteDHT(out_.size(), 0, true);
    if (n > 1) {
      WriteDHT(out_.size(), 1, false);
      WriteDHT(out_.size(), 1, true);
    }
    WriteScans(comps, dcSel, acSel, 0, n - 1);
    WriteMarker(0xD9);
    if (Filename.empty()) {
      // outStream is assigned only once the whole image is encoded, so a failure leaves the
      // caller's data as it was.
      outStream = out_;
      ok = true;
    } else {
      ok = WriteFileReplacing(Filename, out_);
    }
  } catch (const std::exception&) {
    ok = false;
  }
  // clear() keeps the capacity, so shrink_to_fit() asks for the memory to be released between
  // saves.
  out_.clear();
  out_.shrink_to_fit();
  return ok;
}

}  // namespace codecs
