#pragma once
// Read-only access to the picture databases of the data folder: the table "tbl_Images"
// with its text field "ImageName" and its picture field "ImageFile". Rows are scanned in
// table order and names compared here; no query text is ever built. A missing or
// damaged file gives an error value, never a crash: the reading runs in the reader
// program (reader_process.h), whose crash or hang only fails the read. A picture whose
// stored bytes do not add up to the length its field declares is refused.
#include <QString>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace imagedb {

// How "ImageName" is compared with a wanted name. The database engine's own equality
// ignores letter case; a few readers want the exact name.
enum class Match { IgnoreCase, Exact };

enum class Lookup { Found, NotFound, Error };

class ImageDatabase {
 public:
  ImageDatabase();
  ~ImageDatabase();
  ImageDatabase(const ImageDatabase&) = delete;
  ImageDatabase& operator=(const ImageDatabase&) = delete;

  // Opens a database file read-only and finds its picture table.
  bool Open(const std::filesystem::path& path, std::string* error = nullptr);
  void Close();
  bool IsOpen() const;

  // The "ImageName" of every row, in table order.
  bool ListImageNames(std::vector<QString>& names, std::string* error = nullptr);
  // Number of rows of the table (0 when it cannot be read).
  int RecordCount();
  // The "ImageFile" bytes of the first row whose "ImageName" equals name.
  Lookup FetchImage(const QString& name, std::vector<uint8_t>& bytes, std::string* error = nullptr,
                    Match match = Match::IgnoreCase);

  // The pictures of several names in one run of the reader (an icon strip asks for a
  // strip's worth at once): entry i answers names[i] as FetchImage would.
  struct Fetched {
    Lookup lookup = Lookup::Error;
    std::vector<uint8_t> bytes;
    std::string error;
  };
  std::vector<Fetched> FetchImages(const std::vector<QString>& names, Match match = Match::IgnoreCase);

  struct Row {
    QString name;
    std::vector<uint8_t> bytes;
  };
  // Every row with its picture, in table order; false when any row cannot be read whole.
  bool ReadAll(std::vector<Row>& rows, std::string* error = nullptr);

  // Files up to this size (16 MB unless changed) are read whole when opened, larger ones
  // row by row on demand.
  static void SetReadWholeLimit(uintmax_t bytes);
  // Each run of the reader may take this long (20 s unless changed) before it is ended
  // and the read fails.
  static void SetTimeLimit(int milliseconds);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// One-shot helpers that open the file, read and close it again, as each use of a
// picture database does.
bool ListImageNames(const std::filesystem::path& path, std::vector<QString>& names, std::string* error = nullptr);
Lookup FetchImage(const std::filesystem::path& path, const QString& name, std::vector<uint8_t>& bytes,
                  std::string* error = nullptr, Match match = Match::IgnoreCase);

}  // namespace imagedb
