/*
 * Joins the files of a folder into one container with an index of fixed-size records, and splits
 * such a pair back into files. Packing sorts the names, then for each file copies its bytes and
 * appends its record, so container and index share one order. Unpacking depends on that order: it
 * reads the whole index first, then walks the container once, taking each record's length in turn.
 * Failures travel up as a Status with a readable reason, and the small name functions at the end
 * link a dialog title to the package's file names.
 */
#include "templates/user_template_package.h"

#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

#include "common/paths.h"
#include "records/cp1252.h"

namespace templates {
namespace fs = std::filesystem;

namespace {

records::Status Fail(const std::string& why) { return records::Status::Error(why); }

// Stores the low byte first whatever the machine's byte order. Going through uint32_t keeps the
// shifts well defined for negatives: -2 becomes FE FF FF FF.
void PutI32(uint8_t* p, int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(u >> (8 * i));
}
int32_t GetI32(const uint8_t* p) {
  uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(p[i]) << (8 * i);
  return static_cast<int32_t>(u);
}

// Closes the file on every early return but drops fclose's result, so code that must know whether
// its writes succeeded releases the handle and closes it itself.
struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f) std::fclose(f);
  }
};
using File = std::unique_ptr<std::FILE, FileCloser>;
File OpenFile(const fs::path& p, const char* mode) { return File(std::fopen(p.c_str(), mode)); }

std::string Shown(const fs::path& p) { return p.filename().string(); }

// A file's name on disk as the code-page bytes the index stores, or nothing when the code
// page cannot hold it.
std::optional<std::string> StoredName(const fs::path& p) {
  bool lossless = false;
  std::string bytes = records::ToCp1252(QString::fromStdString(p.filename().string()), &lossless);
  if (!lossless) return std::nullopt;
  return bytes;
}

// Copies `length` bytes from `in` to `out` (either may be null: nothing is read or
// written on that side) in whole blocks and one remainder.
records::Status CopyBytes(std::FILE* in, std::FILE* out, uint64_t length, const PumpMessages& pump) {
  std::array<uint8_t, kCopyChunkSize> chunk{};
  while (length > 0) {
    // 2500 bytes go as 1024, 1024 and 452, and the pump runs before the two full blocks only. With
    // no output the bytes are still read, which moves the container on to the next file.
    const size_t n = static_cast<size_t>(std::min<uint64_t>(length, kCopyChunkSize));
    if (n == kCopyChunkSize && pump) pump();
    if (std::fread(chunk.data(), 1, n, in) != n) return Fail("the container ends early");
    if (out && std::fwrite(chunk.data(), 1, n, out) != n) return Fail("a file could not be written");
    length -= n;
  }
  return {};
}

}  // namespace

records::Status EncodeIndexRecord(const IndexRecord& r, std::array<uint8_t, kIndexRecordSize>& out) {
  const size_t n = r.FileName.size();
  if (n > kMaxPackedNameLength)
    return Fail("the name \"" + r.FileName + "\" is longer than " + std::to_string(kMaxPackedNameLength) + " characters");
  // Clearing first makes the bytes after the offset zero. The offset follows the name directly, so
  // its place varies: a 10-character name fills bytes 6 to 15 and the offset 16 to 19. At 118
  // characters the offset ends exactly at byte 127.
  out.fill(0);
  PutI32(out.data(), r.Length);
  out[4] = static_cast<uint8_t>(n & 0xFF);
  out[5] = static_cast<uint8_t>(n >> 8);
  std::memcpy(out.data() + 6, r.FileName.data(), n);
  PutI32(out.data() + 6 + n, r.Offset);
  return {};
}

records::Status DecodeIndexRecord(std::span<const uint8_t, kIndexRecordSize> b, IndexRecord& out) {
  const size_t n = static_cast<size_t>(b[4]) | (static_cast<size_t>(b[5]) << 8);
  // Must come before the name and offset are read: a larger length would put the offset past the
  // 128 bytes. On refusal the output record is untouched.
  if (n > kMaxPackedNameLength) return Fail("a name length of " + std::to_string(n) + " does not fit its record");
  out.Length = GetI32(b.data());
  out.FileName.assign(reinterpret_cast<const char*>(b.data() + 6), n);
  out.Offset = GetI32(b.data() + 6 + n);
  return {};
}

bool IsPlainPackedName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // The explicit length of 4 keeps the NUL in the set; built from the literal alone, the view
  // would end before it.
  return name.find_first_of(std::string_view("\\/:\0", 4)) == std::string_view::npos;
}

QString UserTemplateBaseName(const QString& title) {
  static const QString kMark = QStringLiteral("QMR Template");
  QString t = title;
  const qsizetype len = t.size();
  // The mark's 12 characters plus a four-character ending such as ".qmr" make the 16 tested here.
  // "Trip.qmr" fails the test, loses its ending and becomes "Trip QMR Template.qmr".
  const bool marked = len >= 16 && t.mid(len - 16, 12) == kMark;
  if (!marked) {
    if (len >= 4 && t[len - 4] == u'.') t.chop(4);
    t += QStringLiteral(" QMR Template.qmr");
  }
  // The final chop removes four characters whatever they are, so a title with no dot, or with one
  // at its very end, first gets an ending to lose.
  const qsizetype dot = t.lastIndexOf(u'.');
  if (dot < 0 || dot == t.size() - 1) t += QStringLiteral(".qmr");
  t.chop(4);
  return t;
}

records::Status PackUserTemplate(const fs::path& folder, const fs::path& container, const fs::path& index,
                                 files::ReplacementGroup& replacement, const PumpMessages& pump,
                                 std::vector<IndexRecord>* records) {
  std::error_code ec;
  std::vector<fs::path> listed;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec)) listed.push_back(it->path());
  if (ec) return Fail("the folder " + folder.string() + " cannot be listed");
  std::sort(listed.begin(), listed.end(), [](const fs::path& a, const fs::path& b) {
    const QString x = QString::fromStdString(a.filename().string()), y = QString::fromStdString(b.filename().string());
    // Names that differ only in letter case compare equal here, so a case-sensitive comparison
    // settles them and the order does not depend on how the folder was listed.
    const int c = x.compare(y, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : x < y;
  });

  const fs::path containerNew = replacement.Stage(container), indexNew = replacement.Stage(index);
  File qmr = containerNew.empty() ? File() : OpenFile(containerNew, "wb");
  File idx = indexNew.empty() ? File() : OpenFile(indexNew, "wb");
  // A failed staging gives an empty path and so a null file, which lets this one test cover both
  // staging and opening.
  if (!qmr || !idx) return Fail("the package cannot be created beside " + Shown(container));
  std::vector<IndexRecord> written;
  // Positions count from 1: files of 100 and 50 bytes are recorded at 1 and 101. An empty file
  // takes no room, so the next file gets the same position.
  int64_t position = 1;
  for (const fs::path& p : listed) {
    if (pump) pump();
    const auto name = StoredName(p);
    if (!name) return Fail("the name " + Shown(p) + " cannot be stored");
    File in = OpenFile(p, "rb");
    const auto size = fs::file_size(p, ec);
    if (!in || ec) return Fail("the file " + Shown(p) + " cannot be read");
    // The file's last byte must have a position that fits in 32 bits, which also keeps the
    // narrowing casts below from losing anything.
    if (position + static_cast<int64_t>(size) - 1 > INT32_MAX) return Fail("the package grows beyond 2 GB");
    IndexRecord r{static_cast<int32_t>(size), *name, static_cast<int32_t>(position)};
    std::array<uint8_t, kIndexRecordSize> bytes{};
    if (records::Status s = EncodeIndexRecord(r, bytes); !s) return s;
    // Copies exactly the size measured above, so record and container agree even if the file grows
    // meanwhile; if it shrinks, the short read fails the whole pack.
    if (records::Status s = CopyBytes(in.get(), qmr.get(), size, pump); !s) return s;
    if (std::fwrite(bytes.data(), 1, bytes.size(), idx.get()) != bytes.size()) return Fail("the index cannot be written");
    position += static_cast<int64_t>(size);
    written.push_back(std::move(r));
  }
  // Every buffered byte reaches the file, and each close is checked: a full disk may show
  // only there.
  const bool qmrClosed = std::fclose(qmr.release()) == 0, idxClosed = std::fclose(idx.release()) == 0;
  // Both closes have run by now, so a failure of the first does not leave the second file open.
  if (!qmrClosed || !idxClosed) return Fail("the package cannot be written beside " + Shown(container));
  if (records) *records = std::move(written);
  return {};
}

records::Status ReadUserTemplateIndex(const fs::path& index, uint64_t containerSize, std::vector<IndexRecord>& out) {
  File idx = OpenFile(index, "rb");
  if (!idx) return Fail("the index " + Shown(index) + " cannot be read");
  std::vector<IndexRecord> records;
  std::array<uint8_t, kIndexRecordSize> bytes{};
  uint64_t total = 0;
  while (std::fread(bytes.data(), 1, bytes.size(), idx.get()) == bytes.size()) {
    IndexRecord r;
    const std::string where = "index record " + std::to_string(records.size() + 1) + ": ";
    if (records::Status s = DecodeIndexRecord(bytes, r); !s) return Fail(where + s.message());
    if (r.Length < 0) return Fail(where + "a negative length");
    total += static_cast<uint64_t>(r.Length);
    // Tested after each record, so the sum stays far from wrapping. With a 150-byte container,
    // lengths 100 and 60 fail at record 2, while a smaller sum than the container's size is
    // accepted.
    if (total > containerSize) return Fail(where + "the files reach past the end of the container");
    records.push_back(std::move(r));
  }
  // Handed over only at the end, so a refused index leaves the caller's vector as it was.
  out = std::move(records);
  return {};
}

records::Status UnpackUserTemplate(const fs::path& container, const fs::path& index, const fs::path& folder,
                          const PumpMessages& pump, std::vector<std::string>* written) {
  std::error_code ec;
  const auto size = fs::file_size(container, ec);
  if (ec) return Fail("the container " + Shown(container) + " cannot be read");
  std::vector<IndexRecord> records;
  // Runs before any output file is opened. A read or write error later in the loop can still leave
  // earlier files in the folder, which the caller has to remove.
  if (records::Status s = ReadUserTemplateIndex(index, size, records); !s) return s;
  File qmr = OpenFile(container, "rb");
  if (!qmr) return Fail("the container " + Shown(container) + " cannot be read");
  std::vector<std::string> names;
  for (const IndexRecord& r : records) {
    File out;
    if (IsPlainPackedName(r.FileName)) {
      const QString name = records::FromCp1252(r.FileName);
      // Opening with "wb" empties an existing file, so when two records carry one name the later
      // one's bytes remain.
      out = OpenFile(folder / name.toStdString(), "wb");
    }
    // A file that cannot be created is lost; its bytes are still passed over.
    if (records::Status s = CopyBytes(qmr.get(), out.get(), static_cast<uint64_t>(r.Length), pump); !s) return s;
    // A name is reported only once its file has closed without error; a failed close leaves it out
    // of the list but does not stop the unpacking.
    if (out) {
      const bool ok = std::fclose(out.release()) == 0;
      if (ok) names.push_back(records::FromCp1252(r.FileName).toStdString());
    }
  }
  if (written) *written = std::move(names);
  return {};
}

std::optional<QString> PackageStem(const QString& chosen) {
  const QString e = common::GetFileExtension(chosen);
  // Cuts only the three letters and keeps the dot: "Trip.qmr" gives "Trip.", to which callers
  // append "qmr" or "idx" directly.
  const QString s = chosen.left(chosen.size() - 3);
  auto exists = [&](const char* ext) { return QFileInfo(s + QLatin1String(ext)).isFile(); };
  bool ok = false;
  if (e == QLatin1String("qmr")) ok = exists("idx");
  else if (e == QLatin1String("idx")) ok = exists("qmr");
  else ok = exists("qmr") && exists("idx");
  if (!ok) return std::nullopt;
  return s;
}

QString UserTemplateMasterName(const QString& title) {
  const qsizetype n = title.trimmed().size();
  // "Trip QMR Template.qmr" gives "sMaster Trip QMR Template.Dat". The lower bound of 0 stops a
  // title under four characters from producing a negative count, leaving an empty middle part.
  return QStringLiteral("sMaster ") + title.left(std::max<qsizetype>(0, n - 4)) + QStringLiteral(".Dat");
}

}  // namespace templates
