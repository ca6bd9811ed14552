/*
 * Adapts the preferences store interface either to QSettings or to an in-memory map, converting
 * keys and values between UTF-8 std::string and QString on each call. The default constructor uses
 * the platform's native per-user store under the fixed organisation and application names; the
 * other constructor uses the given INI file.
 */
#include "platform/settingsstore.h"

namespace qrvn::ui {

namespace {

QString keyText(std::string_view key)
{
    return QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()));
}

}  // namespace

QSettingsStore::QSettingsStore()
    : m_settings(std::make_unique<QSettings>(QSettings::NativeFormat,
                                             QSettings::UserScope,
                                             QString::fromLatin1(kOrganisation),
                                             QString::fromLatin1(kApplication)))
{}

QSettingsStore::QSettingsStore(const QString& iniFile)
    : m_settings(std::make_unique<QSettings>(iniFile, QSettings::IniFormat))
{}

std::optional<std::string> QSettingsStore::read(std::string_view key) const
{
    // An absent key gives an invalid QVariant, which is kept apart from a stored empty string; the
    // empty string reads back as "".
    const QVariant value = m_settings->value(keyText(key));
    if (!value.isValid())
        return std::nullopt;
    return value.toString().toStdString();
}

void QSettingsStore::write(std::string_view key, std::string_view value)
{
    m_settings->setValue(keyText(key), QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())));
}

std::optional<std::string> MemoryStore::read(std::string_view key) const
{
    // The std::less<> comparator lets find take the string_view without building a std::string.
    const auto it = values.find(key);
    if (it == values.end())
        return std::nullopt;
    return it->second;
}

void MemoryStore::write(std::string_view key, std::string_view value)
{
    // Writing a key again replaces its value.
    values.insert_or_assign(std::string(key), std::string(value));
}

}  // namespace qrvn::ui
