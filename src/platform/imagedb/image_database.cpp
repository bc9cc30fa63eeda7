#include "platform/imagedb/image_database.h"

#include <cstring>
#include <system_error>

#include "platform/imagedb/isolated_run.h"
#include "platform/imagedb/mdb_engine.h"

namespace imagedb {
namespace {

using detail::MdbEngine;

void SetError(std::string* error, const std::string& message) {
  if (error) *error = message;
}

// The child's answers travel as length-prefixed pieces.
void PutBytes(std::string& out, const char* data, size_t size) {
  const uint64_t n = size;
  out.append(reinterpret_cast<const char*>(&n), sizeof n);
  out.append(data, size);
}
void PutName(std::string& out, const QString& name) {
  const QByteArray utf8 = name.toUtf8();
  PutBytes(out, utf8.data(), static_cast<size_t>(utf8.size()));
}

class Pieces {
 public:
  explicit Pieces(const std::string& s) : s_(s) {}
  bool Next(std::string_view& piece) {
    uint64_t n = 0;
    if (s_.size() - at_ < sizeof n) return false;
    std::memcpy(&n, s_.data() + at_, sizeof n);
    at_ += sizeof n;
    if (n > s_.size() - at_) return false;
    piece = std::string_view(s_).substr(at_, n);
    at_ += n;
    return true;
  }
  bool Byte(char& c) {
    if (at_ >= s_.size()) return false;
    c = s_[at_++];
    return true;
  }
  bool Done() const { return at_ == s_.size(); }

 private:
  const std::string& s_;
  size_t at_ = 0;
};

QString NameOf(std::string_view piece) { return QString::fromUtf8(piece.data(), static_cast<qsizetype>(piece.size())); }
std::vector<uint8_t> BytesOf(std::string_view piece) { return std::vector<uint8_t>(piece.begin(), piece.end()); }

// Opens the file in the child and runs `work` on the open table.
bool InChild(const std::filesystem::path& path, const std::function<bool(MdbEngine&, std::string&, std::string&)>& work,
             std::string& out, std::string& error) {
  return detail::RunIsolated(
      [&](std::string& result, std::string& message) {
        MdbEngine engine;
        return engine.Open(path, message) && work(engine, result, message);
      },
      out, error);
}

}  // namespace

// Files up to this size are read whole when opened, so the lookups that follow (an icon
// strip asks for every row) cost no further child process.
uintmax_t g_readWholeUpTo = 16u << 20;

struct CachedRow {
  bool ok = false;
  std::vector<uint8_t> bytes;  // the picture, or the message why it cannot be read
};

struct ImageDatabase::State {
  std::filesystem::path path;
  std::vector<QString> names;  // read when the file was opened
  std::vector<CachedRow> rows;  // every picture too, for a small file
  bool cached = false;
};

ImageDatabase::ImageDatabase() = default;
ImageDatabase::~ImageDatabase() = default;

bool ImageDatabase::Open(const std::filesystem::path& path, std::string* error) {
  Close();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    SetError(error, "database not found: " + path.string());
    return false;
  }
  const bool whole = std::filesystem::file_size(path, ec) <= g_readWholeUpTo;
  std::string out, message;
  const bool ok = InChild(
      path,
      [whole](MdbEngine& engine, std::string& result, std::string&) {
        engine.Scan([&](const QString& name) {
          PutName(result, name);
          if (whole) {
            std::vector<uint8_t> picture;
            std::string why;
            const bool read = engine.ReadPicture(picture, why);
            result.push_back(read ? 1 : 0);
            if (read) PutBytes(result, reinterpret_cast<const char*>(picture.data()), picture.size());
            else PutBytes(result, why.data(), why.size());
          }
          return true;
        });
        return true;
      },
      out, message);
  auto state = std::make_unique<State>();
  state->path = path;
  state->cached = whole;
  Pieces pieces(out);
  bool garbage = false;
  for (std::string_view piece; ok && !garbage && pieces.Next(piece);) {
    state->names.push_back(NameOf(piece));
    if (!whole) continue;
    char flag = 0;
    std::string_view bytes;
    garbage = !pieces.Byte(flag) || !pieces.Next(bytes);
    state->rows.push_back({flag == 1, BytesOf(bytes)});
  }
  if (!ok || garbage || !pieces.Done()) {
    SetError(error, ok ? path.filename().string() + ": the database reader answered garbage" : message);
    return false;
  }
  state_ = std::move(state);
  return true;
}

void ImageDatabase::Close() { state_.reset(); }

void ImageDatabase::SetReadWholeLimit(uintmax_t bytes) { g_readWholeUpTo = bytes; }

bool ImageDatabase::IsOpen() const { return state_ != nullptr; }

bool ImageDatabase::ListImageNames(std::vector<QString>& names, std::string* error) {
  if (!state_) {
    SetError(error, "no database is open");
    return false;
  }
  names = state_->names;
  return true;
}

int ImageDatabase::RecordCount() { return state_ ? static_cast<int>(state_->names.size()) : 0; }

Lookup ImageDatabase::FetchImage(const QString& name, std::vector<uint8_t>& bytes, std::string* error, Match match) {
  bytes.clear();
  if (!state_) {
    SetError(error, "no database is open");
    return Lookup::Error;
  }
  const Qt::CaseSensitivity cs = match == Match::Exact ? Qt::CaseSensitive : Qt::CaseInsensitive;
  int row = -1;  // the first matching row, known from the names read at opening
  for (size_t i = 0; i < state_->names.size() && row < 0; ++i)
    if (state_->names[i].compare(name, cs) == 0) row = static_cast<int>(i);
  if (row < 0) return Lookup::NotFound;
  if (state_->cached) {
    const CachedRow& r = state_->rows[static_cast<size_t>(row)];
    if (!r.ok) {
      SetError(error, std::string(r.bytes.begin(), r.bytes.end()));
      return Lookup::Error;
    }
    bytes = r.bytes;
    return Lookup::Found;
  }
  std::string out, message;
  const bool ok = InChild(
      state_->path,
      [row](MdbEngine& engine, std::string& result, std::string& msg) {
        int i = 0;
        bool read = false, found = false;
        engine.Scan([&](const QString&) {
          if (i++ != row) return true;
          found = true;
          std::vector<uint8_t> picture;
          read = engine.ReadPicture(picture, msg);
          result.assign(picture.begin(), picture.end());
          return false;
        });
        if (!found) msg = "the database changed while it was read";
        return found && read;
      },
      out, message);
  if (!ok) {
    SetError(error, message);
    return Lookup::Error;
  }
  bytes.assign(out.begin(), out.end());
  return Lookup::Found;
}

bool ImageDatabase::ReadAll(std::vector<Row>& rows, std::string* error) {
  if (!state_) {
    SetError(error, "no database is open");
    return false;
  }
  if (state_->cached) {
    std::vector<Row> all;
    for (size_t i = 0; i < state_->names.size(); ++i) {
      const CachedRow& r = state_->rows[i];
      if (!r.ok) {
        SetError(error, std::string(r.bytes.begin(), r.bytes.end()));
        return false;
      }
      all.push_back({state_->names[i], r.bytes});
    }
    rows = std::move(all);
    return true;
  }
  std::string out, message;
  const bool ok = InChild(
      state_->path,
      [](MdbEngine& engine, std::string& result, std::string& msg) {
        bool whole = true;
        engine.Scan([&](const QString& name) {
          std::vector<uint8_t> picture;
          if (!engine.ReadPicture(picture, msg)) return whole = false;
          PutName(result, name);
          PutBytes(result, reinterpret_cast<const char*>(picture.data()), picture.size());
          return true;
        });
        return whole;
      },
      out, message);
  if (!ok) {
    SetError(error, message);
    return false;
  }
  std::vector<Row> all;
  Pieces pieces(out);
  for (std::string_view name, bytes; pieces.Next(name);) {
    if (!pieces.Next(bytes)) break;
    all.push_back({NameOf(name), BytesOf(bytes)});
  }
  if (!pieces.Done()) {
    SetError(error, state_->path.filename().string() + ": the database reader answered garbage");
    return false;
  }
  rows = std::move(all);
  return true;
}

bool ListImageNames(const std::filesystem::path& path, std::vector<QString>& names, std::string* error) {
  ImageDatabase db;
  return db.Open(path, error) && db.ListImageNames(names, error);
}

Lookup FetchImage(const std::filesystem::path& path, const QString& name, std::vector<uint8_t>& bytes, std::string* error,
                  Match match) {
  ImageDatabase db;
  if (!db.Open(path, error)) return Lookup::Error;
  return db.FetchImage(name, bytes, error, match);
}

}  // namespace imagedb
