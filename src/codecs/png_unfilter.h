#pragma once
// Reverses the PNG row filters in place. `prev` is the previous row (already unfiltered)
// or null for the first row of a pass; `bpp` is the distance to the left byte (at least 1).
// False for a filter type above 4, the row left as it is.
#include <cstdint>

namespace codecs::png {

// The fast form: Paeth on 3- and 4-byte pixels runs on all channels of a pixel at once.
bool UnfilterRow(uint8_t filter, uint8_t* row, const uint8_t* prev, int64_t rowBytes, int32_t bpp);

// The byte-at-a-time form, kept as the reference of the fast one.
bool UnfilterRowPlain(uint8_t filter, uint8_t* row, const uint8_t* prev, int64_t rowBytes, int32_t bpp);

}  // namespace codecs::png
