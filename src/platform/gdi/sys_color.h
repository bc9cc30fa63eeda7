#pragma once
// The system's display colours (GetSysColor): the classic desktop scheme, fixed, so that
// pictures do not depend on the desktop the program runs on.
#include <cstdint>

namespace gdi {

// Indexes 0 (COLOR_SCROLLBAR) .. 24 (COLOR_INFOBK) give &H00BBGGRR; any other index 0.
uint32_t GetSysColor(int32_t index);

inline constexpr int32_t COLOR_WINDOW = 5;
inline constexpr int32_t COLOR_BTNFACE = 15;

}  // namespace gdi
