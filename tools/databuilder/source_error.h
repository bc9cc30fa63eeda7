#pragma once
// Reading sources stops at the first error, which names the file and the place in it.
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QSet>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace databuilder {

class SourceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

[[noreturn]] inline void Fail(const QString& where, const QString& why) {
  throw SourceError((where + ": " + why).toStdString());
}

// A JSON object with the place it came from; keys are read through it, and Finish()
// reports keys that nobody read (most often a misspelling).
class Node {
 public:
  Node(QJsonObject object, QString where) : object_(std::move(object)), where_(std::move(where)) {}

  const QString& where() const { return where_; }
  bool Has(const QString& key) const { return object_.contains(key); }
  QString At(const QString& key) const { return where_ + ": \"" + key + "\""; }

  QJsonValue Value(const QString& key) {
    seen_.insert(key);
    return object_.value(key);
  }
  QString String(const QString& key, const QString& fallback = {}, bool required = false);
  int Int(const QString& key, int fallback, int low, int high);
  double Double(const QString& key, double fallback);
  bool Bool(const QString& key, bool fallback);
  Node Object(const QString& key);  // required
  QJsonArray Array(const QString& key, bool required = false);
  std::vector<int> Ints(const QString& key, size_t count, bool required = false);  // e.g. [l, t, w, h]
  void Finish() const;

 private:
  QJsonObject object_;
  QString where_;
  QSet<QString> seen_;
};

// Loads a JSON file whose top level is an object.
Node LoadJson(const std::filesystem::path& file, const QString& shownName);

// "#RRGGBB" to the program's colour value 0x00BBGGRR.
int32_t ParseColor(const QJsonValue& value, const QString& where);

inline QString Shown(const std::filesystem::path& p) { return QString::fromStdString(p.string()); }

}  // namespace databuilder
