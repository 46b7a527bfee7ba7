#include "DatabaseFile.h"

#include <QFile>
#include <QFileInfo>

bool DatabaseFile::isUsable(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    // A file without any write permission counts as read-only even for a user who could
    // write it anyway (root).
    const QFile::Permissions writeBits = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    return info.exists() && !info.isDir() && info.isWritable() && (info.permissions() & writeBits);
}

bool DatabaseFile::samePath(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    if (a.compare(b, Qt::CaseInsensitive) == 0)
        return true;
    // Two spellings of one file (a link, "..", "./") are the same database too.
    const QString canonical = QFileInfo(a).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(b).canonicalFilePath();
}
