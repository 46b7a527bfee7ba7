#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class CDBConnection;
class Recordset;

// The first pass of Find and Replace All over the text fields of one table: one SQL scan
// picks the rows whose texts may hold the find text, with those texts, so that the search
// reads these rows instead of every row of the table. The pass keeps more rows than match
// (the exact rule, with case folding and whole words, stays CellSearch's) but never fewer.
// Its recordset is a keyset on the same table, so the fields can be written through it.
class SearchPrefilter {
public:
    explicit SearchPrefilter(CDBConnection &connection);
    ~SearchPrefilter();

    // The statement of the first pass over the fields, or "" when the text cannot be
    // narrowed in SQL (letters beyond ASCII searched without Match Case).
    static QString candidateSql(const QString &table, const QStringList &fields, const QString &find,
                                bool matchCase);

    // Runs the pass; false (and nothing kept) when it cannot be narrowed or does not open.
    bool open(const QString &table, const QStringList &fields, const QString &find, bool matchCase);
    bool isOpen() const;
    int rowCount() const;
    // The row of the pass that holds the table row with this key, or -1: then none of the
    // fields can hold the text.
    int rowOf(qint64 key) const;
    // The text of field slot (its place in the fields given to open) in a row of the pass.
    QString text(int row, int slot);
    Recordset &recordset() { return *m_records; }

private:
    CDBConnection &m_connection;
    std::unique_ptr<Recordset> m_records;
    QHash<qint64, int> m_rows;
    // One bit per key between the smallest and the largest kept: most rows of a table
    // are not kept, and the bit says so without a lookup.
    std::vector<bool> m_kept;
    qint64 m_firstKey = 0;
};
