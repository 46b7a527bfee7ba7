/*
 * Turns a stretch of a script line into argument slots, or into a 1/0 truth value when it is a
 * condition. scan walks the compiled steps of the stretch; programFor and findProgram cache those
 * steps per run. It feeds each operand into a ScanState, which keeps a running number and applies
 * each operator through combine strictly left to right, so 2+3*4 gives 20. Text operands are
 * appended to the slot. A call hands control to the Interpreter and then resumes scanning from
 * where that statement stopped. evaluateCondition chains compare results joined by and/or. Every
 * nested evaluate goes through the interpreter's depth guard.
 */
#include "ExpressionEvaluator.h"

#include "Interpreter.h"
#include "RunContext.h"
#include "ScanProgram.h"
#include "ScriptDate.h"
#include "ScriptNumber.h"
#include "ScriptVariables.h"

#include "NumberText.h"

#include <cmath>
#include <memory>

namespace {
using Step = ScanProgram::Step;

// The argument count as text; shared texts for the counts a call can have.
QString countText(int count)
{
    // Built once and shared, so the common counts 0 to 10 return ready texts; any other count,
    // negative ones included, is formatted on each call.
    static const QString texts[] = {
        QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
        QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"),
        QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("10"),
    };
    return count >= 0 && count <= 10 ? texts[count] : QString::number(count);
}

// Folds only A to Z. Because of this, skipToWord matches only when its word is passed in lower
// case, as "or" and "and" are.
char16_t lowerAscii(char16_t c)
{
    return (c >= 'A' && c <= 'Z') ? char16_t(c + 32) : c;
}

// From pos, the next whole word (ASCII case-insensitive) outside quotes and parentheses,
// before the closing parenthesis of the condition. Returns the position after the word,
// or -1 with pos left on that parenthesis (or end).
int skipToWord(const QString &text, int &pos, int end, QLatin1String word)
{
    // Counts parentheses opened after pos, so a ')' at depth 0 is the one that closes the
    // condition.
    int depth = 0;
    bool quoted = false;
    const int len = int(word.size());
    for (int i = pos; i < end; ++i) {
        const QChar c = text.at(i);
        // Inside quotes, parentheses and words are ignored until the matching quote.
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            continue;
        }
        if (quoted)
            continue;
        if (c == QLatin1Char('(')) {
            ++depth;
            continue;
        }
        if (c == QLatin1Char(')')) {
            if (depth == 0) {
                pos = i;
                return -1;
            }
            --depth;
            continue;
        }
        // A word counts only at depth 0 and only when it fits before end.
        if (depth > 0 || i + len > end)
            continue;
        bool same = true;
        for (int k = 0; k < len && same; ++k)
            same = lowerAscii(text.at(i + k).unicode()) == char16_t(word.at(k).unicode());
        if (!same)
            continue;
        // Only letters block a match, so "or" inside "floor" is skipped, but a digit or another
        // non-letter beside the word does not stop it.
        const bool letterBefore = i > 0 && text.at(i - 1).isLetter();
        const bool letterAfter = i + len < int(text.size()) && text.at(i + len).isLetter();
        if (!letterBefore && !letterAfter)
            return i + len;
    }
    // No match and no closing parenthesis: pos ends at end.
    pos = end;
    return -1;
}

// The slot being filled and the running accumulator.
struct ScanState {
    // The caller's slots. Only slots 0 and 1 track pieces, known, lazy and number, which is why
    // many steps check cur < 2.
    ScriptArgs &args;
    // When false, every operand is appended as text and nothing is computed.
    bool arithmetic;
    int cur = 0;
    bool accumulating = false;
    // The running value of the current chain of operands, joined by pending and sign.
    double acc = 0;
    QString accText;
    // The accumulator's text when it is still a variable's or a token's own (no copy made);
    // pinned into accText before anything runs that could change it.
    const QString *accSource = nullptr;
    // True when the accumulator's text is already in accText or *accSource; when false, flush
    // formats acc.
    bool accTextValid = false;
    // The operator waiting for the next operand. An empty QChar falls to addition in combine.
    QChar pending;
    // Becomes -1 when '-' follows another operator, so 3*-2 multiplies by -2.
    int sign = 1;
    // False until the slot has content. A '+' or '-' seen while it is false starts the accumulator
    // from 0.
    bool started = false;
    bool lastWasOperator = false;

    // Set for conditions: a side that ends up a single number can skip making its text.
    bool deferText = false;
    // A condition side that is one known number keeps its text where it is (a variable or
    // a token of the line) until a text comparison or more text needs it.
    const QString *source[2] = {nullptr, nullptr};

    ScanState(ScriptArgs &a, bool arith, bool condition) : args(a), arithmetic(arith), deferText(condition) {}

    // Two operands side by side multiply: "2(3)" and "$1$2".
    void multiplyNext()
    {
        pending = QLatin1Char('*');
        sign = 1;
    }

    // Copies the deferred text into the slot once and clears the pointer, so it is never copied
    // twice.
    void materialize(int i)
    {
        if (source[i]) {
            args.slot[i] = *source[i];
            source[i] = nullptr;
        }
    }

    // A deferred source or lazy number is turned into real text first; otherwise the concatenation
    // would drop the first piece. More than one piece makes the slot plain text, so known is
    // cleared.
    void append(const QString &value)
    {
        if (cur < 2)
            materialize(cur);
        if (cur < 2 && args.lazy[cur]) {
            args.slot[cur] = ScriptNumber::toText(args.number[cur]);
            args.lazy[cur] = false;
        }
        QString &slot = args.slot[cur];
        // Assigning to an empty slot shares the value instead of building a new string.
        if (slot.isEmpty())
            slot = value;
        else
            slot += value;
        args.used[cur] = true;
        if (cur < 2) {
            ++args.pieces[cur];
            args.known[cur] = false;
        }
    }

    // A number held by a variable or a token: stays there while the scan runs.
    void appendHeldNumber(const QString &value, double number)
    {
        // Only for an untouched condition side. It keeps a pointer to the value and its number
        // without copying, and pin() materializes it before anything runs that could change that
        // value.
        if (deferText && cur < 2 && args.pieces[cur] == 0 && args.slot[cur].isEmpty()) {
            source[cur] = &value;
            args.known[cur] = true;
            args.number[cur] = number;
            args.pieces[cur] = 1;
            args.used[cur] = true;
            return;
        }
        appendNumber(value, number);
    }

    void appendNumber(const QString &value, double number)
    {
        append(value);
        // A single piece means the number is the slot's whole content, so the comparison may use
        // it directly.
        if (cur < 2 && args.pieces[cur] == 1) {
            args.known[cur] = true;
            args.number[cur] = number;
        }
    }

    void flush()
    {
        if (!accumulating)
            return;
        // A computed condition side with no text of its own stays a lazy number. Its text is
        // formatted only if evaluateCondition finds the comparison needs text.
        if (deferText && !accTextValid && cur < 2 && args.pieces[cur] == 0 && args.slot[cur].isEmpty()) {
            args.lazy[cur] = true;
            args.known[cur] = true;
            args.number[cur] = acc;
            args.pieces[cur] = 1;
            args.used[cur] = true;
            accumulating = false;
            return;
        }
        // Prefers the held original text, then the copied text, and formats acc only when neither
        // exists.
        appendNumber(accTextValid ? (accSource ? *accSource : accText) : ScriptNumber::toText(acc), acc);
        accumulating = false;
        accTextValid = false;
        accSource = nullptr;
        accText.clear();
    }

    void setAccumulator(double value)
    {
        // The accumulator is text between steps: anything but a plain whole number goes
        // through the number-to-text rule, and its rounding, every time.
        if (value == std::trunc(value) && std::fabs(value) < 1e15 && !(value == 0 && std::signbit(value))) {
            acc = value;
            accTextValid = false;
            accSource = nullptr;
        } else {
            accSource = nullptr;
            accText = numberToText(value);
            acc = ScriptNumber::valueOf(accText);
            accTextValid = true;
        }
    }

    // Returns false on a division by zero. A token of the line comes as a view (no copy
    // unless it ends up as text); a value held elsewhere comes as shared text.
    bool operand(QStringView view, const QString *shared, bool allowArithmetic, bool followedByOperator)
    {
        double number = 0;
        // A value that neither meets the accumulator nor starts it is text either way.
        if (!accumulating && !followedByOperator) {
            append(shared ? *shared : view.toString());
        } else if (arithmetic && allowArithmetic && ScriptNumber::read(view, number)) {
            if (accumulating) {
                double result = 0;
                if (!ExpressionEvaluator::combine(acc, number, pending, sign, result))
                    return false;
                setAccumulator(result);
            } else if (followedByOperator) {
                accumulating = true;
                acc = number;
                accText = shared ? *shared : view.toString();
                accSource = nullptr;
                accTextValid = true;
            } else {
                append(shared ? *shared : view.toString());
            }
        } else {
            // Text keeps its place after what the accumulator holds so far.
            flush();
            append(shared ? *shared : view.toString());
        }
        args.used[cur] = true;
        started = true;
        lastWasOperator = false;
        return true;
    }

    bool operand(const QString &value, bool allowArithmetic, bool followedByOperator)
    {
        return operand(QStringView(value), &value, allowArithmetic, followedByOperator);
    }

    // A variable: its number is often known from when it was stored.
    bool variableOperand(int index, bool followedByOperator)
    {
        // A number known from when the variable was stored skips reading its text again.
        const QString &value = ScriptVariables::valueAt(index);
        double number = 0;
        if (!ScriptVariables::knownNumber(index, number))
            return operand(value, true, followedByOperator);
        if (!arithmetic) {
            flush();
            append(value);
        } else if (accumulating) {
            double result = 0;
            if (!ExpressionEvaluator::combine(acc, number, pending, sign, result))
                return false;
            setAccumulator(result);
        } else if (followedByOperator) {
            accumulating = true;
            acc = number;
            // Points at the variable's storage. pin() copies it before a call or sub-expression
            // could change the variable.
            accSource = &value;
            accTextValid = true;
        } else {
            appendHeldNumber(value, number);
        }
        args.used[cur] = true;
        started = true;
        lastWasOperator = false;
        return true;
    }

    // A number token of the line, already read.
    bool numberOperand(const Step &step)
    {
        // A token that is not numeric, or any token without arithmetic, is plain text and is not
        // read again.
        if (!arithmetic || !step.numeric)
            return operand(step.text, false, false);
        if (accumulating) {
            double result = 0;
            if (!ExpressionEvaluator::combine(acc, step.number, pending, sign, result))
                return false;
            setAccumulator(result);
        } else if (step.followed) {
            accumulating = true;
            acc = step.number;
            // Points into the compiled step, which pin() copies before the scan might compile
            // another program.
            accSource = &step.text;
            accTextValid = true;
        } else {
            appendHeldNumber(step.text, step.number);
        }
        args.used[cur] = true;
        started = true;
        lastWasOperator = false;
        return true;
    }

    // Before a call or a sub-expression runs: it may change a variable, or the scan may
    // recompile the stretch it reads from.
    void pin()
    {
        // Both condition sides and the accumulator text stop referring to storage outside this
        // state.
        materialize(0);
        materialize(1);
        if (accSource) {
            accText = *accSource;
            accSource = nullptr;
        }
    }

    // Writes the accumulator into the current slot and marks it used even when empty, so "a,,b"
    // counts three arguments. Then it resets the operator state for the next slot.
    void nextSlot()
    {
        flush();
        args.used[cur] = true;
        ++cur;
        acc = 0;
        pending = QChar();
        sign = 1;
        started = false;
        lastWasOperator = false;
    }
};

// Status texts begin with "-1e", like the other errors returned here. Every division by zero
// shares this one.
const QString kDivideByZero = QStringLiteral("-1eDivide by 0");
const QString kOne = QStringLiteral("1");
const QString kZero = QStringLiteral("0");

}

// The sign is applied to the operand before the operator, and any op not listed adds. '\\' divides
// and truncates toward zero: 7\2 gives 3 and -7\2 gives -3. Returns false only on a zero divisor.
bool ExpressionEvaluator::combine(double accumulator, double operand, QChar op, int sign, double &result)
{
    const double b = sign * operand;
    switch (op.unicode()) {
    case '/':
        if (b == 0)
            return false;
        result = accumulator / b;
        return true;
    case '\\':
        if (b == 0)
            return false;
        result = std::trunc(accumulator / b);
        return true;
    case '*':
        result = accumulator * b;
        return true;
    case '-':
        result = accumulator - b;
        return true;
    default:
        result = accumulator + b;
        return true;
    }
}

// Same comparison, with both sides read from their text.
int ExpressionEvaluator::compare(const QString &left, const QString &opText, const QString &right,
                                 bool caseSensitive)
{
    return compare(left, opText, right, caseSensitive, nullptr, nullptr);
}

// Returns 1 for true, 0 for false and -1 for an operator it does not know. When a side's number
// pointer is given, that side is never read from text.
int ExpressionEvaluator::compare(const QString &left, const QString &opText, const QString &right,
                                 bool caseSensitive, const double *leftNumber, const double *rightNumber)
{
    // With no operator the condition is a single value, true only when it reads as the number 1;
    // anything else gives 0.
    const QStringView op = QStringView(opText).trimmed();
    if (op.isEmpty()) {
        double value = 0;
        return ScriptNumber::read(left, value) && value == 1 ? 1 : 0;
    }
    enum { Eq, Gt, Lt, Ge, Le, Ne } kind;
    const char16_t first = op[0].unicode();
    const char16_t second = op.size() > 1 ? op[1].unicode() : 0;
    // Longer than two characters is invalid; so are two-character forms other than >=, <= and <>,
    // such as "==" or "=>".
    if (op.size() > 2)
        return -1;
    if (first == '=' && second == 0)
        kind = Eq;
    else if (first == '>' && second == 0)
        kind = Gt;
    else if (first == '<' && second == 0)
        kind = Lt;
    else if (first == '>' && second == '=')
        kind = Ge;
    else if (first == '<' && second == '=')
        kind = Le;
    else if (first == '<' && second == '>')
        kind = Ne;
    else
        return -1;

    // Maps a three-way result (negative, zero, positive) to the truth of the chosen operator.
    const auto order = [kind](int c) {
        switch (kind) {
        case Eq: return c == 0;
        case Gt: return c > 0;
        case Lt: return c < 0;
        case Ge: return c >= 0;
        case Le: return c <= 0;
        case Ne: return c != 0;
        }
        return false;
    };
    // "##...##" with at least one character between the markers.
    const auto dateMarked = [](const QString &s) {
        const qsizetype n = s.size();
        return n >= 5 && s.at(0) == QLatin1Char('#') && s.at(1) == QLatin1Char('#')
               && s.at(n - 1) == QLatin1Char('#') && s.at(n - 2) == QLatin1Char('#');
    };
    const bool dates = dateMarked(left) && dateMarked(right);
    double x = 0;
    double y = 0;
    // Case does not change a number, so numbers need no lower-casing.
    if (leftNumber)
        x = *leftNumber;
    if (rightNumber)
        y = *rightNumber;
    // Dates are tried only when both sides are marked. An empty side never reads as a number
    // unless its number was passed in.
    if (!dates && (leftNumber || (!left.isEmpty() && ScriptNumber::read(left, x)))
        && (rightNumber || (!right.isEmpty() && ScriptNumber::read(right, y)))) {
        // Whole parts only, so 2.7 > 2.5 is false.
        x = std::isnan(x) ? 0 : std::trunc(x);
        y = std::isnan(y) ? 0 : std::trunc(y);
        return order(x < y ? -1 : x > y ? 1 : 0) ? 1 : 0;
    }
    const QString l = caseSensitive ? left : left.toLower();
    const QString r = caseSensitive ? right : right.toLower();
    if (dates) {
        QDateTime a;
        QDateTime b;
        // The text between the markers is read as a date. If either side cannot be read, the sides
        // are compared as text, markers included.
        if (ScriptDate::read(l.mid(2, l.size() - 4), a) && ScriptDate::read(r.mid(2, r.size() - 4), b)) {
            x = ScriptDate::toSerial(a);
            y = ScriptDate::toSerial(b);
            return order(x < y ? -1 : x > y ? 1 : 0) ? 1 : 0;
        }
    }
    // Equality tests on text compare the whole strings after any lower-casing.
    if (kind == Eq)
        return l == r ? 1 : 0;
    if (kind == Ne)
        return l != r ? 1 : 0;
    // For ordering, an empty side against a non-empty one is always false, so "" < "a" gives 0.
    // Two empty sides compare equal, so >= and <= give 1.
    if (l.isEmpty() != r.isEmpty())
        return 0;
    // Orders by UTF-16 code units after any lower-casing.
    return order(QString::compare(l, r, Qt::CaseSensitive)) ? 1 : 0;
}

// end is clamped to the text. The guard bounds recursion through nested sub-expressions; past its
// limit the evaluation stops with the interpreter's too-deep status.
QString ExpressionEvaluator::evaluate(const QString &text, int &pos, int end, ScriptArgs &args,
                                      bool conditionMode, bool arithmetic, bool caseSensitive)
{
    end = qMin(end, int(text.size()));
    Interpreter::DepthGuard guard(m_interpreter);
    if (!guard.ok())
        return Interpreter::tooDeep();
    if (conditionMode)
        return evaluateCondition(text, pos, end, args, arithmetic, caseSensitive);
    // Outside conditions the connector that stopped the scan is not used.
    Connector stop = Connector::None;
    return scan(text, pos, end, args, false, arithmetic, stop);
}

QString ExpressionEvaluator::evaluateCondition(const QString &text, int &pos, int end, ScriptArgs &args,
                                               bool arithmetic, bool caseSensitive)
{
    Connector incoming = Connector::None;
    bool prior = false;
    bool sensitive = caseSensitive;
    bool first = true;
    // On the heap: only chains need it, and an empty optional would still be cleared.
    std::unique_ptr<ScriptArgs> rest;
    for (;;) {
        // The first comparison scans straight into the caller's slots; only slot 0 is
        // read back in condition mode.
        if (!first) {
            if (rest)
                *rest = ScriptArgs();
            else
                rest = std::make_unique<ScriptArgs>();
        }
        // Later comparisons use a separate args, so the caller's slots keep only the final truth
        // value.
        ScriptArgs &part = first ? args : *rest;
        first = false;
        Connector stop = Connector::None;
        const QString status = scan(text, pos, end, part, true, arithmetic, stop);
        if (!status.isEmpty())
            return status;
        // Both sides known as numbers: no text needed. Otherwise the deferred texts are made.
        if (!(part.known[0] && part.known[1])) {
            for (int i = 0; i < 2; ++i) {
                if (part.lazy[i]) {
                    part.slot[i] = ScriptNumber::toText(part.number[i]);
                    part.lazy[i] = false;
                }
            }
        }
        // Slot 0 is the left side, slot 2 the operator text set by the separator step, and slot 1
        // the right side.
        const int c = compare(part.slot[0], part.slot[2], part.slot[1], sensitive,
                              part.known[0] ? &part.number[0] : nullptr, part.known[1] ? &part.number[1] : nullptr);
        if (c < 0)
            return QStringLiteral("-1eError in condition. The operator '") + part.slot[2].trimmed()
                   + QStringLiteral("' is invalid.");
        bool result = c == 1;
        // Comparisons are joined left to right without precedence; incoming is the connector that
        // came before this one.
        if (incoming == Connector::And)
            result = prior && result;
        else if (incoming == Connector::Or)
            result = prior || result;
        // Only the first comparison of a chain honours case.
        sensitive = false;

        // Clears the number flags on the caller's slots so the caller reads slot 0 as text.
        args.lazy[0] = args.lazy[1] = false;
        args.known[0] = args.known[1] = false;
        if (stop == Connector::None) {
            args.slot[0] = result ? kOne : kZero;
            args.used[0] = true;
            return QString();
        }
        // A false result before "and" jumps past the next "or". In "a=1 and b=2 or c=3" with a not
        // 1, b=2 is skipped and the result becomes false or c=3. With no "or" before the close,
        // the whole condition is 0.
        if (stop == Connector::And && !result) {
            const int after = skipToWord(text, pos, end, QLatin1String("or"));
            if (after < 0) {
                args.slot[0] = kZero;
                return QString();
            }
            pos = after;
            incoming = Connector::Or;
        } else if (stop == Connector::Or && result) {
            const int after = skipToWord(text, pos, end, QLatin1String("and"));
            if (after < 0) {
                args.slot[0] = kOne;
                return QString();
            }
            pos = after;
            incoming = Connector::And;
        } else {
            incoming = stop;
        }
        prior = result;

        // A connector followed only by blanks or ')' ends the chain with the current result.
        int look = pos;
        while (look < end && ScanProgram::isBlank(text.at(look)))
            ++look;
        if (look >= end || text.at(look) == QLatin1Char(')')) {
            pos = look;
            args.slot[0] = result ? kOne : kZero;
            return QString();
        }
    }
}

// The fast path applies only to text that is the run's current logical line, matched by address,
// and only when start, end and mode match the program that line used last.
inline const ScanProgram &ExpressionEvaluator::programFor(const QString &text, int pos, int end,
                                                         bool conditionMode, ScanProgram &scratch)
{
    // A run's lines never change, so each stretch is read once per run; most lines use
    // one stretch, the one they used last.
    const RunContext *run = m_interpreter.currentRun();
    if (run && run->statementStart < run->lineCount() && &text == &run->logical[run->statementStart]) {
        const ScanProgram *last = run->linePrograms[run->statementStart];
        if (last && last->start == pos && last->end == end && last->conditionMode == conditionMode)
            return *last;
    }
    return findProgram(text, pos, end, conditionMode, scratch);
}

// Programs of the run's lines are compiled once per statement, stretch and mode, and the found one
// becomes the line's last program. Other text is compiled into the caller's scratch on every call.
const ScanProgram &ExpressionEvaluator::findProgram(const QString &text, int pos, int end, bool conditionMode,
                                                   ScanProgram &scratch)
{
    RunContext *run = m_interpreter.currentRun();
    if (run && run->statementStart < run->lineCount() && &text == &run->logical[run->statementStart]) {
        const ScanProgram *&last = run->linePrograms[run->statementStart];
        const RunContext::ProgramKey key{run->statementStart, pos, end, conditionMode};
        auto it = run->programs.find(key);
        if (it == run->programs.end())
            it = run->programs.emplace(key, ScanProgram::compile(text, pos, end, conditionMode)).first;
        last = &it->second;
        return it->second;
    }
    scratch = ScanProgram::compile(text, pos, end, conditionMode);
    return scratch;
}

// The outer loop fetches a program again after each call, because the call moves pos to where its
// statement ended. The inner loop walks the steps of that program.
QString ExpressionEvaluator::scan(const QString &text, int &pos, int end, ScriptArgs &args,
                                  bool conditionMode, bool arithmetic, Connector &stop)
{
    using Kind = Step::Kind;
    ScanState s(args, arithmetic, conditionMode);
    int commas = 0;
    bool done = false;
    ScanProgram scratch;
    while (!done) {
        const ScanProgram &program = programFor(text, pos, end, conditionMode, scratch);
        bool resumed = false;
        for (const Step &step : program.steps) {
            // All slots are filled: the scan stops at this step.
            if (s.cur >= ScriptArgs::kSlots) {
                pos = step.at;
                done = true;
                break;
            }
            switch (step.kind) {
            case Kind::Connector:
                s.flush();
                // A connector value of 1 stops as And; any other value stops as Or.
                stop = step.connector == 1 ? Connector::And : Connector::Or;
                pos = step.next;
                done = true;
                break;
            case Kind::Close:
                pos = step.at;
                done = true;
                break;
            case Kind::Literal:
                s.flush();
                s.append(step.text);
                s.started = true;
                s.lastWasOperator = false;
                break;
            case Kind::Operator:
                // After an operator, only '-' sets the sign; any other operator replaces the
                // pending one.
                if (s.lastWasOperator && step.ch == QLatin1Char('-')) {
                    s.sign = -1;
                } else if (!s.started && (step.ch == QLatin1Char('-') || step.ch == QLatin1Char('+'))) {
                    // A leading sign: the slot starts from an empty accumulator, so -5 is 0 - 5.
                    s.accumulating = true;
                    s.acc = 0;
                    s.accText.clear();
                    s.accSource = nullptr;
                    s.accTextValid = true;
                    s.pending = step.ch;
                    s.sign = 1;
                } else {
                    s.pending = step.ch;
                    s.sign = 1;
                }
                s.started = true;
                s.lastWasOperator = true;
                break;
            case Kind::Separator:
                s.nextSlot();
                // In a condition the separator is the comparison operator and goes into slot 2.
                // Otherwise commas are counted so that trailing empty arguments still count.
                if (conditionMode)
                    args.slot[2] = step.text;
                else
                    ++commas;
                break;
            case Kind::SubExpression: {
                // The parenthesised part is evaluated into its own args, without case sensitivity,
                // and its slot 0 becomes one operand here.
                s.pin();
                ScriptArgs inner;
                int innerPos = step.at + 1;
                const QString status = evaluate(text, innerPos, step.close, inner, conditionMode, arithmetic, false);
                if (!status.isEmpty())
                    return status;
                if (!s.operand(inner.slot[0], true, step.followed))
                    return kDivideByZero;
                if (step.implicit)
                    s.multiplyNext();
                break;
            }
            case Kind::Variable:
                // A negative index marks a name that was not resolved when compiling.
                if (step.variable < 0)
                    return QStringLiteral("-1eVariable named '") + step.text + QStringLiteral("' is not defined.");
                if (!s.variableOperand(step.variable, step.followed))
                    return kDivideByZero;
                if (step.implicit)
                    s.multiplyNext();
                break;
            case Kind::Number:
                if (!s.numberOperand(step))
                    return kDivideByZero;
                if (step.implicit)
                    s.multiplyNext();
                break;
            case Kind::Word:
                s.flush();
                s.append(step.text);
                s.started = true;
                s.lastWasOperator = false;
                break;
            case Kind::Call: {
                s.pin();
                // The statement runs from the call and moves pos past what it read. Its result is
                // text when textResult says so, and otherwise may join arithmetic.
                pos = step.at;
                bool textResult = false;
                const QString value = m_interpreter.executeStatement(text, pos, end, &textResult);
                if (Interpreter::isError(value))
                    return value;
                // Statements that do not read arguments (cancel, else...) leave pos where it was.
                if (pos <= step.at)
                    pos = ScanProgram::skipCall(text, step.at, end);
                const bool implicit = ScanProgram::implicitFollows(text, pos, end);
                if (!s.operand(value, !textResult, implicit || ScanProgram::operatorFollows(text, pos, end)))
                    return kDivideByZero;
                if (implicit)
                    s.multiplyNext();
                // The rest of this program is stale once pos has moved, so the outer loop compiles
                // or looks up the stretch starting at pos.
                resumed = true;
                break;
            }
            }
            // Checked after every step, so a slot past the interpreter's text limit stops the scan
            // at once.
            if (s.cur < ScriptArgs::kSlots && args.slot[s.cur].size() > Interpreter::kMaxText)
                return QStringLiteral("-1e") + Interpreter::tooLong();
            if (done || resumed)
                break;
        }
        if (!done && !resumed) {
            // Steps ran out: pos continues from where the program stopped.
            pos = program.stop;
            done = true;
        }
        if (pos >= end)
            done = true;
    }
    s.flush();
    // Both sides numbers: the comparison reads no text.
    if (conditionMode && !(args.known[0] && args.known[1])) {
        s.materialize(0);
        s.materialize(1);
    }

    // The count is the number of used slots, raised to commas + 1 whenever anything was used; a
    // lone "," gives 2. Only an empty stretch gives 0. Slot 9 carries the count as text.
    if (!conditionMode) {
        int used = 0;
        for (bool u : args.used)
            used += u ? 1 : 0;
        if (used != 0 && used < commas + 1)
            used = commas + 1;
        args.count = used;
        args.slot[9] = countText(used);
    }
    return QString();
}
