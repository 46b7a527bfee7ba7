/*
 * A test fixture that clears the application's settings before and after each test and keeps a
 * temporary folder for database files. makeDatabase runs CREATE DATABASE on a connection with no
 * file open, opens the new file and runs each statement in turn, reporting any nonzero result
 * together with its statement. Its checks use EXPECT, so a test goes on after a bad statement and
 * fails at the end.
 */
#include "AppFixture.h"

#include "CDBConnection.h"
#include "SystemTables.h"

#include <QSettings>

namespace {
void clearSettings()
{
    QSettings settings(QStringLiteral("Marrowfen"), QStringLiteral("Dorvane"));
    settings.clear();
    settings.sync();
}
} // namespace

void AppFixture::SetUp()
{
    // ASSERT stops the test at once when the temporary folder could not be made.
    ASSERT_TRUE(m_dir.isValid());
    clearSettings();
}

void AppFixture::TearDown()
{
    clearSettings();
}

QString AppFixture::pathOf(const QString &fileName) const
{
    return m_dir.filePath(fileName);
}

QString AppFixture::makeDatabase(const QString &fileName, const QStringList &statements)
{
    const QString path = pathOf(fileName);
    CDBConnection connection;
    EXPECT_EQ(connection.execute(QStringLiteral("CREATE DATABASE [%1]").arg(path)), 0) << qPrintable(path);
    EXPECT_TRUE(connection.open(path));
    for (const QString &sql : statements)
        EXPECT_EQ(connection.execute(sql), 0) << qPrintable(sql);
    connection.close();
    return path;
}

QString AppFixture::makeSampleDatabase(const QString &fileName)
{
    // The Active column gets -1 for Ann and Cy and 0 for Bob; Orders stays empty.
    return makeDatabase(fileName,
                        {QStringLiteral("CREATE TABLE [Contacts] ('ID' int, 'Name' varchar(60), 'Active' bit)"),
                         QStringLiteral("INSERT INTO [Contacts] VALUES (1, \"Ann\", -1)"),
                         QStringLiteral("INSERT INTO [Contacts] VALUES (2, \"Bob\", 0)"),
                         QStringLiteral("INSERT INTO [Contacts] VALUES (3, \"Cy\", -1)"),
                         QStringLiteral("CREATE TABLE [Orders] ('ID' int, 'Item' text)")});
}

QVariant AppFixture::setting(const QString &key)
{
    QSettings settings(QStringLiteral("Marrowfen"), QStringLiteral("Dorvane"));
    // sync before reading, so a value written through another settings object, such as the
    // application's, is seen.
    settings.sync();
    return settings.value(key);
}

void AppFixture::setSetting(const QString &key, const QVariant &value)
{
    QSettings settings(QStringLiteral("Marrowfen"), QStringLiteral("Dorvane"));
    settings.setValue(key, value);
    settings.sync();
}

bool AppFixture::hasSetting(const QString &key)
{
    QSettings settings(QStringLiteral("Marrowfen"), QStringLiteral("Dorvane"));
    settings.sync();
    return settings.contains(key);
}

QStringList AppFixture::tablesOf(const QString &path)
{
    CDBConnection connection;
    // A file that cannot be opened gives an empty list, just as a database without user tables
    // does.
    if (!connection.open(path))
        return {};
    const QStringList tables = SystemTables::userTables(connection);
    connection.close();
    return tables;
}
