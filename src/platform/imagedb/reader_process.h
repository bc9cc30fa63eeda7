#pragma once
// Starts the database reader program for one request and takes back its answer. The
// reader is a fresh process (posix_spawn, never a fork of this threaded one), so a
// damaged file that crashes or hangs the database library ends only the reader: a
// crash, a run past the time limit or an answer past the size cap yields an error.
#include <string>

#include "platform/dbreader/protocol.h"

namespace imagedb::detail {

// The reader program: quillmoor-dbreader in the folder of the running executable. The
// program folder (QUILLMOOR_HOME) holds only data, so no program is ever run from it.
std::string ReaderProgram();

// The whole answer of the reader, ended by its Done or Failed piece; false with a message
// when the reader cannot be started, dies, runs past timeoutMs or says too much.
bool RunReader(const dbreader::Request& request, std::string& answer, std::string& error, int timeoutMs);

// Largest answer taken from the reader.
inline constexpr size_t kMaxAnswer = size_t{1} << 30;

}  // namespace imagedb::detail
