#pragma once
// Detects a second running copy: a lock file keyed by the program folder.
#include <QString>
#include <memory>

class QLockFile;

namespace shell {

class InstanceLock {
 public:
  // Takes the lock of `programFolder`; Acquired() tells whether this is the first copy.
  explicit InstanceLock(const QString& programFolder);
  ~InstanceLock();
  bool Acquired() const { return acquired_; }
  // The lock file used for `programFolder`.
  static QString LockPath(const QString& programFolder);

 private:
  std::unique_ptr<QLockFile> lock_;
  bool acquired_ = false;
};

}  // namespace shell
