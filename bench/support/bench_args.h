#pragma once
// The groups of rows a benchmark program runs: its arguments name them ("gif", "scale"),
// and a program given none runs them all.
#include <cstring>

namespace qmbench {

class Wanted {
 public:
  Wanted(int argc, char** argv) : argc_(argc), argv_(argv) {}

  bool operator()(const char* group) const {
    if (argc_ < 2) return true;
    for (int i = 1; i < argc_; ++i)
      if (std::strcmp(argv_[i], group) == 0) return true;
    return false;
  }

 private:
  int argc_;
  char** argv_;
};

}  // namespace qmbench
