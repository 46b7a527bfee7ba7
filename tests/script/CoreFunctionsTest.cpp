#include "ScriptFixture.h"

#include "ScriptDate.h"
#include "ScriptHost.h"

#include <QFile>
#include <QTemporaryDir>

namespace {
struct Case {
    const char *expression;
    const char *expected;
};

class RecordingHost : public ScriptHost {
public:
    void beep(const QString &kind) override { beeps << kind; }
    bool startProgram(const QString &program, const QString &parameters) override
    {
        started << program + QLatin1Char('|') + parameters;
        return program != QLatin1String("/no/such/program");
    }
    QStringList beeps;
    QStringList started;
};
}

class CoreFunction : public ScriptFixture {
protected:
    void check(const QList<Case> &cases)
    {
        for (const Case &c : cases)
            EXPECT_EQ(value(QString::fromUtf8(c.expression)), QString::fromUtf8(c.expected)) << c.expression;
    }
    void checkErrors(const QList<Case> &cases)
    {
        for (const Case &c : cases)
            EXPECT_EQ(errorOf({QStringLiteral("$0 = ") + QString::fromUtf8(c.expression)}),
                      QString::fromUtf8(c.expected) + QStringLiteral("\nError at line#: 1 in Code for event: Test"))
                << c.expression;
    }
};

TEST_F(CoreFunction, Text)
{
    check({
        {"_len(\"\")", "0"}, {"_len(\"abc\")", "3"},
        {"_mid(\"abcdef\", 2, 3)", "bcd"}, {"_mid(\"abc\", 4, 1)", ""}, {"_mid(\"abc\", 0, 1)", ""},
        {"_mid(\"abc\", 2, 0)", ""}, {"_mid(\"abc\", 2, 10)", "bc"}, {"_mid(\"\", 1, 1)", ""},
        {"_mid(\"abcdef\", 2.9, 2.9)", "bc"},
        {"_left(\"abc\", 4)", ""}, {"_left(\"abc\", 2)", "ab"}, {"_left(\"abc\", 0)", ""},
        {"_right(\"abc\", 2)", "bc"}, {"_right(\"abc\", 4)", ""}, {"_right(\"abc\", 3)", "abc"},
        {"_instr(0, \"banana\", \"an\")", "2"}, {"_instr(3, \"banana\", \"an\")", "4"},
        {"_instr(1, \"banana\", \"x\")", "0"}, {"_instr(1, \"banana\", \"\")", "0"},
        {"_instr(-1, \"banana\", \"a\")", ""}, {"_instr(7, \"banana\", \"a\")", ""}, {"_instr(6, \"banana\", \"a\")", "6"},
        {"_trim(\"  a  \", \"L\")", "a  "}, {"_trim(\"  a  \", \" R \")", "  a"}, {"_trim(\"  a  \", \"\")", "a"},
        {"_trim(\"  a  \", \"l\")", "a"},
        {"_replace(\"a-b-c\", \"-\", \"+\")", "a+b+c"}, {"_replace(\"abc\", \"\", \"x\")", "abc"},
        {"_chr(65)", "A"}, {"_chr(\" 97 \")", "a"},
        {"_isnumeric(\"\")", "1"}, {"_isnumeric(\"1.5\")", "1"}, {"_isnumeric(\" -7 \")", "1"},
        {"_isnumeric(\"1.5.2\")", "0"}, {"_isnumeric(\"abc\")", "0"}, {"_isnumeric(\".\")", "0"},
        {"str(1 + 2)", "12"}, {"_params(1, \"b\", 3)", "1,b,3"},
    });
    EXPECT_EQ(value(QStringLiteral("_chr(-1)")), QStringLiteral("\r\n"));
    checkErrors({{"_chr(\"x\")", "Error in '_chr' function. Parameter must be numeric!"},
                 {"_chr(\"\")", "Error in '_chr' function. Parameter must be numeric!"}});
}

TEST_F(CoreFunction, Numbers)
{
    check({
        {"_floor(2.7)", "2"}, {"_floor(-2.1)", "-3"}, {"_floor(5)", "5"},
        {"_ceil(2.1)", "3"}, {"_ceil(-2.7)", "-2"},
        {"_round(2.345, 2)", "2.35"}, {"_round(2.675, 2)", "2.68"}, {"_round(2.5, 0)", "3"},
        {"_round(-2.5, 0)", "-3"}, {"_round(1234, -2)", "1200"}, {"_round(1.2, 0)", "1"}, {"_round(0.125, 2)", "0.13"},
        {"_randint(3, 3)", "3"},
    });
    checkErrors({
        {"_randint(\"a\", 2)", "Error in '_randint' function. Parameter 1 must be numeric"},
        {"_randint(1, \"\")", "Error in '_randint' function. Parameter 2 must be numeric"},
        {"_randint(5, 1)", "Error in '_randint' function. Parameter 1 must be less than parameter 2"},
    });
    for (int i = 0; i < 200; ++i) {
        const QString drawn = value(QStringLiteral("_randint(1, 6)"));
        bool whole = false;
        const int n = drawn.toInt(&whole);
        ASSERT_TRUE(whole && n >= 1 && n <= 6) << drawn;
    }
}

TEST_F(CoreFunction, DatesReadAndFormat)
{
    check({
        {"_year(\"3/5/2005\")", "2005"}, {"_month(\"3/5/2005\")", "3"}, {"_day(\"3/5/2005\")", "5"},
        {"_dayofweek(\"3/5/2005\")", "7"}, {"_dayofweek(\"3/6/2005\")", "1"}, {"_dayofyear(\"3/5/2005\")", "64"},
        {"_year(\"2005-03-05\")", "2005"}, {"_month(\"March 5, 2005\")", "3"}, {"_day(\"5 Mar 2005\")", "5"},
        {"_year(\"3/5/05\")", "2005"}, {"_year(\"3/5/45\")", "1945"},
        {"_hour(\"3/5/2005 14:03:09\")", "14"}, {"_minute(\"3/5/2005 14:03:09\")", "3"},
        {"_second(\"3/5/2005 14:03:09\")", "9"}, {"_hour(\"2:30 PM\")", "14"}, {"_hour(\"12:30 am\")", "0"},
        {"_year(\"nonsense\")", ""}, {"_hour(\"25:00\")", ""}, {"_day(\"2/30/2005\")", ""},
        {"_dateformat(\"3/5/2005\", \"%#d/%#m/%y\")", "5/3/05"},
        {"_dateformat(\"3/5/2005\", \"%A %B %d\")", "Saturday March 05"},
        {"_dateformat(\"3/5/2005\", \"%a %b %#a %#b\")", "Sat Mar Sat Mar"},
        {"_dateformat(\"3/5/2005 14:03:09\", \"%H:%M:%S %I %p %#H %#I\")", "14:03:09 02 PM 14 2"},
        {"_dateformat(\"3/5/2005\", \"%j %#j %w %Y %y %#y %%\")", "064 64 6 2005 05 5 %"},
        {"_dateformat(\"3/5/2005\", \"%U %#U %W\")", "09 9 9"},
        {"_dateformat(\"3/5/2005 14:03:09\", \"%c|%x|%X\")", "3/5/2005 2:03:09 PM|3/5/2005|2:03:09 PM"},
        {"_dateformat(\"1/1/2006 0:00\", \"%I %p\")", "12 AM"},
        {"_datediff(\"1/1/2005 10:00\", \"1/2/2005 12:03\", \"%D %H:%M\")", "1 02:03"},
        {"_datediff(\"1/1/2005 10:00\", \"1/2/2005 12:03:04\", \"%h|%m|%s|%#H|%#M|%S|%#S\")", "26|1563|93784|2|3|04|4"},
        {"_datediff(\"1/1/2005 10:00\", \"1/2/2005 12:03\", \"%d days\")", "1.0854166667 days"},
        {"_datediff(\"1/1/2005\", \"1/1/2005\", \"%D%%\")", "0%"},
        {"_dateadd(\"3/5/2005\", \"7d\")", "3/12/2005"}, {"_dateadd(\"3/5/2005\", \"-5d\")", "2/28/2005"},
        {"_dateadd(\"3/5/2005 14:00\", \" 2D \")", "3/7/2005"}, {"_dateadd(\"nonsense\", \"1d\")", ""},
    });
    checkErrors({
        {"_dateadd(\"3/5/2005\", \"2m\")", "Error in '_dateadd' function. Only date interval is currenlty supported. "
                                           "Use an interval such as \"1d\" or \"-5d\""},
        {"_dateadd(\"3/5/2005\", \"\")", "Error in '_dateadd' function. Only date interval is currenlty supported. "
                                         "Use an interval such as \"1d\" or \"-5d\""},
        {"_datediff(\"x\", \"1/1/2005\", \"%D\")", "Error in '_datediff' function. Format of date1 is invalid"},
        {"_datediff(\"1/1/2005\", \"x\", \"%D\")", "Error in '_datediff' function. Format of date2 is invalid"},
        {"_dateformat(\"x\", \"%d\")", "Error in '_dateformat' function. Format of date is invalid"},
    });
}

TEST_F(CoreFunction, DayFirstLocalesReadDayFirst)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    check({{"_month(\"3/5/2005\")", "5"}, {"_dateadd(\"28/2/2005\", \"1d\")", "01/03/2005"},
           {"_dateformat(\"3/5/2005\", \"%A\")", "Tuesday"}});
}

TEST_F(CoreFunction, ClockFunctionsUseTheDefaultFormats)
{
    const QString today = value(QStringLiteral("_date()"));
    EXPECT_EQ(today, ScriptDate::formatDate(QDate::currentDate()));
    QDateTime read;
    EXPECT_TRUE(ScriptDate::read(value(QStringLiteral("_time()")), read));
    EXPECT_EQ(read.date(), ScriptDate::zeroDate());
    EXPECT_TRUE(ScriptDate::read(value(QStringLiteral("_datetime()")), read));
    EXPECT_EQ(read.date(), QDate::currentDate());
}

TEST_F(CoreFunction, MessageBoxes)
{
    dialogs.answerMessage(MsgAnswer::Ok);
    dialogs.answerMessage(MsgAnswer::No);
    dialogs.answerMessage(MsgAnswer::Yes);
    EXPECT_EQ(run({"msgbox(\"Saved \" + 3, \"Done\")", "$1 = _msgbox(\"Sure?\", \"Ask\")", "$2 = _msgbox(\"Really?\", \"Ask\")"}), 0);
    ASSERT_EQ(dialogs.prompts().size(), 3);
    EXPECT_EQ(dialogs.messages(), QStringList({"Done|Saved 3", "Ask|Sure?", "Ask|Really?"}));
    EXPECT_EQ(dialogs.prompts().at(0).buttons, MsgButtons::Ok);
    EXPECT_EQ(dialogs.prompts().at(1).buttons, MsgButtons::YesNo);
    EXPECT_EQ(ScriptVariables::value(u"1"), QStringLiteral("0"));
    EXPECT_EQ(ScriptVariables::value(u"2"), QStringLiteral("1"));
}

TEST_F(CoreFunction, SoundsAndProgramsGoThroughTheHost)
{
    RecordingHost host;
    ScriptHost::setInstance(&host);
    dialogs.answerMessage();
    EXPECT_EQ(run({"msgbeep(\" Hand \")", "msgbeep(\"other\")", "exec(\"/bin/true\", \"-x 1\")",
                   "exec(\"/no/such/program\", \"\")"}), 0);
    ScriptHost::setInstance(nullptr);
    EXPECT_EQ(host.beeps, QStringList({"hand", "other"}));
    EXPECT_EQ(host.started, QStringList({"/bin/true|-x 1", "/no/such/program|"}));
    EXPECT_EQ(dialogs.messages(), QStringList{"Error!|/no/such/program could not be started!"});
}

TEST_F(CoreFunction, DelFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("gone.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ScriptVariables::set(u"1", path);
    EXPECT_EQ(value(QStringLiteral("_delfile($1)")), QStringLiteral("1"));
    EXPECT_FALSE(QFile::exists(path));
    dialogs.answerMessage();
    EXPECT_EQ(value(QStringLiteral("_delfile($1)")), QStringLiteral("0"));
    EXPECT_EQ(dialogs.messages(), QStringList{"Error!|File could not be deleted!"});
}
