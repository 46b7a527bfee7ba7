/*
 * Starts the command-line script tool as a separate process through ToolRun, hands it script code
 * and arguments, and checks its exit code and the lines it prints. Each box is printed as "[title]
 * text", each variable as "$n = value" when asked for, and the run's result comes last.
 */
#include "ToolRun.h"

namespace {
ToolRun runTool(const QStringList &arguments, const QByteArray &code)
{
    return ToolRun::start(QStringLiteral(DORVANE_SCRIPT_TOOL), arguments, code);
}
}

TEST(ScriptTool, PrintsBoxesTakesAnswersInOrderAndEndsWithTheResult)
{
    // Each "--answer" is used by the boxes in the order they appear; the plain msgbox also takes
    // one. The code mixes "\r\n" and "\n" line ends, and both run.
    const ToolRun run = runTool({"--answer", "ok", "--answer", "no", "--vars", "-"},
                                "msgbox(\"Hello\", \"Greeting\")\r\n"
                                "$1 = _msgbox(\"Continue?\", \"Ask\")\r\n"
                                "$2 = _msgbox(\"Again?\", \"Ask\")\r\n"
                                "msgbeep(\"hand\")\n");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.lines, QStringList({"[Greeting] Hello", "[Ask] Continue?", "[Ask] Again?", "[beep]",
                                      "$1 = 0", "$2 = 1", "0"}));
}

TEST(ScriptTool, AnErrorShowsItsBoxAndEndsWithMinusTwo)
{
    const ToolRun run = runTool({}, "$1 = 1\r\n' a comment\r\n$2 = $1 / 0\r\n");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.lines, QStringList({"[Code Execution Error!] Divide by 0",
                                      "Error at line#: 3 in Code for event: OnClick", "-2"}));
}

TEST(ScriptTool, RunsTheCountingLoop)
{
    // The doubled backslash in the C++ literal is a single backslash in the script.
    const ToolRun run = runTool({"--vars"}, "$1 = 0\nwhile ($1 < 1000)\n  $1 = $1 + 1\n  if ($1 \\ 2 * 2 = $1)\n"
                                            "    $2 = \"even\"\n  else\n    $2 = \"odd\"\n  endif\nendwhile\n");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.lines, QStringList({"$1 = 1000", "$2 = even", "0"}));
}
