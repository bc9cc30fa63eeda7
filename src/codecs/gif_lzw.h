#pragma once
// GIF's variable-length LZW, decoded into palette indices. The reader's platform picture
// loader decodes GIF pixel data; this is that decoder, kept beside the reader so the
// indices it gives are the file's own.
#include <cstddef>
#include <cstdint>

namespace codecs {

// Decodes the LZW data (the sub-blocks' bytes joined) of an image of `pixels` indices into
// `out`. Codes past the data's end, a missing end code, or a code that names no entry yet
// end the image early; the indices not reached stay as they are. False only for a minimum
// code size outside the format's 2..8.
bool DecodeGifLzw(const uint8_t* data, size_t size, int32_t minCodeSize, uint8_t* out, size_t pixels);

}  // namespace codecs
