// A template strip's database read as the category click does it (the names, then every
// icon) through the reader program, against the road it replaced: the same engine in a
// forked child of this process. A fork copies the parent's page tables, so both are
// measured with this process as large as a freshly started window. Both roads' pictures
// are checked equal; the table at the end gives the median elapsed times of interleaved
// rounds and the median of their ratios.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "databuilder/jet_writer.h"
#include "platform/dbreader/serve.h"
#include "platform/imagedb/image_database.h"
#include "support/bench_pairs.h"

namespace {

namespace fs = std::filesystem;

// A category's icon database: 24 icons of 6 KB, as the default data folder's.
const fs::path& Database() {
  static const fs::path path = [] {
    const fs::path p = fs::temp_directory_path() / ("qm-strip-bench-" + std::to_string(getpid()) + ".mdb");
    std::vector<jet::ImageRow> rows;
    for (int i = 0; i < 24; ++i) {
      std::vector<uint8_t> bytes(6000);
      for (size_t k = 0; k < bytes.size(); ++k) bytes[k] = static_cast<uint8_t>(k * 13 + i);
      rows.push_back({u"Template " + std::u16string(1, char16_t(u'A' + i)) + u".jpg", bytes});
    }
    std::string error;
    if (!jet::WriteImageDatabase(p, rows, error)) std::abort();
    return p;
  }();
  return path;
}

// The memory of a freshly started window: with this process's own, about 80 MB resident.
void HoldWindowMemory() {
  static std::vector<uint8_t> held = [] {
    std::vector<uint8_t> b(size_t{64} << 20);
    for (size_t i = 0; i < b.size(); i += 4096) b[i] = 1;
    return b;
  }();
}

std::vector<std::vector<uint8_t>> ThroughReader() {
  std::vector<QString> names;
  if (!imagedb::ListImageNames(Database(), names)) std::abort();
  imagedb::ImageDatabase db;
  if (!db.Open(Database())) std::abort();
  std::vector<std::vector<uint8_t>> out;
  for (auto& f : db.FetchImages(names)) out.push_back(std::move(f.bytes));
  return out;
}

// One forked read of every row, as each of the two reads of the replaced road did.
std::string ForkedRows() {
  int fds[2];
  if (pipe(fds) != 0) std::abort();
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    dbreader::Answer({dbreader::Op::Rows, Database().string(), {}}, [&](const std::string& pieces) {
      for (size_t at = 0; at < pieces.size();) {
        const ssize_t n = write(fds[1], pieces.data() + at, pieces.size() - at);
        if (n <= 0) _exit(3);
        at += static_cast<size_t>(n);
      }
    });
    _exit(0);
  }
  close(fds[1]);
  std::string answer;
  char buffer[65536];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) answer.append(buffer, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return answer;
}

std::vector<std::vector<uint8_t>> ThroughFork() {
  ForkedRows();  // the names
  const std::string answer = ForkedRows();
  std::vector<std::vector<uint8_t>> out;
  dbreader::AnswerPieces pieces(answer);
  dbreader::Tag tag;
  std::string_view payload;
  while (pieces.Next(tag, payload))
    if (tag == dbreader::Tag::Picture) out.emplace_back(payload.begin(), payload.end());
  return out;
}

void BM_StripThroughReader(benchmark::State& state) {
  HoldWindowMemory();
  for (auto _ : state) benchmark::DoNotOptimize(ThroughReader());
}
void BM_StripThroughFork(benchmark::State& state) {
  HoldWindowMemory();
  for (auto _ : state) benchmark::DoNotOptimize(ThroughFork());
}
BENCHMARK(BM_StripThroughReader)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StripThroughFork)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  HoldWindowMemory();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const auto reader = ThroughReader(), forked = ThroughFork();
  const qmbench::Rounds t({[] { ThroughReader(); }, [] { ThroughFork(); }}, 40, qmbench::WallSeconds);
  qmbench::Table table("elapsed times");
  table.Add({"template strip, 24 icons", "6 KB icons", "engine in a forked child", t.Of(0, 1),
             reader == forked && reader.size() == 24, "about 80 MB resident"});
  const int status = table.Print();
  fs::remove(Database());
  return status;
}
