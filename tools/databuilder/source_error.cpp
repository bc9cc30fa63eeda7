/*
 * Reads typed values out of JSON sources and stops with a SourceError at the first one that does
 * not fit. LoadJson gives the root Node, and Object gives nested ones whose place text grows with
 * each key. The getters go through Value, which marks a key as seen even when it is absent. Finish
 * therefore has to come after all reads, or it reports keys that are merely still unread.
 */
#include "databuilder/source_error.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>
#include <cmath>

namespace databuilder {

QString Node::String(const QString& key, const QString& fallback, bool required) {
  const QJsonValue v = Value(key);
  // Only an absent key takes the fallback; an explicit JSON null is defined and fails the type
  // check.
  if (v.isUndefined()) {
    if (required) Fail(where_, "\"" + key + "\" is missing");
    return fallback;
  }
  if (!v.isString()) Fail(At(key), "must be a text");
  return v.toString();
}

int Node::Int(const QString& key, int fallback, int low, int high) {
  const QJsonValue v = Value(key);
  if (v.isUndefined()) return fallback;
  const double d = v.toDouble(std::nan(""));
  // The range, both ends included, is tested on the double, so 1e12 is reported before the cast
  // could overflow. 4.0 passes as 4, 4.5 does not.
  if (!v.isDouble() || d != std::floor(d) || d < low || d > high)
    Fail(At(key), QString("must be a whole number from %1 to %2").arg(low).arg(high));
  return static_cast<int>(d);
}

double Node::Double(const QString& key, double fallback) {
  const QJsonValue v = Value(key);
  if (v.isUndefined()) return fallback;
  if (!v.isDouble()) Fail(At(key), "must be a number");
  return v.toDouble();
}

bool Node::Bool(const QString& key, bool fallback) {
  const QJsonValue v = Value(key);
  if (v.isUndefined()) return fallback;
  if (!v.isBool()) Fail(At(key), "must be true or false");
  return v.toBool();
}

Node Node::Object(const QString& key) {
  const QJsonValue v = Value(key);
  if (!v.isObject()) Fail(At(key), v.isUndefined() ? "is missing" : "must be an object {...}");
  // The child keeps its own set of seen keys, so it needs its own Finish call.
  return Node(v.toObject(), At(key));
}

QJsonArray Node::Array(const QString& key, bool required) {
  const QJsonValue v = Value(key);
  if (v.isUndefined() && !required) return {};
  if (!v.isArray()) Fail(At(key), v.isUndefined() ? "is missing" : "must be a list [...]");
  return v.toArray();
}

std::vector<int> Node::Ints(const QString& key, size_t count, bool required) {
  const QJsonValue v = Value(key);
  if (v.isUndefined() && !required) return {};
  const QJsonArray a = v.toArray();
  // A value that is not a list converts to an empty array, so the type is tested as well as the
  // length.
  if (!v.isArray() || static_cast<size_t>(a.size()) != count)
    Fail(At(key), QString("must be a list of %1 whole numbers").arg(count));
  std::vector<int> out;
  for (const QJsonValue& e : a) {
    const double d = e.toDouble(std::nan(""));
    // The limit of 1e9 keeps the cast within the range of int.
    if (!e.isDouble() || d != std::floor(d) || std::fabs(d) > 1e9) Fail(At(key), "must hold whole numbers");
    out.push_back(static_cast<int>(d));
  }
  return out;
}

void Node::Finish() const {
  QStringList unknown;
  // Looks at this level only; keys inside nested objects are left to their own nodes.
  for (auto it = object_.begin(); it != object_.end(); ++it)
    if (!seen_.contains(it.key())) unknown << "\"" + it.key() + "\"";
  if (!unknown.isEmpty()) Fail(where_, "unknown key " + unknown.join(", "));
}

Node LoadJson(const std::filesystem::path& file, const QString& shownName) {
  QFile f(Shown(file));
  if (!f.open(QIODevice::ReadOnly)) Fail(shownName, "cannot be read");
  const QByteArray text = f.readAll();
  QJsonParseError err;
  const QJsonDocument doc = QJsonDocument::fromJson(text, &err);
  if (err.error != QJsonParseError::NoError) {
    const int line = text.left(err.offset).count('\n') + 1;
    Fail(shownName, QString("line %1: %2").arg(line).arg(err.errorString()));
  }
  if (!doc.isObject()) Fail(shownName, "must hold one JSON object {...}");
  return Node(doc.object(), shownName);
}

int32_t ParseColor(const QJsonValue& value, const QString& where) {
  const QString s = value.toString();
  bool ok = false;
  const uint rgb = s.mid(1).toUInt(&ok, 16);
  // The length is tested before s[0], so an empty text is not indexed.
  if (!value.isString() || s.size() != 7 || s[0] != '#' || !ok) Fail(where, "a colour is written \"#RRGGBB\"");
  const uint r = rgb >> 16 & 0xFF, g = rgb >> 8 & 0xFF, b = rgb & 0xFF;
  // Red moves to the low byte: "#FF8000" becomes 0x000080FF.
  return static_cast<int32_t>(b << 16 | g << 8 | r);
}

}  // namespace databuilder
