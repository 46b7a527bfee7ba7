#pragma once

#include <functional>

// Lets event code that runs away be stopped. The program installs a poll that keeps its
// windows painted and tells whether the user asked to stop; every round of a loop calls
// check(), which costs a decrement until enough rounds have passed to look at the clock.
// Without a poll (the headless tools) nothing is ever looked at.
class ScriptInterrupt {
public:
    // Returns true when the running code must stop.
    using Poll = std::function<bool()>;
    static void setPoll(Poll poll);
    static bool hasPoll();

    // A run of code starts or ends (runs nest). When the outermost one starts the clock
    // restarts; when it ends a stop request is forgotten.
    static void runStarted();
    static void runEnded();
    // Whether some code is running now (input that arrives meanwhile must wait).
    static bool isRunning();

    // True once the runs in progress must stop.
    static bool check()
    {
        if (s_stop)
            return true;
        if (--s_countdown > 0)
            return false;
        return slowCheck();
    }
    static bool stopRequested() { return s_stop; }
    static void requestStop() { s_stop = true; }

    // The poll runs once the code has run this long, and again every time as long after.
    static constexpr int kPollMs = 100;
    // Loop rounds between two looks at the clock.
    static constexpr int kRoundsPerLook = 64;

private:
    static bool slowCheck();

    static inline bool s_stop = false;
    static inline int s_countdown = kRoundsPerLook;
};
