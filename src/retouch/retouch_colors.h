#pragma once
// OLE colours (&H00BBGGRR) of the retouch dialog and their Qt forms.
#include <QColor>
#include <cstdint>

namespace retouch {

inline constexpr uint32_t kDark = 0x404040;  // the dialog, the view and the control area

inline QColor OleColor(uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
inline uint32_t ToOle(const QColor& c) {
  return static_cast<uint32_t>(c.red()) | static_cast<uint32_t>(c.green()) << 8 | static_cast<uint32_t>(c.blue()) << 16;
}
inline uint32_t ToOle(QRgb p) { return ToOle(QColor::fromRgb(p)); }

}  // namespace retouch

namespace retouch {
inline QRgb OleColorRgb(uint32_t c) { return OleColor(c).rgb(); }
}  // namespace retouch
