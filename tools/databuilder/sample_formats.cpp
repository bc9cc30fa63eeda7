/*
 * Encodes pictures and simple shapes as the bytes of BMP, icon, cursor and Windows metafile files,
 * built in memory. Fields are appended one after another, so the order of the U16 and U32 calls is
 * the file layout. BmpFile and the bitmap entries of an icon share the header and row writers.
 * Sizes and offsets come before the data they describe, so IconFile and MetafileOf encode their
 * contents first and put the headers together afterwards. IconFile reports failure as an empty
 * array.
 */
#include "databuilder/sample_formats.h"

#include <QMap>
#include <algorithm>

#include "databuilder/pictures.h"

namespace databuilder::content {
namespace {

// Appends the low byte first, as these formats require on any host; bits above the lowest 16 are
// dropped.
void U16(QByteArray& b, uint32_t v) {
  b.append(static_cast<char>(v & 0xFF));
  b.append(static_cast<char>((v >> 8) & 0xFF));
}
void U32(QByteArray& b, uint32_t v) {
  U16(b, v & 0xFFFF);
  U16(b, v >> 16);
}
// Rounds a row up to whole 32-bit words. Five pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
// words, so 16 bytes for 15 bytes of pixels.
int RowBytes(int bits, int width) { return ((bits * width + 31) / 32) * 4; }

// BITMAPINFOHEADER of a picture of width x rows, uncompressed.
void InfoHeader(QByteArray& b, int width, int rows, int bits, uint32_t imageBytes, int colours) {
  U32(b, 40);
  U32(b, static_cast<uint32_t>(width));
  // A positive row count means rows stored bottom-up, which is the order PixelRows and AndMask
  // write.
  U32(b, static_cast<uint32_t>(rows));
  U16(b, 1);
  U16(b, static_cast<uint32_t>(bits));
  U32(b, 0);
  U32(b, imageBytes);
  U32(b, 2835), U32(b, 2835);  // 72 dots to the inch
  U32(b, static_cast<uint32_t>(colours)), U32(b, 0);
}

// Rows bottom-up, B, G, R (and A) per pixel, padded to four bytes.
QByteArray PixelRows(const QImage& image, int bits, bool premultiplied) {
  // For 24 bits the alpha byte is simply left out, so transparent pixels keep their straight
  // colour instead of being blended with a background.
  const QImage px = image.convertToFormat(premultiplied ? QImage::Format_ARGB32_Premultiplied : QImage::Format_ARGB32);
  QByteArray rows;
  const int stride = RowBytes(bits, px.width());
  for (int y = px.height() - 1; y >= 0; --y) {
    const uint8_t* s = px.constScanLine(y);  // B, G, R, A in memory
    // The zero fill supplies the padding bytes at the end of the row.
    QByteArray row(stride, '\0');
    for (int x = 0; x < px.width(); ++x)
      for (int c = 0; c < bits / 8; ++c) row[x * (bits / 8) + c] = static_cast<char>(s[4 * x + c]);
    rows += row;
  }
  return rows;
}

// The AND mask: a set bit for every pixel less than half opaque, rows bottom-up.
QByteArray AndMask(const QImage& image) {
  const QImage px = image.convertToFormat(QImage::Format_ARGB32);
  const int stride = RowBytes(1, px.width());
  QByteArray rows;
  for (int y = px.height() - 1; y >= 0; --y) {
    QByteArray row(stride, '\0');
    // The leftmost pixel is the highest bit: x = 10 sets 0x80 >> 2 = 0x20 in byte 1.
    for (int x = 0; x < px.width(); ++x)
      if (qAlpha(px.pixel(x, y)) < 128) row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
    rows += row;
  }
  return rows;
}

// An icon entry's image data in the BMP form: the header of twice the height, the
// palette, the colour rows and the AND mask. Empty when the picture has too many colours.
QByteArray BitmapEntry(const IconEntry& e) {
  const QImage& img = e.image;
  QByteArray d;
  if (e.form == IconEntry::Form::Argb32) {
    const QByteArray colour = PixelRows(img, 32, false), mask = AndMask(img);
    // The icon format counts the colour rows and the mask rows together, hence twice the height: a
    // 32 x 32 picture states 64.
    InfoHeader(d, img.width(), 2 * img.height(), 32, static_cast<uint32_t>(colour.size() + mask.size()), 0);
    return d + colour + mask;
  }
  QMap<QRgb, int> index;
  // Entry 0 is not in the index, so an opaque black pixel gets an entry of its own and 15 places
  // remain for opaque colours.
  std::vector<QRgb> palette{qRgb(0, 0, 0)};  // entry 0 lies under the masked pixels
  const QImage px = img.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < px.height(); ++y)
    for (int x = 0; x < px.width(); ++x) {
      const QRgb p = px.pixel(x, y);
      // Alpha is forced to 255 before the lookup, so pixels that differ only in alpha share one
      // entry. The loop that writes the rows must form its key the same way.
      if (qAlpha(p) < 128 || index.contains(p | 0xFF000000)) continue;
      index.insert(p | 0xFF000000, static_cast<int>(palette.size()));
      palette.push_back(p | 0xFF000000);
    }
  if (palette.size() > 16) return {};
  const int stride = RowBytes(4, px.width());
  QByteArray colour;
  for (int y = px.height() - 1; y >= 0; --y) {
    QByteArray row(stride, '\0');
    for (int x = 0; x < px.width(); ++x) {
      const QRgb p = px.pixel(x, y);
      const int i = qAlpha(p) < 128 ? 0 : index.value(p | 0xFF000000);
      // Two pixels share a byte, the even x in the high half: indices 3 and 5 give 0x35.
      row[x / 2] = static_cast<char>(row[x / 2] | (x % 2 ? i : i << 4));
    }
    colour += row;
  }
  const QByteArray mask = AndMask(img);
  InfoHeader(d, img.width(), 2 * img.height(), 4, static_cast<uint32_t>(colour.size() + mask.size()), 16);
  // The header promises 16 colours, so unused places are filled with black; a shorter palette
  // would shift the colour rows.
  for (size_t i = 0; i < 16; ++i) {
    const QRgb c = i < palette.size() ? palette[i] : qRgb(0, 0, 0);
    d.append(static_cast<char>(qBlue(c))), d.append(static_cast<char>(qGreen(c))), d.append(static_cast<char>(qRed(c)));
    d.append('\0');
  }
  return d + colour + mask;
}

}  // namespace

QByteArray BmpFile(const QImage& image, BmpPixels pixels) {
  const int bits = pixels == BmpPixels::Rgb24 ? 24 : 32;
  const QByteArray rows = PixelRows(image, bits, pixels == BmpPixels::Premultiplied32);
  QByteArray f("BM");
  // 54 is the 14-byte file header plus the 40-byte InfoHeader, and so also the offset of the pixel
  // rows written below.
  U32(f, static_cast<uint32_t>(54 + rows.size()));
  U32(f, 0);
  U32(f, 54);
  InfoHeader(f, image.width(), image.height(), bits, static_cast<uint32_t>(rows.size()), 0);
  return f + rows;
}

QByteArray IconFile(const std::vector<IconEntry>& entries, bool cursor, int hotX, int hotY) {
  std::vector<QByteArray> data;
  for (const IconEntry& e : entries) {
    // A directory entry has one byte for each dimension, which cannot express more than 256.
    if (e.image.width() > 256 || e.image.height() > 256) return {};
    data.push_back(e.form == IconEntry::Form::Png ? EncodePng(e.image) : BitmapEntry(e));
    // One entry without data, such as a paletted picture with too many colours, makes the whole
    // result empty.
    if (data.back().isEmpty()) return {};
  }
  QByteArray f;
  U16(f, 0);
  U16(f, cursor ? 2 : 1);
  U16(f, static_cast<uint32_t>(entries.size()));
  // Image data starts after the 6-byte header and 16 bytes per entry. With two entries the first
  // lies at 38; if it has 100 bytes, the second lies at 138.
  uint32_t offset = 6 + 16 * static_cast<uint32_t>(entries.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    const IconEntry& e = entries[i];
    f.append(static_cast<char>(e.image.width() & 0xFF));  // 256 is written 0
    f.append(static_cast<char>(e.image.height() & 0xFF));
    f.append(static_cast<char>(e.form == IconEntry::Form::Paletted4 ? 16 : 0));
    f.append('\0');
    const int bits = e.form == IconEntry::Form::Paletted4 ? 4 : 32;
    // A cursor keeps its hot spot in the two fields where an icon has its colour planes and bits
    // per pixel.
    U16(f, cursor ? static_cast<uint32_t>(hotX) : 1);
    U16(f, cursor ? static_cast<uint32_t>(hotY) : static_cast<uint32_t>(bits));
    U32(f, static_cast<uint32_t>(data[i].size()));
    U32(f, offset);
    offset += static_cast<uint32_t>(data[i].size());
  }
  for (const QByteArray& d : data) f += d;
  return f;
}

QByteArray MetafileOf(QSize size, const std::vector<MetafileShape>& shapes) {
  // Records: size in 16-bit words, function, parameters.
  QByteArray records;
  uint32_t largest = 0;
  // The size counts itself (two words) and the function (one word), so five parameters make 8
  // words. Parameters are stored in the reverse of the GDI call's order, as the y, x pairs below
  // show.
  auto record = [&](uint16_t function, const std::vector<int>& params) {
    const uint32_t words = 3 + static_cast<uint32_t>(params.size());
    largest = std::max(largest, words);
    U32(records, words);
    U16(records, function);
    for (int p : params) U16(records, static_cast<uint32_t>(static_cast<uint16_t>(p)));
  };
  record(0x020B, {0, 0});                           // SETWINDOWORG y, x
  record(0x020C, {size.height(), size.width()});    // SETWINDOWEXT y, x
  // Created objects take the lowest free slot of the handle table: the pen gets 0 and stays there,
  // so each brush gets 1.
  record(0x02FA, {5, 0, 0, 0, 0});                   // CREATEPENINDIRECT: the null pen
  record(0x012D, {0});                               // SELECTOBJECT 0
  for (const MetafileShape& s : shapes) {
    // Red is in the low byte: red 255, green 128, blue 0 gives 0x000080FF, split into a low and a
    // high word for the record.
    const uint32_t ref = s.colour.red() | (s.colour.green() << 8) | (s.colour.blue() << 16);
    record(0x02FC, {0, static_cast<int>(ref & 0xFFFF), static_cast<int>(ref >> 16), 0});  // CREATEBRUSHINDIRECT solid
    record(0x012D, {1});                                                                // SELECTOBJECT 1
    if (!s.polygon.isEmpty()) {
      // The point count comes first, then the points as x, y in their normal order.
      std::vector<int> params{static_cast<int>(s.polygon.size())};
      for (const QPoint& p : s.polygon) params.insert(params.end(), {p.x(), p.y()});
      record(0x0324, params);  // POLYGON
    } else {
      const QRect& r = s.ellipse;
      // QRect's right() is left + width - 1, so one is added to get the edge: left 10 and width 20
      // give 29, written as 30.
      record(0x0418, {r.bottom() + 1, r.right() + 1, r.top(), r.left()});  // ELLIPSE
    }
    // Frees slot 1 for the next shape's brush. Without it the numbers in SELECTOBJECT and the
    // object count in the header would no longer hold.
    record(0x01F0, {1});  // DELETEOBJECT 1
  }
  record(0x0000, {});  // the end

  QByteArray f;
  U32(f, 0x9AC6CDD7);  // placeable header: key, no handle, bounds, units per inch
  U16(f, 0);
  U16(f, 0), U16(f, 0), U16(f, static_cast<uint32_t>(size.width())), U16(f, static_cast<uint32_t>(size.height()));
  U16(f, 96);
  U32(f, 0);
  uint16_t sum = 0;
  // The checksum is the XOR of the ten 16-bit words before it, so it must follow all the other
  // placeable fields.
  for (int i = 0; i < 20; i += 2) sum ^= static_cast<uint16_t>(static_cast<uint8_t>(f[i]) | static_cast<uint8_t>(f[i + 1]) << 8);
  U16(f, sum);
  U16(f, 1);       // in memory
  U16(f, 9);       // header words
  U16(f, 0x0300);  // version
  // The length in words covers this header and the records, but not the placeable header in front.
  U32(f, 9 + static_cast<uint32_t>(records.size() / 2));
  U16(f, 2);  // objects at most: the pen and one brush
  U32(f, largest);
  U16(f, 0);
  return f + records;
}

}  // namespace databuilder::content
