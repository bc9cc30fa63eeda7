/*
 * Serves picture names and bytes from answers of the reader program. Open runs the reader once and
 * keeps all names; for a small file it keeps the pictures as well, so later lookups need no
 * further run. For a larger file, fetches turn names into row numbers and ask the reader for just
 * those rows. Each answer is checked for its expected shape before it is used, and results are
 * handed over only when that check succeeds. The size and time limits are shared by all databases.
 */
#include "platform/imagedb/image_database.h"

#include <algorithm>
#include <system_error>

#include "platform/imagedb/reader_process.h"

namespace imagedb {
namespace {

using dbreader::Op;
using dbreader::Tag;

void SetError(std::string* error, const std::string& message) {
  if (error) *error = message;
}

QString NameOf(std::string_view piece) { return QString::fromUtf8(piece.data(), static_cast<qsizetype>(piece.size())); }
std::vector<uint8_t> BytesOf(std::string_view piece) { return std::vector<uint8_t>(piece.begin(), piece.end()); }

// Files up to this size are read whole when opened, so the lookups that follow (an icon
// strip asks for every row) cost no further run of the reader.
uintmax_t g_readWholeUpTo = 16u << 20;
// Read at each run of the reader, so a change also affects databases already open; the size limit
// counts only at the next Open.
int g_timeLimitMs = 20000;

// The payload is a view, so whatever must outlive the Answer has to be copied, as NameOf and
// BytesOf do.
struct Piece {
  Tag tag;
  std::string_view payload;
};

// One run of the reader: the pieces of its answer before the closing Done. A Failed
// answer gives its message; an answer that is cut, overlong or not closed is garbage.
class Answer {
 public:
  // Succeeds only when the pieces end in an empty Done with nothing behind it. If the bytes run
  // out first, the loop ends and the answer counts as garbage.
  bool Ask(const std::filesystem::path& path, Op op, std::vector<uint32_t> rows, std::string& error) {
    dbreader::Request request{op, path.string(), std::move(rows)};
    if (!detail::RunReader(request, bytes_, error, g_timeLimitMs)) return false;
    dbreader::AnswerPieces pieces(bytes_);
    for (Piece p{}; pieces.Next(p.tag, p.payload);) {
      const bool last = p.tag == Tag::Done || p.tag == Tag::Failed;
      if (last && pieces.AtEnd() && p.tag == Tag::Failed) {
        error = std::string(p.payload);
        return false;
      }
      // A Failed at the end has returned above, so this is a Done; one with a payload or with more
      // behind it falls through to the break.
      if (last && pieces.AtEnd() && p.payload.empty()) return true;
      if (last || (p.tag != Tag::Name && p.tag != Tag::Picture && p.tag != Tag::RowError)) break;
      pieces_.push_back(p);
    }
    error = path.filename().string() + ": the database reader answered garbage";
    return false;
  }
  const std::vector<Piece>& Pieces() const { return pieces_; }

 private:
  std::string bytes_;
  std::vector<Piece> pieces_;
};

struct Picture {
  bool ok = false;
  std::vector<uint8_t> bytes;  // the picture, or the message why it cannot be read
};

// A Picture or RowError piece; false for any other.
bool PictureOf(const Piece& p, Picture& out) {
  if (p.tag != Tag::Picture && p.tag != Tag::RowError) return false;
  out = {p.tag == Tag::Picture, BytesOf(p.payload)};
  return true;
}

}  // namespace

struct ImageDatabase::State {
  std::filesystem::path path;
  std::vector<QString> names;  // read when the file was opened
  // When cached, rows[i] belongs to names[i]; otherwise this stays empty.
  std::vector<Picture> rows;   // every picture too, for a small file
  bool cached = false;

  // With duplicate names the first row wins; later ones are reached only through ReadAll. Gives -1
  // when no name matches.
  int RowOf(const QString& name, Match match) const {
    const Qt::CaseSensitivity cs = match == Match::Exact ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (size_t i = 0; i < names.size(); ++i)
      if (names[i].compare(name, cs) == 0) return static_cast<int>(i);
    return -1;
  }
};

ImageDatabase::ImageDatabase() = default;
// Defined here because unique_ptr needs the complete State to delete it.
ImageDatabase::~ImageDatabase() = default;

bool ImageDatabase::Open(const std::filesystem::path& path, std::string* error) {
  // The old database goes first, so a failed Open leaves none open.
  Close();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    SetError(error, "database not found: " + path.string());
    return false;
  }
  auto state = std::make_unique<State>();
  state->path = path;
  // file_size reports failure as the largest possible value, so a file whose size cannot be read
  // normally counts as large.
  state->cached = std::filesystem::file_size(path, ec) <= g_readWholeUpTo;
  Answer answer;
  std::string message;
  if (!answer.Ask(path, state->cached ? Op::Rows : Op::Names, {}, message)) {
    SetError(error, message);
    return false;
  }
  const auto& pieces = answer.Pieces();
  // A cached answer must alternate: Name, Picture, Name, RowError gives two names and two rows. An
  // uncached one must hold Names alone; a picture without a name, or in the cached case a name
  // without a picture, is refused.
  for (size_t i = 0; i < pieces.size(); ++i) {
    Picture picture;
    const bool named = pieces[i].tag == Tag::Name;
    if (named) state->names.push_back(NameOf(pieces[i].payload));
    if (named && state->cached && i + 1 < pieces.size() && PictureOf(pieces[i + 1], picture)) {
      // A RowError is stored like a picture, so one unreadable row does not stop the file from
      // opening; its message comes out when that row is fetched.
      state->rows.push_back(std::move(picture));
      ++i;
    } else if (!named || state->cached) {
      SetError(error, path.filename().string() + ": the database reader answered garbage");
      return false;
    }
  }
  state_ = std::move(state);
  return true;
}

void ImageDatabase::Close() { state_.reset(); }

void ImageDatabase::SetReadWholeLimit(uintmax_t bytes) { g_readWholeUpTo = bytes; }

void ImageDatabase::SetTimeLimit(int milliseconds) { g_timeLimitMs = milliseconds; }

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

// One name in gives exactly one entry out, so front() is there even when no database is open. On
// NotFound the bytes end up empty and *error is left as it was.
Lookup ImageDatabase::FetchImage(const QString& name, std::vector<uint8_t>& bytes, std::string* error, Match match) {
  Fetched f = std::move(FetchImages({name}, match).front());
  bytes = std::move(f.bytes);
  if (f.lookup == Lookup::Error) SetError(error, f.error);
  return f.lookup;
}

std::vector<ImageDatabase::Fetched> ImageDatabase::FetchImages(const std::vector<QString>& names, Match match) {
  std::vector<Fetched> out(names.size());
  if (!state_) {
    // The entries already start as Lookup::Error, so only the message is missing.
    for (Fetched& f : out) f.error = "no database is open";
    return out;
  }
  // The first matching row of each name, known from the names read at opening.
  std::vector<int> rowOf(names.size());
  std::vector<uint32_t> wanted;
  for (size_t i = 0; i < names.size(); ++i) {
    rowOf[i] = state_->RowOf(names[i], match);
    if (rowOf[i] < 0) out[i].lookup = Lookup::NotFound;
    else wanted.push_back(static_cast<uint32_t>(rowOf[i]));
  }
  // Sorting and removing duplicates asks for each row once and allows the binary search below:
  // names on rows 7, 2 and 7 give wanted = {2, 7}, and both entries for row 7 then find index 1.
  std::sort(wanted.begin(), wanted.end());
  wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
  std::vector<Picture> fetched;
  std::string message;
  if (!state_->cached && !wanted.empty()) {
    Answer answer;
    // Piece k is taken as the picture of wanted[k], so a differing count makes the whole answer
    // unusable.
    bool whole = answer.Ask(state_->path, Op::Pictures, wanted, message) && answer.Pieces().size() == wanted.size();
    for (size_t k = 0; whole && k < wanted.size(); ++k) {
      fetched.emplace_back();
      whole = PictureOf(answer.Pieces()[k], fetched.back());
    }
    // A message from Ask is kept; this one fills in when there is none, as after a wrong count.
    if (!whole && message.empty()) message = state_->path.filename().string() + ": the database reader answered garbage";
    // All or nothing: once emptied, every name that has a row reports the message, while unknown
    // names stay NotFound.
    if (!whole) fetched.clear();
  }
  for (size_t i = 0; i < names.size(); ++i) {
    if (rowOf[i] < 0) continue;
    const Picture* p = nullptr;
    if (state_->cached) p = &state_->rows[static_cast<size_t>(rowOf[i])];
    else if (!fetched.empty())
      p = &fetched[static_cast<size_t>(std::lower_bound(wanted.begin(), wanted.end(), uint32_t(rowOf[i])) - wanted.begin())];
    if (!p) out[i].error = message;
    else if (!p->ok) out[i].error.assign(p->bytes.begin(), p->bytes.end());
    else {
      out[i].lookup = Lookup::Found;
      out[i].bytes = p->bytes;
    }
  }
  return out;
}

// One unreadable row fails the whole call. Rows are gathered in a local vector first, so the
// caller's vector is unchanged on failure.
bool ImageDatabase::ReadAll(std::vector<Row>& rows, std::string* error) {
  if (!state_) {
    SetError(error, "no database is open");
    return false;
  }
  std::vector<Row> all;
  if (state_->cached) {
    for (size_t i = 0; i < state_->names.size(); ++i) {
      const Picture& r = state_->rows[i];
      if (!r.ok) {
        SetError(error, std::string(r.bytes.begin(), r.bytes.end()));
        return false;
      }
      all.push_back({state_->names[i], r.bytes});
    }
    rows = std::move(all);
    return true;
  }
  Answer answer;
  std::string message;
  if (!answer.Ask(state_->path, Op::Rows, {}, message)) {
    SetError(error, message);
    return false;
  }
  const auto& pieces = answer.Pieces();
  // Steps over Name and picture pairs; a Name left without a partner at the end is refused. The
  // names come from this run, not from those kept at opening.
  for (size_t i = 0; i < pieces.size(); i += 2) {
    Picture picture;
    if (pieces[i].tag != Tag::Name || i + 1 >= pieces.size() || !PictureOf(pieces[i + 1], picture)) {
      SetError(error, state_->path.filename().string() + ": the database reader answered garbage");
      return false;
    }
    if (!picture.ok) {
      SetError(error, std::string(picture.bytes.begin(), picture.bytes.end()));
      return false;
    }
    all.push_back({NameOf(pieces[i].payload), std::move(picture.bytes)});
  }
  rows = std::move(all);
  return true;
}

bool ListImageNames(const std::filesystem::path& path, std::vector<QString>& names, std::string* error) {
  ImageDatabase db;
  return db.Open(path, error) && db.ListImageNames(names, error);
}

// Each call runs the reader anew, and twice for a large file: once for the names, once for the
// picture if the name is found. Several lookups cost less on one open ImageDatabase.
Lookup FetchImage(const std::filesystem::path& path, const QString& name, std::vector<uint8_t>& bytes, std::string* error,
                  Match match) {
  ImageDatabase db;
  if (!db.Open(path, error)) return Lookup::Error;
  return db.FetchImage(name, bytes, error, match);
}

}  // namespace imagedb
