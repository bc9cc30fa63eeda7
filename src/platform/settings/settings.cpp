/*
 * Reads and writes string settings through short-lived QSettings objects, each opened on the
 * application's own per-user INI file.
 */
#include "platform/settings/settings.h"

#include <QSettings>

namespace settings {
// A fresh store object per call, so another process's change is never hidden behind a cache.
namespace {
// The slash is QSettings' group separator, so the section becomes an INI group that can be removed
// as a whole.
QString Key(const QString& section, const QString& key) { return section + '/' + key; }
}  // namespace

QString GetSetting(const QString& app, const QString& section, const QString& key, const QString& defaultValue) {
  QSettings s(QSettings::IniFormat, QSettings::UserScope, app, app);
  const QVariant v = s.value(Key(section, key));
  // Validity tells an absent key from a stored empty text, which is returned as it is.
  return v.isValid() ? v.toString() : defaultValue;
}

void SaveSetting(const QString& app, const QString& section, const QString& key, const QString& value) {
  QSettings s(QSettings::IniFormat, QSettings::UserScope, app, app);
  s.setValue(Key(section, key), value);
  s.sync();
}

void DeleteSetting(const QString& app, const QString& section, const QString& key) {
  QSettings s(QSettings::IniFormat, QSettings::UserScope, app, app);
  s.remove(key.isEmpty() ? section : Key(section, key));
  s.sync();
}

QString SettingsFile(const QString& app) {
  QSettings s(QSettings::IniFormat, QSettings::UserScope, app, app);
  return s.fileName();
}

}  // namespace settings
