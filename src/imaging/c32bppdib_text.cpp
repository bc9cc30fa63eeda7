// Text drawing of the image object: GDI draws the text into a work image, the glyph
// coverage becomes premultiplied colour and alpha, and the work image is rendered into
// the picture (or becomes the picture when there is none).
#include <algorithm>
#include <climits>

#include "imaging/c32bppdib.h"
#include "imaging/std_font.h"
#include "imaging/text_layout.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/handles.h"
#include "platform/gdi/text_out.h"

namespace imaging {

namespace {

// Both callers fill this by position in a braced list. Nine int32_t fields stand in a row, so a
// changed order would still compile and silently mix up values.
struct TextOptions {
  int32_t Alignment, destX, destY, destWidth, destHeight, ForeColor, BackColor, Opacity, grayScale;
  float Angle;
  bool CenterOnDestXY;
};

// Measures the lines, draws them into a work image of that size, turns the result into valid
// pixels, then renders or swaps it into the picture. The font still belongs to the caller, who may
// delete it once this returns.
bool RenderText(c32bppDIB& image, gdi::HFONT font, const std::u16string& theText, const TextOptions& o) {
  if (font == 0 || theText.empty()) return false;

  // Measure in the picture's own context (selected for the hand-over as well), or in the
  // screen's when there is no picture.
  const bool hasPicture = image.Handle() != 0;
  bool selectedHere = false;
  gdi::HDC measureDC = 0;
  gdi::HDC screenDC = 0;
  if (hasPicture) {
    // Remembers whether the selection is made here, so that a picture the caller had already
    // selected stays selected afterwards.
    selectedHere = !image.isSelectedInOwnDC();
    measureDC = image.LoadDIBinDC(true);
  } else {
    screenDC = gdi::GetDC(0);
    measureDC = screenDC;
  }
  // Each return after this point must run it when there is a picture; without one it does nothing,
  // as selectedHere is still false.
  const auto releasePicture = [&] {
    if (selectedHere) image.LoadDIBinDC(false);
  };

  const std::vector<std::u16string> lines = SplitTextLines(theText);
  int32_t maxWidth = 0, lineHeight = 0, overhang = 0;
  {
    const gdi::HGDIOBJ previousFont = gdi::SelectObject(measureDC, font);
    for (const auto& line : lines) {
      gdi::SIZE size;
      if (gdi::GetTextExtentPoint32W(measureDC, line.data(), static_cast<int32_t>(line.size()), &size)) {
        maxWidth = std::max(maxWidth, size.cx);
        lineHeight = std::max(lineHeight, size.cy);
      }
    }
    gdi::TEXTMETRICW tm;
    // GDI can add extra width to synthesized bold or italic fonts; without it the end of the
    // longest line could be cut off.
    if (gdi::GetTextMetricsW(measureDC, &tm)) overhang = tm.tmOverhang;
    // Restored before the context is given back, because a font must not be deleted while it is
    // selected.
    gdi::SelectObject(measureDC, previousFont);
  }
  // Without a picture measureDC is this same context and is invalid from here on; the later use of
  // measureDC is limited to the picture case.
  if (screenDC != 0) gdi::ReleaseDC(0, screenDC);

  c32bppDIB work;
  // Multiplied in 64 bits so that very many lines are refused instead of overflowing the height.
  const int64_t workHeight = static_cast<int64_t>(lines.size()) * lineHeight;
  if (workHeight > INT32_MAX || !work.InitializeDIB(maxWidth + overhang, static_cast<int32_t>(workHeight))) {
    releasePicture();
    return false;
  }

  // White on black gives the glyph coverage; over a back colour the text is drawn as is.
  const gdi::HDC workDC = work.LoadDIBinDC(true);
  // A negative BackColor means no background. If the brush cannot be made, the text also takes the
  // coverage path.
  const bool withBack = o.BackColor >= 0;
  const gdi::HBRUSH brush = withBack ? gdi::CreateSolidBrush(static_cast<gdi::COLORREF>(o.BackColor)) : 0;
  const bool opaqueBack = brush != 0;
  if (opaqueBack) {
    gdi::SetTextColor(workDC, static_cast<gdi::COLORREF>(o.ForeColor) & 0xFFFFFF);
    // FillRect leaves out the right and bottom edges, so this rectangle covers the whole image;
    // the excess is clipped.
    const gdi::RECT all{0, 0, work.Width() + 1, work.Height() + 1};
    gdi::FillRect(workDC, &all, brush);
    gdi::DeleteObject(brush);
    work.SetImageType(codecs::imgBitmap);
    work.SetAlpha(codecs::AlphaNone);
  } else {
    gdi::SetTextColor(workDC, 0xFFFFFF);
    gdi::SetBkColor(workDC, 0);
    work.SetImageType(codecs::imgBmpPARGB);
  }
  const gdi::HGDIOBJ previousFont = gdi::SelectObject(workDC, font);
  // The text then paints glyphs alone and leaves the background around them as it is.
  gdi::SetBkMode(workDC, gdi::TRANSPARENT);
  const uint32_t previousAlign = gdi::SetTextAlign(workDC, static_cast<uint32_t>(o.Alignment));
  // The alignment flags change what x means to TextOutW, such as left edge, centre or right edge,
  // so x must come from the same flags and the widest line.
  const int32_t x = LineOriginX(static_cast<uint32_t>(o.Alignment), maxWidth);
  for (size_t i = 0; i < lines.size(); ++i)
    gdi::TextOutW(workDC, x, static_cast<int32_t>(i) * lineHeight, lines[i].data(),
                  static_cast<int32_t>(lines[i].size()));
  // The font has to leave this context before the callers delete it.
  gdi::SelectObject(workDC, previousFont);
  gdi::SetTextAlign(workDC, previousAlign);
  work.LoadDIBinDC(false);

  const codecs::ByteView2D pixels = codecs::MapDIBToArray(work);
  // GDI text and fills do not maintain the alpha byte, so alpha must be set afterwards in both
  // cases: full over a background, otherwise from the coverage and the text colour.
  if (opaqueBack)
    MakeOpaque(pixels, work.Width(), work.Height());
  else
    CoverageToPremultiplied(pixels, work.Width(), work.Height(), static_cast<uint32_t>(o.ForeColor));

  if (hasPicture) {
    image.ReleaseKeptBridge();
    // Here measureDC is the picture's own context, so the picture must stay selected until this
    // call is done.
    const bool drawn = work.Render(measureDC, o.destX, o.destY, o.destWidth, o.destHeight, 0, 0, 0, 0, o.Opacity,
                                   true, true, nullptr, o.grayScale, 0.0f, o.Angle, o.CenterOnDestXY);
    releasePicture();
    return drawn;
  }
  // The picture becomes the text image at its measured size; position, opacity, grey scale and
  // angle are not applied on this path. The work object takes the former empty state and ends with
  // it.
  image.SwapDIBs(&work);
  return true;
}

}  // namespace

bool c32bppDIB::DrawText_stdFont(const StdFont* theFont, const std::u16string& theText, int32_t Alignment,
                                 int32_t destX, int32_t destY, int32_t destWidth, int32_t destHeight,
                                 int32_t ForeColor, int32_t BackColor, int32_t Opacity, int32_t grayScale, float Angle,
                                 bool CenterOnDestXY) {
  if (theFont == nullptr) return false;
  const gdi::HDC screen = gdi::GetDC(0);
  // The font size has to be converted for the screen resolution; 96 is used when no screen context
  // is available.
  const int32_t dpi = screen != 0 ? gdi::GetDeviceCaps(screen, gdi::LOGPIXELSX) : 96;
  if (screen != 0) gdi::ReleaseDC(0, screen);
  const gdi::LOGFONTW lf = LogFontFromStdFont(*theFont, dpi);
  const gdi::HFONT font = gdi::CreateFontIndirect(&lf);
  if (font == 0) return false;
  const bool drawn = RenderText(*this, font, theText,
                                {Alignment, destX, destY, destWidth, destHeight, ForeColor, BackColor, Opacity,
                                 grayScale, Angle, CenterOnDestXY});
  gdi::DeleteObject(font);
  return drawn;
}

// The caller's font is neither changed nor deleted; the upright copy made here is the one freed at
// the end.
bool c32bppDIB::DrawText_hFont(gdi::HFONT theFontHandle, const std::u16string& theText, int32_t Alignment,
                               int32_t destX, int32_t destY, int32_t destWidth, int32_t destHeight, int32_t ForeColor,
                               int32_t BackColor, int32_t Opacity, int32_t grayScale, float Angle,
                               bool CenterOnDestXY) {
  if (theFontHandle == 0) return false;
  // Rotation is the job of Angle: an escaped font is replaced by an upright copy.
  gdi::HFONT upright = 0;
  gdi::LOGFONTW lf;
  // If the font cannot be described or the copy cannot be made, upright stays 0 and the text is
  // drawn with the caller's font.
  if (gdi::GetFontInfo(theFontHandle, &lf) && (lf.lfEscapement != 0 || lf.lfOrientation != 0)) {
    lf.lfEscapement = 0;
    lf.lfOrientation = 0;
    upright = gdi::CreateFontIndirect(&lf);
  }
  const bool drawn = RenderText(*this, upright != 0 ? upright : theFontHandle, theText,
                                {Alignment, destX, destY, destWidth, destHeight, ForeColor, BackColor, Opacity,
                                 grayScale, Angle, CenterOnDestXY});
  if (upright != 0) gdi::DeleteObject(upright);
  return drawn;
}

}  // namespace imaging
