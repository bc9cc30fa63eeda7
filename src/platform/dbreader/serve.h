#pragma once
// The reader program's one job: read a request, answer it from the database with the
// engine, write the answer. Kept apart from main() so tests and benchmarks can run it.
#include <functional>
#include <string>

#include "platform/dbreader/protocol.h"

namespace dbreader {

// Answers a decoded request; `emit` receives the answer in pieces as it is produced.
void Answer(const Request& request, const std::function<void(const std::string& pieces)>& emit);

// Reads the request from `in` to its end and writes the answer to `out`. Returns the exit
// status of the reader: 0 when an answer was written (a refused file is an answer too).
int Serve(int in, int out);

}  // namespace dbreader
