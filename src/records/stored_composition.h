#pragma once
// A composition or a library shape as its records hold it, gathered from a file set and
// checked whole before anything of it is handed on: record numbers against the files'
// record counts, every count and index against the document model's limits. A set
// that fails a check is refused with a message naming the record.
#include <vector>

#include "records/file_sets.h"

namespace records {

struct StoredCurve {
  int16_t number = 0;  // curve number in the object (a record number in a shape group)
  CurveRecord record;
};
struct StoredPath {
  int16_t number = 0;  // path number in the object (a record number in a shape group)
  PathRecord record;
  std::vector<StoredCurve> curves;  // FirstCurve..LastCurve in order
};
struct StoredObject {
  SpriteRecord sprite;
  PointsRecord points;
  std::vector<StoredPath> paths;  // FirstPath..LastPath in order
};
struct StoredComposition {
  TemplateMasterRecord master;
  std::vector<StoredObject> objects;  // objects 1..SpriteCount
};

// Template `number` (from 1) of an open category set.
Status ReadCategoryTemplate(const TemplateFileSet& set, int number, StoredComposition& out);
// The composition of an open single-template set (master record 1).
Status ReadSingleTemplate(const TemplateFileSet& set, StoredComposition& out);
// The shape of sprite record `recordNumber` of an open shape group set; path and curve
// numbers are the record numbers of the group's files.
Status ReadShape(const ShapeGroupFileSet& set, int recordNumber, StoredObject& out);
// The sprite record number of the shape whose name followed by ".jpg" equals iconName,
// letter case and surrounding spaces ignored; 0 when none does.
int FindShapeRecord(const ShapeGroupFileSet& set, const QString& iconName);

// Checks a composition against the model's limits, as the readers do.
Status ValidateComposition(const StoredComposition& composition);

// Writes a composition as a single-template set in folder (the files are made anew;
// the master's record-range fields are written as held).
Status WriteSingleTemplate(const std::filesystem::path& folder, const QString& name, const StoredComposition& composition);
// The same into the five files `paths` names.
Status WriteSingleTemplate(const TemplateFilePaths& paths, const StoredComposition& composition);

// Builds a category set template by template: each template's master gets its record
// ranges, its objects' path and curve numbers stay its own.
class CategoryWriter {
 public:
  Status Add(const StoredComposition& composition);
  Status Write(const std::filesystem::path& programFolder, const QString& category) const;
  int TemplateCount() const { return static_cast<int>(templates_.size()); }

 private:
  std::vector<StoredComposition> templates_;
  int sprites_ = 0, paths_ = 0, curves_ = 0;
};

// Builds a shape group set shape by shape: the writer gives each shape's paths and curves
// their record numbers (FirstPath, LastPath, and each path's FirstCurve, LastCurve); the
// paths and curves are taken in the order given, their own numbers ignored.
class ShapeGroupWriter {
 public:
  Status Add(const StoredObject& shape);
  Status Write(const std::filesystem::path& programFolder, const QString& group) const;
  int ShapeCount() const { return static_cast<int>(shapes_.size()); }

 private:
  std::vector<StoredObject> shapes_;
  int paths_ = 0, curves_ = 0;
};

}  // namespace records
