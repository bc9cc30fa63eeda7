#pragma once
// The user template package: a container (".qmr") holding several files end to end, an
// index (".idx") of fixed 128-byte records naming them, and an icon (".jpg") beside them.
// The packing and unpacking here work on files alone; no widgets. The unpacker trusts
// nothing in the index: every record is checked against the container before one byte
// is written, and a record name is only ever used as a plain name inside the target
// folder.
#include <QString>
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/files/replacement_group.h"
#include "records/status.h"

namespace templates {

inline constexpr int kIndexRecordSize = 128;
inline constexpr int kMaxPackedNameLength = 118;
inline constexpr int kCopyChunkSize = 1024;
// The longest packed name is the template name plus 22 characters ("Sprite198 Region 1.png").
inline constexpr int kMaxUserTemplateNameLength = kMaxPackedNameLength - 22;

// One index record: the packed file's size, its plain name in code-page bytes, and its
// 1-based position in the container.
struct IndexRecord {
  int32_t Length = 0;
  std::string FileName;
  int32_t Offset = 0;
  friend bool operator==(const IndexRecord&, const IndexRecord&) = default;
};

// Lays a record out in its 128 bytes (the filler is zeros). A name longer than 118 bytes
// does not fit and is refused.
records::Status EncodeIndexRecord(const IndexRecord& record, std::array<uint8_t, kIndexRecordSize>& out);
// Reads a record; a stored name length beyond 118 is refused.
records::Status DecodeIndexRecord(std::span<const uint8_t, kIndexRecordSize> bytes, IndexRecord& out);

// A name that may be created inside the scratch folder: not empty, not "." or "..", and
// free of "\", "/", ":" and NUL.
bool IsPlainPackedName(std::string_view name);

// The base name B of a package from the title typed or picked in the Save dialog: Trip,
// Trip.qmr, Trip.jpg and Trip QMR Template.qmr all give "Trip QMR Template".
QString UserTemplateBaseName(const QString& title);

// Called before each packed file and each copied block so the window keeps repainting.
using PumpMessages = std::function<void()>;

// Packs every regular file of `folder`, in ascending order of names with letter case
// ignored, into a new container and index staged in `replacement` for `container` and
// `index`: they take the places of any files of those names only when the caller commits
// the group, so a failed save never leaves a half package or destroys an older one. The
// records written are returned in `records` when given.
records::Status PackUserTemplate(const std::filesystem::path& folder, const std::filesystem::path& container,
                                 const std::filesystem::path& index, files::ReplacementGroup& replacement,
                                 const PumpMessages& pump = {}, std::vector<IndexRecord>* records = nullptr);

// Reads every whole record of an index and checks it against the container's size: each
// name fits its record, no length is negative, and the files together do not reach past
// the container's end. A trailing part of less than 128 bytes is ignored.
records::Status ReadUserTemplateIndex(const std::filesystem::path& index, uint64_t containerSize,
                             std::vector<IndexRecord>& out);

// Unpacks a package into `folder` (which must exist). The index is checked whole first
// (ReadUserTemplateIndex); a damaged package writes nothing. The container is read
// straight on in index order; a record whose name is not plain is not written, though its
// bytes are passed over. The names written are returned in `written` when given.
records::Status UnpackUserTemplate(const std::filesystem::path& container, const std::filesystem::path& index,
                          const std::filesystem::path& folder, const PumpMessages& pump = {},
                          std::vector<std::string>* written = nullptr);

// The stem S of a chosen package file (the name less its last three characters) when the
// partners its extension needs exist beside it: a ".jpg" needs S + "qmr" and S + "idx",
// a ".qmr" its ".idx", an ".idx" its ".qmr", any other name both. Extensions in any case.
std::optional<QString> PackageStem(const QString& chosen);

// The master file name of a package picked under `title` (the chosen name without its
// folder): "sMaster " + the first (trimmed length - 4) characters of title + ".Dat".
QString UserTemplateMasterName(const QString& title);

}  // namespace templates
