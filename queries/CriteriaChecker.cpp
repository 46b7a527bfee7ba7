/*
 * Checks one query builder criteria cell against the kind of value its field holds and turns it
 * into an SQL condition. check builds a fresh Reader for each cell, which reads opening
 * parentheses, comparisons and AND/OR joints from left to right. Each step appends to two outputs
 * together: the condition, which names the field in brackets, and a rewritten cell text without
 * the field. The first failure stores a message and a position in the trimmed text; run shifts
 * that position back by the cut leading blanks, and Result::marker turns a failure into an
 * ERROR_POS text. typeForField picks the value kind from a numeric field type code.
 */
#include "CriteriaChecker.h"

#include "QueryVariables.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>

const QString CriteriaChecker::kLikeNote = QStringLiteral(
    "When using LIKE or NOT LIKE, you must include a wildcard character (% or *) .\n"
    "Eg. \"Ti%\" searches for all records that begin with \"Ti\".\n"
    "You have not included a wildcard character in one or more search criteria, so a "
    "wildcard character was added to the end of these criteria.");

namespace {

const QString kSyntax = QStringLiteral("Syntax Error");
const QString kParenthesis = QStringLiteral("Syntax Error. Check Parenthesis");
const QString kNumeric = QStringLiteral("Syntax error! Must enter numeric value!");
const QString kDate = QStringLiteral("Syntax error in date/time!");
const QString kFloatEquals = QStringLiteral("Cannot equate (=) a float value");
const QString kLikeType = QStringLiteral("Cannot use LIKE or NOT LIKE on non-string type field!");
const QString kNoVariableName = QStringLiteral("Please enter a variable name!");
const QString kWrongVariableKind = QStringLiteral(
    "Cannot use table variables (!@..!) or field variables (!#..!).\n"
    "Please use regular variables (!..!) only");
const QString kVariableError = QStringLiteral("Variable name error.\nVariable Error!");

// Reads one cell; every read function returns false after recording the error.
class Reader {
public:
    // m_lead counts the blanks that trimmed() removes, so positions found in the trimmed text map
    // back to the cell as typed. For "  >5x", the number stops at 'x', index 2 in ">5x", which is
    // reported as 4.
    Reader(const QString &text, const QString &field, CriteriaChecker::ValueType type,
           bool allowVariables)
        : m_field(field), m_type(type), m_variables(allowVariables)
    {
        int lead = 0;
        while (lead < text.size() && text.at(lead).isSpace())
            ++lead;
        m_lead = lead;
        m_s = text.trimmed();
    }

    CriteriaChecker::Result run()
    {
        // wildcardAdded is passed back even when the cell fails; condition and rewritten stay
        // empty on failure.
        CriteriaChecker::Result result;
        if (readCell()) {
            result.ok = true;
            result.condition = m_out;
            result.rewritten = m_rewritten;
        } else {
            result.errorPos = m_lead + m_errorPos;
            result.message = m_error;
        }
        result.wildcardAdded = m_wildcard;
        return result;
    }

private:
    bool fail(const QString &message, int pos)
    {
        // Every caller returns as soon as this returns false, so parsing ends at the first failure
        // and only that message and position are kept.
        m_error = message;
        m_errorPos = pos;
        return false;
    }
    bool atEnd() const { return m_pos >= m_s.size(); }
    QChar peek(int ahead = 0) const
    {
        const int at = m_pos + ahead;
        return at < m_s.size() ? m_s.at(at) : QChar();
    }
    void skipBlanks()
    {
        while (!atEnd() && m_s.at(m_pos).isSpace())
            ++m_pos;
    }
    // A word at the position, without regard to case, followed by one of the
    // characters of after (or the end when endOk).
    bool wordAt(int at, const QString &word, const QString &after, bool endOk) const
    {
        // The word must be followed by a blank or one of the listed characters, or by only a blank
        // when after is empty. So "android" is never read as AND.
        if (m_s.mid(at, word.size()).compare(word, Qt::CaseInsensitive) != 0)
            return false;
        const int end = at + int(word.size());
        if (end >= m_s.size())
            return endOk;
        const QChar next = m_s.at(end);
        return next.isSpace() || after.contains(next);
    }
    // "AND" or "OR" joining two comparisons at the position.
    int connectorAt(int at) const
    {
        // Returns the length of the matched word, 3 for AND and 2 for OR, which the caller adds to
        // its position; 0 means no connector. A connector at the very end of the cell is refused,
        // so a trailing "and" is a syntax error.
        if (wordAt(at, QStringLiteral("and"), QStringLiteral("(\"#!"), false))
            return 3;
        if (wordAt(at, QStringLiteral("or"), QStringLiteral("(\"#!"), false))
            return 2;
        return 0;
    }

    bool readCell()
    {
        // Each turn reads opening parentheses, one comparison, closing parentheses, then the end
        // or a connector. m_depth counts open groups and must be above zero for every ")" and zero
        // at the end. An empty cell fails here at position 0.
        for (;;) {
            skipBlanks();
            while (peek() == QLatin1Char('(')) {
                m_out += QLatin1Char('(');
                m_rewritten += QLatin1Char('(');
                ++m_depth;
                ++m_pos;
                skipBlanks();
            }
            if (atEnd())
                return fail(kSyntax, m_pos);
            if (!readComparison())
                return false;
            skipBlanks();
            while (peek() == QLatin1Char(')')) {
                if (m_depth == 0)
                    return fail(kParenthesis, m_pos);
                --m_depth;
                m_out += QLatin1Char(')');
                m_rewritten += QLatin1Char(')');
                ++m_pos;
                skipBlanks();
            }
            if (atEnd())
                break;
            const int connector = connectorAt(m_pos);
            if (connector == 0)
                return fail(kSyntax, m_pos);
            const QString joint = connector == 3 ? QStringLiteral(" AND ") : QStringLiteral(" OR ");
            m_out += joint;
            m_rewritten += joint;
            m_pos += connector;
        }
        if (m_depth > 0)
            return fail(kParenthesis, m_pos);
        return true;
    }

    bool readComparison()
    {
        const int opPos = m_pos;
        QString op;
        // Two-character operators are tried first, so "<=" is not read as "<" followed by a value
        // starting with "=".
        static const char *const symbols[] = {"<>", "<=", ">=", "<", ">", "="};
        for (const char *symbol : symbols) {
            const QString s = QString::fromLatin1(symbol);
            if (m_s.mid(m_pos, s.size()) == s) {
                op = s;
                m_pos += int(s.size());
                break;
            }
        }
        if (op.isEmpty()) {
            // LIKE must be followed by a blank or a quote. NOT is accepted only when a LIKE
            // follows it; a bare NOT fails at its own position.
            if (wordAt(m_pos, QStringLiteral("like"), QStringLiteral("\""), false)) {
                op = QStringLiteral("LIKE");
                m_pos += 4;
            } else if (wordAt(m_pos, QStringLiteral("not"), QString(), false)) {
                int at = m_pos + 3;
                while (at < m_s.size() && m_s.at(at).isSpace())
                    ++at;
                if (!wordAt(at, QStringLiteral("like"), QStringLiteral("\""), false))
                    return fail(kSyntax, m_pos);
                op = QStringLiteral("NOT LIKE");
                m_pos = at + 4;
            }
        }
        const bool like = op.endsWith(QLatin1String("LIKE"));
        if (like && m_type != CriteriaChecker::ValueType::String)
            return fail(kLikeType, opPos);
        if (op == QLatin1String("=") && m_type == CriteriaChecker::ValueType::Float)
            return fail(kFloatEquals, opPos);
        // With no operator, Float fields compare with ">" and every other kind with "=": "3.5" on
        // a Float field f gives "[f] > 3.5". An explicit "=" on a Float field was refused just
        // above.
        if (op.isEmpty())
            op = m_type == CriteriaChecker::ValueType::Float ? QStringLiteral(">")
                                                              : QStringLiteral("=");
        skipBlanks();
        // An operator with nothing after it fails with the message for the field's kind.
        if (atEnd())
            return fail(valueMessage(), m_pos);
        QString value;
        // For "#!d!#" the first '#' is stepped over, readVariable already wraps the value in '#',
        // and then a closing '#' is required. This form is only tried when variables are allowed.
        const bool datedVariable = m_type == CriteriaChecker::ValueType::Date
            && peek() == QLatin1Char('#') && peek(1) == QLatin1Char('!');
        if (m_variables && datedVariable) {
            // "#!d!#", as the checker itself writes a date variable
            ++m_pos;
            if (!readVariable(value))
                return false;
            if (peek() != QLatin1Char('#'))
                return fail(kDate, m_pos);
            ++m_pos;
        } else if (m_variables && peek() == QLatin1Char('!')) {
            if (!readVariable(value))
                return false;
        } else if (!readValue(like, value)) {
            return false;
        }
        // For field Name and cell "Ti", the condition is [Name] = "Ti" and the rewritten text is =
        // "Ti".
        m_out += QStringLiteral("[%1] %2 %3").arg(m_field, op, value);
        m_rewritten += QStringLiteral("%1 %2").arg(op, value);
        return true;
    }

    QString valueMessage() const
    {
        switch (m_type) {
        case CriteriaChecker::ValueType::Number:
        case CriteriaChecker::ValueType::Float:
            return kNumeric;
        case CriteriaChecker::ValueType::Date:
            return kDate;
        default:
            return kSyntax;
        }
    }

    bool readVariable(QString &value)
    {
        const int start = m_pos;
        // The variable runs to the next '!'. Without one, the variable error is reported at the
        // opening '!'.
        const int close = int(m_s.indexOf(QLatin1Char('!'), start + 1));
        if (close < 0)
            return fail(kVariableError, start);
        const QString name = m_s.mid(start + 1, close - start - 1);
        if (name.trimmed().isEmpty())
            return fail(kNoVariableName, start);
        if (name.startsWith(QLatin1Char('@')) || name.startsWith(QLatin1Char('#')))
            return fail(kWrongVariableKind, start);
        const QString token = m_s.mid(start, close - start + 1);
        // Dates and texts get their delimiters here, so that the value typed when the
        // query runs becomes a valid literal.
        switch (m_type) {
        case CriteriaChecker::ValueType::Date:
            value = QLatin1Char('#') + token + QLatin1Char('#');
            break;
        case CriteriaChecker::ValueType::String:
            value = QLatin1Char('"') + token + QLatin1Char('"');
            break;
        default:
            value = token;
            break;
        }
        // Refused if the name holds a double quote, or if QueryVariables::count does not find
        // exactly one variable in the delimited value.
        if (name.contains(QLatin1Char('"')) || QueryVariables::count(value) != 1)
            return fail(kVariableError, start);
        m_pos = close + 1;
        return true;
    }

    bool readValue(bool like, QString &value)
    {
        switch (m_type) {
        case CriteriaChecker::ValueType::Number:
        case CriteriaChecker::ValueType::Float:
            return readNumber(value);
        case CriteriaChecker::ValueType::Date:
            return readDate(value);
        case CriteriaChecker::ValueType::Boolean:
            return readBoolean(value);
        case CriteriaChecker::ValueType::String:
            return readText(like, value);
        }
        return fail(kSyntax, m_pos);
    }

    // A value ends at a blank, ")" or the end of the cell.
    bool valueEndsAt(int at) const
    {
        // A following AND or OR is found by readCell after the blank, so it need not be checked
        // here.
        return at >= m_s.size() || m_s.at(at).isSpace() || m_s.at(at) == QLatin1Char(')');
    }

    bool readNumber(QString &value)
    {
        // Anchored at the current position, this accepts "12", "-3", "1.", ".5" and "2e-3", and
        // the match is kept as typed. Anything other than a blank, ")" or the end right after the
        // number, as in "12a", fails at that character.
        static const QRegularExpression number(
            QStringLiteral("[+-]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][+-]?\\d+)?"));
        const QRegularExpressionMatch match =
            number.match(m_s, m_pos, QRegularExpression::NormalMatch,
                         QRegularExpression::AnchorAtOffsetMatchOption);
        if (!match.hasMatch())
            return fail(kNumeric, m_pos);
        const int end = m_pos + int(match.capturedLength());
        if (!valueEndsAt(end))
            return fail(kNumeric, end);
        value = match.captured();
        m_pos = end;
        return true;
    }

    static QString parseDate(const QString &text)
    {
        // Date-and-time forms are tried first and normalised to "yyyy-MM-dd HH:mm:ss", then
        // date-only forms to "yyyy-MM-dd". So "3/4/2021 2:05 PM" gives "2021-03-04 14:05:00",
        // "1/2/2020" gives "2020-01-02", and an empty result means no form matched.
        static const char *const dateTimeForms[] = {
            "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-ddTHH:mm:ss",
            "M/d/yyyy H:mm:ss", "M/d/yyyy H:mm", "M/d/yyyy h:mm:ss AP", "M/d/yyyy h:mm AP"};
        for (const char *form : dateTimeForms) {
            const QDateTime dt = QDateTime::fromString(text, QString::fromLatin1(form));
            if (dt.isValid())
                return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        }
        static const char *const dateForms[] = {"yyyy-MM-dd", "M/d/yyyy", "yyyy/M/d"};
        for (const char *form : dateForms) {
            const QDate d = QDate::fromString(text, QString::fromLatin1(form));
            if (d.isValid())
                return d.toString(QStringLiteral("yyyy-MM-dd"));
        }
        return QString();
    }

    bool readDate(QString &value)
    {
        // A missing closing '#' fails at the opening one; an unreadable date fails at its first
        // character.
        if (peek() != QLatin1Char('#'))
            return fail(kDate, m_pos);
        const int close = int(m_s.indexOf(QLatin1Char('#'), m_pos + 1));
        if (close < 0)
            return fail(kDate, m_pos);
        const QString date = parseDate(m_s.mid(m_pos + 1, close - m_pos - 1).trimmed());
        if (date.isEmpty())
            return fail(kDate, m_pos + 1);
        value = QLatin1Char('#') + date + QLatin1Char('#');
        m_pos = close + 1;
        return true;
    }

    bool readBoolean(QString &value)
    {
        // Matched without regard to case but always written as "True" or "False", and only as a
        // whole value, so "Truex" fails.
        for (const QString &word : {QStringLiteral("True"), QStringLiteral("False")}) {
            if (m_s.mid(m_pos, word.size()).compare(word, Qt::CaseInsensitive) == 0
                && valueEndsAt(m_pos + int(word.size()))) {
                value = word;
                m_pos += int(word.size());
                return true;
            }
        }
        return fail(kSyntax, m_pos);
    }

    bool readText(bool like, QString &value)
    {
        QString text; // as it goes between double quotes: inner quotes doubled
        // Quoted text ends at the first undoubled quote, and doubled quotes stay doubled in the
        // output. A quote that is never closed fails at the opening quote.
        if (peek() == QLatin1Char('"')) {
            int at = m_pos + 1;
            for (;;) {
                if (at >= m_s.size())
                    return fail(kSyntax, m_pos);
                if (m_s.at(at) == QLatin1Char('"')) {
                    if (at + 1 < m_s.size() && m_s.at(at + 1) == QLatin1Char('"')) {
                        text += QStringLiteral("\"\"");
                        at += 2;
                        continue;
                    }
                    break;
                }
                text += m_s.at(at++);
            }
            m_pos = at + 1;
        } else {
            // Unquoted text runs to a joining AND/OR, a closing parenthesis of an open
            // group, or the end of the cell.
            int at = m_pos;
            while (at < m_s.size()) {
                const QChar c = m_s.at(at);
                // A ")" ends the text only inside a group; at depth zero it becomes part of the
                // text.
                if (c == QLatin1Char(')') && m_depth > 0)
                    break;
                // A blank followed by AND or OR ends the text. So "Tom and Jerry" on field f reads
                // as [f] = "Tom" AND [f] = "Jerry".
                if (c.isSpace() && connectorAt(at + 1) > 0)
                    break;
                ++at;
            }
            text = m_s.mid(m_pos, at - m_pos).trimmed();
            // Quotes inside unquoted text are doubled, so the value can be wrapped in double
            // quotes like a quoted one.
            text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            m_pos = at;
        }
        // Only % and * count as wildcards here, not _ or ?. A LIKE value with neither gets a
        // trailing %, so "Ti" becomes "Ti%", and wildcardAdded is set.
        if (like && !text.contains(QLatin1Char('%')) && !text.contains(QLatin1Char('*'))) {
            text += QLatin1Char('%');
            m_wildcard = true;
        }
        value = QLatin1Char('"') + text + QLatin1Char('"');
        return true;
    }

    QString m_s;
    int m_lead = 0;
    int m_pos = 0;
    int m_depth = 0;
    QString m_out;
    QString m_rewritten;
    QString m_field;
    CriteriaChecker::ValueType m_type;
    bool m_variables;
    bool m_wildcard = false;
    QString m_error;
    int m_errorPos = 0;
};

} // namespace

QString CriteriaChecker::Result::marker() const
{
    // A failure yields "ERROR_POS" followed by the position in the cell as typed, such as
    // "ERROR_POS4".
    return ok ? condition : QStringLiteral("ERROR_POS%1").arg(errorPos);
}

CriteriaChecker::ValueType CriteriaChecker::typeForField(int fieldType)
{
    // Codes not listed fall back to String, the only kind that allows LIKE.
    switch (fieldType) {
    case 7:
    case 133:
    case 135:
        return ValueType::Date;
    case 2:
    case 3:
    case 16:
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
        return ValueType::Number;
    case 4:
    case 5:
    case 6:
    case 14:
    case 131:
        return ValueType::Float;
    case 11:
        return ValueType::Boolean;
    default:
        return ValueType::String;
    }
}

CriteriaChecker::Result CriteriaChecker::check(const QString &text, const QString &field,
                                               ValueType type, bool allowVariables)
{
    // A new Reader per call, so nothing carries over from one cell to the next.
    return Reader(text, field, type, allowVariables).run();
}
