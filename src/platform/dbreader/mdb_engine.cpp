/*
 * Reads names and pictures from the image table of a database through the mdbtools library. Open
 * checks the table and binds two of its columns to buffers in State; Scan then fetches row after
 * row into those buffers and hands each name to the visitor. ReadPicture follows the picture field
 * of the row fetched last, so the order is Open, Scan, and ReadPicture from within the visitor.
 */
#include "platform/dbreader/mdb_engine.h"

#include <mdbtools.h>

#include <algorithm>
#include <cstring>

namespace dbreader {
namespace {

constexpr const char* kTable = "tbl_Images";
constexpr size_t kHeader = 12;  // the stored field of a long value
constexpr uint32_t kLengthMask = 0x3FFFFFFF;
constexpr uint32_t kMaxPicture = 64u << 20;  // far above any picture the program stores

bool SameName(const char* a, const char* b) { return g_ascii_strcasecmp(a, b) == 0; }

}  // namespace

struct MdbEngine::State {
  MdbHandle* mdb = nullptr;
  MdbTableDef* table = nullptr;
  std::string file;
  int nameColumn = 0, fileColumn = 0;  // 1-based, as the binding counts
  // The library keeps the addresses of these buffers and lengths once they are bound, so the
  // vectors must not be resized and the State must stay where it is on the heap.
  std::vector<char> nameBuffer = std::vector<char>(MDB_BIND_SIZE + 1);
  std::vector<char> fileBuffer = std::vector<char>(MDB_BIND_SIZE + 1);
  int nameLength = 0, fileLength = 0;

  ~State() {
    // The table definition refers to the database handle, so it is freed before the handle is
    // closed.
    if (table) mdb_free_tabledef(table);
    if (mdb) mdb_close(mdb);
  }
};

MdbEngine::MdbEngine() = default;
MdbEngine::~MdbEngine() = default;

bool MdbEngine::Open(const std::filesystem::path& path, std::string& error) {
  // Everything is built in a local State and moved into `state_` at the end. A failed Open frees
  // what it had opened and leaves a database opened earlier in use.
  auto s = std::make_unique<State>();
  s->file = path.filename().string();
  s->mdb = mdb_open(path.c_str(), MDB_NOFLAGS);
  if (!s->mdb) {
    error = "not a readable database: " + path.string();
    return false;
  }
  if (!mdb_read_catalog(s->mdb, MDB_TABLE)) {
    error = s->file + ": its catalog cannot be read";
    return false;
  }
  s->table = mdb_read_table_by_name(s->mdb, const_cast<gchar*>(kTable), MDB_TABLE);
  if (!s->table || !mdb_read_columns(s->table)) {
    error = s->file + ": no table " + kTable;
    return false;
  }
  for (unsigned i = 0; i < s->table->num_cols; ++i) {
    auto* col = static_cast<MdbColumn*>(g_ptr_array_index(s->table->columns, i));
    if (SameName(col->name, "ImageName") && col->col_type == MDB_TEXT) s->nameColumn = static_cast<int>(i) + 1;
    if (SameName(col->name, "ImageFile") && col->col_type == MDB_OLE) s->fileColumn = static_cast<int>(i) + 1;
  }
  if (!s->nameColumn || !s->fileColumn) {
    error = s->file + ": the table lacks the text field ImageName or the picture field ImageFile";
    return false;
  }
  mdb_bind_column(s->table, s->nameColumn, s->nameBuffer.data(), &s->nameLength);
  mdb_bind_column(s->table, s->fileColumn, s->fileBuffer.data(), &s->fileLength);
  state_ = std::move(s);
  return true;
}

void MdbEngine::Scan(const std::function<bool(const std::string&)>& visit) {
  if (!state_) return;
  // Each scan starts again at the first row, even if the last one was stopped early by the
  // visitor.
  mdb_rewind_table(state_->table);
  while (mdb_fetch_row(state_->table)) {
    const int n = std::max(0, std::min<int>(state_->nameLength, MDB_BIND_SIZE));
    if (!visit(std::string(state_->nameBuffer.data(), static_cast<size_t>(n)))) break;
  }
}

// Call it at most once per row, since reading overwrites the field's header in the bound buffer.
// True with empty `bytes` means there is no picture; a failure also leaves `bytes` empty and sets
// `error`.
bool MdbEngine::ReadPicture(std::vector<uint8_t>& bytes, std::string& error) {
  bytes.clear();
  State& s = *state_;
  if (s.fileLength <= 0) return true;  // a null field holds no picture
  if (static_cast<size_t>(s.fileLength) < kHeader) {
    error = s.file + ": a picture field is damaged";
    return false;
  }
  // mdb_ole_read_full overwrites the bound buffer: keep the declared length first.
  const auto* h = reinterpret_cast<const uint8_t*>(s.fileBuffer.data());
  // The length is stored low byte first, with flags in the top two bits: bytes 10 27 00 80 (hex)
  // give 0x80002710, and the mask leaves 10000.
  const uint32_t declared = (h[0] | h[1] << 8 | h[2] << 16 | static_cast<uint32_t>(h[3]) << 24) & kLengthMask;
  if (declared > kMaxPicture) {
    error = s.file + ": a picture field declares " + std::to_string(declared) + " bytes";
    return false;
  }
  // Piece by piece rather than mdb_ole_read_full, so a chain that loops or runs on past
  // the declared length is stopped.
  auto* col = static_cast<MdbColumn*>(g_ptr_array_index(s.table->columns, s.fileColumn - 1));
  char header[kHeader];
  std::memcpy(header, s.fileBuffer.data(), kHeader);
  size_t len = mdb_ole_read(s.mdb, col, header, MDB_BIND_SIZE);
  // With 10000 declared, pieces of 4000, 4000 and 2000 end the loop at the exact length. A third
  // piece of 3000 would pass it, so it is not added and the 8000 bytes are reported as cut short.
  while (len > 0 && len <= MDB_BIND_SIZE && bytes.size() + len <= declared) {
    bytes.insert(bytes.end(), s.fileBuffer.data(), s.fileBuffer.data() + len);
    if (bytes.size() == declared) break;
    len = mdb_ole_read_next(s.mdb, col, header);
  }
  // A chain must end where the declared length does; one that links on is damaged.
  const bool chain = (static_cast<uint8_t>(header[3]) & 0xC0) == 0;
  if (chain && bytes.size() == declared && col->cur_blob_pg_row != 0) {
    error = s.file + ": a picture's pieces run on past its length";
    bytes.clear();
    return false;
  }
  if (bytes.size() != declared) {
    error = s.file + ": a picture is cut short (" + std::to_string(bytes.size()) + " of " + std::to_string(declared) +
            " bytes)";
    bytes.clear();
    return false;
  }
  return true;
}

}  // namespace dbreader
