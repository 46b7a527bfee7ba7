/*
 * Runs a query once and keeps every row in memory, answering navigation and reads from that copy.
 * open prepares the SQL and builds one EngineField per result column, typed from the declared type
 * SQLite reports or, failing that, from the caller's declaredTypes. It then steps through every
 * row and converts each value with EngineSession::columnValue according to its field's type. A
 * column with no declared type takes its type from its first non-null value, so later values in
 * that column convert the same way. The position runs from -1 (before the first row) to
 * recordCount() (after the last), and every write is refused with NotUpdatable.
 */
#include "SnapshotCursor.h"

#include "EngineError.h"
#include "EngineSession.h"
#include "EngineTypes.h"

#include <sqlite3.h>

std::unique_ptr<EngineCursor> SnapshotCursor::open(const std::shared_ptr<EngineSession> &session,
                                                   const QString &sql, int32_t *code,
                                                   const QStringList &declaredTypes)
{
    sqlite3_stmt *stmt = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    int rc = sqlite3_prepare_v2(session->db, utf8.constData(), -1, &stmt, nullptr);
    // A prepare can succeed on text that holds no statement, such as only whitespace or a comment,
    // and then leaves stmt null. That case is reported as NoCommand rather than as an SQLite
    // error.
    if (rc != SQLITE_OK || !stmt) {
        sqlite3_finalize(stmt);
        *code = rc == SQLITE_OK ? EngineError::NoCommand : session->codeFor(rc);
        return nullptr;
    }
    std::unique_ptr<SnapshotCursor> c(new SnapshotCursor);
    const int columns = sqlite3_column_count(stmt);
    QVector<bool> declared(columns, false);
    for (int i = 0; i < columns; ++i) {
        EngineField f;
        f.name = QString::fromUtf8(sqlite3_column_name(stmt, i));
        const char *decl = sqlite3_column_decltype(stmt, i);
        // SQLite reports a declared type only for a column read straight from a table. For an
        // expression decl is null, and the caller's list may supply a type instead.
        // declaredTypes.value(i) gives an empty string past the list's end.
        QString type = decl ? QString::fromUtf8(decl) : declaredTypes.value(i);
        // A column counts as declared when either source named a type. An undeclared column is
        // typed later from its data.
        declared[i] = !type.isEmpty() || decl;
        EngineTypes::mapDeclaredType(type, &f.type, &f.definedSize);
        c->m_fields.append(f);
    }
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        QVector<QVariant> row(columns);
        for (int i = 0; i < columns; ++i) {
            // Only the first non-null value types an undeclared column. declared[i] is set right
            // after, so later rows convert to that same type whatever their storage class.
            if (!declared.at(i) && sqlite3_column_type(stmt, i) != SQLITE_NULL) {
                // An expression: its first value decides the field's type.
                switch (sqlite3_column_type(stmt, i)) {
                case SQLITE_INTEGER:
                    c->m_fields[i].type = EngineTypes::Integer;
                    break;
                case SQLITE_FLOAT:
                    c->m_fields[i].type = EngineTypes::Double;
                    break;
                case SQLITE_BLOB:
                    c->m_fields[i].type = EngineTypes::LongVarBinary;
                    break;
                // SQLITE_TEXT, and any other storage class, becomes Text.
                default:
                    c->m_fields[i].type = EngineTypes::Text;
                    break;
                }
                c->m_fields[i].definedSize = EngineTypes::fixedSize(c->m_fields[i].type);
                declared[i] = true;
            }
            // Each value converts by its field's type as it stands when this row is read.
            row[i] = EngineSession::columnValue(stmt, i, c->m_fields.at(i).type);
        }
        c->m_rows.append(row);
    }
    sqlite3_finalize(stmt);
    // A step that ends in an error rather than SQLITE_DONE discards the rows read so far. It
    // returns null, with the session's code for that error.
    if (rc != SQLITE_DONE) {
        *code = session->codeFor(rc);
        return nullptr;
    }
    *code = EngineError::Ok;
    return c;
}

const EngineField &SnapshotCursor::field(int index) const
{
    // An index out of range gets a shared default-constructed field rather than failing, so the
    // caller always receives a reference.
    static const EngineField none;
    return index >= 0 && index < m_fields.size() ? m_fields.at(index) : none;
}

bool SnapshotCursor::moveFirst()
{
    // Position 0 is set even on an empty result; the return value says whether a row is there.
    m_pos = 0;
    return !m_rows.isEmpty();
}

bool SnapshotCursor::moveLast()
{
    // On an empty result the position stays 0. isBof and isEof both treat that as off any row
    // through their isEmpty test.
    m_pos = m_rows.isEmpty() ? 0 : m_rows.size() - 1;
    return !m_rows.isEmpty();
}

bool SnapshotCursor::moveNext()
{
    // The position stops one past the last row. With 3 rows, moving from 2 gives 3 and false, and
    // a second moveNext stays at 3; a later movePrevious returns to row 2.
    if (m_pos < m_rows.size())
        ++m_pos;
    return m_pos >= 0 && m_pos < m_rows.size();
}

bool SnapshotCursor::movePrevious()
{
    // This mirrors moveNext: the position stops at -1, before the first row.
    if (m_pos >= 0)
        --m_pos;
    return m_pos >= 0 && m_pos < m_rows.size();
}

bool SnapshotCursor::moveTo(int row)
{
    // A row out of range leaves the position where it was.
    if (row < 0 || row >= m_rows.size())
        return false;
    m_pos = row;
    return true;
}

QVariant SnapshotCursor::value(int index)
{
    // Off any row, or with a field index out of range, the answer is a null QVariant.
    if (m_pos < 0 || m_pos >= m_rows.size() || index < 0 || index >= m_fields.size())
        return QVariant();
    return m_rows.at(m_pos).at(index);
}

int32_t SnapshotCursor::addNew()
{
    // The rows are a copy read at open, so this cursor refuses all writes: adding, setting,
    // updating and deleting.
    return EngineError::NotUpdatable;
}

int32_t SnapshotCursor::setValue(int, const QVariant &)
{
    return EngineError::NotUpdatable;
}

int32_t SnapshotCursor::update()
{
    return EngineError::NotUpdatable;
}

int32_t SnapshotCursor::deleteCurrent()
{
    return EngineError::NotUpdatable;
}
