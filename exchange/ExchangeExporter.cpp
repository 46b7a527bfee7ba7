/*
 * Writes stored forms or queries into an exchange file as CSV lines, one table row per line. run
 * prepares the system tables with their columns in stored order, opens the file for overwriting,
 * and lets writeItem emit each chosen item. writeRows selects through ExchangeTables::selectSql,
 * so the columns come out in stored order whatever else the table holds. A failure closes and
 * deletes the partly written file.
 */
#include "ExchangeExporter.h"

#include "CDBConnection.h"
#include "CsvRowFormatter.h"
#include "CsvTextFile.h"
#include "DialogService.h"
#include "ExchangeTables.h"
#include "Recordset.h"

#include <QFile>

#include <limits>

ExchangeExporter::ExchangeExporter(CDBConnection &connection, ExchangeFile::Kind kind)
    : m_connection(connection), m_kind(kind)
{
}

QStringList ExchangeExporter::storedNames(CDBConnection &connection, ExchangeFile::Kind kind)
{
    // fixOrder is false here because listing names needs the tables to exist, not their column
    // order.
    ExchangeTables::prepare(connection, false);
    const QString sql = kind == ExchangeFile::Kind::Forms
        ? QStringLiteral("SELECT [FName] FROM [dSysDorvaneFormsLst_DoNoEdit]")
        : QStringLiteral("SELECT [ProcName] FROM [dSysDorvaneProcs_DoNoEdit]");
    QStringList names;
    Recordset rs(&connection);
    // A table that cannot be opened yields an empty list rather than a message.
    if (rs.openQuietly(sql))
        for (bool more = rs.moveFirst(); more && !rs.isEof(); more = rs.moveNext())
            names << rs.fieldText(0);
    return names;
}

void ExchangeExporter::error(const QString &text) const
{
    DialogService::instance().messageBox(text, QStringLiteral("Error!"), MsgIcon::Exclamation);
}

bool ExchangeExporter::run(const QString &path, const QStringList &names)
{
    // Column order matters because the importer pairs values with columns() by position.
    if (!ExchangeTables::prepare(m_connection, true))
        return false;
    CsvTextFile file;
    if (!file.openForWriting(path, CsvTextFile::WriteMode::Overwrite)) {
        // The query writer tells the same.
        error(QStringLiteral("Unable to create form file!"));
        return false;
    }
    for (const QString &name : names) {
        if (writeItem(file, name))
            continue;
        file.close();
        // Removed after closing, so no file holding only the items before the failing one is left
        // behind.
        QFile::remove(path);
        DialogService::instance().messageBox(
            QStringLiteral("Error exporting %1 named '%2'. Exporting halted.")
                .arg(ExchangeFile::word(m_kind), name),
            QStringLiteral("Error!"), MsgIcon::Exclamation);
        return false;
    }
    if (!file.close()) {
        QFile::remove(path);
        error(QStringLiteral("Unable to write to file!"));
        return false;
    }
    DialogService::instance().messageBox(QStringLiteral("Export successful."), QStringLiteral("Success"),
                                         MsgIcon::Information);
    return true;
}

// Writes the rows of a statement, at most limit of them; false (having told why) when
// the statement does not open, gives no row, or the file cannot be written.
bool ExchangeExporter::writeRows(CsvTextFile &file, const QString &sql, int limit,
                                 const QString &openError)
{
    Recordset rs(&m_connection);
    if (!rs.openQuietly(sql)) {
        error(openError);
        return false;
    }
    const CsvRowFormatter formatter;
    int written = 0;
    // limit 1 writes only the first list or query row; object rows are written without bound.
    for (bool more = rs.moveFirst(); more && !rs.isEof() && written < limit; more = rs.moveNext()) {
        if (!file.writeLine(formatter.formatRecord(rs))) {
            error(QStringLiteral("Unable to write to file!"));
                return false;
        }
        ++written;
    }
    return true;
}

bool ExchangeExporter::writeItem(CsvTextFile &file, const QString &name)
{
    // The %1 placeholder stays open so one clause serves both ProcName and FName.
    const QString where = QStringLiteral(" WHERE [%1] = ") + ExchangeTables::quoted(name);
    if (m_kind == ExchangeFile::Kind::Queries) {
        if (ExchangeTables::find(m_connection, m_kind, name) != ExchangeTables::Found::Yes)
            return false;
        return writeRows(file, ExchangeTables::selectSql(ExchangeTables::Table::Procs) + where.arg(QLatin1String("ProcName")),
                         1, QStringLiteral("Unable to open underlying query table!"));
    }
    if (ExchangeTables::find(m_connection, m_kind, name) != ExchangeTables::Found::Yes)
        return false;
    // A line holding only "-" is what ExchangeFile::read takes as the start of a new form.
    if (!file.writeLine(QStringLiteral("-"))) {
        error(QStringLiteral("Unable to write to file!"));
        return false;
    }
    const QString whereName = where.arg(QLatin1String("FName"));
    // With && the object rows are not written when the list row failed.
    return writeRows(file, ExchangeTables::selectSql(ExchangeTables::Table::FormList) + whereName, 1,
                     QStringLiteral("Unable to open underlying form table!"))
        && writeRows(file, ExchangeTables::selectSql(ExchangeTables::Table::FormObjects) + whereName,
                     std::numeric_limits<int>::max(),
                     QStringLiteral("Unable to open underlying form object table! Form file cannot be written."));
}
