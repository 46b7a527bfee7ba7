/*
 * Checks RecentList, which keeps at most four database paths with the newest first. The tests
 * cover adding, removing duplicates, removing entries, saving to the Recent/1 to Recent/4
 * settings, loading them back and building menu texts. Each test builds its own list on the
 * AppFixture, whose setting() and hasSetting() read the stored values back.
 */
#include "AppFixture.h"
#include "RecentList.h"

namespace {

class RecentListTest : public AppFixture {};

TEST_F(RecentListTest, AddKeepsFourMostRecentFirstWithoutDuplicates)
{
    RecentList list;
    for (const char *path : {"/d/a.cdb", "/d/b.cdb", "/d/c.cdb", "/d/d.cdb"})
        list.add(QString::fromLatin1(path));
    // The last path added sits at index 0, so the list reads in the reverse order of the loop.
    EXPECT_EQ(list.paths(), QStringList({"/d/d.cdb", "/d/c.cdb", "/d/b.cdb", "/d/a.cdb"}));

    // Already listed (in another case): moves to the top instead of appearing twice.
    list.add(QStringLiteral("/D/B.cdb"));
    // The newly added spelling "/D/B.cdb" is the one kept, and the other three keep their order
    // behind it.
    EXPECT_EQ(list.paths(), QStringList({"/D/B.cdb", "/d/d.cdb", "/d/c.cdb", "/d/a.cdb"}));

    // A fifth path drops the oldest.
    list.add(QStringLiteral("/d/e.cdb"));
    // After the move "/d/a.cdb" was at the bottom, so it is the one dropped.
    EXPECT_EQ(list.paths(), QStringList({"/d/e.cdb", "/D/B.cdb", "/d/d.cdb", "/d/c.cdb"}));

    list.removeAt(1);
    EXPECT_EQ(list.paths(), QStringList({"/d/e.cdb", "/d/d.cdb", "/d/c.cdb"}));
    // Only three slots are filled now, and asking for index 3 is expected to give an empty string
    // rather than fail.
    EXPECT_EQ(list.path(3), QString());
}

TEST_F(RecentListTest, SavesAllFourSlotsAndLoadsThemBack)
{
    RecentList list;
    list.add(QStringLiteral("/d/a.cdb"));
    list.add(QStringLiteral("/d/b.cdb"));
    list.save();
    EXPECT_EQ(setting("Recent/1").toString(), "/d/b.cdb");
    EXPECT_EQ(setting("Recent/2").toString(), "/d/a.cdb");
    // Slots 3 and 4 are written even though only two paths exist, so a shorter list overwrites
    // older stored values; hasSetting shows that the key really exists.
    ASSERT_TRUE(hasSetting("Recent/4"));
    EXPECT_EQ(setting("Recent/4").toString(), "");

    RecentList loaded;
    loaded.load();
    EXPECT_EQ(loaded.paths(), list.paths());

    loaded.clear();
    loaded.save();
    for (const char *key : {"Recent/1", "Recent/2", "Recent/3", "Recent/4"})
        EXPECT_EQ(setting(QString::fromLatin1(key)).toString(), "") << key;
}

TEST_F(RecentListTest, MenuTextsForEmptyShortAndLongEntries)
{
    RecentList list;
    // With no entries, slot 0 shows a fixed heading and every other slot shows a dash.
    EXPECT_EQ(list.menuText(0), "Recent DBs Used");
    EXPECT_EQ(list.menuText(1), "-");
    EXPECT_EQ(list.menuText(3), "-");

    const QString inDocuments = RecentList::documentsPrefix() + QStringLiteral("shop.cdb");
    const QString longPath = QStringLiteral("/data/") + QString(60, QLatin1Char('x')) + QStringLiteral("/shop.cdb");
    list.add(longPath);
    list.add(inDocuments);
    // A path under documentsPrefix shows only its file name.
    EXPECT_EQ(list.menuText(0), "shop.cdb");
    const QString shortened = list.menuText(1);
    EXPECT_LE(shortened.size(), RecentList::kDisplayLength);
    EXPECT_TRUE(shortened.startsWith(QStringLiteral("/data/"))) << qPrintable(shortened);
    // The 60-character folder name is cut out: the start of the path and the last separator with
    // the file name stay, joined by "...".
    EXPECT_TRUE(shortened.endsWith(QStringLiteral(".../shop.cdb"))) << qPrintable(shortened);

    const QString hugeName = QString(80, QLatin1Char('n')) + QStringLiteral(".cdb");
    // Even a bare file name longer than kDisplayLength is expected to be cut to fit.
    EXPECT_LE(RecentList::shortenPath(QStringLiteral("/d/") + hugeName).size(), RecentList::kDisplayLength);
}

} // namespace
