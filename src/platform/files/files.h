#pragma once
// File-system services: existence tests, folder creation, deletion of a folder with its
// contents, copies, and the program folder. Paths are real paths ("/" separated); a
// program-folder literal written with backslashes, such as "\TempFiles", is joined to the
// program folder by AppPathJoin.
#include <QString>

namespace files {

// The program folder, as a full path: $QUILLMOOR_HOME when set and not empty (a relative
// one taken from the current folder), else the executable's folder.
// No trailing separator.
QString AppPath();
// The program folder joined with a folder literal written with backslashes
// ("\ShapeData\Language Trans.txt" -> "<AppPath>/ShapeData/Language Trans.txt").
QString AppPathJoin(const QString& literal);
// Any backslash-separated relative literal joined to `base` with "/".
QString JoinPath(const QString& base, const QString& literal);

// The executable's file name without folder ("Quillmoor").
QString ExeName();
// The executable's folder (not overridden by QUILLMOOR_HOME).
QString ExeFolder();

bool FileExists(const QString& path);    // a regular file (or a link to one)
bool FolderExists(const QString& path);  // a directory
// Creates the folder and missing parents; true when it exists afterwards.
bool CreateFolder(const QString& path);
// Deletes the folder with everything in it. Read-only entries are not forced: whatever
// cannot be removed stays, and the result is false. A missing folder is not a failure.
bool DeleteFolder(const QString& path);
// Deletes one file; a missing file is not a failure.
bool DeleteFile(const QString& path);
// Copies a file, replacing the target when `overwrite`; false on any failure.
bool CopyFile(const QString& from, const QString& to, bool overwrite = true);

}  // namespace files
