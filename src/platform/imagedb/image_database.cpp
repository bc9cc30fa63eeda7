#include "platform/imagedb/image_database.h"

#include <mdbtools.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <system_error>

namespace imagedb {
namespace {

constexpr const char* kTable = "tbl_Images";
constexpr size_t kHeader = 12;             // the stored field of a long value
constexpr uint32_t kLengthMask = 0x3FFFFFFF;

void SetError(std::string* error, std::string message) {
  if (error) *error = std::move(message);
}

bool SameName(const char* a, const char* b) { return g_ascii_strcasecmp(a, b) == 0; }

}  // namespace

struct ImageDatabase::State {
  MdbHandle* mdb = nullptr;
  MdbTableDef* table = nullptr;
  std::filesystem::path path;
  int nameColumn = 0, fileColumn = 0;  // 1-based, as the binding counts
  std::vector<char> nameBuffer = std::vector<char>(MDB_BIND_SIZE + 1);
  std::vector<char> fileBuffer = std::vector<char>(MDB_BIND_SIZE + 1);
  int nameLength = 0, fileLength = 0;

  ~State() {
    if (table) mdb_free_tabledef(table);
    if (mdb) mdb_close(mdb);
  }

  std::string Where() const { return path.filename().string(); }

  // Calls visit(name) for each row in order until it returns false.
  bool Scan(const std::function<bool(const QString&)>& visit, std::string* error) {
    if (!table) {
      SetError(error, "no database is open");
      return false;
    }
    mdb_rewind_table(table);
    while (mdb_fetch_row(table)) {
      const int n = std::max(0, std::min<int>(nameLength, MDB_BIND_SIZE));
      if (!visit(QString::fromUtf8(nameBuffer.data(), n))) break;
    }
    return true;
  }

  // The picture of the row just fetched.
  bool ReadPicture(std::vector<uint8_t>& bytes, std::string* error) {
    bytes.clear();
    if (fileLength <= 0) return true;  // a null field holds no picture
    if (static_cast<size_t>(fileLength) < kHeader) {
      SetError(error, Where() + ": a picture field is damaged");
      return false;
    }
    uint8_t header[kHeader];
    std::memcpy(header, fileBuffer.data(), kHeader);
    const uint32_t declared = (header[0] | header[1] << 8 | header[2] << 16 | static_cast<uint32_t>(header[3]) << 24) & kLengthMask;
    MdbColumn* col = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, fileColumn - 1));
    size_t size = 0;
    void* data = mdb_ole_read_full(mdb, col, &size);
    if (data) bytes.assign(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    std::free(data);
    if (bytes.size() != declared) {
      SetError(error, Where() + ": a picture is cut short (" + std::to_string(bytes.size()) + " of " +
                          std::to_string(declared) + " bytes)");
      bytes.clear();
      return false;
    }
    return true;
  }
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
  auto state = std::make_unique<State>();
  state->path = path;
  state->mdb = mdb_open(path.c_str(), MDB_NOFLAGS);
  if (!state->mdb) {
    SetError(error, "not a readable database: " + path.string());
    return false;
  }
  if (!mdb_read_catalog(state->mdb, MDB_TABLE)) {
    SetError(error, state->Where() + ": its catalog cannot be read");
    return false;
  }
  state->table = mdb_read_table_by_name(state->mdb, const_cast<gchar*>(kTable), MDB_TABLE);
  if (!state->table || !mdb_read_columns(state->table)) {
    SetError(error, state->Where() + ": no table " + kTable);
    return false;
  }
  for (unsigned i = 0; i < state->table->num_cols; ++i) {
    auto* col = static_cast<MdbColumn*>(g_ptr_array_index(state->table->columns, i));
    if (SameName(col->name, "ImageName") && col->col_type == MDB_TEXT) state->nameColumn = static_cast<int>(i) + 1;
    if (SameName(col->name, "ImageFile") && col->col_type == MDB_OLE) state->fileColumn = static_cast<int>(i) + 1;
  }
  if (!state->nameColumn || !state->fileColumn) {
    SetError(error, state->Where() + ": the table lacks the text field ImageName or the picture field ImageFile");
    return false;
  }
  mdb_bind_column(state->table, state->nameColumn, state->nameBuffer.data(), &state->nameLength);
  mdb_bind_column(state->table, state->fileColumn, state->fileBuffer.data(), &state->fileLength);
  state_ = std::move(state);
  return true;
}

void ImageDatabase::Close() { state_.reset(); }

bool ImageDatabase::IsOpen() const { return state_ != nullptr; }

bool ImageDatabase::ListImageNames(std::vector<QString>& names, std::string* error) {
  std::vector<QString> found;
  if (!state_) {
    SetError(error, "no database is open");
    return false;
  }
  if (!state_->Scan([&](const QString& n) { return found.push_back(n), true; }, error)) return false;
  names = std::move(found);
  return true;
}

int ImageDatabase::RecordCount() {
  int count = 0;
  if (state_) state_->Scan([&](const QString&) { return ++count, true; }, nullptr);
  return count;
}

Lookup ImageDatabase::FetchImage(const QString& name, std::vector<uint8_t>& bytes, std::string* error, Match match) {
  bytes.clear();
  if (!state_) {
    SetError(error, "no database is open");
    return Lookup::Error;
  }
  const Qt::CaseSensitivity cs = match == Match::Exact ? Qt::CaseSensitive : Qt::CaseInsensitive;
  Lookup result = Lookup::NotFound;
  state_->Scan(
      [&](const QString& n) {
        if (n.compare(name, cs) != 0) return true;
        result = state_->ReadPicture(bytes, error) ? Lookup::Found : Lookup::Error;
        return false;
      },
      error);
  return result;
}

bool ImageDatabase::ReadAll(std::vector<Row>& rows, std::string* error) {
  std::vector<Row> all;
  bool whole = true;
  if (!state_) {
    SetError(error, "no database is open");
    return false;
  }
  state_->Scan(
      [&](const QString& n) {
        Row r{n, {}};
        if (!state_->ReadPicture(r.bytes, error)) return whole = false;
        all.push_back(std::move(r));
        return true;
      },
      error);
  if (!whole) return false;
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
