/*
 * Turns one stretch of a statement into a list of steps in a single left-to-right walk: quoted
 * literals with doubled quotes undone, date literals, numbers read ahead of time, words,
 * operators, separators, variables with their slot, bracketed sub-expressions and the starts of
 * calls. Condition mode makes "=", "<" and ">" the separators and lets "and" or "or" end the
 * stretch; otherwise the comma separates. The walk halts at a closing parenthesis, a connector or
 * a call, and stop records where. The static helpers are the character tests the evaluator uses
 * alongside the steps.
 */
#include "ScanProgram.h"

#include "ScriptNumber.h"
#include "ScriptVariables.h"

namespace {
// Only ASCII letters and digits count, so an underscore or any other character ends a variable
// name.
bool isNameChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
}

char16_t lowerAscii(char16_t c)
{
    return (c >= 'A' && c <= 'Z') ? char16_t(c + 32) : c;
}

bool isSeparator(QChar c, bool conditionMode)
{
    if (conditionMode)
        return c == QLatin1Char('=') || c == QLatin1Char('<') || c == QLatin1Char('>');
    return c == QLatin1Char(',');
}

bool startsConnector(const QString &text, int pos, int end)
{
    const char16_t c = text.at(pos).unicode();
    if (c != 'a' && c != 'A' && c != 'o' && c != 'O')
        return false;
    return ScanProgram::connectorAt(text, pos, end) != 0;
}

// Where a date literal "##...##" starting at pos ends (after its closing marks), or 0.
int dateLiteralEnd(const QString &text, int pos, int end)
{
    // Example: at "##x##" the closing marks are found at pos + 3, giving pos + 5. At least one
    // character must lie between the marks and the closing pair must end by end, else 0.
    if (pos + 1 >= end || text.at(pos) != QLatin1Char('#') || text.at(pos + 1) != QLatin1Char('#'))
        return 0;
    const int close = int(text.indexOf(QLatin1String("##"), pos + 2));
    return close > pos + 2 && close + 2 <= end ? close + 2 : 0;
}

// The comparison operators as shared texts, so that no condition allocates one.
QString operatorText(QChar first, QChar second)
{
    static const QString texts[] = {
        QStringLiteral("="), QStringLiteral("=>"), QStringLiteral("=="),
        QStringLiteral("<"), QStringLiteral("<>"), QStringLiteral("<="),
        QStringLiteral(">"), QStringLiteral(">>"), QStringLiteral(">="),
    };
    // Rows follow the first character and columns the second (none, '>' or other): "<" then ">"
    // picks row 3, column 1, which is "<>". compile passes only '>' or '=' as a second character.
    const int row = first == QLatin1Char('=') ? 0 : first == QLatin1Char('<') ? 3 : 6;
    const int column = second.isNull() ? 0 : second == QLatin1Char('>') ? 1 : 2;
    return texts[row + column];
}
}

bool ScanProgram::isOperator(QChar c)
{
    switch (c.unicode()) {
    case '+': case '-': case '*': case '/': case '\\':
        return true;
    default:
        return false;
    }
}

bool ScanProgram::isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

bool ScanProgram::isDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

int ScanProgram::connectorAt(const QString &text, int pos, int end)
{
    const int remain = end - pos;
    if (remain < 3)
        return 0;
    // With only three characters left just "or " can match, as "and " needs four; e.g. "AND $x"
    // lowers to "and " and gives 1, while "or $x" gives 2 from its first three characters.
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

int ScanProgram::matchingParen(const QString &text, int pos, int end)
{
    int depth = 0;
    bool quoted = false;
    // pos lies just after an opening parenthesis: depth counts further openings, and the first ")"
    // met at depth 0 closes it. Example: "(a(b)c)" from 1 returns 6. Parentheses inside quotes are
    // ignored, and with no match the result is end.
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

int ScanProgram::skipCall(const QString &text, int from, int end)
{
    // The first "(" at or after from decides the call's extent, whether or not it sits next to a
    // name; a missing or unmatched parenthesis yields end.
    const int open = text.indexOf(QLatin1Char('('), from);
    if (open < 0 || open >= end)
        return end;
    const int close = matchingParen(text, open + 1, end);
    return close < end ? close + 1 : end;
}

bool ScanProgram::operatorFollows(const QString &text, int pos, int end)
{
    // Blanks may come before the operator; implicitFollows below allows none, so "(2) 3" is no
    // implicit multiplication.
    while (pos < end && isBlank(text.at(pos)))
        ++pos;
    return pos < end && isOperator(text.at(pos));
}

bool ScanProgram::implicitFollows(const QString &text, int pos, int end)
{
    return pos < end && (text.at(pos) == QLatin1Char('(') || isDigit(text.at(pos)));
}

ScanProgram ScanProgram::compile(const QString &text, int start, int end, bool conditionMode)
{
    ScanProgram program;
    program.start = start;
    program.end = end;
    program.conditionMode = conditionMode;
    using Kind = Step::Kind;

    const auto tokenEnd = [&](int from) {
        int i = from;
        while (i < end) {
            const QChar c = text.at(i);
            if (isSeparator(c, conditionMode) || isOperator(c) || c == QLatin1Char(')') || c == QLatin1Char('('))
                break;
            if (conditionMode && startsConnector(text, i, end))
                break;
            ++i;
        }
        return i;
    };

    int pos = start;
    while (pos < end) {
        const QChar c = text.at(pos);
        Step step;
        step.at = pos;

        // A connector ends the program; next steps over "and" or "or" but not the blank after it.
        if (conditionMode && startsConnector(text, pos, end)) {
            step.kind = Kind::Connector;
            step.connector = connectorAt(text, pos, end);
            step.next = pos + (step.connector == 1 ? 3 : 2);
            program.steps.push_back(step);
            break;
        }
        // next stays on the parenthesis: the step only marks where this stretch ends.
        if (c == QLatin1Char(')')) {
            step.kind = Kind::Close;
            step.next = pos;
            program.steps.push_back(step);
            break;
        }
        // A doubled quote inside a literal stands for one quote, so "a""b" yields a"b; a literal
        // left open runs to end.
        if (c == QLatin1Char('"')) {
            int i = pos + 1;
            int from = i;
            for (;;) {
                if (i >= end) {
                    step.text += QStringView(text).mid(from, i - from);
                    break;
                }
                if (text.at(i) == QLatin1Char('"')) {
                    step.text += QStringView(text).mid(from, i - from);
                    if (i + 1 < end && text.at(i + 1) == QLatin1Char('"')) {
                        step.text += QLatin1Char('"');
                        i += 2;
                        from = i;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            step.kind = Kind::Literal;
            step.next = i;
        } else if (const int close = dateLiteralEnd(text, pos, end); close > 0) {
            // "##9/1/2004##" is one value: its slashes are no divisions.
            step.kind = Kind::Word;
            step.text = text.mid(pos, close - pos);
            step.next = close;
        } else if (isOperator(c)) {
            step.kind = Kind::Operator;
            step.ch = c;
            step.next = pos + 1;
        } else if (isSeparator(c, conditionMode)) {
            step.kind = Kind::Separator;
            step.ch = c;
            step.next = pos + 1;
            if (conditionMode) {
                QChar second;
                // A condition operator may take a second '>' or '=': "<>" and ">=" become one
                // two-character step, while "=<" stays "=" followed by a separate "<" step.
                if (pos + 1 < end && (text.at(pos + 1) == QLatin1Char('>') || text.at(pos + 1) == QLatin1Char('='))) {
                    second = text.at(pos + 1);
                    ++step.next;
                }
                step.text = operatorText(c, second);
            }
        } else if (c == QLatin1Char('(')) {
            step.kind = Kind::SubExpression;
            // implicit is set when "(" or a digit comes right after the closing parenthesis, as in
            // "(2)3"; followed also accepts an operator after blanks.
            step.close = matchingParen(text, pos + 1, end);
            step.next = step.close < end ? step.close + 1 : end;
            step.implicit = implicitFollows(text, step.next, end);
            step.followed = step.implicit || operatorFollows(text, step.next, end);
        } else if (c == QLatin1Char('$')) {
            int i = pos + 1;
            while (i < end && isNameChar(text.at(i)))
                ++i;
            step.kind = Kind::Variable;
            step.text = text.mid(pos + 1, i - pos - 1);
            // The name stops at the first character that is not an ASCII letter or digit; the slot
            // comes from ScriptVariables::index.
            step.variable = ScriptVariables::index(step.text);
            step.next = i;
            step.implicit = implicitFollows(text, i, end);
            step.followed = step.implicit || operatorFollows(text, i, end);
        } else if (c == QLatin1Char('[') || c == QLatin1Char('{')
                   || (c == QLatin1Char('_') && text.indexOf(QLatin1Char('('), pos) >= 0
                       && text.indexOf(QLatin1Char('('), pos) < end)) {
            // An underscore starts a call only if a "(" lies somewhere between it and end, not
            // necessarily next to it. The evaluator runs the call from this step, so next stays at
            // pos.
            step.kind = Kind::Call;
            step.next = pos;
        } else if (isBlank(c)) {
            ++pos;
            continue;
        } else {
            // A number or a word, up to the next separator, operator or parenthesis.
            const int stopAt = tokenEnd(pos + 1);
            const bool number = isDigit(c) || c == QLatin1Char('.');
            // Because blanks do not end a token, "abc (" is a call just as "abc(" is; a number
            // never is.
            if (!number && stopAt < end && text.at(stopAt) == QLatin1Char('(')) {
                step.kind = Kind::Call;
                step.next = pos;
            } else {
                // Blanks inside a token belong to it; blanks before the next operator do not.
                int length = stopAt - pos;
                // Example: "12  + 3" yields the token "12" with next at "+". At least one
                // character is always kept.
                while (length > 1 && isBlank(text.at(pos + length - 1)))
                    --length;
                step.text = text.mid(pos, length);
                step.next = stopAt;
                if (number) {
                    step.kind = Kind::Number;
                    step.numeric = ScriptNumber::read(step.text, step.number);
                    // A number directly before "(" multiplies implicitly, as in "2(3)"; digits
                    // after it already belong to its own token.
                    step.implicit = stopAt < end && text.at(stopAt) == QLatin1Char('(');
                    step.followed = step.implicit || (stopAt < end && isOperator(text.at(stopAt)));
                } else {
                    step.kind = Kind::Word;
                }
            }
        }
        program.steps.push_back(step);
        // Where a call ends is known only once it has run; the scan goes on from there.
        if (step.kind == Kind::Call)
            break;
        pos = step.next;
    }
    // When a step halted the walk, pos still holds that step's start, so stop is where the halt
    // happened; otherwise the walk reached end.
    program.stop = pos < end ? pos : end;
    return program;
}
