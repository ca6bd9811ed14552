#pragma once
// Preferences kept by QSettings: under HKEY_CURRENT_USER, key "SOFTWARE\Pellmoor Software\Quorvane98"
// on Windows, Qt's per-user file elsewhere. Values are the plain texts the
// preferences record reads and writes.

#include "prefs/preferences.h"

#include <QSettings>

#include <map>
#include <memory>
#include <string>

namespace qrvn::ui {

inline constexpr char kOrganisation[] = "Pellmoor Software";
inline constexpr char kApplication[] = "Quorvane98";

class QSettingsStore final : public core::PreferencesStore
{
public:
    /// The program's own settings.
    QSettingsStore();
    /// An INI file of its own (tests).
    explicit QSettingsStore(const QString& iniFile);

    std::optional<std::string> read(std::string_view key) const override;
    void write(std::string_view key, std::string_view value) override;
    QSettings& settings() { return *m_settings; }

private:
    std::unique_ptr<QSettings> m_settings;
};

/// A store in memory (tests, the command-line compile).
class MemoryStore final : public core::PreferencesStore
{
public:
    std::optional<std::string> read(std::string_view key) const override;
    void write(std::string_view key, std::string_view value) override;
    std::map<std::string, std::string, std::less<>> values;
};

}  // namespace qrvn::ui
