/*
 * Runs event code one logical line at a time. runCode builds a RunContext, makes it the current
 * run and restores the outer one afterwards, so runs can nest. executeBlock walks lines and hands
 * each one to executeStatement. That method classifies how the statement starts once per run
 * (parseHead, cached), sends if, while and cancel to their handlers and field and object
 * references to the form, and otherwise evaluates the argument text into a per-depth ScriptArgs
 * before calling a core function or the form. Every result is text. Errors are texts that begin
 * with "-1e", and they travel back as return values that stop the enclosing blocks.
 */
#include "Interpreter.h"

#include "ExpressionEvaluator.h"
#include "FormDispatch.h"
#include "FunctionCatalogue.h"
#include "ScriptInterrupt.h"
#include "ScriptVariables.h"

#include "DialogService.h"

#include <memory>

namespace {
// The result of a cancel statement, passed back through the enclosing blocks as the run's result.
const QString kStop = QStringLiteral("+2rexSv");
// The user stopped code that kept running: the run ends as if cancel() had been called.
const QString kBreak = QStringLiteral("+2rbrk");

bool startsWithNoCase(const QString &text, int pos, QLatin1String word)
{
    return QStringView(text).mid(pos).startsWith(word, Qt::CaseInsensitive);
}

// Only the exact text "1" is true: "1.0", " 1" and "2" all count as false.
bool isOne(const QString &value)
{
    return value.size() == 1 && value.at(0) == QLatin1Char('1');
}

// The match ignores case. Any other name is Other, which suppressed() never blocks.
RunContext::Event eventOf(const QString &name)
{
    if (name.compare(QLatin1String("OnLoad"), Qt::CaseInsensitive) == 0)
        return RunContext::Event::OnLoad;
    if (name.compare(QLatin1String("OnGetFocus"), Qt::CaseInsensitive) == 0)
        return RunContext::Event::OnGetFocus;
    if (name.compare(QLatin1String("OnLostFocus"), Qt::CaseInsensitive) == 0)
        return RunContext::Event::OnLostFocus;
    return RunContext::Event::Other;
}

#ifdef DORVANE_SCRIPT_MAX_ROUNDS
// Fuzzing only: a loop that never ends is no finding, so rounds are bounded there.
int g_rounds = 0;
#endif
}

Interpreter::Interpreter(FunctionCatalogue *catalogue)
    : m_catalogue(catalogue)
{
    // Without a catalogue the shared one is used, loaded if needed. If its file cannot be read, it
    // stays empty and every name looks up as unknown.
    if (!m_catalogue) {
        FunctionCatalogue::loadShared();
        m_catalogue = &FunctionCatalogue::shared();
    }
}

bool Interpreter::checkCatalogue(const QString &path)
{
    FunctionCatalogue &catalogue = FunctionCatalogue::shared();
    // The path is used only when the shared catalogue is not loaded yet, and an empty path means
    // the default file.
    if (!catalogue.isLoaded())
        catalogue.load(path.isEmpty() ? FunctionCatalogue::defaultPath() : path);
    if (catalogue.isLoaded())
        return true;
    DialogService::instance().messageBox(QStringLiteral("ERROR! Cannot open/find Dorvane file 'funct.lan'"),
                                         QStringLiteral("ERROR!"), MsgIcon::Stop, MsgButtons::Ok);
    return false;
}

QString Interpreter::tooDeep()
{
    return QStringLiteral("-1eThe code is nested too deeply.");
}

int Interpreter::runCode(FormDispatch *form, const QString &code, const QString &displayName,
                         const QString &eventName, bool isFormEvent, const QString &objectName)
{
    RunContext run;
    run.form = form;
    run.displayName = displayName;
    run.eventName = eventName;
    run.objectName = objectName;
    run.isFormEvent = isFormEvent;
    run.event = eventOf(eventName);
    run.setCode(code);

    // The outer run is saved because runCode may be entered again while a run is active, and m_run
    // must point back to it afterwards.
    RunContext *outer = m_run;
    m_run = &run;
#ifdef DORVANE_SCRIPT_MAX_ROUNDS
    if (!outer)
        g_rounds = 0;
#endif
    QString result;
    ScriptInterrupt::runStarted();
    {
        DepthGuard guard(*this);
        result = guard.ok() ? executeBlock(0, run.lineCount()) : tooDeep();
    }
    ScriptInterrupt::runEnded();
    m_run = outer;
    // Texts of the last statements are not kept past the outermost run.
    if (!outer)
        m_args.clear();

    if (isError(result)) {
        // mid(3) drops the "-1e" marker, and run.current + 1 gives the line number shown to the
        // user.
        const QString text = QStringLiteral("%1\nError at line#: %2 in Code for %3: %4")
                                 .arg(result.mid(3), QString::number(run.current + 1),
                                      isFormEvent ? QStringLiteral("event") : QStringLiteral("object"),
                                      displayName);
        DialogService::instance().messageBox(text, QStringLiteral("Code Execution Error!"),
                                             MsgIcon::Stop, MsgButtons::Ok);
        // The wait-message window is closed only when the run ended in an error.
        if (form)
            form->closeWaitMessage();
    }
    return isFailure(result) ? -2 : 0;
}

QString Interpreter::executeBlock(int first, int end)
{
    RunContext &run = *m_run;
    QString result;
    int i = first;
    // The end is also bounded by lineCount, so a block end past the code stops at the last line.
    while (i < end && i < run.lineCount()) {
        // A stop request is checked before each line, so a long block can be interrupted between
        // statements.
        if (ScriptInterrupt::stopRequested())
            return kBreak;
        run.current = i;
        run.statementStart = i;
        int last = i;
        // A logical line may span several physical lines. last receives the final one, and setting
        // current to it makes the next step skip the continuation lines.
        const QString &text = run.logicalLine(i, last);
        run.current = last;
        // A skipped line leaves result at the value of the previous statement.
        if (!run.lineSkipped[i]) {
            int pos = 0;
            result = executeStatement(text, pos, text.size());
            if (isFailure(result))
                return result;
        }
        // Continuing from run.current + 1 means an if or while that moved current to its closing
        // line resumes after that line.
        i = run.current + 1;
    }
    return result;
}

bool Interpreter::suppressed() const
{
    switch (m_run->event) {
    case RunContext::Event::OnLoad:
        return m_onLoadOff;
    case RunContext::Event::OnGetFocus:
        // While the form is closing, focus events are blocked whether or not they were switched
        // off.
        return m_onGetFocusOff || m_closing;
    case RunContext::Event::OnLostFocus:
        return m_onLostFocusOff || m_closing;
    case RunContext::Event::Other:
        break;
    }
    return false;
}

Interpreter::Head Interpreter::parseHead(const QString &text, int pos, int end) const
{
    Head head;
    // "else", "elseif" and "endif" lines are reached only after a branch ran: they do nothing.
    if (startsWithNoCase(text, pos, QLatin1String("else")) || startsWithNoCase(text, pos, QLatin1String("endif"))) {
        head.kind = Head::Kind::Nothing;
        return head;
    }
    // An assignment is recognised only at the very start of a line. For "$total = 5" the name is
    // "total" and the arguments start after the '='. Without an '=' the statement is Missing.
    if (pos == 0 && text.startsWith(QLatin1Char('$'))) {
        const int equal = text.indexOf(QLatin1Char('='));
        head.kind = equal < 0 ? Head::Kind::Missing : Head::Kind::Assign;
        head.argStart = equal + 1;
        head.name = QStringLiteral("$");
        if (equal > 0) {
            head.variableName = text.mid(1, equal - 1).trimmed();
            head.variable = ScriptVariables::index(head.variableName);
        }
        return head;
    }
    if (pos < end && text.at(pos) == QLatin1Char('[')) {
        head.kind = Head::Kind::Field;
        head.name = QStringLiteral("[]");
        return head;
    }
    if (pos < end && text.at(pos) == QLatin1Char('{')) {
        head.kind = Head::Kind::Object;
        head.name = QStringLiteral("{}");
        return head;
    }
    const int paren = text.indexOf(QLatin1Char('('), pos);
    // The statement has no function name when there is no '(' before end or the text starts with
    // '('; the whole text is then taken as one value.
    if (paren < 0 || paren >= end || paren == pos) {
        // No name: the statement is one value.
        head.kind = Head::Kind::Paren;
        head.name = QStringLiteral("(");
        head.argStart = pos;
        return head;
    }
    // The name is trimmed and lower-cased, so "  MsgBox (" looks up "msgbox".
    const QString name = text.mid(pos, paren - pos).trimmed().toLower();
    head.argStart = paren + 1;
    const int entry = m_catalogue->lookup(name);
    if (entry < 0) {
        head.kind = Head::Kind::Unknown;
        head.name = name;
        return head;
    }
    head.entry = entry;
    // The name comes from the catalogue entry, so "tst(" that resolves to "_tst" is treated as a
    // condition below.
    head.name = m_catalogue->entry(entry).name;
    if (head.name == QLatin1String("if"))
        head.kind = Head::Kind::If;
    else if (head.name == QLatin1String("while"))
        head.kind = Head::Kind::While;
    else if (head.name == QLatin1String("cancel"))
        head.kind = Head::Kind::Cancel;
    else
        head.kind = Head::Kind::Call;
    // A null core function means the call goes to the form's callFunction.
    head.core = CoreFunctions::find(head.name);
    head.textResult = CoreFunctions::isTextResult(head.name);
    head.condition = head.name == QLatin1String("_tst") || head.name == QLatin1String("_tstc");
    head.caseSensitive = head.name == QLatin1String("_tstc");
    head.arithmetic = head.name != QLatin1String("str");
    // These two flags widen the accepted argument counts further down.
    head.fewerAllowed = head.name == QLatin1String("_lstselrec") || head.name == QLatin1String("_lstgetsql")
                        || head.name == QLatin1String("lstbxclear");
    head.listPopulate = head.name == QLatin1String("lstpopulate");
    return head;
}

QString Interpreter::executeStatement(const QString &text, int &pos, int end, bool *textResult)
{
    RunContext &run = *m_run;
    // In a suppressed event, every statement returns empty, so the block still walks its lines but
    // none of them acts.
    if (suppressed())
        return QString();

    DepthGuard guard(*this);
    if (!guard.ok())
        return tooDeep();

    // The text of a run's line never changes, so what a statement starts with is found once.
    // Held on the heap: an empty optional of a Head would still be cleared on every call.
    std::unique_ptr<Head> parsed;
    const Head *found = nullptr;
    // The head is cached only when text is the very string held for the statement's first line
    // (compared by address), so condition texts and other strings are parsed afresh each time.
    const bool cacheable = run.statementStart < run.lineCount() && &text == &run.logical[run.statementStart];
    if (cacheable && pos == 0) {
        // The head of a whole line, the common case, sits in a plain table.
        Head *&slot = run.lineHeads[run.statementStart];
        if (!slot) {
            // The key is the statement line in the high 32 bits and pos in the low 32, so a whole
            // line uses the same key the branch below would build for pos 0.
            const quint64 key = quint64(quint32(run.statementStart)) << 32;
            slot = &run.heads.emplace(key, parseHead(text, pos, end)).first->second;
        }
        found = slot;
    } else if (cacheable) {
        const quint64 key = (quint64(quint32(run.statementStart)) << 32) | quint32(pos);
        auto it = run.heads.find(key);
        if (it == run.heads.end())
            it = run.heads.emplace(key, parseHead(text, pos, end)).first;
        found = &it->second;
    } else {
        parsed = std::make_unique<Head>(parseHead(text, pos, end));
        found = parsed.get();
    }
    // Heads of a run are never removed, so the pointer stays good while statements nest.
    const Head &head = *found;
    if (textResult)
        *textResult = head.textResult;

    switch (head.kind) {
    case Head::Kind::Nothing:
        return QString();
    case Head::Kind::Missing:
        return QStringLiteral("-1eNo equal sign '=' found in assignment statment. Syntax should be '$' "
                              "followed by the variable name and then by '=' and then followed by the "
                              "value to assign to the variable.");
    case Head::Kind::Unknown:
        return QStringLiteral("-1eFunction '%1' does not exist!").arg(head.name);
    case Head::Kind::Field:
        return fieldReference(text, pos, end);
    case Head::Kind::Object:
        return objectReference(text, pos, end);
    case Head::Kind::Cancel:
        return kStop;
    case Head::Kind::If:
        // argStart - 1 is the index of the '(' after "if".
        return runIf(text, head.argStart - 1);
    case Head::Kind::While:
        return runWhile(text);
    case Head::Kind::Paren:
    case Head::Kind::Assign:
    case Head::Kind::Call:
        break;
    }

    const bool condition = head.condition;
    const bool caseSensitive = head.caseSensitive;
    const bool arithmetic = head.arithmetic;

    // A statement nested inside this one's arguments runs one level deeper and gets its own set,
    // so this statement's slots are not overwritten.
    ScriptArgs &args = argsForDepth();
    pos = head.argStart;
    ExpressionEvaluator evaluator(*this);
    const QString status = evaluator.evaluate(text, pos, end, args, condition, arithmetic, caseSensitive);
    if (!status.isEmpty())
        return status;
    // The closing parenthesis is consumed so that, for a nested statement, the caller's scan goes
    // on after it.
    if (pos < end && text.at(pos) == QLatin1Char(')'))
        ++pos;
    if (condition)
        args.count = 1;

    if (head.kind == Head::Kind::Assign) {
        // A negative index means parseHead found no variable of that name.
        if (head.variable < 0)
            return QStringLiteral("-1eError in '$' function. Variable named '") + head.variableName
                   + QStringLiteral("' is not defined.");
        // Only a failure of a whole line is ever read back, so the text moves into the
        // variable unless it reads as one.
        if (isFailure(args.slot[0])) {
            // The text is copied here rather than moved, because it is also the return value.
            ScriptVariables::setAt(head.variable, args.slot[0], args.known[0] ? &args.number[0] : nullptr);
            return std::move(args.slot[0]);
        }
        ScriptVariables::setAt(head.variable, std::move(args.slot[0]), args.known[0] ? &args.number[0] : nullptr);
        return QString();
    }

    // Only Paren and Call statements reach this point, and a bare value must have exactly one
    // argument, so "(1,2)" fails with 2 found where 1 was required.
    int minimum = 1;
    int maximum = 1;
    if (head.kind == Head::Kind::Call) {
        minimum = m_catalogue->entry(head.entry).minimum;
        maximum = m_catalogue->entry(head.entry).maximum;
    }
    const int n = args.count;
    bool countOk = n >= minimum && n <= maximum;
    // For these functions, 0 or 1 arguments are accepted even outside the catalogue's range.
    if (!countOk && head.fewerAllowed)
        countOk = n == 0 || n == 1;
    if (!countOk && head.listPopulate)
        countOk = n == 1 || n == 2;
    if (!countOk)
        return QStringLiteral("-1e'%1' function does not have the correct number of parameters. "
                              "%2 parameters were found where %3 were required.")
            .arg(head.name, QString::number(n), QString::number(minimum));

    if (head.kind == Head::Kind::Paren)
        return std::move(args.slot[0]);

    QString result;
    QString error;
    if (head.core) {
        head.core(*this, args, result, error);
    } else {
        // Without a form, callFunction is never reached and the function is reported as usable
        // only in form event code.
        bool handled = run.form && run.form->callFunction(*this, head.name, args, result, error);
        if (!handled)
            error = QStringLiteral("This function can only be used in the event code of a form.");
    }
    // A result longer than kMaxText becomes the tooLong error.
    if (error.isEmpty() && result.size() > kMaxText)
        error = tooLong();
    if (!error.isEmpty())
        return QStringLiteral("-1eError in '%1' function. %2").arg(head.name, error);
    return result;
}

ScriptArgs &Interpreter::argsForDepth()
{
    // Each nesting level has its own set (a statement nests only through a deeper level),
    // kept between statements so that one is not built and cleared for every line.
    const size_t level = size_t(m_depth);
    // The sets are held through unique_ptr, so when a deeper level grows the vector, a reference
    // handed to a shallower level still points at its set.
    if (m_args.size() <= level)
        m_args.resize(level + 1);
    if (!m_args[level])
        m_args[level] = std::make_unique<ScriptArgs>();
    else
        m_args[level]->reset();
    return *m_args[level];
}

QString Interpreter::fieldReference(const QString &text, int &pos, int end)
{
    // With no ']' before end, the name runs to end and pos ends there. For "[Name]" the field is
    // "Name".
    const int close = text.indexOf(QLatin1Char(']'), pos + 1);
    const int stop = close < 0 || close >= end ? end : close;
    QString name = text.mid(pos + 1, stop - pos - 1).trimmed();
    pos = stop < end ? stop + 1 : end;
    if (name.startsWith(QLatin1String("$$"))) {
        name.remove(0, 1);
    } else if (name.startsWith(QLatin1Char('$'))) {
        const QString variable = name.mid(1);
        const QString *value = ScriptVariables::find(variable);
        if (!value)
            return QStringLiteral("-1eVariable named '") + variable
                   + QStringLiteral("' is not defined. If you are attempting to retrieve the value of a field named '")
                   + variable + QStringLiteral("', add an extra $ to the beginning of the name (ie. instead of [$")
                   + variable + QStringLiteral("], use [$$") + variable + QStringLiteral("]");
        name = *value;
    }
    QString value;
    // With no form, the message is the same as for a field that does not exist.
    if (!m_run->form || !m_run->form->fieldValue(name, value))
        return QStringLiteral("-1eError in '[]' function. Field: [%1] does not exist").arg(name);
    return value;
}

QString Interpreter::objectReference(const QString &text, int &pos, int end)
{
    const int close = text.indexOf(QLatin1Char('}'), pos + 1);
    const int stop = close < 0 || close >= end ? end : close;
    const QString name = text.mid(pos + 1, stop - pos - 1).trimmed();
    pos = stop < end ? stop + 1 : end;
    QString value;
    if (!m_run->form || !m_run->form->objectValue(name, value))
        return QStringLiteral("-1eError in '{}' function. Object with name '%1' does not exist on form").arg(name);
    return value;
}

QString Interpreter::runIf(const QString &text, int firstParen)
{
    RunContext &run = *m_run;
    const int ifLine = run.current;
    // matchIf is asked with 0 for the line used as endif here, with 1 for the else line and with 2
    // for the next elseif.
    const int endif = run.matchIf(ifLine, 0);
    if (endif < 0) {
        // runCode reports run.current + 1, so setting current to statementStart - 1 makes the
        // reported number equal statementStart.
        run.current = run.statementStart - 1;
        return QStringLiteral("-1e'if' statement without 'endIf'. Plese check 'if' statments and make sure "
                              "they each have corresponding 'endIf'");
    }
    const int elseLine = run.matchIf(ifLine, 1);

    int line = ifLine;
    const QString *condition = &text;
    int paren = firstParen;
    // Each round tests one condition: first the if, then each elseif in turn, until a branch runs
    // or none is left.
    for (;;) {
        if (paren < 0)
            return QStringLiteral("-1ePlease check 'if' or 'elseif' condition. Missing \"(\".");
        int pos = paren + 1;
        // Conditions use a fresh local ScriptArgs, not the per-depth set, and are evaluated in
        // condition mode, arithmetic and ignoring case.
        ScriptArgs args;
        ExpressionEvaluator evaluator(*this);
        const QString status = evaluator.evaluate(*condition, pos, condition->size(), args, true, true, false);
        if (!status.isEmpty())
            return status;
        const int nextElseif = run.matchIf(line, 2);
        // The order of else and elseif is checked again for every condition, against the elseif
        // that follows the current line.
        if (elseLine >= 0 && nextElseif >= 0 && elseLine < nextElseif)
            return QStringLiteral("-1e'else' found before 'elseif'. Plese check 'if' statments and make sure "
                                  "'else' comes after 'elseif', not before.");
        if (isOne(args.slot[0])) {
            // A true branch ends at the next elseif if there is one, otherwise at else, otherwise
            // at endif.
            const int branchEnd = nextElseif >= 0 ? nextElseif : elseLine >= 0 ? elseLine : endif;
            const QString result = executeBlock(line + 1, branchEnd);
            if (isFailure(result))
                return result;
            // Moving current to the endif line makes executeBlock resume after it.
            run.current = endif;
            return result;
        }
        if (nextElseif >= 0) {
            run.statementStart = nextElseif;
            int last = nextElseif;
            condition = &run.logicalLine(nextElseif, last);
            // The condition is the text after the first '(' of the elseif line. Without one, paren
            // is -1 and the next round reports the missing parenthesis.
            paren = condition->indexOf(QLatin1Char('('));
            line = last;
            run.current = last;
            continue;
        }
        if (elseLine >= 0) {
            const QString result = executeBlock(elseLine + 1, endif);
            if (isFailure(result))
                return result;
            run.current = endif;
            return result;
        }
        // No branch was taken: execution resumes after endif with an empty result.
        run.current = endif;
        return QString();
    }
}

QString Interpreter::runWhile(const QString &text)
{
    RunContext &run = *m_run;
    const int whileLine = run.current;
    const int endwhile = run.matchEndwhile(whileLine);
    if (endwhile < 0) {
        run.current = run.statementStart - 1;
        return QStringLiteral("-1e'while' statement without 'endwhile'. Plese check 'while' statments and "
                              "make sure they each have corresponding 'endwhile'");
    }
    // The condition starts after the first '(' of the while line.
    const int paren = text.indexOf(QLatin1Char('('));
    if (paren < 0)
        return QStringLiteral("-1ePlease check 'if' or 'elseif' condition.");
    // The body's statements change statementStart, and the head cache and error line depend on it,
    // so it is restored before every test.
    const int statementStart = run.statementStart;
    ExpressionEvaluator evaluator(*this);
    ScriptArgs args;
    for (;;) {
        // current is set back to the while line before each test, so a condition error is reported
        // at the while statement.
        run.current = whileLine;
        run.statementStart = statementStart;
        int pos = paren + 1;
        args.reset();
        const QString status = evaluator.evaluate(text, pos, text.size(), args, true, true, false);
        if (!status.isEmpty())
            return status;
        // Anything but the exact text "1" ends the loop, and execution resumes after endwhile.
        if (!isOne(args.slot[0])) {
            run.current = endwhile;
            return QString();
        }
#ifdef DORVANE_SCRIPT_MAX_ROUNDS
        if (++g_rounds > DORVANE_SCRIPT_MAX_ROUNDS)
            return QStringLiteral("-1eToo many rounds.");
#endif
        // The interrupt check runs only after a true test, so a loop that is about to end never
        // stops here.
        if (ScriptInterrupt::check())
            return kBreak;
        // The body's result is dropped unless it is a failure. The loop leaves only through a
        // false test, an error or a break.
        const QString result = executeBlock(whileLine + 1, endwhile);
        if (isFailure(result))
            return result;
    }
}
