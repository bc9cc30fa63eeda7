/*
 * Paints a two-colour gradient as a series of parallel GDI lines. Draw checks the client area and
 * passes it to PaintGradient, which takes the line ends from GradientLinePoints and one colour per
 * line from BlendColors. Failures end in ShowFailure, which prefers the shared message sink over a
 * message box.
 */
#include "imaging/gradient.h"

#include <QCoreApplication>
#include <QString>
#include <cmath>
#include <new>
#include <optional>

#include "imaging/gradient_lines.h"
#include "platform/dialogs/common_dialogs.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/handles.h"
#include "platform/gdi/sys_color.h"

namespace imaging {

namespace {

// One sink serves all gradient objects; being a function-local static, it is created on first use.
clsGradient::MessageSink& Sink() {
  static clsGradient::MessageSink sink;
  return sink;
}

void ShowFailure(const std::string& text, const std::string& caption) {
  if (Sink()) {
    Sink()(text, caption);
    return;
  }
  dialogs::MsgBox(QString::fromStdString(text), dialogs::MsgBoxButtons::OK, dialogs::MsgBoxIcon::Exclamation,
                  QString::fromStdString(caption));
}

std::string ApplicationTitle() {
  const QString name = QCoreApplication::applicationName();
  return name.isEmpty() ? std::string("Quillmoor") : name.toStdString();
}

// The sign bit marks a system colour: 0x8000000F looks up index 15, while 0x80000019 (index 25) is
// returned unchanged.
int32_t ResolveSystemColor(int32_t value) {
  const int32_t index = value & 0x7FFFFFFF;
  if (value < 0 && index < 25) return static_cast<int32_t>(gdi::GetSysColor(index));
  return value;
}

}  // namespace

void clsGradient::SetMessageSink(MessageSink sink) { Sink() = std::move(sink); }

void clsGradient::SetColor1(int32_t lData) { color1_ = ResolveSystemColor(lData); }
void clsGradient::SetColor2(int32_t lData) { color2_ = ResolveSystemColor(lData); }
void clsGradient::SetAngle(float fData) { angle_ = NormalizeGradientAngle(fData); }

int32_t clsGradient::BlendColors(int32_t lColor1, int32_t lColor2, int32_t lSteps,
                                 std::vector<int32_t>& laRetColors) const {
  return BlendGradientColors(lColor1, lColor2, lSteps, laRetColors);
}

bool clsGradient::Draw(const Surface& picObj) {
  // Locking window updates has no counterpart: the surface is repainted by its owner.
  bool drawn = false;
  try {
    gdi::RECT client;
    if (picObj.GetClientRect(client) && client.right > 1 && client.bottom > 1)
      drawn = PaintGradient(picObj.hDC(), client.right, client.bottom) > 0;
  } catch (const std::bad_alloc&) {
    ShowFailure("Out of memory", ApplicationTitle());
  }
  return drawn;
}

int32_t clsGradient::PaintGradient(gdi::HDC hDC, int32_t width, int32_t height) {
  std::optional<std::vector<GradientPoint>> points;
  std::vector<int32_t> colors;
  try {
    points = GradientLinePoints(angle_, width, height);
    if (!points) {
      ShowFailure("Overflow", "GradientRect");
      return 0;
    }
    const size_t n = points->size();
    // Two points make a line, so half as many colours are requested. Rounding never falls below
    // the number of full pairs: 7 points give 4 colours for 3 lines, 5 give 2 for 2.
    BlendColors(color1_, color2_, static_cast<int32_t>(std::nearbyint(n / 2.0)), colors);
  } catch (const std::bad_alloc&) {
    ShowFailure("Out of memory", "GradientRect");
    return 0;
  }

  const auto& pts = *points;
  const int32_t n = static_cast<int32_t>(pts.size());
  int32_t k = 0;
  // The bound skips an unpaired last point. k advances by points, so the result is twice the
  // number of lines, and 0 means none.
  for (; k <= n - 2; k += 2) {
    gdi::MoveToEx(hDC, pts[k].x, pts[k].y, nullptr);
    const gdi::HPEN pen = gdi::CreatePen(gdi::PS_SOLID, 1, static_cast<gdi::COLORREF>(colors[k / 2]));
    const gdi::HGDIOBJ previous = gdi::SelectObject(hDC, pen);
    gdi::LineTo(hDC, pts[k + 1].x, pts[k + 1].y);
    // GDI does not delete a pen that is still selected, so the previous one goes back first.
    gdi::SelectObject(hDC, previous);
    gdi::DeleteObject(pen);
  }
  return k;
}

}  // namespace imaging
