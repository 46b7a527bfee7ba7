#include "ScriptFixture.h"

#include "FormDispatch.h"

#include <QHash>
#include <QTemporaryDir>

namespace {
// A form with two fields, one object and a few form-level functions.
class FakeForm : public FormDispatch {
public:
    bool callFunction(Interpreter &, const QString &name, const ScriptArgs &args, QString &result,
                      QString &error) override
    {
        calls << name + QLatin1Char('/') + QString::number(args.count);
        if (name == QLatin1String("_recnum")) {
            result = QStringLiteral("7");
            return true;
        }
        if (name == QLatin1String("recgoto")) {
            error = QStringLiteral("Record number %1 does not exist!").arg(args.at(0));
            return true;
        }
        return name == QLatin1String("recsave") || name == QLatin1String("lstbxclear")
               || name == QLatin1String("lstpopulate") || name == QLatin1String("_lstgetsql")
               || name == QLatin1String("lstclear");
    }
    bool fieldValue(const QString &field, QString &value) override
    {
        if (!fields.contains(field))
            return false;
        value = fields.value(field);
        return true;
    }
    bool objectValue(const QString &name, QString &value) override
    {
        if (name != QLatin1String("Text1"))
            return false;
        value = QStringLiteral("hello");
        return true;
    }
    void closeWaitMessage() override { ++waitClosed; }

    QHash<QString, QString> fields{{QStringLiteral("Name"), QStringLiteral("Ann")},
                                   {QStringLiteral("$odd"), QStringLiteral("dollar")}};
    QStringList calls;
    int waitClosed = 0;
};

QString at(int line, const char *kind = "event")
{
    return QStringLiteral("\nError at line#: %1 in Code for %2: Test").arg(line).arg(QLatin1String(kind));
}
}

class InterpreterRun : public ScriptFixture {};

TEST_F(InterpreterRun, StatementErrorsNameTheirLine)
{
    struct Case { QStringList code; QString message; };
    const QList<Case> cases = {
        {{"$1 5"}, "No equal sign '=' found in assignment statment. Syntax should be '$' followed by the variable "
                   "name and then by '=' and then followed by the value to assign to the variable." + at(1)},
        {{"$x = 5"}, "Error in '$' function. Variable named 'x' is not defined." + at(1)},
        {{"", "Foo(1)"}, "Function 'foo' does not exist!" + at(2)},
        {{"\"a\", \"b\""}, "'(' function does not have the correct number of parameters. 2 parameters were found "
                           "where 1 were required." + at(1)},
        {{"' note", "// note", "", "$1 = 1 / 0"}, "Divide by 0" + at(4)},
        {{"$1 = 1 + _", "2 + _", "1 / 0"}, "Divide by 0" + at(3)},
        {{"$1 = 1", "", "if (1 = 1)", "$1 = 2"},
         "'if' statement without 'endIf'. Plese check 'if' statments and make sure they each have corresponding "
         "'endIf'" + at(2)},
        {{"if (1 = 1)", "$1 = 2", "endif ' done"},
         "'if' statement without 'endIf'. Plese check 'if' statments and make sure they each have corresponding "
         "'endIf'" + at(0)},
        {{"$1 = 1", "while ($1 < 3)", "$1 = $1 + 1"},
         "'while' statement without 'endwhile'. Plese check 'while' statments and make sure they each have "
         "corresponding 'endwhile'" + at(1)},
        {{"if (1 = 1)", "else", "elseif (2 = 2)", "endif"},
         "'else' found before 'elseif'. Plese check 'if' statments and make sure 'else' comes after 'elseif', "
         "not before." + at(1)},
        {{"if (1 = 2)", "elseif 2 = 2", "endif"}, "Please check 'if' or 'elseif' condition. Missing \"(\"." + at(2)},
        {{"if (1 = 2)", "elseif (1 = _", "1 / 0)", "endif"}, "Divide by 0" + at(3)},
        {{"$1 = 0", "while ($1 < 3)", "$1 = $1 + 1", "if ($1 = 2)", "$2 = 1 / 0", "endif", "endwhile"},
         "Divide by 0" + at(5)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(errorOf(c.code), c.message) << c.code.join(QLatin1String(" | "));
}

TEST_F(InterpreterRun, ObjectEventsSayObject)
{
    EXPECT_EQ(errorOf({QStringLiteral("$1 = 1 / 0")}, nullptr, false), QStringLiteral("Divide by 0") + at(1, "object"));
}

TEST_F(InterpreterRun, VariablesLastFromRunToRun)
{
    EXPECT_EQ(run({QStringLiteral("$1 = 5"), QStringLiteral("$keych = \"k\"")}), 0);
    dialogs.answerMessage();
    EXPECT_EQ(run({QStringLiteral("msgbox($1 + $keych, \"Shown\")")}), 0);
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Shown|5k")});
    EXPECT_EQ(dialogs.prompts().first().buttons, MsgButtons::Ok);
}

TEST_F(InterpreterRun, NamesReachUnderscoredEntriesExceptMsgbox)
{
    EXPECT_EQ(value(QStringLiteral("Len(\"abc\")")), QStringLiteral("3"));
    EXPECT_EQ(value(QStringLiteral("MID(\"abcdef\", 2, 3)")), QStringLiteral("bcd"));
    dialogs.answerMessage(MsgAnswer::Ok);
    EXPECT_EQ(run({QStringLiteral("$1 = msgbox(\"a\", \"b\")")}), 0);
    EXPECT_EQ(dialogs.prompts().last().buttons, MsgButtons::Ok);
    EXPECT_EQ(ScriptVariables::value(u"1"), QString());
}

TEST_F(InterpreterRun, LinesThatDoNothing)
{
    EXPECT_EQ(run({QStringLiteral("foo"), QStringLiteral("endwhile"), QStringLiteral("else"),
                   QStringLiteral("_word"), QStringLiteral("(1 + 2)"), QStringLiteral("  "),
                   QStringLiteral("$1 = \"done\"")}),
              0);
    EXPECT_EQ(ScriptVariables::value(u"1"), QStringLiteral("done"));
}

TEST_F(InterpreterRun, IfElseifElseChooseOneBranch)
{
    const QStringList code = {
        "if ($1 > 10)", "  $2 = \"big\"",
        "ElseIf ($1 > 5)", "  $2 = \"medium\"",
        "elseif($1 > 2)", "  $2 = \"small\"",
        "Else", "  $2 = \"tiny\"",
        "EndIf", "$3 = $2 + \"!\""};
    const QList<QPair<const char *, const char *>> cases = {
        {"11", "big"}, {"6", "medium"}, {"3", "small"}, {"1", "tiny"}};
    for (const auto &c : cases) {
        ScriptVariables::set(u"1", QString::fromLatin1(c.first));
        EXPECT_EQ(run(code), 0);
        EXPECT_EQ(ScriptVariables::value(u"2"), QString::fromLatin1(c.second)) << c.first;
        EXPECT_EQ(ScriptVariables::value(u"3"), QString::fromLatin1(c.second) + QLatin1Char('!'));
    }
}

TEST_F(InterpreterRun, NestedBlocksAreMatched)
{
    const QStringList code = {
        "$1 = 0", "$2 = 0", "$3 = \"\"",
        "while ($1 < 4)",
        "  $1 = $1 + 1",
        "  if ($1 \\ 2 * 2 = $1)",
        "    if ($1 = 4)", "      $3 = $3 + \"four\"", "    else", "      $3 = $3 + \"two\"", "    endif",
        "  else",
        "    $4 = 0",
        "    while ($4 < $1)", "      $4 = $4 + 1", "      $2 = $2 + 1", "    endwhile",
        "  endif",
        "endwhile"};
    EXPECT_EQ(run(code), 0);
    EXPECT_EQ(ScriptVariables::value(u"1"), QStringLiteral("4"));
    EXPECT_EQ(ScriptVariables::value(u"2"), QStringLiteral("4"));   // 1 + 3 rounds of the inner loop
    EXPECT_EQ(ScriptVariables::value(u"3"), QStringLiteral("twofour"));
}

TEST_F(InterpreterRun, ContinuedLinesJoin)
{
    EXPECT_EQ(run({"$1 = \"a\" + _", "   \"b\" + _", "\"c\"", "if ($1 = _", "\"abc\")", "$2 = \"yes\"", "endif"}), 0);
    EXPECT_EQ(ScriptVariables::value(u"1"), QStringLiteral("abc"));
    EXPECT_EQ(ScriptVariables::value(u"2"), QStringLiteral("yes"));
}

TEST_F(InterpreterRun, CancelStopsTheWholeRunQuietly)
{
    const QStringList code = {"$1 = 0", "if (1 = 1)", "while (1 = 1)", "$1 = $1 + 1",
                              "if ($1 = 3)", "cancel()", "endif", "endwhile", "endif", "$2 = \"after\""};
    EXPECT_EQ(run(code), -2);
    EXPECT_EQ(ScriptVariables::value(u"1"), QStringLiteral("3"));
    EXPECT_EQ(ScriptVariables::value(u"2"), QString());
    EXPECT_TRUE(dialogs.prompts().isEmpty());
}

TEST_F(InterpreterRun, ElseBeforeElseifFailsEvenWhenTheFirstConditionHolds)
{
    EXPECT_FALSE(errorOf({"if (1 = 1)", "$1 = 1", "else", "elseif (1 = 1)", "endif"}).isEmpty());
    EXPECT_EQ(ScriptVariables::value(u"1"), QString());
}

TEST_F(InterpreterRun, SuppressionSwitchesSilenceTheirEvents)
{
    const QString code = QStringLiteral("$1 = $1 + \"x\"");
    struct Case { const char *event; int which; bool runs; };
    const Case cases[] = {
        {"OnLoad", 0, false}, {"OnLoad", 1, true}, {"OnGetFocus", 1, false}, {"OnGetFocus", 3, false},
        {"OnGetFocus", 2, true}, {"OnLostFocus", 2, false}, {"OnLostFocus", 3, false}, {"OnClick", 3, true},
    };
    for (const Case &c : cases) {
        ScriptVariables::reset();
        interpreter.setOnLoadSuppressed(c.which == 0);
        interpreter.setOnGetFocusSuppressed(c.which == 1);
        interpreter.setOnLostFocusSuppressed(c.which == 2);
        interpreter.setClosing(c.which == 3);
        EXPECT_EQ(interpreter.runCode(nullptr, code, QStringLiteral("Test"), QString::fromLatin1(c.event), true), 0);
        EXPECT_EQ(ScriptVariables::value(u"1") == QLatin1String("x"), c.runs) << c.event << " " << c.which;
    }
}

TEST_F(InterpreterRun, FieldAndObjectReferences)
{
    FakeForm form;
    ScriptVariables::set(u"1", QStringLiteral("Name"));
    const QList<QPair<const char *, const char *>> cases = {
        {"$0 = [Name]", "Ann"}, {"$0 = [ Name ] + \"!\"", "Ann!"}, {"$0 = [$1]", "Ann"},
        {"$0 = [$$odd]", "dollar"}, {"$0 = {Text1}", "hello"}, {"$0 = _recnum() + 1", "8"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(run({QString::fromLatin1(c.first)}, &form), 0) << c.first;
        EXPECT_EQ(ScriptVariables::value(u"0"), QString::fromLatin1(c.second)) << c.first;
    }
    EXPECT_EQ(errorOf({"$0 = [Nope]"}, &form), "Error in '[]' function. Field: [Nope] does not exist" + at(1));
    EXPECT_EQ(errorOf({"{Nope}"}, &form), "Error in '{}' function. Object with name 'Nope' does not exist on form" + at(1));
    EXPECT_EQ(errorOf({"$0 = [$x]"}, &form),
              "Variable named 'x' is not defined. If you are attempting to retrieve the value of a field named 'x', "
              "add an extra $ to the beginning of the name (ie. instead of [$x], use [$$x]" + at(1));
    EXPECT_EQ(errorOf({"recgoto(9)"}, &form), "Error in 'recgoto' function. Record number 9 does not exist!" + at(1));
    EXPECT_GE(form.waitClosed, 1);
}

TEST_F(InterpreterRun, FormLevelCallsAndTheirCountExceptions)
{
    FakeForm form;
    EXPECT_EQ(run({"recsave()", "lstbxclear()", "lstbxclear(\"L\")", "lstpopulate(\"SELECT 1\")",
                   "lstpopulate(\"L\", \"SELECT 1\")", "_lstgetsql()"}, &form), 0);
    EXPECT_EQ(form.calls, QStringList({"recsave/0", "lstbxclear/0", "lstbxclear/1", "lstpopulate/1",
                                       "lstpopulate/2", "_lstgetsql/0"}));
    EXPECT_EQ(errorOf({"lstclear()"}, &form),
              "'lstclear' function does not have the correct number of parameters. 0 parameters were found where 1 "
              "were required." + at(1));
    EXPECT_EQ(errorOf({"recsave()"}),
              "Error in 'recsave' function. This function can only be used in the event code of a form." + at(1));
}

TEST_F(InterpreterRun, EvalRunsCodeWithItsOwnErrorBox)
{
    EXPECT_EQ(value(QStringLiteral("_eval(\"$1 = 7\")")), QStringLiteral("0"));
    EXPECT_EQ(ScriptVariables::value(u"1"), QStringLiteral("7"));

    dialogs.answerMessage();
    EXPECT_EQ(run({"$2 = _eval(\"$1 = 1 / 0\")", "$3 = \"went on\""}), 0);
    EXPECT_EQ(dialogs.messages(), QStringList{"Code Execution Error!|Divide by 0\nError at line#: 1 in Code for event: "
                                              "eval in Test"});
    EXPECT_EQ(ScriptVariables::value(u"2"), QStringLiteral("-2"));
    EXPECT_EQ(ScriptVariables::value(u"3"), QStringLiteral("went on"));
}

TEST_F(InterpreterRun, NoCatalogueMeansNoFunctions)
{
    FunctionCatalogue empty;
    Interpreter bare(&empty);
    dialogs.answerMessage();
    EXPECT_EQ(bare.runCode(nullptr, QStringLiteral("$1 = 2 + 2\r\nmsgbox($1, \"x\")"), QStringLiteral("Test"),
                           QStringLiteral("OnClick"), true),
              -2);
    EXPECT_EQ(dialogs.messages(), QStringList{"Code Execution Error!|Function 'msgbox' does not exist!\nError at "
                                              "line#: 2 in Code for event: Test"});
    EXPECT_EQ(ScriptVariables::value(u"1"), QStringLiteral("4"));
}

TEST_F(InterpreterRun, CallsThatReadNoArgumentsStillMoveOn)
{
    EXPECT_EQ(value(QStringLiteral("_params(elsewhere(1), \"x\")")), QStringLiteral(",x"));
    // Inside an expression the stop mark is only text; it stops the run when it is the
    // statement's whole result.
    EXPECT_EQ(run({"$1 = \"a\" + cancel() + \"b\"", "$2 = cancel()", "$3 = \"not reached\""}), -2);
    EXPECT_EQ(ScriptVariables::value(u"1"), QStringLiteral("a+2rexSvb"));
    EXPECT_EQ(ScriptVariables::value(u"3"), QString());
}

TEST_F(InterpreterRun, MissingCatalogueIsReported)
{
    FunctionCatalogue::shared().clear();
    QTemporaryDir dir;
    dialogs.answerMessage();
    EXPECT_FALSE(Interpreter::checkCatalogue(dir.filePath(QStringLiteral("funct.lan"))));
    EXPECT_EQ(dialogs.messages(), QStringList{"ERROR!|ERROR! Cannot open/find Dorvane file 'funct.lan'"});
    EXPECT_EQ(dialogs.prompts().first().icon, MsgIcon::Stop);
    EXPECT_TRUE(Interpreter::checkCatalogue(QStringLiteral(DORVANE_FUNCT_LAN)));
    EXPECT_GE(FunctionCatalogue::shared().lookup(QStringLiteral("len")), 0);
}

TEST_F(InterpreterRun, AVariableIsReadWhereItStandsThoughALaterCallChangesIt)
{
    struct Case { const char *code; const char *expected; };
    const Case cases[] = {
        {"$2 = $1 + mid(_eval(\"$1 = 100\"), 1, 0)", "3"},
        {"$2 = _tst($1 = mid(\"a3\" + _eval(\"$1 = 100\"), 2, 1))", "1"},
        {"$2 = _tst(mid(\"a3\" + _eval(\"$1 = 100\"), 2, 1) = $1)", "0"},
        {"$2 = _tst(3 = $1 + mid(_eval(\"$1 = 100\"), 1, 0))", "1"},
    };
    for (const Case &c : cases) {
        ASSERT_EQ(run({QStringLiteral("$1 = 3"), QString::fromLatin1(c.code)}), 0) << c.code;
        EXPECT_EQ(ScriptVariables::value(u"2"), QLatin1String(c.expected)) << c.code;
        EXPECT_EQ(ScriptVariables::value(u"1"), QLatin1String("100")) << c.code;
    }
}
