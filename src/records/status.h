#pragma once
// The result of a file-set operation: success, or a message that says what was refused.
#include <string>
#include <utility>

namespace records {

class Status {
 public:
  Status() = default;
  static Status Error(std::string message) { return Status(std::move(message)); }
  bool ok() const { return message_.empty(); }
  explicit operator bool() const { return ok(); }
  const std::string& message() const { return message_; }

 private:
  explicit Status(std::string message) : message_(message.empty() ? "error" : std::move(message)) {}
  std::string message_;
};

}  // namespace records
