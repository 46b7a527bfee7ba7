// Times event code through Interpreter::runCode: the counting loop with an if/else per
// round, run a few times, once with nothing watching it (as the headless tools run code)
// and once with the program's Ctrl+Break poll installed (as the program runs code, the
// windows kept painted). Prints the best CPU time of each in seconds; bench/script.sh sets
// the first against the same loop in python3 and the second against the first.
//   script_bench [ROUNDS [REPEATS]]

#include "CodeBreak.h"
#include "CountingDialogs.h"
#include "FunctionCatalogue.h"
#include "Interpreter.h"
#include "ScriptInterrupt.h"
#include "ScriptVariables.h"

#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {
// One timed run; -1 when the loop did not run as it should.
double timeRun(Interpreter &interpreter, const QString &code, int rounds, const CountingDialogs &dialogs)
{
    ScriptVariables::reset();
    const std::clock_t start = std::clock();
    const int result = interpreter.runCode(nullptr, code, QStringLiteral("Bench"), QStringLiteral("OnClick"), true);
    const double seconds = double(std::clock() - start) / CLOCKS_PER_SEC;
    if (result != 0 || ScriptVariables::value(u"1") != QString::number(rounds)
        || ScriptVariables::value(u"2") != QLatin1String(rounds % 2 ? "odd" : "even") || dialogs.shown) {
        std::fprintf(stderr, "the loop did not run as it should\n");
        return -1;
    }
    return seconds;
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const int repeats = argc > 2 ? std::atoi(argv[2]) : 3;
    if (!FunctionCatalogue::loadShared()) {
        std::fprintf(stderr, "ERROR! Cannot open/find Dorvane file 'funct.lan'\n");
        return 1;
    }
    CountingDialogs dialogs;
    DialogService::setInstance(&dialogs);

    const QString code = QStringLiteral(
        "$1 = 0\r\n"
        "while ($1 < %1)\r\n"
        "  $1 = $1 + 1\r\n"
        "  if ($1 \\ 2 * 2 = $1)\r\n"
        "    $2 = \"even\"\r\n"
        "  else\r\n"
        "    $2 = \"odd\"\r\n"
        "  endif\r\n"
        "endwhile").arg(rounds);

    // Plain and polled runs take turns, so that a busy moment of the machine falls on both.
    Interpreter interpreter;
    double plain = 1e30;
    double polled = 1e30;
    for (int i = 0; i < repeats; ++i) {
        ScriptInterrupt::setPoll(nullptr);
        const double without = timeRun(interpreter, code, rounds, dialogs);
        CodeBreak::install();
        const double with = timeRun(interpreter, code, rounds, dialogs);
        if (without < 0 || with < 0)
            return 1;
        plain = std::min(plain, without);
        polled = std::min(polled, with);
    }
    ScriptInterrupt::setPoll(nullptr);
    std::printf("%.6f %.6f\n", plain, polled);
    DialogService::setInstance(nullptr);
    return 0;
}
