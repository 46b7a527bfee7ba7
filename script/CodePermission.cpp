/*
 * Runs the permission prompt for database event code and keeps its "always allow" grants in the
 * CodePermissions settings group. Each database file maps to one settings value, named by its
 * percent-encoded path. That value holds a sorted, comma-separated set of reach words. ask checks
 * the stored grant first, otherwise shows a three-way choice box, and stores a grant only for the
 * "always" choice.
 */
#include "CodePermission.h"

#include "DialogService.h"
#include "SettingsKey.h"

#include <QFileInfo>
#include <QStringList>
#include <QUrl>

namespace {
const QString kGroup = QStringLiteral("CodePermissions");
const QLatin1Char kSeparator(',');
}

QStringList CodePermission::choices()
{
    // The order must match the Choice values 0, 1 and 2, because ask compares the chosen index
    // with them.
    return {QStringLiteral("Allow Once"), QStringLiteral("Always Allow for This Database"), QStringLiteral("Refuse")};
}

QString CodePermission::wordOf(Reach reach)
{
    return reach == Reach::StartProgram ? QStringLiteral("programs") : QStringLiteral("files");
}

// One settings value per database file, named after its full path (encoded, as a path's
// slashes would make groups of it).
QString CodePermission::keyOf(const QString &database)
{
    const QFileInfo info(database);
    // canonicalFilePath is empty for a file that does not exist, so the absolute path is used
    // then. For an existing file, different spellings of its path give the same key.
    const QString canonical = info.canonicalFilePath();
    const QString path = canonical.isEmpty() ? info.absoluteFilePath() : canonical;
    // Percent-encoding turns "/data/a.db" into "%2Fdata%2Fa.db", a single key with no group
    // separators.
    return QString::fromLatin1(QUrl::toPercentEncoding(path));
}

bool CodePermission::isAlwaysAllowed(Reach reach, const QString &database)
{
    if (database.isEmpty())
        return false;
    SettingsKey key(kGroup);
    // SkipEmptyParts means an absent or empty value holds no words, so nothing is allowed.
    return key.readString(keyOf(database)).split(kSeparator, Qt::SkipEmptyParts).contains(wordOf(reach));
}

void CodePermission::setAlwaysAllowed(Reach reach, const QString &database, bool on)
{
    if (database.isEmpty())
        return;
    SettingsKey key(kGroup);
    const QString name = keyOf(database);
    QStringList words = key.readString(name).split(kSeparator, Qt::SkipEmptyParts);
    // Removing before appending keeps each word at most once; sorting stores both grants as
    // "files,programs" whatever order they were given in.
    words.removeAll(wordOf(reach));
    if (on)
        words << wordOf(reach);
    words.sort();
    key.writeString(name, words.join(kSeparator));
}

bool CodePermission::ask(Reach reach, const QString &database, const QString &what, const QString &action,
                         QString &refusal)
{
    refusal.clear();
    // An empty path means no prompt and no settings lookup; the call is allowed.
    if (database.isEmpty() || isAlwaysAllowed(reach, database))
        return true;
    const QString text = QStringLiteral("The event code of the database\n%1\nwants to %2\n%3\n\n"
                                        "Code from a database you did not make yourself can harm your "
                                        "computer. Allow it?")
                             .arg(database, action, what);
    // Only choices 0 and 1 allow; Refuse and any other returned value fall through to the refusal.
    const int choice = DialogService::instance().choiceBox(text, title(), MsgIcon::Exclamation, choices());
    if (choice == AllowOnce)
        return true;
    if (choice == AlwaysAllow) {
        setAlwaysAllowed(reach, database, true);
        return true;
    }
    // Example: action "delete" with what "c:/x.txt" gives "Refused: the code of this database may
    // not delete 'c:/x.txt'."
    refusal = QStringLiteral("Refused: the code of this database may not %1 '%2'.").arg(action, what);
    return false;
}
