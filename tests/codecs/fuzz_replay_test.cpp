// Every reader's fuzz harness over the checked-in corpus (seeds and the inputs fuzzing
// found), and over damaged copies of the seeds: each byte inverted, each truncation.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "reader_harness.h"

namespace {

namespace fs = std::filesystem;
using Harness = int (*)(const uint8_t*, size_t);

struct Target {
  const char* folder;
  Harness run;
  size_t keep;  // leading bytes that are harness parameters, not file bytes
};
const Target kTargets[] = {{"png", qmfuzz::Png, 1}, {"inflate", qmfuzz::Inflate, 2}, {"gif", qmfuzz::Gif, 0},
                           {"ico", qmfuzz::Ico, 2}, {"bmp", qmfuzz::Bmp, 0},         {"tga", qmfuzz::Tga, 0}};

std::vector<uint8_t> ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FuzzReplay : public ::testing::TestWithParam<Target> {
 protected:
  void SetUp() override {
    qmfuzz::brokenHook = [](const char* what) { throw std::runtime_error(what); };
  }
  void TearDown() override { qmfuzz::brokenHook = nullptr; }
};

TEST_P(FuzzReplay, CorpusAndDamagedSeeds) {
  const Target t = GetParam();
  const fs::path dir = fs::path(QM_FUZZ_CORPUS) / t.folder;
  ASSERT_TRUE(fs::is_directory(dir)) << dir;
  int files = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::vector<uint8_t> bytes = ReadAll(entry.path());
    const std::string name = entry.path().filename().string();
    ++files;
    EXPECT_NO_THROW(t.run(bytes.data(), bytes.size())) << name;
    if (name.find('.') == std::string::npos) continue;  // inputs fuzzing found: replayed as they are
    for (size_t i = t.keep; i < bytes.size(); ++i) {
      std::vector<uint8_t> flipped = bytes;
      flipped[i] ^= 0xFF;
      ASSERT_NO_THROW(t.run(flipped.data(), flipped.size())) << name << " byte " << i;
      ASSERT_NO_THROW(t.run(bytes.data(), i)) << name << " cut at " << i;
    }
  }
  EXPECT_GT(files, 0);
}

INSTANTIATE_TEST_SUITE_P(Readers, FuzzReplay, ::testing::ValuesIn(kTargets),
                         [](const auto& info) { return std::string(info.param.folder); });

}  // namespace
