#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

#include <functional>

// Reads the values of CSV lines. Blanks before a value are skipped (unless the blank is
// the separator); a value that starts with the quote character runs to the next single
// quote character, a doubled quote standing for one; any other value runs to the next
// separator; the end of the line ends the value and the line's values.
//
// Lines come from a line source. A quoted value still open at the end of its line goes
// on over the following lines, as files written by spreadsheets hold such values; the
// value keeps the line endings inside it as the file has them (when the source tells
// them, else "\n") and every blank. Blanks at the end of a record's last value are
// not part of it. When the quote is not closed within kMaxSpan lines, or before the end of
// the file, the value ends with its own line and the lines looked at are read again as
// lines of their own, so one stray quote cannot swallow the rest of a file.
class CsvValueReader {
public:
    using LineSource = std::function<bool(QString &line)>;
    // A source that also tells each line's ending ("\r\n", "\n", "\r" or "").
    using EndingLineSource = std::function<bool(QString &line, QString *ending)>;
    static constexpr int kMaxSpan = 256;

    explicit CsvValueReader(QChar separator = QLatin1Char(','), QChar quote = QLatin1Char('"'));

    // Where the lines come from; without a source a record is one line.
    void setLineSource(LineSource source);
    void setLineSource(EndingLineSource source);
    // How many lines a quoted value may span (kMaxSpan unless set): files of known
    // layout whose values hold long texts with line breaks allow more.
    void setMaxSpan(int lines) { m_maxSpan = lines; }

    // The next line from the source (lines taken back after a failed look-ahead first);
    // false at the end.
    bool takeLine(QString &line);
    // The one-based number of the last line taken.
    int lineNumber() const { return m_lineNumber; }

    // Starts reading the values of a line.
    void setLine(const QString &line);
    // The same, taking the line's text and leaving the previous line's in its place (a
    // buffer the caller can read the next line into).
    void swapLine(QString &line);
    // No more values in the line.
    bool atEnd() const { return m_atEnd; }
    // The next value; "" once atEnd().
    QString next();
    // The same as a view into the line where it can be (most values), else into *scratch;
    // valid until the next call.
    QStringView nextView(QString *scratch);
    // The text not read yet, from the start of the next value.
    QString rest() const;
    // The whole text of the record read so far (with continuation lines).
    QString text() const { return m_text; }

    // Every value of one line, without continuation.
    static QStringList split(const QString &line, QChar separator = QLatin1Char(','),
                             QChar quote = QLatin1Char('"'));

private:
    struct Line {
        QString text;
        QString ending;
    };

    bool isBlank(QChar c) const;
    QString readQuoted();
    QStringView readPlain();
    void endValue();
    bool extendLine(QList<Line> &borrowed);
    void giveBack(const QList<Line> &lines, const QString &ending);
    qsizetype trimmedEnd(qsizetype from, qsizetype end) const;
    qsizetype find(QChar c, qsizetype from) const;

    QChar m_separator;
    QChar m_quote;
    EndingLineSource m_source;
    QList<Line> m_returned;
    QString m_ending; // of the last line taken
    int m_lineNumber = 0;
    int m_maxSpan = kMaxSpan;

    QString m_text;
    qsizetype m_pos = 0;
    bool m_atEnd = true;
};
