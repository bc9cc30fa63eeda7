// The record-set readers on hostile files: the input is cut into the five files of a
// single-template set (and read as a category set and a shape group as well). A finding
// is a crash, a leak, or a composition that a reader accepted and the model's checks
// refuse. Seeds (made by fuzz_make_store_seeds) hold whole records:
//   build-fuzz/bin/fuzz_record_sets -dict=fuzz/records.dict fuzz/corpus/record_sets
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "records/stored_composition.h"

namespace fs = std::filesystem;
using namespace records;

namespace {

const fs::path& Folder() {
  static const fs::path dir = [] {
    const fs::path d = fs::temp_directory_path() / ("qm-fuzz-records-" + std::to_string(getpid()));
    fs::create_directories(d / "TemplateData");
    fs::create_directories(d / "ShapeData");
    return d;
  }();
  return dir;
}

void Put(const fs::path& path, const uint8_t* data, size_t size) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Five lengths (in records of each kind) lead the input; the rest is cut accordingly.
  if (size < 5) return 0;
  const RecordKind kinds[] = {RecordKind::Master, RecordKind::Sprites, RecordKind::Paths, RecordKind::Curves, RecordKind::Points};
  const uint8_t* p = data + 5;
  size_t left = size - 5;
  for (int i = 0; i < 5; ++i) {
    const size_t want = std::min(left, static_cast<size_t>(data[i] % 8) * RecordLengthOf(kinds[i]) + data[i] / 8);
    Put(SingleTemplateFilePath(Folder(), kinds[i], "F"), p, want);
    Put(CategoryFilePath(Folder(), kinds[i], "Group 1"), p, want);
    if (kinds[i] != RecordKind::Master) Put(ShapeGroupFilePath(Folder(), kinds[i], "Group 1"), p, want);
    p += want, left -= want;
  }
  TemplateFileSet set;
  StoredComposition c;
  // Whatever a reader accepts lies within the model's limits.
  if (OpenSingleTemplateFiles(set, Folder(), "F", OpenRecordFile::Mode::Read) && ReadSingleTemplate(set, c) &&
      !ValidateComposition(c))
    std::abort();
  if (OpenCategoryTemplateFiles(set, Folder(), "Group 1"))
    for (int t = 0; t <= set.Master.RecordCount + 1; ++t)
      if (ReadCategoryTemplate(set, t, c) && !ValidateComposition(c)) std::abort();
  ShapeGroupFileSet shapes;
  StoredObject o;
  if (OpenShapeGroupFiles(shapes, Folder(), "Group 1")) {
    FindShapeRecord(shapes, "x.jpg");
    for (int r = 0; r <= shapes.Sprites.RecordCount + 1; ++r) ReadShape(shapes, r, o);
  }
  return 0;
}
