// Geometry operations of the image object: resize, trim, tile, mirror, checkerboard and
// the icon sizes of the source file.
#include <algorithm>
#include <cstring>

#include "imaging/c32bppdib.h"
#include "codecs/ico_reader.h"
#include "imaging/checker_board.h"
#include "imaging/trim_box.h"

namespace imaging {

namespace {

// A blank image of w x h that carries the settings that travel with the pixels.
bool PrepareTemporary(const c32bppDIB& from, c32bppDIB& temp, int32_t w, int32_t h) {
  temp.SetGdiToken(from.gdiToken());
  if (!temp.InitializeDIB(w, h)) return false;
  temp.SetImageType(from.ImageType());
  temp.SetAlpha(from.Alpha());
  std::vector<uint8_t> source;
  if (from.GetOrginalFormat(source)) temp.SetOriginalFormat(source);
  temp.SetTag(from.Tag());
  return true;
}

}  // namespace

bool c32bppDIB::TrimImage(bool UpdateDIB, int32_t Method, int32_t* X, int32_t* Y, int32_t* Width, int32_t* Height) {
  if (Handle() == 0 || Method < 0) return false;
  const auto put = [&](const TrimBox& b) {
    if (X) *X = b.X;
    if (Y) *Y = b.Y;
    if (Width) *Width = b.Width;
    if (Height) *Height = b.Height;
  };
  const std::optional<TrimBox> found = FindTrimBox(codecs::MapDIBToArray(*this), width_, height_, Method);
  if (!found) {
    put(TrimBox{});
    return false;
  }
  TrimBox box = *found;
  if (!UpdateDIB || (box.Width == width_ && box.Height == height_)) {
    put(box);
    return true;
  }

  c32bppDIB temp;
  if (!PrepareTemporary(*this, temp, box.Width, box.Height)) {
    put(box);  // the box is known; the crop could not be made
    return false;
  }
  const codecs::ByteView2D src = codecs::MapDIBToArray(*this);
  const codecs::ByteView2D dst = codecs::MapDIBToArray(temp);
  for (int32_t r = 0; r < box.Height; ++r)
    std::memcpy(dst.row(box.Height - 1 - r), src.row(height_ - 1 - (box.Y + r)) + 4 * box.X,
                static_cast<size_t>(box.Width) * 4);
  SwapDIBs(&temp);
  box.X = 0;
  box.Y = 0;
  put(box);
  return true;
}

bool c32bppDIB::CreateCheckerBoard(int32_t CheckerSize, int32_t FirstColor, int32_t SecondColor) {
  // Cells smaller than a pixel are not defined: refused.
  if (Handle() == 0 || CheckerSize < 1) return false;
  PaintCheckerBoard(codecs::MapDIBToArray(*this), width_, height_, CheckerSize, static_cast<uint32_t>(FirstColor),
                    static_cast<uint32_t>(SecondColor));
  SetAlpha(codecs::AlphaNone);
  SetImageType(codecs::imgCheckerBoard);
  return true;
}

int32_t c32bppDIB::SourceIconSizes(std::vector<IconSizeRecord>& sizeArray) const {
  if (Handle() == 0) return 0;
  switch (ImageType()) {
    case codecs::imgIcon:
    case codecs::imgCursor:
    case codecs::imgIconARGB:
    case codecs::imgPNGicon:
    case codecs::imgCursorARGB:
      break;
    default:
      return 0;
  }
  std::vector<uint8_t> source;
  if (!GetOrginalFormat(source) || source.empty()) {
    sizeArray = {IconSizeRecord{width_, height_, 32, -1}};
    return 1;
  }
  // Only the directory is read: no host image.
  codecs::cICOparser parser;
  if (!parser.LoadStream(source, 32, 32, nullptr, 32)) return 0;
  const auto colorsOf = [](int32_t depth) -> int32_t {
    switch (depth) {
      case 1: return 2;
      case 2: return 4;
      case 4: return 16;
      case 8: return 256;
      case 24: return static_cast<int32_t>(0xFF000000u);
      default: return depth > 24 ? -1 : 0xFFFF00;
    }
  };
  sizeArray.clear();
  for (int32_t i = 1; i <= parser.IconCount(); ++i)
    sizeArray.push_back({parser.Width(i), parser.Height(i), parser.bitDepth(i), colorsOf(parser.bitDepth(i))});
  return parser.IconCount();
}

}  // namespace imaging
