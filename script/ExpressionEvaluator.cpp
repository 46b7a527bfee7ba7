#include "ExpressionEvaluator.h"

#include "Interpreter.h"
#include "ScriptDate.h"
#include "ScriptNumber.h"
#include "ScriptVariables.h"

#include "NumberText.h"

#include <cmath>

namespace {
bool isOperator(QChar c)
{
    switch (c.unicode()) {
    case '+': case '-': case '*': case '/': case '\\':
        return true;
    default:
        return false;
    }
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

bool isDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

bool isNameChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
}

char16_t lowerAscii(char16_t c)
{
    return (c >= 'A' && c <= 'Z') ? char16_t(c + 32) : c;
}

// The four characters at pos (three when only three remain), lower-cased, the last one
// turned into a blank when it is a letter: "and " or "or " there is a connector.
int connectorAt(const QString &text, int pos, int end)
{
    const int remain = end - pos;
    if (remain < 3)
        return 0;
    const int len = remain >= 4 ? 4 : 3;
    char16_t w[4] = {0, 0, 0, 0};
    for (int i = 0; i < len; ++i)
        w[i] = lowerAscii(text.at(pos + i).unicode());
    if (w[len - 1] >= 'a' && w[len - 1] <= 'z')
        w[len - 1] = ' ';
    if (len == 4 && w[0] == 'a' && w[1] == 'n' && w[2] == 'd' && w[3] == ' ')
        return 1;
    if (w[0] == 'o' && w[1] == 'r' && w[2] == ' ')
        return 2;
    return 0;
}

bool startsConnector(const QString &text, int pos, int end)
{
    const char16_t c = text.at(pos).unicode();
    if (c != 'a' && c != 'A' && c != 'o' && c != 'O')
        return false;
    return connectorAt(text, pos, end) != 0;
}

bool isSeparator(QChar c, bool conditionMode)
{
    if (conditionMode)
        return c == QLatin1Char('=') || c == QLatin1Char('<') || c == QLatin1Char('>');
    return c == QLatin1Char(',');
}

// Whether the next non-blank character at or after pos is an operator.
bool operatorFollows(const QString &text, int pos, int end)
{
    while (pos < end && isBlank(text.at(pos)))
        ++pos;
    return pos < end && isOperator(text.at(pos));
}

// The closing parenthesis that matches the one before pos, skipping quoted text; end when
// there is none.
int matchingParen(const QString &text, int pos, int end)
{
    int depth = 0;
    bool quoted = false;
    for (int i = pos; i < end; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('"')) {
            quoted = !quoted;   // a doubled quote flips twice
        } else if (!quoted) {
            if (c == QLatin1Char('('))
                ++depth;
            else if (c == QLatin1Char(')') && depth-- == 0)
                return i;
        }
    }
    return end;
}

// The position after a call that starts at from: past the ")" that closes its first "(".
int skipCall(const QString &text, int from, int end)
{
    const int open = text.indexOf(QLatin1Char('('), from);
    if (open < 0 || open >= end)
        return end;
    const int close = matchingParen(text, open + 1, end);
    return close < end ? close + 1 : end;
}

// From pos, the next whole word (ASCII case-insensitive) outside quotes and parentheses,
// before the closing parenthesis of the condition. Returns the position after the word,
// or -1 with pos left on that parenthesis (or end).
int skipToWord(const QString &text, int &pos, int end, QLatin1String word)
{
    int depth = 0;
    bool quoted = false;
    const int len = int(word.size());
    for (int i = pos; i < end; ++i) {
        const QChar c = text.at(i);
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
        if (depth > 0 || i + len > end)
            continue;
        bool same = true;
        for (int k = 0; k < len && same; ++k)
            same = lowerAscii(text.at(i + k).unicode()) == char16_t(word.at(k).unicode());
        if (!same)
            continue;
        const bool letterBefore = i > 0 && text.at(i - 1).isLetter();
        const bool letterAfter = i + len < int(text.size()) && text.at(i + len).isLetter();
        if (!letterBefore && !letterAfter)
            return i + len;
    }
    pos = end;
    return -1;
}

// The slot being filled and the running accumulator.
struct ScanState {
    ScriptArgs &args;
    bool arithmetic;
    int cur = 0;
    bool accumulating = false;
    double acc = 0;
    QString accText;
    bool accTextValid = false;
    QChar pending;
    int sign = 1;
    bool started = false;
    bool lastWasOperator = false;

    ScanState(ScriptArgs &a, bool arith) : args(a), arithmetic(arith) {}

    void append(const QString &value)
    {
        args.slot[cur] += value;
        args.used[cur] = true;
    }

    void flush()
    {
        if (!accumulating)
            return;
        append(accTextValid ? accText : ScriptNumber::toText(acc));
        accumulating = false;
        accTextValid = false;
        accText.clear();
    }

    void setAccumulator(double value)
    {
        // The accumulator is text between steps: anything but a plain whole number goes
        // through the number-to-text rule, and its rounding, every time.
        if (value == std::trunc(value) && std::fabs(value) < 1e15 && !(value == 0 && std::signbit(value))) {
            acc = value;
            accTextValid = false;
        } else {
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
        if (arithmetic && allowArithmetic && ScriptNumber::read(view, number)) {
            if (accumulating) {
                double result = 0;
                if (!ExpressionEvaluator::combine(acc, number, pending, sign, result))
                    return false;
                setAccumulator(result);
            } else if (followedByOperator) {
                accumulating = true;
                acc = number;
                accText = shared ? *shared : view.toString();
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

const QString kDivideByZero = QStringLiteral("-1eDivide by 0");

// The comparison operators as shared texts, so that no condition allocates one.
QString operatorText(QChar first, QChar second)
{
    static const QString texts[] = {
        QStringLiteral("="), QStringLiteral("=>"), QStringLiteral("=="),
        QStringLiteral("<"), QStringLiteral("<>"), QStringLiteral("<="),
        QStringLiteral(">"), QStringLiteral(">>"), QStringLiteral(">="),
    };
    const int row = first == QLatin1Char('=') ? 0 : first == QLatin1Char('<') ? 3 : 6;
    const int column = second.isNull() ? 0 : second == QLatin1Char('>') ? 1 : 2;
    return texts[row + column];
}
}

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

int ExpressionEvaluator::compare(const QString &left, const QString &opText, const QString &right,
                                 bool caseSensitive)
{
    const QString op = opText.trimmed();
    if (op.isEmpty()) {
        double value = 0;
        return ScriptNumber::read(left, value) && value == 1 ? 1 : 0;
    }
    enum { Eq, Gt, Lt, Ge, Le, Ne } kind;
    if (op == QLatin1String("="))
        kind = Eq;
    else if (op == QLatin1String(">"))
        kind = Gt;
    else if (op == QLatin1String("<"))
        kind = Lt;
    else if (op == QLatin1String(">="))
        kind = Ge;
    else if (op == QLatin1String("<="))
        kind = Le;
    else if (op == QLatin1String("<>"))
        kind = Ne;
    else
        return -1;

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
    const auto dateMarked = [](const QString &s) {
        return s.size() >= 5 && s.startsWith(QLatin1String("##")) && s.endsWith(QLatin1String("##"));
    };
    const bool dates = dateMarked(left) && dateMarked(right);
    double x = 0;
    double y = 0;
    // Case does not change a number, so numbers need no lower-casing.
    if (!dates && !left.isEmpty() && !right.isEmpty() && ScriptNumber::read(left, x) && ScriptNumber::read(right, y)) {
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
        if (ScriptDate::read(l.mid(2, l.size() - 4), a) && ScriptDate::read(r.mid(2, r.size() - 4), b)) {
            x = ScriptDate::toSerial(a);
            y = ScriptDate::toSerial(b);
            return order(x < y ? -1 : x > y ? 1 : 0) ? 1 : 0;
        }
    }
    if (kind == Eq)
        return l == r ? 1 : 0;
    if (kind == Ne)
        return l != r ? 1 : 0;
    if (l.isEmpty() != r.isEmpty())
        return 0;
    return order(QString::compare(l, r, Qt::CaseSensitive)) ? 1 : 0;
}

QString ExpressionEvaluator::evaluate(const QString &text, int &pos, int end, ScriptArgs &args,
                                      bool conditionMode, bool arithmetic, bool caseSensitive)
{
    end = qMin(end, int(text.size()));
    Interpreter::DepthGuard guard(m_interpreter);
    if (!guard.ok())
        return Interpreter::tooDeep();
    if (conditionMode)
        return evaluateCondition(text, pos, end, args, arithmetic, caseSensitive);
    Connector stop = Connector::None;
    return scan(text, pos, end, args, false, arithmetic, stop);
}

QString ExpressionEvaluator::evaluateCondition(const QString &text, int &pos, int end, ScriptArgs &args,
                                               bool arithmetic, bool caseSensitive)
{
    Connector incoming = Connector::None;
    bool prior = false;
    bool sensitive = caseSensitive;
    for (;;) {
        ScriptArgs part;
        Connector stop = Connector::None;
        const QString status = scan(text, pos, end, part, true, arithmetic, stop);
        if (!status.isEmpty())
            return status;
        const int c = compare(part.slot[0], part.slot[2], part.slot[1], sensitive);
        if (c < 0)
            return QStringLiteral("-1eError in condition. The operator '") + part.slot[2].trimmed()
                   + QStringLiteral("' is invalid.");
        bool result = c == 1;
        if (incoming == Connector::And)
            result = prior && result;
        else if (incoming == Connector::Or)
            result = prior || result;
        // Only the first comparison of a chain honours case.
        sensitive = false;

        if (stop == Connector::None) {
            args.slot[0] = result ? QStringLiteral("1") : QStringLiteral("0");
            args.used[0] = true;
            return QString();
        }
        if (stop == Connector::And && !result) {
            const int after = skipToWord(text, pos, end, QLatin1String("or"));
            if (after < 0) {
                args.slot[0] = QStringLiteral("0");
                return QString();
            }
            pos = after;
            incoming = Connector::Or;
        } else if (stop == Connector::Or && result) {
            const int after = skipToWord(text, pos, end, QLatin1String("and"));
            if (after < 0) {
                args.slot[0] = QStringLiteral("1");
                return QString();
            }
            pos = after;
            incoming = Connector::And;
        } else {
            incoming = stop;
        }
        prior = result;

        int look = pos;
        while (look < end && isBlank(text.at(look)))
            ++look;
        if (look >= end || text.at(look) == QLatin1Char(')')) {
            pos = look;
            args.slot[0] = result ? QStringLiteral("1") : QStringLiteral("0");
            return QString();
        }
    }
}

QString ExpressionEvaluator::scan(const QString &text, int &pos, int end, ScriptArgs &args,
                                  bool conditionMode, bool arithmetic, Connector &stop)
{
    ScanState s(args, arithmetic);
    int commas = 0;

    const auto tokenEnd = [&](int from) {
        int i = from;
        while (i < end) {
            const QChar c = text.at(i);
            if (isSeparator(c, conditionMode) || isOperator(c) || c == QLatin1Char(')')
                || c == QLatin1Char('('))
                break;
            if (conditionMode && startsConnector(text, i, end))
                break;
            ++i;
        }
        return i;
    };

    while (pos < end && s.cur < ScriptArgs::kSlots) {
        const QChar c = text.at(pos);

        if (conditionMode && startsConnector(text, pos, end)) {
            const int which = connectorAt(text, pos, end);
            s.flush();
            stop = which == 1 ? Connector::And : Connector::Or;
            pos += which == 1 ? 3 : 2;
            break;
        }
        if (c == QLatin1Char(')'))
            break;

        if (c == QLatin1Char('"')) {
            s.flush();
            QString literal;
            int i = pos + 1;
            int from = i;
            for (;;) {
                if (i >= end) {
                    literal += QStringView(text).mid(from, i - from);
                    break;
                }
                if (text.at(i) == QLatin1Char('"')) {
                    literal += QStringView(text).mid(from, i - from);
                    if (i + 1 < end && text.at(i + 1) == QLatin1Char('"')) {
                        literal += QLatin1Char('"');
                        i += 2;
                        from = i;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            s.append(literal);
            s.started = true;
            s.lastWasOperator = false;
            pos = i;
            continue;
        }

        if (isOperator(c)) {
            if (s.lastWasOperator && c == QLatin1Char('-')) {
                s.sign = -1;
            } else if (!s.started && (c == QLatin1Char('-') || c == QLatin1Char('+'))) {
                s.accumulating = true;
                s.acc = 0;
                s.accText.clear();
                s.accTextValid = true;
                s.pending = c;
                s.sign = 1;
            } else {
                s.pending = c;
                s.sign = 1;
            }
            s.started = true;
            s.lastWasOperator = true;
            ++pos;
            continue;
        }

        if (isSeparator(c, conditionMode)) {
            s.nextSlot();
            ++pos;
            if (conditionMode) {
                QChar second;
                if (pos < end && (text.at(pos) == QLatin1Char('>') || text.at(pos) == QLatin1Char('='))) {
                    second = text.at(pos);
                    ++pos;
                }
                args.slot[2] = operatorText(c, second);
            } else {
                ++commas;
            }
            continue;
        }

        if (c == QLatin1Char('(')) {
            const int close = matchingParen(text, pos + 1, end);
            ScriptArgs inner;
            int innerPos = pos + 1;
            const QString status = evaluate(text, innerPos, close, inner, conditionMode, arithmetic, false);
            if (!status.isEmpty())
                return status;
            pos = close < end ? close + 1 : end;
            const bool implicit = pos < end && (text.at(pos) == QLatin1Char('(') || isDigit(text.at(pos)));
            if (!s.operand(inner.slot[0], true, implicit || operatorFollows(text, pos, end)))
                return kDivideByZero;
            if (implicit) {
                s.pending = QLatin1Char('*');
                s.sign = 1;
            }
            continue;
        }

        if (c == QLatin1Char('$')) {
            int i = pos + 1;
            while (i < end && isNameChar(text.at(i)))
                ++i;
            const QStringView name = QStringView(text).mid(pos + 1, i - pos - 1);
            const QString *value = ScriptVariables::find(name);
            if (!value)
                return QStringLiteral("-1eVariable named '") + name.toString() + QStringLiteral("' is not defined.");
            pos = i;
            const bool implicit = pos < end && (text.at(pos) == QLatin1Char('(') || isDigit(text.at(pos)));
            if (!s.operand(*value, true, implicit || operatorFollows(text, pos, end)))
                return kDivideByZero;
            if (implicit) {
                s.pending = QLatin1Char('*');
                s.sign = 1;
            }
            continue;
        }

        const bool call = c == QLatin1Char('[') || c == QLatin1Char('{')
                          || (c == QLatin1Char('_') && text.indexOf(QLatin1Char('('), pos) >= 0
                              && text.indexOf(QLatin1Char('('), pos) < end);
        if (call) {
            bool textResult = false;
            const int callStart = pos;
            const QString value = m_interpreter.executeStatement(text, pos, end, &textResult);
            if (value.startsWith(QLatin1String("-1e")))
                return value;
            // Statements that do not read arguments (cancel, else...) leave pos where it was.
            if (pos <= callStart)
                pos = skipCall(text, callStart, end);
            const bool implicit = pos < end && (text.at(pos) == QLatin1Char('(') || isDigit(text.at(pos)));
            if (!s.operand(value, !textResult, implicit || operatorFollows(text, pos, end)))
                return kDivideByZero;
            if (implicit) {
                s.pending = QLatin1Char('*');
                s.sign = 1;
            }
            continue;
        }

        if (isBlank(c)) {
            ++pos;
            continue;
        }

        // A number or a word, up to the next separator, operator or parenthesis.
        const int stopAt = tokenEnd(pos + 1);
        const bool number = isDigit(c) || c == QLatin1Char('.');
        if (!number && stopAt < end && text.at(stopAt) == QLatin1Char('(')) {
            bool textResult = false;
            const int callStart = pos;
            const QString value = m_interpreter.executeStatement(text, pos, end, &textResult);
            if (value.startsWith(QLatin1String("-1e")))
                return value;
            // Statements that do not read arguments (cancel, else...) leave pos where it was.
            if (pos <= callStart)
                pos = skipCall(text, callStart, end);
            const bool implicit = pos < end && (text.at(pos) == QLatin1Char('(') || isDigit(text.at(pos)));
            if (!s.operand(value, !textResult, implicit || operatorFollows(text, pos, end)))
                return kDivideByZero;
            if (implicit) {
                s.pending = QLatin1Char('*');
                s.sign = 1;
            }
            continue;
        }
        // Blanks inside a token belong to it; blanks before the next operator do not.
        int tokenLength = stopAt - pos;
        while (tokenLength > 1 && isBlank(text.at(pos + tokenLength - 1)))
            --tokenLength;
        const QStringView token = QStringView(text).mid(pos, tokenLength);
        pos = stopAt;
        if (number) {
            const bool implicit = pos < end && text.at(pos) == QLatin1Char('(');
            if (!s.operand(token, nullptr, true, implicit || (pos < end && isOperator(text.at(pos)))))
                return kDivideByZero;
            if (implicit) {
                s.pending = QLatin1Char('*');
                s.sign = 1;
            }
        } else {
            s.flush();
            s.append(token.toString());
            s.started = true;
            s.lastWasOperator = false;
        }
    }
    s.flush();

    if (!conditionMode) {
        int used = 0;
        for (bool u : args.used)
            used += u ? 1 : 0;
        if (used != 0 && used < commas + 1)
            used = commas + 1;
        args.count = used;
        args.slot[9] = QString::number(used);
    }
    return QString();
}
