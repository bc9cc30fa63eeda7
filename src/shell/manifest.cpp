/*
 * Builds the text of the application manifest from a fixed table of lines and appends it to a
 * file.
 */
#include "shell/manifest.h"

#include <QFile>

#include "platform/files/files.h"

namespace shell {

QString ManifestPath() { return files::AppPathJoin(QString("\\") + kAppName + ".exe.Manifest"); }

QByteArray ManifestBytes() {
  static const char* const kLines[] = {
      R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)",
      R"(<assembly xmlns="urn:schemas-microsoft-com:asm.v1" manifestVersion="1.0">)",
      "<assemblyIdentity",
      R"(version="1.0.0.0")",
      R"(processorArchitecture="X86")",
      R"(name="Company Name.Application Name.Application Title")",
      R"(type="win32")",
      "/>",
      "<description>You Application Name Here</description>",
      "<dependency>",
      "<dependentAssembly>",
      "<assemblyIdentity",
      R"(type="win32")",
      R"(name="Microsoft.Windows.Common-Controls")",
      R"(version="6.0.0.0")",
      R"(processorArchitecture="X86")",
      R"(publicKeyToken="6595b64144ccf1df")",
      R"(language="*")",
      "/>",
      "</dependentAssembly>",
      "</dependency>",
      "</assembly>",
  };
  QByteArray out;
  for (const char* line : kLines) out += QByteArray(line) + "\r\n";
  return out;
}

// Meant for a file that is absent or empty: text already there is kept, and an XML declaration is
// valid only at the very start of a document.
bool WriteManifestFile(const QString& path) {
  QFile f(path);
  // Without QIODevice::Text the bytes go out unchanged, so the CR LF pairs from ManifestBytes are
  // not translated a second time.
  if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return false;
  const QByteArray bytes = ManifestBytes();
  return f.write(bytes) == bytes.size();
}

}  // namespace shell
