#pragma once
// Path helpers for names the program builds and reads back.
#include <QString>

namespace common {

// The part of `path` after its last separator. Both "\" (names stored in data and in the
// program's own literals) and "/" (every real path on this system) count; without a
// separator the whole text, after a trailing separator an empty text.
QString GetFileName(const QString& path);

// In lower case, at most 12 characters after the last "." of the whole text (a dot in a
// folder name counts when the file name has none); empty when there is no dot.
QString GetFileExtension(const QString& name);

}  // namespace common
