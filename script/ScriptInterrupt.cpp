#include "ScriptInterrupt.h"

#include <chrono>

namespace {
using Clock = std::chrono::steady_clock;

ScriptInterrupt::Poll g_poll;
int g_depth = 0;
Clock::time_point g_lastPoll;
} // namespace

void ScriptInterrupt::setPoll(Poll poll)
{
    g_poll = std::move(poll);
}

bool ScriptInterrupt::hasPoll()
{
    return bool(g_poll);
}

void ScriptInterrupt::runStarted()
{
    if (g_depth++ == 0) {
        s_stop = false;
        s_countdown = kRoundsPerLook;
        if (g_poll)
            g_lastPoll = Clock::now();
    }
}

void ScriptInterrupt::runEnded()
{
    if (g_depth > 0 && --g_depth == 0)
        s_stop = false;
}

bool ScriptInterrupt::isRunning()
{
    return g_depth > 0;
}

bool ScriptInterrupt::slowCheck()
{
    s_countdown = kRoundsPerLook;
    // Loops outside any run (the evaluator alone) and the headless tools never poll.
    if (!g_poll || g_depth == 0)
        return false;
    const Clock::time_point now = Clock::now();
    if (now - g_lastPoll < std::chrono::milliseconds(kPollMs))
        return false;
    // The poll may take a while (a question to the user): the next one is timed from its end.
    if (g_poll())
        s_stop = true;
    g_lastPoll = Clock::now();
    return s_stop;
}
