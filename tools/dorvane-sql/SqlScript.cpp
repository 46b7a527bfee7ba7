/*
 * Splits script text into statements one line at a time and tracks whether it is inside a quoted
 * or bracketed span. quote holds the character that closes that span, or is null outside one.
 */
#include "SqlScript.h"

QStringList SqlScript::statements(const QString &text)
{
    QStringList out;
    QString current;
    QChar quote;
    auto finish = [&]() {
        const QString s = current.trimmed();
        if (!s.isEmpty())
            out.append(s);
        current.clear();
    };
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString &rawLine : lines) {
        QString line = rawLine;
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Blank and "--" lines are dropped only between statements, never inside an open quote or
        // a pending statement.
        if (quote.isNull() && current.trimmed().isEmpty()
            && (line.trimmed().isEmpty() || line.trimmed().startsWith(QLatin1String("--"))))
            continue;
        for (const QChar c : line) {
            if (!quote.isNull()) {
                current += c;
                if (c == quote)
                    quote = QChar();
                continue;
            }
            // Outside quotes a semicolon ends the statement, so "A;B" gives "A" and "B".
            if (c == QLatin1Char(';')) {
                finish();
                continue;
            }
            if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('#'))
                quote = c;
            else if (c == QLatin1Char('['))
                quote = QLatin1Char(']');
            current += c;
        }
        // A line that ends inside a quote keeps its line break and carries the statement on to the
        // next line.
        if (quote.isNull())
            finish();
        else
            current += QLatin1Char('\n');
    }
    finish();
    return out;
}
