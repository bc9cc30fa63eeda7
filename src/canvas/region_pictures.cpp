/*
 * Turns a picture name from the data into a file, decodes and orients the image, and computes
 * which part of it is drawn where. ResolvePictureName canonicalises a name and accepts it only
 * inside five folders of the program folder, while StoredPictureName makes the short names it can
 * read back. The placement functions work on sizes and rectangles alone and return destinations
 * relative to the object's centre, so the caller's transform must move the origin there. No state
 * is kept between calls.
 */
#include "canvas/region_pictures.h"

#include <array>

#include "canvas/vb_math.h"
#include "platform/gdiplus/image.h"
#include "records/cp1252.h"

namespace canvas {

namespace fs = std::filesystem;

QImage LoadWorkingPicture(const fs::path& file) {
  gdiplus::GpImage* image = nullptr;
  if (gdiplus::GdipLoadImageFromFile(file.string(), &image) != gdiplus::Ok || !image) return QImage();
  QImage out = image->Upright();
  // The upright copy has to be taken before this call, which releases the decoder's image.
  gdiplus::GdipDisposeImage(image);
  return out;
}

namespace {

// Compares whole path components, so "TempFiles2" does not count as lying in "TempFiles". The test
// looks at names only: callers canonicalise both paths first, or a ".." inside the file's path
// would go unnoticed.
bool Within(const fs::path& file, const fs::path& root) {
  auto f = file.begin(), r = root.begin();
  for (; r != root.end(); ++r, ++f) {
    if (r->empty()) continue;  // a trailing separator
    if (f == file.end() || *f != *r) return false;
  }
  return true;
}

}  // namespace

std::optional<fs::path> ResolvePictureName(const QString& name, const fs::path& programFolder) {
  QString n = name.trimmed();
  // "\TempFiles\..." is a folder of the program folder, as the data writes it.
  const bool programRelative = n.startsWith(QLatin1Char('\\'));
  // The leading backslash is tested before this replacement, because afterwards the name would
  // look like an absolute path on systems that root paths at a slash.
  n.replace(QLatin1Char('\\'), QLatin1Char('/'));
  if (n.isEmpty()) return std::nullopt;
  std::error_code ec;
  const fs::path root = fs::weakly_canonical(programFolder, ec);
  if (ec) return std::nullopt;
  fs::path candidate;
  if (n.startsWith(QLatin1String("QMRpng"))) {
    // "QMRpng12.png" gives "png12.png". Folders in the name are dropped, and an empty or dot name
    // is refused because it names no file.
    const QString fileName = n.mid(3).section(QLatin1Char('/'), -1);
    if (fileName.isEmpty() || fileName == QLatin1String("..") || fileName == QLatin1String(".")) return std::nullopt;
    candidate = root / "PNG files" / fileName.toStdString();
  } else {
    fs::path p(n.toStdString());
    // relative_path drops a leading slash; joining an absolute path to root would discard root
    // altogether.
    candidate = p.is_absolute() && !programRelative ? p : root / p.relative_path();
  }
  // Resolves ".." and existing symbolic links ahead of the folder test. The weak form also accepts
  // a file that does not exist yet.
  candidate = fs::weakly_canonical(candidate, ec);
  if (ec) return std::nullopt;
  for (const char* folder : {"TempFiles", "TempUserT", "PNG files", "ShapeData", "TemplateData"})
    if (Within(candidate, root / folder)) return candidate;
  return std::nullopt;
}

QString StoredPictureName(const QString& path, const fs::path& programFolder) {
  bool lossless = false;
  records::ToCp1252(path, &lossless);
  // Code page 1252 uses one byte per character, so the character count can be compared with the
  // field's width.
  if (lossless && static_cast<size_t>(path.size()) <= decltype(SpriteRecord::Pic1File)::kWidth) return path;
  std::error_code ec;
  const fs::path root = fs::weakly_canonical(programFolder, ec);
  if (ec) return path;
  const fs::path file = fs::weakly_canonical(fs::path(path.toStdString()), ec);
  if (ec || !Within(file, root)) return path;
  return u'\\' + QString::fromStdString(file.lexically_relative(root).generic_string()).replace(u'/', u'\\');
}

QString PictureFilePath(const QString& stored, const fs::path& programFolder) {
  if (!stored.startsWith(u'\\')) return stored;
  const auto file = ResolvePictureName(stored, programFolder);
  return file ? QString::fromStdString(file->string()) : stored;
}

QImage ApplyOrientation(const QImage& picture, int orientation) {
  using namespace gdiplus;
  // Indexed by orientation. These names turn first and flip second, so orientation 5, mirrored and
  // then turned once clockwise, is Rotate270FlipX.
  static constexpr std::array<RotateFlipType, 8> kTypes = {RotateNoneFlipNone, Rotate90FlipNone, Rotate180FlipNone,
                                                          Rotate270FlipNone, RotateNoneFlipX,  Rotate270FlipX,
                                                          Rotate180FlipX,    Rotate90FlipX};
  // This also keeps the table index in range: values outside 1..7 return the picture unturned.
  if (orientation <= 0 || orientation > 7 || picture.isNull()) return picture;
  GpImage image(picture);
  GdipImageRotateFlip(&image, kTypes[static_cast<size_t>(orientation)]);
  return image.Upright();
}

gdiplus::ColorMatrix OpacityMatrix(int alpha) {
  gdiplus::ColorMatrix m = gdiplus::ColorMatrix::Identity();
  m.m[3][3] = static_cast<float>(std::clamp(alpha, 0, 255)) / 255.0f;
  return m;
}

QImage LoadTurnedPicture(const fs::path& file, int orientation, const PictureLoader& load) {
  // Calling an empty std::function would throw, so a missing loader counts as an unreadable
  // picture.
  const QImage img = load ? load(file) : QImage();
  return img.isNull() ? img : ApplyOrientation(img, orientation);
}

int InverseOrientation(int orientation) {
  if (orientation < 0 || orientation > 7) return 0;
  // One turn is undone by three, (4 - 1) % 4 = 3, and the remainder keeps 0 at 0.
  return orientation < 4 ? (4 - orientation) % 4 : orientation;
}

int BackgroundOrientation(const TemplateMasterRecord& master) {
  const int turns = master.BackTurns >= 1 && master.BackTurns <= 3 ? master.BackTurns : 0;
  // A mirror followed by t clockwise turns is the rotate-flip that turns the other way
  // first and mirrors last: orientation 4 + t.
  return master.BackMirror == -1 ? 4 + turns : turns;
}

std::optional<PicturePlacement> Region1Placement(int boundsWidth, const IntRect& F, const IntRect& C, QSize picture) {
  if (C.Width == 0 || picture.isEmpty()) return std::nullopt;
  // For an object 200 wide, a crop of 100 x 80 at (50, 40) and a frame of 400 x 300 at (0, 0), k
  // is 2 and the offsets are -100 and -80. The destination is then (-200, -160) with size 800 x
  // 600, which puts the crop's centre at the origin.
  const float k = static_cast<float>(static_cast<double>(boundsWidth) / C.Width);
  const double ox = RoundEven(-(C.Width / 2.0 + (C.Left - F.Left)));
  const double oy = RoundEven(-(C.Height / 2.0 + (C.Top - F.Top)));
  PicturePlacement p;
  p.Destination = QRect(RoundEvenInt(k * ox), RoundEvenInt(k * oy), RoundEvenInt(double(k) * F.Width),
                        RoundEvenInt(double(k) * F.Height));
  p.Source = QRect(QPoint(0, 0), picture);
  return p;
}

std::optional<PicturePlacement> Region2Placement(const IntRect& F, const IntRect& C, QSize picture, const QRect& G,
                                                 const QRect& B, IntPoint center) {
  if (F.Width == 0 || F.Height == 0 || G.width() == 0 || G.height() == 0 || picture.isEmpty()) return std::nullopt;
  const double BW = picture.width(), BH = picture.height();
  // First the crop goes from frame units to picture pixels: with a picture 1000 wide, a frame 500
  // wide and a crop 200 wide starting 100 in, sx0 is 200 and cw is 400. Then B takes its share of
  // it: for G 100 wide at 0 and B 50 wide at 25, sx is 300 and sw is 200.
  const int sx0 = RoundEvenInt(BW * (C.Left - F.Left) / F.Width);
  const int sy0 = RoundEvenInt(BH * (C.Top - F.Top) / F.Height);
  const int64_t cw = RoundEvenInt(BW * C.Width / F.Width);
  const int64_t ch = RoundEvenInt(BH * C.Height / F.Height);
  PicturePlacement p;
  const int sx = sx0 + RoundEvenInt(static_cast<double>((int64_t{B.x()} - G.x()) * cw) / G.width());
  const int sy = sy0 + RoundEvenInt(static_cast<double>((int64_t{B.y()} - G.y()) * ch) / G.height());
  const int sw = RoundEvenInt(static_cast<double>(int64_t{B.width()} * cw) / G.width());
  const int sh = RoundEvenInt(static_cast<double>(int64_t{B.height()} * ch) / G.height());
  p.Source = QRect(sx, sy, sw, sh);
  const int bx = RoundEvenInt(B.x() + B.width() / 2.0), by = RoundEvenInt(B.y() + B.height() / 2.0);
  p.Destination = QRect(RoundEvenInt(-B.width() / 2.0 - (center.X - bx)), RoundEvenInt(-B.height() / 2.0 - (center.Y - by)),
                        B.width(), B.height());
  return p;
}

}  // namespace canvas
