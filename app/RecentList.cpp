/*
 * Keeps up to kSize database paths in memory, most recent first, and reads and writes them as the
 * numbered values of one settings group. Menu text is derived on demand: the documents folder is
 * stripped and the rest shortened.
 */
#include "RecentList.h"

#include "SettingsKey.h"

#include <QDir>
#include <QStandardPaths>

namespace {
const char kGroup[] = "Recent";
const QString kEllipsis = QStringLiteral("...");
}

void RecentList::load()
{
    SettingsKey key(QString::fromLatin1(kGroup));
    m_paths.clear();
    for (int i = 1; i <= kSize; ++i) {
        const QString value = key.readString(QString::number(i), QString());
        // Empty values are skipped, so the in-memory list has no gaps even if stored slots had
        // holes.
        if (!value.isEmpty())
            m_paths.append(value);
    }
    key.close();
}

void RecentList::save() const
{
    SettingsKey key(QString::fromLatin1(kGroup));
    for (int i = 0; i < kSize; ++i)
        key.writeString(QString::number(i + 1), path(i));
    key.close();
}

int RecentList::indexOf(const QString &path) const
{
    for (int i = 0; i < m_paths.size(); ++i) {
        if (m_paths.at(i).compare(path, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool RecentList::contains(const QString &path) const
{
    return indexOf(path) >= 0;
}

void RecentList::add(const QString &path)
{
    if (path.isEmpty())
        return;
    // A case-insensitive duplicate is removed before the prepend; with four paths already listed,
    // adding a new one drops the oldest.
    const int existing = indexOf(path);
    if (existing >= 0)
        m_paths.removeAt(existing);
    m_paths.prepend(path);
    while (m_paths.size() > kSize)
        m_paths.removeLast();
}

void RecentList::removeAt(int index)
{
    if (index >= 0 && index < m_paths.size())
        m_paths.removeAt(index);
}

void RecentList::clear()
{
    m_paths.clear();
}

QString RecentList::path(int index) const
{
    return index >= 0 && index < m_paths.size() ? m_paths.at(index) : QString();
}

QString RecentList::documentsPrefix()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QString() : QDir::cleanPath(documents) + QLatin1Char('/');
}

QString RecentList::menuText(int index) const
{
    QString text = path(index);
    if (text.isEmpty())
        return index == 0 ? QStringLiteral("Recent DBs Used") : QStringLiteral("-");
    const QString prefix = documentsPrefix();
    // The prefix is removed only when something remains after it.
    if (!prefix.isEmpty() && text.startsWith(prefix, Qt::CaseInsensitive) && text.size() > prefix.size())
        text = text.mid(prefix.size());
    return shortenPath(text);
}

QString RecentList::shortenPath(const QString &path, int maxLength)
{
    if (path.size() <= maxLength)
        return path;
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    const QString fileName = path.mid(slash + 1);
    // "start.../name": as much of the start as fits beside the whole file name.
    const int room = maxLength - int(fileName.size()) - int(kEllipsis.size()) - 1;
    // When there is no folder part (slash of -1 or 0) or no room, this falls through to the
    // file-name-only form.
    if (slash > 0 && room > 0)
        return path.left(room) + kEllipsis + QLatin1Char('/') + fileName;
    // The file name alone is too long: keep its beginning.
    return fileName.left(maxLength - int(kEllipsis.size())) + kEllipsis;
}
