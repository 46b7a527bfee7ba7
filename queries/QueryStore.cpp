/*
 * Keeps named SQL texts as rows of one system table, with a ProcName and an SQLText column. Every
 * method opens its own Recordset and filters by name through quoted. Reads use openQuietly and
 * answer with an empty list or false. add uses openOrReport instead. Writes set the fields and
 * then call update, and call cancelUpdate when any step fails.
 */
#include "QueryStore.h"

#include "CDBConnection.h"
#include "Recordset.h"
#include "SqlMerge.h"

QString QueryStore::quoted(const QString &name)
{
    // Example: a"b becomes "a""b", one SQL string literal that the WHERE clauses compare with
    // ProcName.
    return QLatin1Char('"') + SqlMerge::quoteValue(name) + QLatin1Char('"');
}

QList<QueryStore::Entry> QueryStore::list() const
{
    QList<Entry> entries;
    Recordset rs(&m_connection);
    // A missing table or a failed open gives an empty list rather than an error.
    if (!rs.openQuietly(QStringLiteral("SELECT * FROM [dSysDorvaneProcs_DoNoEdit]")))
        return entries;
    for (bool more = rs.moveFirst(); more && !rs.isEof(); more = rs.moveNext())
        entries << Entry{rs.fieldText(QStringLiteral("ProcName")).trimmed(),
                         rs.fieldText(QStringLiteral("SQLText"))};
    return entries;
}

bool QueryStore::exists(const QString &name) const
{
    Recordset rs(&m_connection);
    // True only when the open succeeds and at least one row has the name, so duplicate rows also
    // count as existing.
    return rs.openQuietly(
               QStringLiteral("SELECT ProcName FROM [dSysDorvaneProcs_DoNoEdit] WHERE ProcName = %1")
                   .arg(quoted(name)))
        && rs.recordCount() > 0;
}

bool QueryStore::sqlText(const QString &name, QString &sql) const
{
    Recordset rs(&m_connection);
    if (!rs.openQuietly(QStringLiteral("SELECT * FROM dSysDorvaneProcs_DoNoEdit WHERE ProcName = %1")
                            .arg(quoted(name)))
        || rs.recordCount() < 1 || !rs.moveFirst())
        return false;
    sql = rs.fieldText(QStringLiteral("SQLText"));
    return true;
}

bool QueryStore::add(const QString &name, const QString &sql)
{
    Recordset rs(&m_connection);
    // Appends without looking for a row of the same name; exists is the separate check.
    if (!rs.openOrReport(QStringLiteral("SELECT * FROM dSysDorvaneProcs_DoNoEdit")))
        return false;
    // Any failed step, including a failed addNew, ends in cancelUpdate and false, so the partly
    // set new row is not kept.
    if (!rs.addNew() || !rs.setField(QStringLiteral("ProcName"), name)
        || !rs.setField(QStringLiteral("SQLText"), sql) || !rs.update()) {
        rs.cancelUpdate();
        return false;
    }
    return true;
}

bool QueryStore::updateText(const QString &name, const QString &sql)
{
    Recordset rs(&m_connection);
    if (!rs.openQuietly(QStringLiteral("SELECT * FROM dSysDorvaneProcs_DoNoEdit WHERE ProcName = %1")
                            .arg(quoted(name)))
        || rs.recordCount() < 1 || !rs.moveFirst())
        return false;
    // The row found first by moveFirst is the one rewritten when several share the name.
    if (!rs.setField(QStringLiteral("SQLText"), sql) || !rs.update()) {
        rs.cancelUpdate();
        return false;
    }
    return true;
}

bool QueryStore::rename(const QString &oldName, const QString &newName)
{
    Recordset rs(&m_connection);
    if (!rs.openQuietly(QStringLiteral("SELECT * FROM dSysDorvaneProcs_DoNoEdit WHERE ProcName = %1")
                            .arg(quoted(oldName)))
        || rs.recordCount() < 1 || !rs.moveFirst())
        return false;
    // The new name is written by column index 0, so this depends on ProcName being the table's
    // first column.
    if (!rs.setField(0, newName, false) || !rs.update()) {
        rs.cancelUpdate();
        return false;
    }
    return true;
}

bool QueryStore::remove(const QString &name)
{
    Recordset rs(&m_connection);
    // Only ProcName is selected, which is enough to position on and delete the row; with
    // duplicates only the first one found is removed.
    if (!rs.openQuietly(QStringLiteral("SELECT ProcName FROM dSysDorvaneProcs_DoNoEdit WHERE ProcName = %1")
                            .arg(quoted(name)))
        || rs.recordCount() < 1 || !rs.moveFirst())
        return false;
    return rs.deleteCurrent();
}
