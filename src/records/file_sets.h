#pragma once
// The three file sets of the record files and the two routines that open the library
// sets. A category set holds the built-in templates of one category ("\TemplateData\"),
// a shape group set the library shapes of one group ("\ShapeData\"), a single-template
// set one composition ("\TempUserT\" or "\TemplatesSingle\").
#include <QString>
#include <array>
#include <filesystem>

#include "records/record_file.h"

namespace records {

// Files in the order master, sprites, paths, curves, points.
enum class RecordKind { Master, Sprites, Paths, Curves, Points };

// The five template-set descriptors (category or single-template set).
struct TemplateFileSet {
  OpenRecordFile Master, Sprites, Paths, Curves, Points;
  void Close();
};
// The four shape-group descriptors (no master).
struct ShapeGroupFileSet {
  OpenRecordFile Sprites, Paths, Curves, Points;
  void Close();
};

int16_t RecordLengthOf(RecordKind kind);

// The five files of a template set, indexed by RecordKind.
using TemplateFilePaths = std::array<std::filesystem::path, 5>;

// "<programFolder>/TemplateData/mMaster Group 1.qmr" and its partners.
std::filesystem::path CategoryFilePath(const std::filesystem::path& programFolder, RecordKind kind, const QString& category);
// "<programFolder>/ShapeData/Sprite Group 1.qmr" and its partners (kind is not Master).
std::filesystem::path ShapeGroupFilePath(const std::filesystem::path& programFolder, RecordKind kind, const QString& group);
// "<folder>/sMaster <name>.Dat" and its partners; folder is the store itself.
std::filesystem::path SingleTemplateFilePath(const std::filesystem::path& folder, RecordKind kind, const QString& name);
TemplateFilePaths SingleTemplateFilePaths(const std::filesystem::path& folder, const QString& name);

// Opens the category set of a category (the trimmed entry of the category names), closing
// what the descriptors held first. A missing partner file is an error.
Status OpenCategoryTemplateFiles(TemplateFileSet& set, const std::filesystem::path& programFolder, const QString& category);
// Opens the shape group set of a group, likewise.
Status OpenShapeGroupFiles(ShapeGroupFileSet& set, const std::filesystem::path& programFolder, const QString& group);
// Opens the single-template set of a composition in a store folder, for reading or to
// write it anew.
Status OpenSingleTemplateFiles(TemplateFileSet& set, const std::filesystem::path& folder, const QString& name,
                               OpenRecordFile::Mode mode);
// Opens a template set whose files lie wherever `paths` says (a set written under
// temporary names before it replaces an older one), closing what the descriptors held first.
Status OpenTemplateFiles(TemplateFileSet& set, const TemplateFilePaths& paths, OpenRecordFile::Mode mode);

}  // namespace records
