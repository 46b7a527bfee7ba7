#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A form file (.dfr) or query file (.dqr): rows of the program's own tables written as
// CSV lines. A query file holds one line per query (name, SQL text). A form file holds,
// per form, a line "-", the form's list row, then its object rows.
//
// read() takes the whole file in, so that nothing is written before the file is known
// to be one of its kind, and counts what looks damaged (lines outside a form, a form
// without its list row, a Unicode file cut in the middle of a character) without
// refusing the rest.
class ExchangeFile {
public:
    enum class Kind { Forms, Queries };

    struct Entry {
        QString name;
        // The list row of a form, or the row of a query.
        QStringList values;
        // The object rows of a form.
        QList<QStringList> objects;
        // The one-based line where the entry starts.
        int line = 0;
    };

    static QString fileFilter(Kind kind);   // "DOR Form Files (*.dfr)|*.dfr||"
    static QString extension(Kind kind);    // "dfr", "dqr"
    static QString word(Kind kind);         // "form", "query"
    static QString plural(Kind kind);       // "forms", "queries"

    // False when the file cannot be opened, is not text, or is not a file of the kind.
    bool read(const QString &path, Kind kind);

    const QList<Entry> &entries() const { return m_entries; }
    // The names of the entries in file order, each once.
    QStringList names() const;
    // Damaged lines or bytes noticed while reading.
    int problems() const { return m_problems; }

private:
    void addRecord(const QStringList &values, const QString &text, int line);

    Kind m_kind = Kind::Forms;
    QList<Entry> m_entries;
    int m_problems = 0;
    bool m_wrongKind = false;
    // Where a form file's reading stands: object rows belong to the last form only
    // while it is whole.
    enum class State { BeforeForms, AwaitingList, InForm, InDamagedForm };
    State m_state = State::BeforeForms;
};
