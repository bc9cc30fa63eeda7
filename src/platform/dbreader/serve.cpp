/*
 * Answers one request read from a descriptor with a stream of tagged pieces. Serve gathers the
 * input to its end and decodes it, then Answer walks the table once through the engine and hands
 * each row's pieces to a callback that writes them out. The stream closes with a Failed or a Done
 * piece, which tells the receiver whether the answer is whole.
 */
#include "platform/dbreader/serve.h"

#include <unistd.h>

#include <cerrno>
#include <functional>

#include "platform/dbreader/mdb_engine.h"

namespace dbreader {
namespace {

// Returns only at end of input, so the asking side must close its end before it waits for an
// answer. The limit is checked after each append, so the text can pass kMaxRequest by at most one
// buffer before it is refused.
bool ReadAll(int fd, std::string& out) {
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    out.append(buffer, static_cast<size_t>(n));
    if (out.size() > kMaxRequest) return false;
  }
}

// write() may take only part of the bytes, so the loop moves on by what was taken. A result of 0
// counts as failure, or the loop could spin without progress.
bool WriteAll(int fd, const std::string& bytes) {
  const char* data = bytes.data();
  size_t size = bytes.size();
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n, size -= static_cast<size_t>(n);
  }
  return true;
}

// A row's picture, or why it cannot be read.
void PutPicture(std::string& out, MdbEngine& engine) {
  std::vector<uint8_t> picture;
  std::string why;
  if (engine.ReadPicture(picture, why))
    PutPiece(out, Tag::Picture, std::string_view(reinterpret_cast<const char*>(picture.data()), picture.size()));
  else
    PutPiece(out, Tag::RowError, why);
}

}  // namespace

void Answer(const Request& request, const std::function<void(const std::string&)>& emit) {
  std::string out, error;
  MdbEngine engine;
  if (!engine.Open(request.path, error)) {
    PutPiece(out, Tag::Failed, error);
    return emit(out);
  }
  size_t row = 0, next = 0;  // table row, and the next asked-for row of Op::Pictures
  engine.Scan([&](const std::string& name) {
    if (request.op == Op::Pictures) {
      // One forward comparison is enough because decoding admits only ascending rows. For rows {1,
      // 4}, next becomes 1 at table row 1 and 2 at row 4, where the scan stops.
      if (next < request.rows.size() && request.rows[next] == row) {
        PutPicture(out, engine);
        ++next;
      }
    } else {
      PutPiece(out, Tag::Name, name);
      if (request.op == Op::Rows) PutPicture(out, engine);
    }
    ++row;
    // Pieces leave as they are made, so the reader never holds more than one picture.
    emit(out);
    out.clear();
    return request.op != Op::Pictures || next < request.rows.size();
  });
  // The scan ended with asked-for rows still unmet, so Failed takes the place of Done.
  if (request.op == Op::Pictures && next < request.rows.size())
    PutPiece(out, Tag::Failed, "the database changed while it was read");
  else
    PutPiece(out, Tag::Done, {});
  emit(out);
}

int Serve(int in, int out) {
  std::string bytes;
  Request request;
  if (!ReadAll(in, bytes) || !DecodeRequest(bytes, request)) {
    std::string answer;
    PutPiece(answer, Tag::Failed, "the database reader was asked nothing it understands");
    // Status 2 marks a refused request whose refusal was written; 3 means the answer could not be
    // written.
    return WriteAll(out, answer) ? 2 : 3;
  }
  bool sent = true;
  // After one failed write the && skips the later ones, so no piece follows a gap.
  Answer(request, [&](const std::string& pieces) { sent = sent && WriteAll(out, pieces); });
  return sent ? 0 : 3;
}

}  // namespace dbreader
