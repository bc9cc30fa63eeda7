/*
 * Builds the paths of the record files and opens them as sets. A record kind selects a file name
 * prefix, a slot in the set and a record length, and the open functions loop over the kinds to
 * bring these together. They close the set before opening and again at the first failure, so a
 * caller gets either every file open or a closed set with the failing status.
 */
#include "records/file_sets.h"

namespace records {
namespace {

std::filesystem::path Join(const std::filesystem::path& folder, const QString& fileName) {
  return folder / std::filesystem::path(fileName.toStdString());
}

// The trailing space belongs to the file name: category "Birds" with Points gives "mPts
// Birds.qmr".
const char* CategoryPrefix(RecordKind kind) {
  switch (kind) {
    case RecordKind::Master: return "mMaster ";
    case RecordKind::Sprites: return "mSprites ";
    case RecordKind::Paths: return "mPaths ";
    case RecordKind::Curves: return "mCurves ";
    case RecordKind::Points: return "mPts ";
  }
  return "";
}
// A shape group has no master file, so the empty Master prefix is not used when a group is opened.
const char* GroupPrefix(RecordKind kind) {
  switch (kind) {
    case RecordKind::Master: return "";
    case RecordKind::Sprites: return "Sprite ";
    case RecordKind::Paths: return "Path ";
    case RecordKind::Curves: return "Curve ";
    case RecordKind::Points: return "Pts ";
  }
  return "";
}
const char* SinglePrefix(RecordKind kind) {
  switch (kind) {
    case RecordKind::Master: return "sMaster ";
    case RecordKind::Sprites: return "sSprites ";
    case RecordKind::Paths: return "sPaths ";
    case RecordKind::Curves: return "sCurves ";
    case RecordKind::Points: return "sPts ";
  }
  return "";
}

// The order decides which file is opened first, and so which failure is reported when several
// would fail. A kind left out here would be neither given a path nor opened.
constexpr RecordKind kAllKinds[] = {RecordKind::Master, RecordKind::Sprites, RecordKind::Paths, RecordKind::Curves,
                                    RecordKind::Points};

OpenRecordFile& Slot(TemplateFileSet& set, RecordKind kind) {
  switch (kind) {
    case RecordKind::Master: return set.Master;
    case RecordKind::Sprites: return set.Sprites;
    case RecordKind::Paths: return set.Paths;
    case RecordKind::Curves: return set.Curves;
    case RecordKind::Points: break;
  }
  return set.Points;
}
// Master would fall through to the Points slot here, so callers must leave that kind out.
OpenRecordFile& Slot(ShapeGroupFileSet& set, RecordKind kind) {
  switch (kind) {
    case RecordKind::Sprites: return set.Sprites;
    case RecordKind::Paths: return set.Paths;
    case RecordKind::Curves: return set.Curves;
    default: break;
  }
  return set.Points;
}

}  // namespace

void TemplateFileSet::Close() {
  Master.Close(), Sprites.Close(), Paths.Close(), Curves.Close(), Points.Close();
}
void ShapeGroupFileSet::Close() { Sprites.Close(), Paths.Close(), Curves.Close(), Points.Close(); }

// The length comes from each record type's own stored size; a value outside the enum gives 0.
int16_t RecordLengthOf(RecordKind kind) {
  switch (kind) {
    case RecordKind::Master: return TemplateMasterRecord::kStoredSize;
    case RecordKind::Sprites: return SpriteRecord::kStoredSize;
    case RecordKind::Paths: return PathRecord::kStoredSize;
    case RecordKind::Curves: return CurveRecord::kStoredSize;
    case RecordKind::Points: return PointsRecord::kStoredSize;
  }
  return 0;
}

std::filesystem::path CategoryFilePath(const std::filesystem::path& programFolder, RecordKind kind, const QString& category) {
  return Join(programFolder / "TemplateData", CategoryPrefix(kind) + category + ".qmr");
}
std::filesystem::path ShapeGroupFilePath(const std::filesystem::path& programFolder, RecordKind kind, const QString& group) {
  return Join(programFolder / "ShapeData", GroupPrefix(kind) + group + ".qmr");
}
// These files lie directly in the given folder, not in a fixed subfolder as category and group
// files do.
std::filesystem::path SingleTemplateFilePath(const std::filesystem::path& folder, RecordKind kind, const QString& name) {
  return Join(folder, SinglePrefix(kind) + name + ".Dat");
}
TemplateFilePaths SingleTemplateFilePaths(const std::filesystem::path& folder, const QString& name) {
  TemplateFilePaths paths;
  // The kind's number is the index, and OpenTemplateFiles reads the paths back by the same index,
  // so both must agree.
  for (RecordKind kind : kAllKinds) paths[static_cast<size_t>(kind)] = SingleTemplateFilePath(folder, kind, name);
  return paths;
}

Status OpenCategoryTemplateFiles(TemplateFileSet& set, const std::filesystem::path& programFolder, const QString& category) {
  set.Close();
  for (RecordKind kind : kAllKinds) {
    // Trimming is done here and not in CategoryFilePath, so code that builds a path itself must
    // trim the category to reach the same file.
    Status s = Slot(set, kind).Open(CategoryFilePath(programFolder, kind, category.trimmed()), RecordLengthOf(kind),
                                    OpenRecordFile::Mode::Read);
    if (!s) {
      set.Close();
      return s;
    }
  }
  return {};
}

Status OpenShapeGroupFiles(ShapeGroupFileSet& set, const std::filesystem::path& programFolder, const QString& group) {
  set.Close();
  for (RecordKind kind : kAllKinds) {
    // Without this skip, Master would be opened into the Points slot.
    if (kind == RecordKind::Master) continue;
    Status s = Slot(set, kind).Open(ShapeGroupFilePath(programFolder, kind, group.trimmed()), RecordLengthOf(kind),
                                    OpenRecordFile::Mode::Read);
    if (!s) {
      set.Close();
      return s;
    }
  }
  return {};
}

Status OpenSingleTemplateFiles(TemplateFileSet& set, const std::filesystem::path& folder, const QString& name,
                               OpenRecordFile::Mode mode) {
  // The name is used as given, unlike category and group names, which are trimmed.
  return OpenTemplateFiles(set, SingleTemplateFilePaths(folder, name), mode);
}

Status OpenTemplateFiles(TemplateFileSet& set, const TemplateFilePaths& paths, OpenRecordFile::Mode mode) {
  set.Close();
  for (RecordKind kind : kAllKinds) {
    Status s = Slot(set, kind).Open(paths[static_cast<size_t>(kind)], RecordLengthOf(kind), mode);
    if (!s) {
      set.Close();
      return s;
    }
  }
  return {};
}

}  // namespace records
