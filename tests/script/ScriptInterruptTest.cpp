#include "ScriptFixture.h"
#include "ScriptInterrupt.h"

#include <QElapsedTimer>

namespace {

class ScriptInterruptTest : public ScriptFixture {
protected:
    void TearDown() override { ScriptInterrupt::setPoll(nullptr); }
};

// A loop that never ends is stopped by the poll's answer: the run ends like cancel()
// (no message, the caller cancels), the lines after the loop never run, and the poll is
// not asked before the code has run a while.
TEST_F(ScriptInterruptTest, PollStopsAnEndlessLoopLikeCancel)
{
    int polls = 0;
    QElapsedTimer clock;
    qint64 firstPollAt = -1;
    ScriptInterrupt::setPoll([&] {
        if (firstPollAt < 0)
            firstPollAt = clock.elapsed();
        return ++polls == 3;
    });
    clock.start();
    EXPECT_EQ(run({"$1 = 0", "while (1 = 1)", "  $1 = $1 + 1", "endwhile", "$2 = \"after\""}), -2);
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(polls, 3);
    EXPECT_GE(firstPollAt, ScriptInterrupt::kPollMs - 5);
    EXPECT_GT(ScriptVariables::value(u"1").toInt(), 0);
    EXPECT_EQ(ScriptVariables::value(u"2"), QString());

    // The request is forgotten with the run: the next code runs normally.
    EXPECT_EQ(run({"$2 = \"next\""}), 0);
    EXPECT_EQ(ScriptVariables::value(u"2"), QString("next"));
}

// A stop asked inside a nested run (code run by _eval inside a loop) ends the outer run
// too, at its next statement.
TEST_F(ScriptInterruptTest, StopInNestedRunEndsTheOuterRun)
{
    ScriptInterrupt::setPoll([] { return true; });
    EXPECT_EQ(run({"$1 = _eval(\"while (1 = 1)\" + chr(13) + chr(10) + \"endwhile\")", "$2 = \"after\""}), -2);
    EXPECT_EQ(ScriptVariables::value(u"2"), QString());
}

// Short code never asks the poll, and without a poll a long loop just runs to its end.
TEST_F(ScriptInterruptTest, ShortRunsAndRunsWithoutPollAreNotInterrupted)
{
    int polls = 0;
    ScriptInterrupt::setPoll([&] { return ++polls > 0; });
    EXPECT_EQ(run({"$1 = 0", "while ($1 < 1000)", "  $1 = $1 + 1", "endwhile"}), 0);
    EXPECT_EQ(polls, 0);
    ScriptInterrupt::setPoll(nullptr);
    EXPECT_EQ(run({"$1 = 0", "while ($1 < 300000)", "  $1 = $1 + 1", "endwhile"}), 0);
    EXPECT_EQ(ScriptVariables::value(u"1"), QString("300000"));
}

} // namespace
