#pragma once
// The application manifest beside the program: tested at every start, written when missing.
#include <QByteArray>
#include <QString>

namespace shell {

// The program's name: the settings key, the window titles and the manifest's name.
inline constexpr const char* kAppName = "Quillmoor";

// "<program folder>/Quillmoor.exe.Manifest".
QString ManifestPath();
// The 22 lines, each ended by CR LF.
QByteArray ManifestBytes();
// Appends the manifest to `path` (the file is opened for appending); false on failure.
bool WriteManifestFile(const QString& path);

}  // namespace shell
