/*
 * Tests SettingsKey, which reads and writes numbers and strings under a group of a QSettings
 * store. Its effects are checked through a raw QSettings opened on the same organisation and
 * application names, and every test starts and ends with that store cleared. The tests fix these
 * rules: reading with a default writes the default back when the value is absent or not a number,
 * reads go to the store each time, groups are separate paths, and a closed or never-opened key
 * returns defaults and writes nothing.
 */
#include "SettingsKey.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

QSettings rawStore()
{
    // Every raw check below assumes this pair of names opens the same store that SettingsKey uses.
    return QSettings(QStringLiteral("Marrowfen"), QStringLiteral("Dorvane"));
}

class SettingsKeyTest : public ::testing::Test {
protected:
    void SetUp() override { clearStore(); }
    void TearDown() override { clearStore(); }
    static void clearStore()
    {
        QSettings s = rawStore();
        // sync() writes the cleared state to the file, so the next test and any other QSettings
        // object start empty.
        s.clear();
        s.sync();
    }
};

} // namespace

TEST_F(SettingsKeyTest, StoreLivesInATestLocationNotTheUsers)
{
    const QString file = rawStore().fileName();
    // XDG_CONFIG_HOME, or ~/.config when it is unset, is the per-user config folder. The store
    // file must lie outside it and under the temp folder or a .qttest location.
    const QString userConfig = qEnvironmentVariableIsEmpty("XDG_CONFIG_HOME")
        ? QDir::homePath() + "/.config"
        : qEnvironmentVariable("XDG_CONFIG_HOME");
    EXPECT_FALSE(file.startsWith(userConfig)) << file.toStdString();
    EXPECT_TRUE(file.startsWith(QDir::tempPath()) || file.contains(".qttest")) << file.toStdString();
}

TEST_F(SettingsKeyTest, AbsentValueReadWithDefaultIsWrittenAndReturned)
{
    struct Case { const char *group; const char *name; };
    // The empty group stands for the root, where a name has no group prefix.
    const Case cases[] = {{"", "TrueString"}, {"Recent", "1"}, {"FormView", "CodeEditorFont"},
                          {"TableView", "LastZoom"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.group) + "/" + c.name);
        SettingsKey key{QString::fromLatin1(c.group)};
        const QString name = QString::fromLatin1(c.name);
        // For example, group "Recent" and name "1" give "Recent/1", while group "" gives just "1".
        const QString path = key.subKey().isEmpty() ? name : key.subKey() + "/" + name;
        // The suffixes give the number, the string and the empty-string default separate keys so
        // they cannot overwrite one another.
        EXPECT_EQ(key.readNumber(name + "N", 100), 100);
        EXPECT_EQ(key.readString(name, "FFFF9-Tahoma"), "FFFF9-Tahoma");
        EXPECT_EQ(key.readString(name + "Empty", ""), "");
        QSettings raw = rawStore();
        EXPECT_EQ(raw.value(path + "N").toInt(), 100);
        EXPECT_EQ(raw.value(path).toString(), "FFFF9-Tahoma");
        EXPECT_TRUE(raw.contains(path + "Empty")) << "an empty default is materialised too";
    }
}

TEST_F(SettingsKeyTest, StringReadWithoutDefaultWritesNothing)
{
    SettingsKey key("Recent");
    // With no default, readString returns "" and writes nothing, unlike an explicit "" default,
    // which is written.
    EXPECT_EQ(key.readString("2"), "");
    EXPECT_FALSE(rawStore().contains("Recent/2"));
    key.writeString("2", "/data/a b.cdb");
    EXPECT_EQ(key.readString("2"), "/data/a b.cdb");
}

TEST_F(SettingsKeyTest, PresentValueWinsOverTheDefault)
{
    SettingsKey key("Recent");
    key.writeNumber("LoadLast", 0);
    key.writeString("1", "");
    // Non-ASCII characters must come back unchanged.
    key.writeString("3", "Ärger/ü.cdb");
    EXPECT_EQ(key.readNumber("LoadLast", 1), 0);
    EXPECT_EQ(key.readString("1", "fallback"), "") << "a stored empty string is a value";
    EXPECT_EQ(key.readString("3", "x"), "Ärger/ü.cdb");
    EXPECT_EQ(key.readNumber("LoadLast", 1), 0) << "reading twice changes nothing";
}

TEST_F(SettingsKeyTest, NumbersKeepTheirFull32BitRange)
{
    SettingsKey key("FormView");
    // The list includes the int maximum and minimum. The minimum is written as -2147483647 - 1
    // because 2147483648 does not fit in an int literal.
    for (int value : {0, -1, 5, 2147483647, -2147483647 - 1}) {
        key.writeNumber("SnapVal", value);
        EXPECT_EQ(key.readNumber("SnapVal", 5), value);
    }
}

TEST_F(SettingsKeyTest, ValueThatIsNotANumberIsReplacedByTheDefault)
{
    {
        QSettings raw = rawStore();
        // A non-numeric string is stored directly under the number's key. readNumber must treat it
        // as absent and overwrite it with the default.
        raw.setValue("TableView/LastZoom", "big");
    }
    SettingsKey key("TableView");
    EXPECT_EQ(key.readNumber("LastZoom", 100), 100);
    EXPECT_EQ(rawStore().value("TableView/LastZoom").toInt(), 100);
}

TEST_F(SettingsKeyTest, NothingIsCachedBetweenKeysOrProcesses)
{
    SettingsKey first("Recent");
    SettingsKey second("Recent");
    EXPECT_EQ(first.readNumber("LoadLast", 1), 1);

    second.writeNumber("LoadLast", 0);
    // first sees second's write with no sync or reopen, so a key holds no copy of its values.
    EXPECT_EQ(first.readNumber("LoadLast", 1), 0);

    {
        // Another writer of the same file, as a second process would be.
        QSettings raw = rawStore();
        raw.setValue("Recent/LoadLast", 7);
        // After another QSettings object syncs 7 to the file, first reads 7, so values are read
        // from the store again rather than kept.
        raw.sync();
    }
    EXPECT_EQ(first.readNumber("LoadLast", 1), 7);
}

TEST_F(SettingsKeyTest, GroupsAreSeparateFromEachOtherAndFromTheRoot)
{
    SettingsKey root;
    SettingsKey recent("Recent");
    SettingsKey tableView("TableView");
    root.writeString("1", "root");
    recent.writeString("1", "recent");
    EXPECT_EQ(root.readString("1"), "root");
    EXPECT_EQ(recent.readString("1"), "recent");
    // tableView reads "" because entries in the root and in "Recent" are not visible in its group.
    EXPECT_EQ(tableView.readString("1"), "");
}

TEST_F(SettingsKeyTest, OpenWithoutCreateNeedsAnExistingGroup)
{
    SettingsKey key;
    // Opening without create fails for a group that the cleared store does not have, and the key
    // stays closed.
    EXPECT_FALSE(key.open("FormView", false));
    EXPECT_FALSE(key.isOpen());
    EXPECT_TRUE(key.open("FormView", true));
    key.writeNumber("FrmDblTap", 1);
    // The constructor's second argument acts as open's create flag. The group exists now because
    // of the write above.
    SettingsKey again("FormView", false);
    EXPECT_TRUE(again.isOpen());
    EXPECT_EQ(again.readNumber("FrmDblTap", 0), 1);
    // An empty group name opens the root, which exists even without create.
    EXPECT_TRUE(SettingsKey(QString(), false).isOpen()) << "the root always exists";
}

TEST_F(SettingsKeyTest, ClosedKeyAnswersDefaultsAndWritesNothing)
{
    SettingsKey key("Recent");
    // Closed before any use: reads give the defaults, and neither the write nor readNumber's
    // default write-back reaches the store.
    key.close();
    EXPECT_FALSE(key.isOpen());
    EXPECT_EQ(key.readNumber("LoadLast", 1), 1);
    EXPECT_EQ(key.readString("1", "d"), "d");
    key.writeString("2", "x");
    QSettings raw = rawStore();
    EXPECT_FALSE(raw.contains("Recent/LoadLast"));
    EXPECT_FALSE(raw.contains("Recent/1"));
    EXPECT_FALSE(raw.contains("Recent/2"));
}
