// Times event code through Interpreter::runCode: the counting loop with an if/else per
// round, run a few times; prints the best CPU time in seconds. bench/script.sh sets it
// against the same loop in python3.

#include "CountingDialogs.h"
#include "FunctionCatalogue.h"
#include "Interpreter.h"
#include "ScriptVariables.h"

#include <QCoreApplication>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <ctime>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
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

    Interpreter interpreter;
    double best = 1e30;
    for (int i = 0; i < repeats; ++i) {
        ScriptVariables::reset();
        const std::clock_t start = std::clock();
        const int result = interpreter.runCode(nullptr, code, QStringLiteral("Bench"), QStringLiteral("OnClick"), true);
        const double seconds = double(std::clock() - start) / CLOCKS_PER_SEC;
        if (result != 0 || ScriptVariables::value(u"1") != QString::number(rounds)
            || ScriptVariables::value(u"2") != QLatin1String(rounds % 2 ? "odd" : "even") || dialogs.shown) {
            std::fprintf(stderr, "the loop did not run as it should\n");
            return 1;
        }
        best = std::min(best, seconds);
    }
    std::printf("%.6f\n", best);
    DialogService::setInstance(nullptr);
    return 0;
}
