/*
 * Reads and writes settings values under an optional group prefix, opening a new, synced QSettings
 * store for each call rather than keeping one. The key object holds only the group name and an
 * open flag. While the key is closed, every reader returns its default and every writer does
 * nothing. An open key builds each stored path as group/name.
 */
#include "SettingsKey.h"

#include <QSettings>

namespace {

// A fresh store object per access, synced first: another process (or another key object)
// may have changed the file since the last access.
struct Store {
    Store() : settings(QStringLiteral("Marrowfen"), QStringLiteral("Dorvane")) { settings.sync(); }
    ~Store() { settings.sync(); }
    QSettings settings;
};

} // namespace

SettingsKey::SettingsKey(const QString &subKey, bool create)
{
    open(subKey, create);
}

SettingsKey::~SettingsKey()
{
    close();
}

bool SettingsKey::open(const QString &subKey, bool create)
{
    close();
    // Only a named group is checked; the root always opens. With create false, a group missing
    // from childGroups is refused, and the key stays closed because close ran first.
    if (!create && !subKey.isEmpty()) {
        Store store;
        if (!store.settings.childGroups().contains(subKey))
            return false;
    }
    m_subKey = subKey;
    m_open = true;
    return true;
}

void SettingsKey::close()
{
    m_open = false;
    m_subKey.clear();
}

QString SettingsKey::path(const QString &name) const
{
    // Group "Recent" with name "Count" gives "Recent/Count"; the root gives just "Count".
    return m_subKey.isEmpty() ? name : m_subKey + QLatin1Char('/') + name;
}

int SettingsKey::readNumber(const QString &name, int defaultValue)
{
    if (!m_open)
        return defaultValue;
    Store store;
    const QVariant value = store.settings.value(path(name));
    bool ok = false;
    // A stored "12" reads as 12. A stored "abc" fails toInt, so the default is written over it and
    // returned.
    const int number = value.isValid() ? value.toInt(&ok) : 0;
    if (ok)
        return number;
    // Absent, or not a number (hand-edited file): the default takes its place.
    store.settings.setValue(path(name), defaultValue);
    return defaultValue;
}

QString SettingsKey::readString(const QString &name, const QString &defaultValue)
{
    if (!m_open)
        return defaultValue;
    Store store;
    const QVariant value = store.settings.value(path(name));
    if (value.isValid())
        return value.toString();
    store.settings.setValue(path(name), defaultValue);
    return defaultValue;
}

QString SettingsKey::readString(const QString &name)
{
    if (!m_open)
        return QString();
    Store store;
    // An absent value converts to an empty string here, and nothing is written.
    return store.settings.value(path(name)).toString();
}

void SettingsKey::writeNumber(const QString &name, int value)
{
    if (!m_open)
        return;
    Store store;
    store.settings.setValue(path(name), value);
}

void SettingsKey::writeString(const QString &name, const QString &value)
{
    if (!m_open)
        return;
    Store store;
    store.settings.setValue(path(name), value);
}
