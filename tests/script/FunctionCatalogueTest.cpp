#include "FunctionCatalogue.h"

#include <QSet>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
FunctionCatalogue shipped()
{
    FunctionCatalogue catalogue;
    EXPECT_TRUE(catalogue.load(QStringLiteral(DORVANE_FUNCT_LAN)));
    return catalogue;
}
}

TEST(FunctionCatalogue, ParsesCountLines)
{
    struct Case { const char *line; int minimum; int maximum; };
    const Case cases[] = {
        {"2", 2, 2}, {"1-3", 1, 3}, {"-1", -1, -1}, {" 0-9 ", 0, 9}, {"0", 0, 0},
    };
    for (const Case &c : cases) {
        int minimum = 99;
        int maximum = 99;
        ASSERT_TRUE(FunctionCatalogue::parseCounts(QString::fromLatin1(c.line), minimum, maximum)) << c.line;
        EXPECT_EQ(minimum, c.minimum) << c.line;
        EXPECT_EQ(maximum, c.maximum) << c.line;
    }
}

TEST(FunctionCatalogue, FirstRecordOfANameWinsAndEmptyLinesAddNoEntry)
{
    FunctionCatalogue catalogue;
    catalogue.loadText(QStringLiteral(
        "Twice(a)\n Twice \n1\nD\nfirst\n"
        "Twice(a, b)\ntwice\n2\nD\nsecond\n"
        "NoName()\n\n1\nD\nno name\n"
        "NoCount()\nnocount\n\nD\nno counts\n"
        "_Only(x)\n_only\n1-2\nD\nunderscore\n"));
    EXPECT_EQ(catalogue.records().size(), 5);
    ASSERT_EQ(catalogue.count(), 3);
    const int twice = catalogue.find(QStringLiteral("twice"));
    ASSERT_GE(twice, 0);
    EXPECT_EQ(catalogue.entry(twice).minimum, 1);
    EXPECT_EQ(catalogue.find(QStringLiteral("nocount")), -1);
    EXPECT_EQ(catalogue.lookup(QStringLiteral("only")), catalogue.find(QStringLiteral("_only")));
}

TEST(FunctionCatalogue, MsgboxNeverReachesTheUnderscoredEntry)
{
    FunctionCatalogue catalogue;
    catalogue.loadText(QStringLiteral("_MsgBox(t, c)\n_msgbox\n2\nZ\nyes/no\n"
                                      "_Len(t)\n_len\n1\nD\nlength\n"));
    EXPECT_EQ(catalogue.lookup(QStringLiteral("msgbox")), -1);
    EXPECT_EQ(catalogue.lookup(QStringLiteral("_msgbox")), 0);
    EXPECT_EQ(catalogue.lookup(QStringLiteral("len")), 1);
}

TEST(FunctionCatalogue, HelpMarksBecomeLineBreaks)
{
    EXPECT_EQ(FunctionCatalogue::helpForDisplay(QStringLiteral("One.{n2}Two.{n}Three.")),
              QStringLiteral("One.\r\n\r\nTwo.\r\nThree."));
}

TEST(FunctionCatalogue, MissingFileLeavesItEmpty)
{
    QTemporaryDir dir;
    FunctionCatalogue catalogue;
    EXPECT_FALSE(catalogue.load(dir.filePath(QStringLiteral("funct.lan"))));
    EXPECT_FALSE(catalogue.isLoaded());
    EXPECT_EQ(catalogue.count(), 0);
    EXPECT_EQ(catalogue.lookup(QStringLiteral("len")), -1);
}

TEST(FunctionCatalogue, ShippedFileListsEveryBuiltIn)
{
    const QStringList names = QStringLiteral(
        "if while cancel str _tst _tstc "
        "_len _mid _left _right _instr _trim _replace _chr _isnumeric _params "
        "_floor _ceil _round _randint "
        "_date _time _datetime _year _month _day _dayofweek _dayofyear _hour _minute _second "
        "_dateadd _datediff _dateformat msgbox _msgbox msgbeep _eval exec _delfile "
        "_rsopen rsclose rsmovenext rsmoveprev rsgoto _rsiseof _rsrecnum _rscount _rsgetfld rssetfld rsdelrec "
        "recmovenext recmoveprev recmovefirst recmovelast recgoto recaddnew recdel recduplicate recsave recundo "
        "_recnum _rectotal _currentsql setfld frmload frmclose frmrequery appquit singleview tableview "
        "_fldmax _fldmin _fldsum _fldaverage _count delrecsql _getsqlfld _getrelfld setrelfld delrelfld addrelfld "
        "_isunique _recfindrec _recfindrecsql _randunique _importfromcsv _importnewfromcsv _exporttocsv "
        "_copyfile _dbpath "
        "setobj setobjprop setvis setfocus selnextobj scrollform showsip showwaitcursor msgwaitshow _playsound "
        "lstpopulate lstclear lstbxclear lstadd lstset lstsetheader remove _lstgetcount _lstgetval _lstgetsql "
        "_lstselrec cmbpopulate cmbclear cmbadd cmbaddval cmbsetsel cmbsetval _cmbgetsel _cmbgetval "
        "_cmbgetcount _cmbgetsql").split(QLatin1Char(' '));
    const FunctionCatalogue catalogue = shipped();
    for (const QString &name : names)
        EXPECT_GE(catalogue.find(name), 0) << name.toStdString();
    EXPECT_EQ(catalogue.count(), names.size());
}

TEST(FunctionCatalogue, ShippedRecordsAreWellFormed)
{
    const FunctionCatalogue catalogue = shipped();
    ASSERT_EQ(catalogue.records().size(), catalogue.count());
    const QString letters = QStringLiteral("ABCDEFGHIJKZ");
    QSet<QString> names;
    for (int i = 0; i < catalogue.count(); ++i) {
        const FunctionCatalogue::Record &record = catalogue.records().at(i);
        EXPECT_FALSE(names.contains(record.name)) << record.name.toStdString();
        names.insert(record.name);
        EXPECT_TRUE(letters.contains(record.category)) << record.name.toStdString();
        EXPECT_FALSE(record.help.trimmed().isEmpty()) << record.name.toStdString();
        EXPECT_NE(FunctionCatalogue::categoryList(record.category), QStringLiteral("Functions: All"));
        EXPECT_LE(catalogue.entry(i).minimum, catalogue.entry(i).maximum) << record.name.toStdString();
        EXPECT_LE(catalogue.entry(i).maximum, 9) << record.name.toStdString();
    }
}

// The editor finds a help text as the line four lines after the first line equal to the
// picked display text, so no display text may appear earlier in the file.
TEST(FunctionCatalogue, EveryDisplayTextFindsItsOwnHelp)
{
    QFile file(QStringLiteral(DORVANE_FUNCT_LAN));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    const FunctionCatalogue catalogue = shipped();
    for (const FunctionCatalogue::Record &record : catalogue.records()) {
        const int at = lines.indexOf(record.display);
        ASSERT_GE(at, 0);
        EXPECT_EQ(at % 5, 0) << record.display.toStdString();
        EXPECT_EQ(lines.value(at + 4), record.help) << record.display.toStdString();
    }
}
