#pragma once
// The own baseline JPEG encoder: JFIF 1.01, Y Cb Cr without subsampling, Annex K tables
// scaled by a quality number, a float AAN forward DCT, and Huffman tables optimised for the
// image in a statistics pass. The entropy-coding half lives in jpeg_entropy.cpp, the fast
// forms' sampling and coding in jpeg_sampling_fast.cpp and jpeg_coding_fast.cpp.
#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "codecs/host.h"

namespace codecs {

// An error raised inside the encoder (number and description); SaveAsJPG turns every one
// into a false result, the set-up lets "Invalid Sampling Value" reach the creator.
struct JpegError : std::runtime_error {
  JpegError(int32_t number, const char* description) : std::runtime_error(description), Number(number) {}
  int32_t Number;
};

class cJPGWriter {
 public:
  cJPGWriter();

  // Writes the host as a JPEG file (Filename not empty) or into outStream.
  bool SaveAsJPG(const std::string& Filename, std::vector<uint8_t>& outStream, const Host* cHost, uint8_t Quality,
                 uint32_t TransparentFillColor);

  enum class Form {
    kPlain,  // one value at a time: the reference of the others
    kSse2,   // four lanes of the transform at a time, statistics taken as blocks are made
    kBest,   // eight lanes where the processor has AVX2, else as kSse2
  };
  // The forms of sampling, transform, quantisation, statistics and coding; all write the
  // same bytes.
  void SetForm(Form form) { form_ = form; }

  // The set-up operations, open to tests.
  void SetSamplingFactors(int32_t H1, int32_t V1, int32_t H2, int32_t V2, int32_t H3, int32_t V3);
  void SetQuality(uint8_t Quality);
  const std::array<int16_t, 64>& QuantTable(int32_t selector) const { return qtable_[selector]; }

  struct HuffTable {
    std::array<uint8_t, 17> bits{};  // bits[1..16]
    std::vector<uint8_t> huffval;
    std::array<int32_t, 256> code{};
    std::array<int32_t, 256> mask{};  // 2^(length - 1), 0 = no code
    std::array<uint8_t, 256> length{};
  };
  // The Annex K.2 builder and the canonical codes, open to tests. counts has 257 entries
  // and comes back all zero.
  static void BuildOptimalHuffman(HuffTable& table, std::array<int32_t, 257>& counts);
  static void BuildHuffmanCodes(HuffTable& table, int32_t largestSymbol);

 private:
  // An array whose every value is written before it is read, so it is not cleared when
  // made (pages never written are never touched).
  template <class T>
  struct RawArray {
    void Reset(size_t n) {
      data_.reset(new T[n]);
      size_ = n;
    }
    size_t size() const { return size_; }
    T* data() { return data_.get(); }
    const T* data() const { return data_.get(); }
    T operator[](size_t i) const { return data_[i]; }
    T& operator[](size_t i) { return data_[i]; }

   private:
    std::unique_ptr<T[]> data_;
    size_t size_ = 0;
  };
  struct Component {
    int32_t id = 0, h = 1, v = 1, tq = 0;
    // The plain form: quantised coefficients, 64 per block in zigzag order, blocks in
    // raster order.
    RawArray<int16_t> coef;
    size_t writePos = 0;
    // The fast forms, blocks in raster order: each block's DC, its mask (bit k set when
    // zigzag coefficient k, 1..63, is not zero), and the non-zero ACs of all blocks one
    // after another in zigzag order; most ACs are zero, and this is what the coding reads.
    RawArray<int16_t> dc;
    RawArray<uint64_t> nonZero;
    RawArray<int16_t> ac;
    size_t acCount = 0;
  };

  void PrepareQuantDivisors(int32_t selector);
  bool SampleImage(const Host& host, uint32_t fill);
  // The fast forms (jpeg_sampling_fast.cpp, jpeg_coding_fast.cpp): every component at full
  // resolution; the statistics of the symbols are counted as the blocks are made.
  bool UsesFastForm() const;
  void SampleImageFast(const Host& host, uint32_t fill);
  void ConvertBlock(const uint8_t* bits, int32_t scan, int32_t x, int32_t y, const uint8_t fill[3]);
  bool ConvertOpaqueAvx2(const uint8_t* bits, int32_t scan, int32_t x, int32_t y);
  uint64_t TransformBlockSse2(const Component& comp, int32_t index, int16_t* out);
  uint64_t TransformBlockAvx2(const Component& comp, int32_t index, int16_t* out);
  void StoreBlock(Component& comp, size_t block, int32_t index, const int16_t* values, uint64_t stored);
  void EncodeScanFast(const std::vector<int32_t>& comps, const std::vector<int32_t>& dcSel,
                      const std::vector<int32_t>& acSel, int32_t first, int32_t last);
  void WriteScanHeader(const std::vector<int32_t>& comps, const std::vector<int32_t>& dcSel,
                       const std::vector<int32_t>& acSel, int32_t first, int32_t last);
  void ReadStripRGB(const uint8_t* bits, int32_t scan, int32_t x, int32_t y, const uint8_t fill[3], uint8_t strip[8][24]);
  void ConvertStrip(const uint8_t strip[8][24], bool colour);
  void ForwardDCT(float* block);
  void QuantizeBlock(Component& comp, const float* block, int32_t selector);

  void WriteByte(uint8_t b);
  void WriteMarker(uint8_t code);
  void WriteJFIFHeader();
  void WriteDQT(size_t start, int32_t selector);
  void WriteSOF(uint8_t code);

  // Entropy coding.
  int64_t OptimizeHuffmanTables(const std::vector<int32_t>& comps, const std::vector<int32_t>& dcSel,
                                const std::vector<int32_t>& acSel, int32_t first, int32_t last);
  void CountDCSymbols(const Component& comp, std::array<int32_t, 257>& counts) const;
  void BuildBlockOrder(const Component& comp, std::array<int32_t, 257>& counts, int32_t h, int32_t v) const;
  void CountACSymbols(const Component& comp, std::array<int32_t, 257>& counts) const;
  void WriteDHT(size_t start, int32_t selector, bool ac);
  void WriteScans(const std::vector<int32_t>& comps, const std::vector<int32_t>& dcSel,
                  const std::vector<int32_t>& acSel, int32_t first, int32_t last);
  void WriteSOSSingle(int32_t position, const std::vector<int32_t>& comps, const std::vector<int32_t>& dcSel,
                      const std::vector<int32_t>& acSel);
  void EncodeScan(const std::vector<int32_t>& comps, const std::vector<int32_t>& dcSel,
                  const std::vector<int32_t>& acSel, int32_t first, int32_t last);
  void EncodeBlock(const int16_t* block, int32_t& predictor, int32_t dcSel, int32_t acSel);
  void EncodeDummyBlock(int32_t acSel);
  void ResetBitWriter();
  void PutBits(uint32_t value, int32_t length);
  void FlushBits();
  std::vector<std::pair<int32_t, int32_t>> ScanGroups(const std::vector<int32_t>& comps, int32_t first,
                                                      int32_t last) const;

  int32_t precision_ = 8;
  int32_t width_ = 0, height_ = 0;
  int32_t hmax_ = 1, vmax_ = 1;
  std::vector<Component> comps_;
  std::array<uint8_t, 64> zigzag_{};  // natural position -> zigzag index
  std::array<std::array<int16_t, 64>, 4> qtable_{};
  std::array<std::array<float, 64>, 4> divisors_{};
  alignas(32) float blocks_[3][64] = {};  // the working blocks of Y, Cb and Cr

  Form form_ = Form::kBest;
  bool avx2_ = false;               // the fast forms' choice, made when sampling
  uint8_t storeOf_[64] = {};        // fast forms: zigzag index -> place in a stored block
  alignas(32) float transposedDivisors_[4][64] = {};  // divisors in the stored blocks' order
  std::vector<uint64_t> zigzagBits_;  // 8 x 256: a byte of a stored block's mask, in zigzag bits
  bool counted_ = false;            // the fast forms counted the symbols while sampling
  std::array<int32_t, 257> dcCount_[3] = {}, acCount_[3] = {};  // per component
  int32_t dcPred_[3] = {};
  HuffTable dc_[4], ac_[4];

  std::vector<uint8_t> out_;
  size_t outLimit_ = 0;  // the output may not grow past this many bytes
  uint64_t bitAcc_ = 0;
  int32_t bitCount_ = 0;
};

}  // namespace codecs
