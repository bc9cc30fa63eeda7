#pragma once
// imgconv INPUT OUTPUT [--quality N] [--no-gdiplus] [--no-zlib] [--key 0xBBGGRR]
// Loads INPUT by its content and saves OUTPUT through the image object's writer of
// OUTPUT's extension (png, jpg, jpeg, gif, bmp, tga), with the export worker's options.
#include <string>
#include <vector>

namespace imgconv {

struct Result {
  int exitCode = 0;
  std::string error;  // one line, empty on success
};

Result Run(const std::vector<std::string>& args);

}  // namespace imgconv
