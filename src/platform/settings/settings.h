#pragma once
// The per-user settings store: string values under an application key, a section and a
// key. Kept in INI form under the user's config folder ($XDG_CONFIG_HOME/<app>/<app>.ini).
#include <QString>

namespace settings {

// The value of section/key of application `app`, or `defaultValue` when absent.
QString GetSetting(const QString& app, const QString& section, const QString& key,
                   const QString& defaultValue = QString());
// Stores the value and writes it to disk at once.
void SaveSetting(const QString& app, const QString& section, const QString& key, const QString& value);
// Removes a key, or the whole section when key is empty (tests and clean-ups).
void DeleteSetting(const QString& app, const QString& section, const QString& key = QString());
// The INI file of application `app` (for tests and the README).
QString SettingsFile(const QString& app);

}  // namespace settings
