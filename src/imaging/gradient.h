#pragma once
// A two-colour linear gradient at any angle, painted over the whole client area of a
// drawing surface with parallel one-pixel GDI lines, each in its own colour of a blend.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/gdi/types.h"

namespace imaging {

class clsGradient {
 public:
  // What the painter needs of a picture box or form: its device context and its client
  // rectangle.
  class Surface {
   public:
    virtual ~Surface() = default;
    virtual gdi::HDC hDC() const = 0;
    virtual bool GetClientRect(gdi::RECT& rect) const = 0;
  };

  // How failures reach the user: a warning message box with the text and caption.
  using MessageSink = std::function<void(const std::string& text, const std::string& caption)>;

  // Paints the client area; true when at least one line was drawn. Areas not wider and
  // higher than 1 pixel are not painted. Failures are shown, never passed on.
  bool Draw(const Surface& picObj);
  // Resizes laRetColors to `lSteps` entries (at least 2) of the blend from lColor1 to
  // lColor2 and returns the number of steps.
  int32_t BlendColors(int32_t lColor1, int32_t lColor2, int32_t lSteps, std::vector<int32_t>& laRetColors) const;

  // Colours are &H00BBGGRR; a negative value whose low 31 bits are below 25 names a
  // system colour and is stored resolved.
  void SetColor1(int32_t lData);
  int32_t Color1() const { return color1_; }
  void SetColor2(int32_t lData);
  int32_t Color2() const { return color2_; }
  // Degrees counter-clockwise from pointing right, held in [0, 360).
  void SetAngle(float fData);
  float Angle() const { return angle_; }

  // Replaces the message box (tests); an empty sink restores it.
  static void SetMessageSink(MessageSink sink);

 private:
  int32_t PaintGradient(gdi::HDC hDC, int32_t width, int32_t height);

  int32_t color1_ = 0xFFFFD0;
  int32_t color2_ = 0xFF80FF;
  float angle_ = 0.0f;
};

}  // namespace imaging
