/*
 * Builds a Jet 4 database holding one table of named pictures entirely in memory, then writes it
 * to disk in one go. Rows are encoded first, and large pictures move to pages of their own as this
 * happens. Only then is it known where the table's data pages start, so the usage maps, catalog
 * and table definitions that refer to them are made afterwards. A page's number is simply its
 * position in the file, so the pages must be appended in exactly the order the numbering assumes.
 */
#include "databuilder/jet_writer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <optional>

namespace jet {
namespace {

constexpr size_t kPage = 4096;
constexpr size_t kPageHeader = 14;         // data page header before the row offsets
constexpr size_t kMaxRow = kPage - kPageHeader - 2;  // one row alone on a page: 4080
constexpr size_t kMaxChainPiece = kMaxRow - 4;      // a chain piece leads with its link
constexpr size_t kMaxInline = 64;
constexpr int kMaxRowsPerPage = 255;       // the row number of a pointer is one byte
// Lengths below 2^28 leave the top bits of the length field free for the storage flags that
// LongValues::Store sets there.
constexpr uint32_t kMaxValue = 256u << 20;
constexpr uint32_t kTdefMagic = 0x0659;
constexpr double kFixedDate = 45292.0;     // 2024-01-01: a fixed stamp keeps files reproducible

enum ColumnType : uint8_t { Int16 = 0x03, Int32 = 0x04, Date = 0x08, Binary = 0x09, Text = 0x0A, Ole = 0x0B, Memo = 0x0C };

using Bytes = std::vector<uint8_t>;

// The Put functions overwrite bytes in place and the Append functions grow a buffer. Both write
// the low byte first whatever the host's byte order, and drop bits that do not fit.
void Put16(uint8_t* p, uint32_t v) { p[0] = v & 0xFF, p[1] = (v >> 8) & 0xFF; }
void Put32(uint8_t* p, uint32_t v) { for (int i = 0; i < 4; ++i) p[i] = (v >> (8 * i)) & 0xFF; }
void Append16(Bytes& b, uint32_t v) { b.push_back(v & 0xFF), b.push_back((v >> 8) & 0xFF); }
void Append32(Bytes& b, uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back((v >> (8 * i)) & 0xFF); }
void AppendDouble(Bytes& b, double d) {
  uint64_t u;
  std::memcpy(&u, &d, 8);
  for (int i = 0; i < 8; ++i) b.push_back((u >> (8 * i)) & 0xFF);
}
// The page takes the upper 24 bits and the row the low byte: page 1, row 3 becomes 0x103.
uint32_t Pointer(uint32_t page, uint32_t row) { return page << 8 | row; }

// Text values: one byte a character behind FF FE when every character allows it, else UCS-2.
Bytes EncodeText(const std::u16string& s) {
  Bytes b;
  if (s.empty()) return b;
  // One character above 0xFF, or a zero, switches the whole string to two bytes a character. "ab"
  // becomes FF FE 61 62, while an empty string becomes no bytes at all, without the marker.
  const bool compress = std::all_of(s.begin(), s.end(), [](char16_t c) { return c >= 1 && c <= 0xFF; });
  if (compress) {
    b = {0xFF, 0xFE};
    for (char16_t c : s) b.push_back(static_cast<uint8_t>(c));
  } else {
    for (char16_t c : s) Append16(b, c);
  }
  return b;
}

// A data page being filled from its end downward.
class Page {
 public:
  // The owner is the page number of the table's definition, or the "LVAL" tag for long value
  // pages.
  explicit Page(uint8_t type, uint32_t owner) : bytes_(kPage, 0) {
    bytes_[0] = type;
    bytes_[1] = 0x01;
    Put32(&bytes_[4], owner);
  }
  // Counts the 2-byte offset the new row needs besides its data. An empty page takes exactly
  // kMaxRow: 14 + 2 + 4080 = 4096.
  bool Fits(size_t length) const {
    return rows_ < kMaxRowsPerPage && lowest_ >= kPageHeader + 2 * (rows_ + 1) + length;
  }
  // Does no check of its own, so call Fits first; a row that is too long would wrap lowest_ below
  // zero. The result is the row number that pointers use.
  int Add(const Bytes& row) {
    lowest_ -= row.size();
    std::memcpy(&bytes_[lowest_], row.data(), row.size());
    Put16(&bytes_[kPageHeader + 2 * rows_], static_cast<uint32_t>(lowest_));
    ++rows_;
    Put16(&bytes_[12], static_cast<uint32_t>(rows_));
    // The free space between the offset list and the lowest row. After one row of 100 bytes it is
    // 3996 - 16 = 3980.
    Put16(&bytes_[2], static_cast<uint32_t>(lowest_ - (kPageHeader + 2 * rows_)));
    return rows_ - 1;
  }
  int rows() const { return rows_; }
  const Bytes& bytes() const { return bytes_; }

 private:
  Bytes bytes_;
  size_t lowest_ = kPage;
  int rows_ = 0;
};

// The name must end in a zero character, because MakeTdef measures it. Text lengths allow two
// bytes a character, so 510 means 255 characters.
struct Column {
  const char16_t* name;
  ColumnType type;
  uint16_t length;  // bytes; 0 for long values
};

bool IsFixed(ColumnType t) { return t == Int16 || t == Int32 || t == Date; }
bool IsLong(ColumnType t) { return t == Ole || t == Memo; }

// Both MakeRow and MakeTdef work from this, which keeps the stored rows in agreement with the
// column positions the definition declares.
struct TableLayout {
  std::vector<Column> columns;
  std::vector<int> varPosition;  // per column, -1 for fixed ones
  std::vector<int> fixedOffset;  // per column, -1 for variable ones
  int varCount = 0;
  int fixedSize = 0;
};

// Variable columns take their positions ordinary ones first, long values last.
TableLayout Layout(std::vector<Column> columns) {
  TableLayout t;
  t.columns = std::move(columns);
  const size_t n = t.columns.size();
  t.varPosition.assign(n, -1);
  t.fixedOffset.assign(n, -1);
  // Fixed columns are packed in column order. In the catalog they land at 0, 8, 16, 20, 24 and 28,
  // for a fixed area of 30 bytes.
  for (size_t i = 0; i < n; ++i)
    if (IsFixed(t.columns[i].type)) t.fixedOffset[i] = t.fixedSize, t.fixedSize += t.columns[i].length;
  for (int pass = 0; pass < 2; ++pass)
    for (size_t i = 0; i < n; ++i)
      if (!IsFixed(t.columns[i].type) && IsLong(t.columns[i].type) == (pass == 1)) t.varPosition[i] = t.varCount++;
  return t;
}

// One row: `fixed` holds the fixed area, `values` the variable columns by column number
// (nullopt: null). Fixed columns are always present.
Bytes MakeRow(const TableLayout& t, const Bytes& fixed, const std::vector<std::optional<Bytes>>& values) {
  // The row is the column count, fixed area, variable data, end offset, start offsets in reverse,
  // variable count and presence mask. A picture row with the name "a" and a 12-byte picture field
  // has starts 2 and 5 and end 17, and comes to 26 bytes. `fixed` must be exactly t.fixedSize
  // long; nothing here checks it.
  const size_t n = t.columns.size();
  Bytes row;
  Append16(row, static_cast<uint32_t>(n));
  row.insert(row.end(), fixed.begin(), fixed.end());
  std::vector<uint32_t> starts(t.varCount);
  std::vector<uint8_t> mask((n + 7) / 8, 0);
  // Goes by variable position, not column number, since the data has to lie in the same order as
  // the start offsets.
  for (int pos = 0; pos < t.varCount; ++pos) {
    for (size_t c = 0; c < n; ++c) {
      if (t.varPosition[c] != pos) continue;
      // The start is recorded for a null as well, giving it zero length. Only the mask bit tells a
      // null from an empty value such as an empty name.
      starts[pos] = static_cast<uint32_t>(row.size());
      if (values[c]) {
        row.insert(row.end(), values[c]->begin(), values[c]->end());
        mask[c / 8] |= static_cast<uint8_t>(1u << (c % 8));
      }
    }
  }
  for (size_t c = 0; c < n; ++c)
    if (t.fixedOffset[c] >= 0) mask[c / 8] |= static_cast<uint8_t>(1u << (c % 8));
  if (t.varCount > 0) {
    Append16(row, static_cast<uint32_t>(row.size()));  // end of the variable data
    for (int pos = t.varCount - 1; pos >= 0; --pos) Append16(row, starts[pos]);
    Append16(row, static_cast<uint32_t>(t.varCount));
  }
  row.insert(row.end(), mask.begin(), mask.end());
  return row;
}

// Fills a single page: a header, a 25-byte descriptor for each column, then the column names.
// Nothing guards against a table whose descriptors and names outgrow the page.
Bytes MakeTdef(const TableLayout& t, uint8_t tableType, uint32_t rowCount, uint32_t ownedMap, uint32_t freeMap) {
  Bytes p(kPage, 0);
  p[0] = 0x02;
  p[1] = 0x01;
  Put32(&p[12], kTdefMagic);
  Put32(&p[16], rowCount);
  p[40] = tableType;
  const uint32_t n = static_cast<uint32_t>(t.columns.size());
  Put16(&p[41], n);
  Put16(&p[43], static_cast<uint32_t>(t.varCount));
  Put16(&p[45], n);
  Put32(&p[55], ownedMap);
  Put32(&p[59], freeMap);
  size_t at = 63;
  for (uint32_t c = 0; c < n; ++c) {
    const Column& col = t.columns[c];
    uint8_t* e = &p[at];
    e[0] = col.type;
    Put32(e + 1, kTdefMagic);
    Put16(e + 5, c);
    Put16(e + 7, t.varPosition[c] >= 0 ? static_cast<uint32_t>(t.varPosition[c]) : 0);
    Put16(e + 9, c);
    if (col.type == Text || col.type == Memo) Put16(e + 11, 0x0409);
    // Bit 0 marks a fixed column, which tells whether the variable position or the fixed offset
    // applies; the other one is written as 0.
    e[15] = IsFixed(col.type) ? 0x03 : 0x02;
    e[16] = (col.type == Text || col.type == Memo) ? 0x01 : 0x00;
    Put16(e + 21, t.fixedOffset[c] >= 0 ? static_cast<uint32_t>(t.fixedOffset[c]) : 0);
    Put16(e + 23, col.length);
    at += 25;
  }
  // Names follow all the descriptors, in the same column order, each led by its length in bytes:
  // 18 for the nine characters of "ImageName".
  for (const Column& col : t.columns) {
    const size_t len = std::char_traits<char16_t>::length(col.name);
    Put16(&p[at], static_cast<uint32_t>(2 * len));
    at += 2;
    for (size_t i = 0; i < len; ++i, at += 2) Put16(&p[at], col.name[i]);
  }
  Put16(&p[at], 0xFFFF);
  at += 2;
  // Length of the definition including the end mark. For the picture table it is 63 + 2 * 25 + 40
  // + 2 = 155, and the free space below becomes 4096 - 155 - 8 = 3933.
  Put32(&p[8], static_cast<uint32_t>(at));
  Put16(&p[2], static_cast<uint32_t>(kPage - at - 8));
  return p;
}

// An inline usage map row: start page and one bit a page.
Bytes UsageMap(uint32_t start, uint32_t pages) {
  // One leading byte, 4 for the start page and 64 of bits, so a map covers 512 pages at most. The
  // caller must keep `pages` within that.
  Bytes row(69, 0);
  Put32(&row[1], start);
  for (uint32_t k = 0; k < pages; ++k) row[5 + k / 8] |= static_cast<uint8_t>(1u << (k % 8));
  return row;
}

// The RC4 keystream that masks the header's 128 bytes at 0x18.
void MaskHeader(uint8_t* area, size_t length) {
  const uint8_t key[4] = {0xC7, 0xDA, 0x39, 0x6B};
  std::array<uint8_t, 256> s;
  for (int i = 0; i < 256; ++i) s[i] = static_cast<uint8_t>(i);
  for (int i = 0, j = 0; i < 256; ++i) {
    j = (j + s[i] + key[i % 4]) & 0xFF;
    std::swap(s[i], s[j]);
  }
  // The stream is XORed in, so running it a second time over the same bytes would restore them.
  for (size_t k = 0, i = 0, j = 0; k < length; ++k) {
    i = (i + 1) & 0xFF;
    j = (j + s[i]) & 0xFF;
    std::swap(s[i], s[j]);
    area[k] ^= s[(s[i] + s[j]) & 0xFF];
  }
}

Bytes HeaderPage() {
  Bytes p(kPage, 0);
  p[0] = 0x00;
  p[1] = 0x01;
  // 16 bytes take in the string's closing zero and end right before the version byte at 0x14.
  std::memcpy(&p[4], "Standard Jet DB", 16);
  p[0x14] = 0x01;  // Jet 4
  // These two fields lie inside the masked range, so they have to be set before MaskHeader runs.
  Put16(&p[0x3C], 1252);
  Put16(&p[0x6E], 0x0409);
  // database key at 0x3E, password at 0x42 and creation date at 0x72 stay zero
  MaskHeader(&p[0x18], 128);
  return p;
}

// Long values stored outside the rows, on pages owned by "LVAL".
class LongValues {
 public:
  // `firstPage` is the file page number that pages_[0] will get. Stored pointers rely on it, so
  // the pages must be written there, together and in order.
  explicit LongValues(uint32_t firstPage) : first_(firstPage) {}

  // The 12-byte field of a value (followed by the value itself when it is inline).
  Bytes Store(const Bytes& value) {
    Bytes field;
    const uint32_t length = static_cast<uint32_t>(value.size());
    // Length picks the form: up to 64 bytes stays in the row, up to 4080 becomes one row on a long
    // value page, and more is split into a chain. The top two bits of the length field record
    // which, with neither set for a chain.
    if (value.size() <= kMaxInline) {
      Append32(field, length | 0x80000000u);
      Append32(field, 0), Append32(field, 0);
      field.insert(field.end(), value.begin(), value.end());
    } else if (value.size() <= kMaxRow) {
      // Values share the last page while there is room, even if that page holds the tail of a
      // chain.
      if (pages_.empty() || !pages_.back().Fits(value.size())) NewPage();
      const int row = pages_.back().Add(value);
      Append32(field, length | 0x40000000u);
      Append32(field, Pointer(LastPage(), static_cast<uint32_t>(row)));
      Append32(field, 0);
    } else {
      // A chain on fresh consecutive pages, each piece row 0 of its page.
      const size_t pieces = (value.size() + kMaxChainPiece - 1) / kMaxChainPiece;
      // Read before the loop adds pages, so it is the number the first new page will receive. A
      // value of 10000 bytes takes 3 pieces: 4076, 4076 and 1848.
      const uint32_t firstPiece = first_ + static_cast<uint32_t>(pages_.size());
      for (size_t k = 0; k < pieces; ++k) {
        NewPage();
        const size_t begin = k * kMaxChainPiece, end = std::min(value.size(), begin + kMaxChainPiece);
        Bytes row;
        // The next page can be named before it exists because the next pass adds it immediately. A
        // link of 0 ends the chain.
        Append32(row, k + 1 < pieces ? Pointer(LastPage() + 1, 0) : 0);
        row.insert(row.end(), value.begin() + static_cast<long>(begin), value.begin() + static_cast<long>(end));
        pages_.back().Add(row);
      }
      Append32(field, length);
      Append32(field, Pointer(firstPiece, 0));
      Append32(field, 0);
    }
    return field;
  }
  const std::vector<Page>& pages() const { return pages_; }

 private:
  void NewPage() { pages_.emplace_back(0x01, 0x4C41564C /* "LVAL" */); }
  uint32_t LastPage() const { return first_ + static_cast<uint32_t>(pages_.size()) - 1; }
  uint32_t first_;
  std::vector<Page> pages_;
};

// These numbers have to match the order of the append calls at the end of BuildImageDatabase.
constexpr uint32_t kMapPage = 1, kCatalogTdef = 2, kCatalogData = 3, kImagesTdef = 4, kFirstLval = 5;
constexpr uint32_t kMaxMapPages = 512;  // one inline usage map

}  // namespace

// `file` is left untouched when this fails, since it is cleared only after the last check.
bool BuildImageDatabase(const std::vector<ImageRow>& rows, std::vector<uint8_t>& file, std::string& error) {
  const TableLayout images = Layout({{u"ImageName", Text, 510}, {u"ImageFile", Ole, 0}});
  LongValues lval(kFirstLval);
  std::vector<Bytes> imageRows;
  for (size_t i = 0; i < rows.size(); ++i) {
    const ImageRow& r = rows[i];
    // Counts UTF-16 units, so a character outside the basic plane uses two of the 255.
    if (r.name.size() > 255) {
      error = "row " + std::to_string(i + 1) + ": the name is longer than 255 characters";
      return false;
    }
    if (r.bytes.size() >= kMaxValue) {
      error = "row " + std::to_string(i + 1) + ": the picture is larger than 256 MB";
      return false;
    }
    // Store adds pages to `lval` as a side effect, and the row keeps the resulting pointer. All
    // rows must therefore be encoded before firstData can be computed.
    imageRows.push_back(MakeRow(images, {}, {EncodeText(r.name), lval.Store(r.bytes)}));
  }
  // Table rows go on the pages after the long values, contiguous for one usage map.
  const uint32_t firstData = kFirstLval + static_cast<uint32_t>(lval.pages().size());
  std::vector<Page> data;
  for (const Bytes& row : imageRows) {
    // A row holds at most 510 bytes of name and 76 of picture field plus a few bytes around them,
    // so it always fits on a fresh page.
    if (data.empty() || !data.back().Fits(row.size())) data.emplace_back(0x01, kImagesTdef);
    data.back().Add(row);
  }
  if (data.empty()) data.emplace_back(0x01, kImagesTdef);  // an empty table still owns a page
  // The limit is on pages of table rows; pages holding large pictures are not counted.
  if (data.size() > kMaxMapPages) {
    error = "too many rows for one table (" + std::to_string(rows.size()) + ")";
    return false;
  }

  // Row numbers matter here: the table definitions below point at rows 1 to 4 of this page.
  Page maps(0x01, 0);
  maps.Add(UsageMap(0, 0));                                               // 0: global
  maps.Add(UsageMap(kCatalogData, 1));                                    // 1: catalog pages
  maps.Add(UsageMap(kCatalogData, 0));                                    // 2: catalog free space
  maps.Add(UsageMap(firstData, static_cast<uint32_t>(data.size())));      // 3: image pages
  maps.Add(UsageMap(firstData, 0));                                       // 4: image free space

  const TableLayout catalog = Layout({{u"Connect", Memo, 0}, {u"Database", Memo, 0}, {u"DateCreate", Date, 8},
                                      {u"DateUpdate", Date, 8}, {u"Flags", Int32, 4}, {u"ForeignName", Text, 510},
                                      {u"Id", Int32, 4}, {u"Lv", Ole, 0}, {u"LvExtra", Ole, 0}, {u"LvModule", Ole, 0},
                                      {u"LvProp", Ole, 0}, {u"Name", Text, 510}, {u"Owner", Binary, 255},
                                      {u"ParentId", Int32, 4}, {u"RmtInfoLong", Ole, 0}, {u"RmtInfoShort", Binary, 255},
                                      {u"Type", Int16, 2}});
  struct CatalogRow {
    const char16_t* name;
    uint32_t id, parent, flags;
    uint16_t type;
  };
  // A table's id is the page number of its definition, and its parent is the id of the "Tables"
  // entry.
  const CatalogRow objects[] = {{u"Tables", 0x0F000001, 0x0F000000, 0, 3},
                                {u"MSysObjects", kCatalogTdef, 0x0F000001, 0x80000002, 1},
                                {u"tbl_Images", kImagesTdef, 0x0F000001, 0, 1}};
  Page catalogData(0x01, kCatalogTdef);
  for (const CatalogRow& o : objects) {
    Bytes fixed;
    AppendDouble(fixed, kFixedDate), AppendDouble(fixed, kFixedDate);
    // Must follow the order of the catalog's fixed columns: two dates, Flags, Id, ParentId, Type.
    Append32(fixed, o.flags), Append32(fixed, o.id), Append32(fixed, o.parent), Append16(fixed, o.type);
    std::vector<std::optional<Bytes>> values(catalog.columns.size());
    // 11 is the index of "Name" in the column list above, and moves if a column is added before
    // it. The other variable columns stay null.
    values[11] = EncodeText(o.name);
    catalogData.Add(MakeRow(catalog, fixed, values));
  }

  file.clear();
  file.reserve((firstData + data.size()) * kPage);
  auto append = [&file](const Bytes& page) { file.insert(file.end(), page.begin(), page.end()); };
  // Appending fixes the page numbers: header 0, maps 1, catalog definition 2, catalog rows 3,
  // picture table definition 4, then the long values from 5 and the table rows from firstData.
  append(HeaderPage());
  append(maps.bytes());
  append(MakeTdef(catalog, 0x53, 3, Pointer(kMapPage, 1), Pointer(kMapPage, 2)));
  append(catalogData.bytes());
  append(MakeTdef(images, 0x4E, static_cast<uint32_t>(rows.size()), Pointer(kMapPage, 3), Pointer(kMapPage, 4)));
  for (const Page& p : lval.pages()) append(p.bytes());
  for (const Page& p : data) append(p.bytes());
  return true;
}

// The path is not touched unless the whole database was built; after that an existing file is
// replaced.
bool WriteImageDatabase(const std::filesystem::path& path, const std::vector<ImageRow>& rows, std::string& error) {
  std::vector<uint8_t> file;
  if (!BuildImageDatabase(rows, file, error)) return false;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  // A failed open leaves the stream in a failed state and makes the write do nothing, so this one
  // test covers both.
  if (!out) {
    error = "cannot write " + path.string();
    return false;
  }
  return true;
}

}  // namespace jet
