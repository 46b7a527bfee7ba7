#include "CommandLine.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char *text;
    const char *path;
    CommandLine::Mode mode;
    const char *name;
};

class CommandLineCases : public ::testing::TestWithParam<Case> {};

TEST_P(CommandLineCases, SplitsPathSwitchAndName)
{
    const Case c = GetParam();
    const CommandLine line{QString::fromUtf8(c.text)};
    EXPECT_EQ(line.databasePath(), QString::fromUtf8(c.path));
    EXPECT_EQ(line.mode(), c.mode);
    EXPECT_EQ(line.name(), QString::fromUtf8(c.name));
}

INSTANTIATE_TEST_SUITE_P(
    All, CommandLineCases,
    ::testing::Values(
        Case{"", "", CommandLine::NoMode, ""},
        Case{"   \r\n ", "", CommandLine::NoMode, ""},
        Case{"/home/ann/My Data/shop.cdb", "/home/ann/My Data/shop.cdb", CommandLine::NoMode, ""},
        Case{"/home/ann/shop.cdb /t Contacts", "/home/ann/shop.cdb", CommandLine::TableView, "Contacts"},
        // The switch letter in any case.
        Case{"/home/ann/shop.cdb /T Contacts", "/home/ann/shop.cdb", CommandLine::TableView, "Contacts"},
        Case{"/d/shop.cdb /S Order Lines", "/d/shop.cdb", CommandLine::SingleRecord, "Order Lines"},
        Case{"/d/shop.cdb /q Late orders ", "/d/shop.cdb", CommandLine::Query, "Late orders"},
        Case{"/d/shop.cdb /F Entry", "/d/shop.cdb", CommandLine::Form, "Entry"},
        // Line breaks anywhere are dropped.
        Case{"/d/shop.cdb /t Con\r\ntacts\n", "/d/shop.cdb", CommandLine::TableView, "Contacts"},
        // A switch with nothing after it is part of the path.
        Case{"/d/shop.cdb /t", "/d/shop.cdb /t", CommandLine::NoMode, ""},
        Case{"/d/shop.cdb /t   ", "/d/shop.cdb /t", CommandLine::NoMode, ""},
        // An unknown switch keeps the path and drops the name.
        Case{"/d/shop.cdb /x Contacts", "/d/shop.cdb", CommandLine::NoMode, ""},
        // Slashes inside the path or the name are not switches.
        Case{"/d/a /b/shop.cdb /t x/y", "/d/a /b/shop.cdb", CommandLine::TableView, "x/y"},
        Case{"/d/shop.cdb /tContacts", "/d/shop.cdb /tContacts", CommandLine::NoMode, ""},
        // The first switch counts; the rest belongs to the name.
        Case{"/d/shop.cdb /q Q1 /t T", "/d/shop.cdb", CommandLine::Query, "Q1 /t T"}));

TEST(CommandLine, JoinsArgumentsWithSingleBlanks)
{
    const CommandLine line = CommandLine::fromArguments({"/d/my", "shop.cdb", "/s", "Contacts"});
    EXPECT_EQ(line.databasePath(), "/d/my shop.cdb");
    EXPECT_EQ(line.mode(), CommandLine::SingleRecord);
    EXPECT_EQ(line.name(), "Contacts");
}

TEST(CommandLine, DroppingTheTargetKeepsThePath)
{
    CommandLine line(QStringLiteral("/d/shop.cdb /f Entry"));
    line.dropTarget();
    EXPECT_EQ(line.databasePath(), "/d/shop.cdb");
    EXPECT_EQ(line.mode(), CommandLine::NoMode);
    EXPECT_TRUE(line.name().isEmpty());
}

} // namespace
