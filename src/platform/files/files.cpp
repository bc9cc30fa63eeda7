#include "platform/files/files.h"

#include <QByteArray>
#include <filesystem>
#include <system_error>

namespace files {
namespace fs = std::filesystem;

namespace {
fs::path Native(const QString& path) { return fs::path(path.toStdString()); }

fs::path ExePath() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : exe;
}
}  // namespace

QString ExeFolder() { return QString::fromStdString(ExePath().parent_path().string()); }

QString ExeName() { return QString::fromStdString(ExePath().stem().string()); }

QString AppPath() {
  const QByteArray home = qgetenv("QUILLMOOR_HOME");
  QString root = home.isEmpty() ? ExeFolder() : QString::fromLocal8Bit(home);
  // A folder named relative to the current one is taken from there once and for all: the
  // names of working copies kept in the composition must not depend on it.
  if (!root.isEmpty() && !root.startsWith('/')) {
    std::error_code ec;
    const fs::path absolute = fs::absolute(Native(root), ec);
    if (!ec) root = QString::fromStdString(absolute.lexically_normal().string());
  }
  while (root.size() > 1 && root.endsWith('/')) root.chop(1);
  return root;
}

QString JoinPath(const QString& base, const QString& literal) {
  QString rel = literal;
  rel.replace('\\', '/');
  while (rel.startsWith('/')) rel.remove(0, 1);
  if (rel.isEmpty()) return base;
  return base.endsWith('/') ? base + rel : base + '/' + rel;
}

QString AppPathJoin(const QString& literal) { return JoinPath(AppPath(), literal); }

bool FileExists(const QString& path) {
  std::error_code ec;
  return !path.isEmpty() && fs::is_regular_file(Native(path), ec);
}

bool FolderExists(const QString& path) {
  std::error_code ec;
  return !path.isEmpty() && fs::is_directory(Native(path), ec);
}

bool CreateFolder(const QString& path) {
  std::error_code ec;
  fs::create_directories(Native(path), ec);
  return FolderExists(path);
}

bool DeleteFolder(const QString& path) {
  if (!FolderExists(path)) return true;
  // Entry by entry, so that one entry that cannot go (a file in use, a protected folder)
  // leaves the rest removed and the folder itself in place.
  bool complete = true;
  std::error_code ec;
  const fs::path root = Native(path);
  for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path entry = it->path();
    std::error_code e2;
    if (fs::is_directory(fs::symlink_status(entry, e2))) {
      if (!DeleteFolder(QString::fromStdString(entry.string()))) complete = false;
    } else if (!fs::remove(entry, e2) || e2) {
      complete = false;
    }
  }
  if (ec) complete = false;
  std::error_code e3;
  if (complete && (!fs::remove(root, e3) || e3)) complete = false;
  return complete;
}

bool DeleteFile(const QString& path) {
  std::error_code ec;
  const fs::path p = Native(path);
  if (!fs::exists(fs::symlink_status(p, ec))) return true;
  return fs::remove(p, ec) && !ec;
}

bool CopyFile(const QString& from, const QString& to, bool overwrite) {
  std::error_code ec;
  const auto options = overwrite ? fs::copy_options::overwrite_existing : fs::copy_options::none;
  return fs::copy_file(Native(from), Native(to), options, ec) && !ec;
}

}  // namespace files
