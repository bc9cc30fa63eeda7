// The picture-database layer on hostile files, as the window's process meets them. The
// database library runs in the reader program, where a damaged file may crash or hang
// it: the reader is ended and the file refused, by design, so that is no finding. A
// finding is a fault of this side: a crash or leak in this process, a read that outlasts
// the time limit, or answers that disagree (the names of the two opening modes, a whole
// read against lookups by name, a strip's batch against single lookups).
//   build-fuzz/bin/fuzz_imagedb -timeout=60 -dict=fuzz/jet.dict fuzz/corpus/imagedb
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/imagedb/image_database.h"

using imagedb::ImageDatabase;
using imagedb::Lookup;

namespace {

constexpr int kLimitMs = 1000;

[[noreturn]] void Finding(const char* what) {
  std::fprintf(stderr, "fuzz_imagedb: %s\n", what);
  std::abort();
}

struct Reading {
  std::vector<QString> names;
  std::optional<std::vector<ImageDatabase::Row>> rows;  // when the whole read succeeded
};

// Each call to the reader returns within its limit, with a margin for starting it.
template <class F> auto Timed(F&& f) {
  const auto start = std::chrono::steady_clock::now();
  auto result = f();
  if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(kLimitMs + 1500))
    Finding("a read outlasted the reader's time limit");
  return result;
}

std::optional<Reading> Read(const std::filesystem::path& file, bool whole) {
  ImageDatabase::SetReadWholeLimit(whole ? uintmax_t{16} << 20 : 0);
  ImageDatabase db;
  if (!Timed([&] { return db.Open(file); })) return std::nullopt;
  Reading r;
  if (!db.ListImageNames(r.names) || db.RecordCount() != static_cast<int>(r.names.size())) Finding("names lost after opening");
  std::vector<ImageDatabase::Row> rows;
  if (Timed([&] { return db.ReadAll(rows); })) {
    if (rows.size() != r.names.size()) Finding("a whole read and the names disagree on the rows");
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i].name != r.names[i]) Finding("a whole read and the names disagree on a name");
    r.rows = std::move(rows);
  }
  // A strip's batch and single lookups give the same, and both the first row of a name.
  std::vector<QString> strip(r.names.begin(), r.names.begin() + std::min<size_t>(r.names.size(), 6));
  strip.push_back("no such name");
  const auto batch = Timed([&] { return db.FetchImages(strip, imagedb::Match::Exact); });
  if (batch.size() != strip.size() || batch.back().lookup != Lookup::NotFound) Finding("a batch lost its shape");
  for (size_t i = 0; i + 1 < strip.size() && i < 2; ++i) {
    std::vector<uint8_t> bytes;
    const Lookup one = Timed([&] { return db.FetchImage(strip[i], bytes, nullptr, imagedb::Match::Exact); });
    // A reader that died on one run and not another may differ; a found picture may not.
    if (one == Lookup::Found && batch[i].lookup == Lookup::Found && bytes != batch[i].bytes)
      Finding("a batch and a single lookup found different pictures");
    if (one == Lookup::NotFound) Finding("a listed name was not found");
  }
  if (r.rows)
    for (size_t i = 0; i + 1 < strip.size(); ++i) {
      size_t first = 0;
      while (r.names[first] != strip[i]) ++first;
      if (batch[i].lookup == Lookup::Found && batch[i].bytes != (*r.rows)[first].bytes)
        Finding("a lookup and the whole read found different pictures");
    }
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ImageDatabase::SetTimeLimit(kLimitMs);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("qm-fuzz-imagedb-" + std::to_string(getpid()) + ".mdb");
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  const auto whole = Read(file, true);
  const auto onDemand = Read(file, false);
  if (whole && onDemand) {
    if (whole->names != onDemand->names) Finding("the two opening modes list different names");
    if (whole->rows && onDemand->rows)
      for (size_t i = 0; i < whole->rows->size(); ++i)
        if ((*whole->rows)[i].bytes != (*onDemand->rows)[i].bytes) Finding("the two opening modes read different pictures");
  }
  return 0;
}
