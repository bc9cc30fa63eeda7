#include "shell/instance_lock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>

namespace shell {

QString InstanceLock::LockPath(const QString& programFolder) {
  // Keyed by the folder itself, links resolved: a copy started through another name of the
  // same folder would otherwise run beside the first and delete its scratch folders.
  const QFileInfo folder(programFolder);
  const QString resolved = folder.canonicalFilePath();
  const QString canonical = resolved.isEmpty() ? folder.absoluteFilePath() : resolved;
  const QByteArray key = QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
  return QDir::tempPath() + "/Quillmoor-" + QString::fromLatin1(key) + ".lock";
}

InstanceLock::InstanceLock(const QString& programFolder) : lock_(std::make_unique<QLockFile>(LockPath(programFolder))) {
  lock_->setStaleLockTime(0);  // a lock is stale only when its process is gone
  acquired_ = lock_->tryLock(0);
}

InstanceLock::~InstanceLock() {
  if (acquired_) lock_->unlock();
}

}  // namespace shell
