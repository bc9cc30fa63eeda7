// Geometry operations of the image object: resize, trim, tile, mirror, checkerboard and
// the icon sizes of the source file.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "imaging/c32bppdib.h"
#include "codecs/ico_reader.h"
#include "imaging/c_gdiplus.h"
#include "imaging/checker_board.h"
#include "imaging/tile_fill.h"
#include "imaging/trim_box.h"

namespace imaging {

namespace {

// A blank image of w x h that carries the settings that travel with the pixels.
bool PrepareTemporary(const c32bppDIB& from, c32bppDIB& temp, int32_t w, int32_t h) {
  // The GDI+ token goes in before the pixels are allocated; the other settings follow once
  // allocation has succeeded, so a refused size leaves them unset. Interpolation quality and the
  // GDI+ switch are not carried over, which is why Resize sets both itself.
  temp.SetGdiToken(from.gdiToken());
  if (!temp.InitializeDIB(w, h)) return false;
  temp.SetImageType(from.ImageType());
  temp.SetAlpha(from.Alpha());
  std::vector<uint8_t> source;
  // An image without kept source bytes is no failure: the copy then simply has none either.
  if (from.GetOrginalFormat(source)) temp.SetOriginalFormat(source);
  temp.SetTag(from.Tag());
  return true;
}

}  // namespace

// Finds the box first, then crops by copying it into a temporary image and swapping that in, so a
// failed allocation leaves the picture intact.
bool c32bppDIB::TrimImage(bool UpdateDIB, int32_t Method, int32_t* X, int32_t* Y, int32_t* Width, int32_t* Height) {
  if (Handle() == 0 || Method < 0) return false;
  // Every output pointer may be null, so callers ask only for what they need.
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
  // A box as large as the image has nothing to cut off, so even an update request ends here
  // without a copy.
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
  // The box counts rows from the top while row 0 in memory is the bottom one, so both sides are
  // flipped. With height 10, box.Y 2 and box.Height 5, r = 0 copies row 7 to row 4 and r = 4
  // copies row 3 to row 0.
  for (int32_t r = 0; r < box.Height; ++r)
    std::memcpy(dst.row(box.Height - 1 - r), src.row(height_ - 1 - (box.Y + r)) + 4 * box.X,
                static_cast<size_t>(box.Width) * 4);
  SwapDIBs(&temp);
  // After the swap the box's corner is the image's own corner, so the reported origin moves to 0
  // while the size stays.
  box.X = 0;
  box.Y = 0;
  put(box);
  return true;
}

// Paints over the existing pixels at the current size, so an image must have been initialized
// first.
bool c32bppDIB::CreateCheckerBoard(int32_t CheckerSize, int32_t FirstColor, int32_t SecondColor) {
  // Cells smaller than a pixel are not defined: refused.
  if (Handle() == 0 || CheckerSize < 1) return false;
  PaintCheckerBoard(codecs::MapDIBToArray(*this), width_, height_, CheckerSize, static_cast<uint32_t>(FirstColor),
                    static_cast<uint32_t>(SecondColor));
  SetAlpha(codecs::AlphaNone);
  SetImageType(codecs::imgCheckerBoard);
  return true;
}

// Draws the scaled picture into a temporary image by one of four routes, then swaps it in. The
// route depends on the GDI+ switch, the quality setting and the signs of the sizes.
bool c32bppDIB::Resize(int32_t newWidth, int32_t newHeight) {
  if (Handle() == 0) return false;
  if (newWidth == 0) newWidth = width_;
  if (newHeight == 0) newHeight = height_;
  // The comparison keeps the sign: for a picture 100 wide, 100 is nothing to do but -100 is a
  // mirror and goes on.
  if (newWidth == width_ && newHeight == height_) return true;

  // The absolute value is taken in 64 bits because that of INT32_MIN does not fit in 32; it
  // becomes 2147483648 and is refused on the next line.
  const int64_t w64 = std::abs(static_cast<int64_t>(newWidth)), h64 = std::abs(static_cast<int64_t>(newHeight));
  if (w64 > INT32_MAX || h64 > INT32_MAX) return false;
  const int32_t w = static_cast<int32_t>(w64), h = static_cast<int32_t>(h64);
  c32bppDIB temp;
  // The temporary image may be refused (too large): the image then stays as it is.
  if (!PrepareTemporary(*this, temp, w, h)) return false;
  temp.SetGDIplusEnabled(isGDIplusEnabled());
  temp.SetHighQualityInterpolation(HighQualityInterpolation());

  // Records whether the source was selected here, so that deselectBoth leaves it in its DC when it
  // was already there before the call.
  const auto selectBoth = [&](bool& sourceSelectedHere) {
    const gdi::HDC dc = temp.LoadDIBinDC(true);
    sourceSelectedHere = !isSelectedInOwnDC();
    if (sourceSelectedHere) LoadDIBinDC(true);
    return dc;
  };
  const auto deselectBoth = [&](bool sourceSelectedHere) {
    temp.LoadDIBinDC(false);
    if (sourceSelectedHere) LoadDIBinDC(false);
  };

  if (isGDIplusEnabled() && HighQualityInterpolation()) {
    bool sourceSelectedHere = false;
    const gdi::HDC dc = selectBoth(sourceSelectedHere);
    std::unique_ptr<cGDIPlus> scratch;
    // scratch owns a bridge that is not kept, so it has to outlive the RenderDIB call. The signed
    // sizes are passed on, leaving the mirroring to the bridge.
    cGDIPlus* bridge = BridgeForCall(scratch, false);
    if (bridge != nullptr)
      bridge->RenderDIB(*this, dc, 0.0f, 100, 0, 0, newWidth, newHeight, 0, 0, width_, height_, true, -1,
                        gdiToken(), 0.0f);
    deselectBoth(sourceSelectedHere);
  } else if (newWidth < 0 || newHeight < 0) {
    int32_t srcX = 0, srcY = 0;
    float light = 0.0f;
    // Same size with a negative sign is a pure mirror, written straight into temp without any
    // scaling.
    if (w == width_ && h == height_) {
      WorkArray unused;
      int32_t dw = newWidth, dh = newHeight;
      MirrorToArray(srcX, srcY, width_, height_, dw, dh, unused, &temp, light);
    } else {
      // Mirror and scale in one step: the mirrored picture is the scaling source.
      WorkArray mirrored, out;
      // The mirror pass runs at source size and only the signs carry the request. Taking 100 x 50
      // to -200 x 25 mirrors with -100 x 50 first, then scales the result to 200 x 25.
      int32_t dw = newWidth < 0 ? -width_ : width_, dh = newHeight < 0 ? -height_ : height_;
      MirrorToArray(srcX, srcY, width_, height_, dw, dh, mirrored, nullptr, light);
      int32_t sw = w, sh = h;
      ScaleToArray(out, mirrored, &temp, 0, 0, width_, height_, 0, 0, sw, sh, light);
    }
  } else if (isAlphaBlendFriendly() && !HighQualityInterpolation()) {
    bool sourceSelectedHere = false;
    const gdi::HDC dc = selectBoth(sourceSelectedHere);
    // The flag is off only during this Render. This branch is entered only when it was on, so
    // setting it to true afterwards restores the caller's state.
    SetAlphaBlendFriendly(false);
    Render(dc, 0, 0, newWidth, newHeight, 0, 0, 0, 0, 100, true, false, &temp, -1, 0.0f, 0.0f, false);
    SetAlphaBlendFriendly(true);
    deselectBoth(sourceSelectedHere);
  } else {
    // Both sizes are positive here, since negative ones were taken by an earlier branch. The empty
    // src stands for the image's own pixels.
    WorkArray out, src;
    int32_t dw = w, dh = h;
    float light = 0.0f;
    ScaleToArray(out, src, &temp, 0, 0, 0, 0, 0, 0, dw, dh, light);
  }
  SwapDIBs(&temp);
  return true;
}

bool c32bppDIB::MirrorImage(bool MirrorAxisX, bool MirrorAxisY) {
  if (Handle() == 0 || (!MirrorAxisX && !MirrorAxisY)) return false;
  int32_t srcX = 0, srcY = 0;
  // A negative size is how MirrorToArray is told which axis to flip; the magnitudes stay those of
  // the image.
  int32_t dw = MirrorAxisX ? -width_ : width_, dh = MirrorAxisY ? -height_ : height_;
  float light = 0.0f;
  WorkArray work;
  // The mirrored picture is built in a separate array because the source pixels are still being
  // read, and is copied back only when complete.
  if (!MirrorToArray(srcX, srcY, width_, height_, dw, dh, work, nullptr, light) || work.empty()) return false;
  std::memcpy(bits_, work.bytes.data(), std::min(work.bytes.size(), static_cast<size_t>(width_) * height_ * 4));
  return true;
}

// Renders one tile into a canvas of the destination's size, repeats it there, and draws the canvas
// in a single step.
bool c32bppDIB::TileImage(gdi::HDC destinationDC, int32_t destX, int32_t destY, int32_t destWidth,
                          int32_t destHeight, int32_t TileWidth, int32_t TileHeight, int32_t ColumnGap, int32_t RowGap,
                          bool StaggerRows, bool FlipAlternateTilesX, bool FlipAlternateTilesY, int32_t Opacity,
                          int32_t grayScale, float LightAdjustment) {
  // A negative destination size is not defined: refused like a zero one.
  if (destinationDC == 0 || Handle() == 0 || destWidth <= 0 || destHeight <= 0) return false;
  if (TileWidth == 0) TileWidth = width_;
  if (TileHeight == 0) TileHeight = height_;
  ColumnGap = std::abs(ColumnGap);
  RowGap = std::abs(RowGap);
  const int32_t tw = std::abs(TileWidth), th = std::abs(TileHeight);

  // Both sides must exceed the destination. A 300 x 50 tile on 200 x 100 still takes the canvas
  // route, as it repeats downwards.
  if (tw > destWidth && th > destHeight) {
    Render(destinationDC, destX, destY, destWidth, destHeight, 0, 0, 0, 0, Opacity, true, true, nullptr, grayScale,
           LightAdjustment);
    return true;
  }

  // Opaque pictures tile with nearest-pixel scaling; the caller's setting comes back after.
  const bool savedQuality = HighQualityInterpolation();
  const auto renderTile = [&](c32bppDIB& target, int32_t width, int32_t height) {
    if (Alpha() == codecs::AlphaNone) SetHighQualityInterpolation(false);
    const gdi::HDC dc = target.LoadDIBinDC(true);
    // Grey and light are applied here at full opacity, while the final Render applies only
    // Opacity. Using Opacity 50 in both places would leave a quarter.
    Render(dc, 0, 0, width, height, 0, 0, 0, 0, 100, true, true, &target, grayScale, LightAdjustment);
    target.LoadDIBinDC(false);
    SetHighQualityInterpolation(savedQuality);
  };

  c32bppDIB alternate;
  const bool flip = FlipAlternateTilesX || FlipAlternateTilesY;
  // The second tile is made only for flipping, or for staggered rows when the destination is
  // narrower than one tile.
  if (flip || (StaggerRows && destWidth < tw)) {
    if (!alternate.InitializeDIB(tw, th)) return false;
    // Flipping negates the requested sign, so a TileWidth of -40, already mirrored, gives an
    // alternate tile drawn at +40.
    renderTile(alternate, FlipAlternateTilesX ? -TileWidth : TileWidth, FlipAlternateTilesY ? -TileHeight : TileHeight);
  }
  c32bppDIB canvas;
  if (!canvas.InitializeDIB(destWidth, destHeight)) return false;
  renderTile(canvas, TileWidth, TileHeight);

  TileLayout layout;
  // The layout takes magnitudes only, because mirroring is already in the rendered tiles' pixels.
  layout.tileWidth = tw;
  layout.tileHeight = th;
  layout.columnGap = ColumnGap;
  layout.rowGap = RowGap;
  layout.staggerRows = StaggerRows;
  layout.flipAlternate = flip;
  FillTiles(codecs::MapDIBToArray(canvas), destWidth, destHeight, codecs::MapDIBToArray(alternate), layout);
  alternate.DestroyDIB();

  canvas.Render(destinationDC, destX, destY, destWidth, destHeight, 0, 0, destWidth, destHeight, Opacity, true, true,
                nullptr, -1, 0.0f);
  return true;
}

// Where the result is 0, sizeArray keeps its former content, so callers should go by the count.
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
    // Without source bytes the loaded picture itself is reported as the single icon, at 32 bits.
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
      // A depth of 32 gives -1, while one outside the list such as 16 gives 0xFFFF00.
      default: return depth > 24 ? -1 : 0xFFFF00;
    }
  };
  sizeArray.clear();
  // The parser numbers its icons from 1, whereas sizeArray is filled from 0.
  for (int32_t i = 1; i <= parser.IconCount(); ++i)
    sizeArray.push_back({parser.Width(i), parser.Height(i), parser.bitDepth(i), colorsOf(parser.bitDepth(i))});
  return parser.IconCount();
}

}  // namespace imaging
