// The loading chain's fuzz harness over its checked-in corpus (seeds and the inputs
// fuzzing found).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "load_harness.h"

namespace {

TEST(LoadFuzzReplay, Corpus) {
  qmfuzz::brokenHook = [](const char* what) { throw std::runtime_error(what); };
  const std::filesystem::path dir = std::filesystem::path(QM_FUZZ_CORPUS) / "load";
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_NO_THROW(qmfuzz::Load(bytes.data(), bytes.size())) << entry.path().filename();
    ++files;
  }
  qmfuzz::brokenHook = nullptr;
  EXPECT_GT(files, 10);
}

}  // namespace
