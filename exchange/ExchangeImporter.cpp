/*
 * Adds the chosen entries of a parsed exchange file to the form or query tables as new rows. run
 * keeps each name once and checks that no chosen name is stored yet. It then adds every entry
 * inside one BulkTransaction and commits it, and only after a successful commit does it flush the
 * volume and report. m_errors starts from the file's problem count and grows for every value, row
 * or entry not taken whole, and it alone decides between Imported and ImportedWithErrors.
 */
#include "ExchangeImporter.h"

#include "BulkTransaction.h"
#include "CDBConnection.h"
#include "CsvImporter.h"
#include "DialogService.h"
#include "EngineCursor.h"
#include "ExchangeTables.h"
#include "Recordset.h"
#include "SqlMerge.h"
#include "ValueConverter.h"

#include <QSet>

namespace {

// The designer password row uses this name in the form object table; it is never a form.
const QString kPasswordRowName = QStringLiteral("__#vc#_Ucwtru");

// Whether the text can be stored in the column.
bool fits(const Recordset &recordset, const QString &column, const QString &text)
{
    // The text is converted with the column's own type; a column the recordset lacks counts as not
    // fitting.
    const int field = recordset.fieldIndex(column);
    return field >= 0 && !ValueConverter::isInvalid(CsvImporter::valueFor(recordset, field, text));
}

} // namespace

ExchangeImporter::ExchangeImporter(CDBConnection &connection, ExchangeFile::Kind kind)
    : m_connection(connection), m_kind(kind)
{
}

void ExchangeImporter::tell(const QString &text, const QString &title) const
{
    DialogService::instance().messageBox(text, title, MsgIcon::Exclamation);
}

ExchangeImporter::Result ExchangeImporter::run(const ExchangeFile &file, const QStringList &selected)
{
    // Assigned rather than added, so a second run does not carry earlier counts.
    m_errors = file.problems();
    const bool forms = m_kind == ExchangeFile::Kind::Forms;
    const QSet<QString> wanted(selected.begin(), selected.end());

    // The entries to add: each name once, the first entry of that name.
    QList<const ExchangeFile::Entry *> entries;
    QStringList names;
    QSet<QString> taken;
    for (const ExchangeFile::Entry &entry : file.entries()) {
        // An empty selection takes every entry.
        if (!wanted.isEmpty() && !wanted.contains(entry.name))
            continue;
        // Case-folded: "Orders" and "ORDERS" in one file keep only the first, and the second is
        // counted as an error.
        const QString key = entry.name.toCaseFolded();
        // The reserved password row name is refused as a form, compared without case.
        if (taken.contains(key) || (forms && entry.name.compare(kPasswordRowName, Qt::CaseInsensitive) == 0)) {
            ++m_errors;
            continue;
        }
        taken.insert(key);
        entries << &entry;
        names << entry.name;
    }

    // All names are checked before the transaction starts, so a clash leaves the database
    // untouched.
    if (!ExchangeTables::prepare(m_connection, true) || !checkClashes(names))
        return Result::Failed;
    BulkTransaction transaction(m_connection);
    // importEntry gives false only when a table cannot be opened; rows that fail only count errors
    // and the loop goes on.
    for (const ExchangeFile::Entry *entry : entries)
        if (!importEntry(*entry))
            return Result::Failed;
    if (transaction.commit() != 0) {
        tell(forms ? QStringLiteral("Unable to open underlying form table!")
                   : QStringLiteral("Unable to open underlying query table!"),
             QStringLiteral("Error!"));
        return Result::Failed;
    }
    m_connection.flushVolume();

    DialogService &dialogs = DialogService::instance();
    if (m_errors == 0) {
        dialogs.messageBox(forms ? QStringLiteral("The form(s) were imported successfully!")
                                 : QStringLiteral("The queries were imported successfully!"),
                           QStringLiteral("Success!"), MsgIcon::Information);
        return Result::Imported;
    }
    dialogs.messageBox(
        forms ? QStringLiteral("The form(s) were imported, however some errors were encountered in the form "
                               "file. Please check the forms and re-export them to a new form file.")
              : QStringLiteral("The queries were imported, however some errors were encountered in the query "
                               "file. Please check the queries and re-export them to a new query file."),
        QStringLiteral("Success!"), MsgIcon::Exclamation);
    return Result::ImportedWithErrors;
}

bool ExchangeImporter::checkClashes(const QStringList &names)
{
    const QString word = ExchangeFile::word(m_kind);
    for (const QString &name : names) {
        // A table that cannot be read ends the check with false instead of being taken as no
        // match.
        switch (ExchangeTables::find(m_connection, m_kind, name)) {
        case ExchangeTables::Found::No:
            continue;
        case ExchangeTables::Found::CannotTell:
            tell(m_kind == ExchangeFile::Kind::Forms ? QStringLiteral("Unable to open underlying form table!")
                                                    : QStringLiteral("Unable to open underlying query table!"),
                 QStringLiteral("Error!"));
            return false;
        case ExchangeTables::Found::Yes:
            tell(QStringLiteral("Cannot proceed with import. A %1 with name '%2' already exists in the "
                                "database. Please delete or rename the existing %1.")
                     .arg(word, name),
                 QStringLiteral("Error!"));
            return false;
        }
    }
    return true;
}

// Opens the rows of one name, to add rows to.
bool ExchangeImporter::openEmpty(Recordset &recordset, const QString &table, const QString &column,
                                 const QString &name, const QString &failure)
{
    // The name is not stored yet, so the set opens empty and serves only to add rows with the
    // table's field types.
    if (recordset.openQuietly(QStringLiteral("SELECT * FROM [%1] WHERE [%2] = %3")
                                  .arg(table, column, ExchangeTables::quoted(name))))
        return true;
    tell(failure, QStringLiteral("Error!"));
    return false;
}

// Adds one row, the values in the order of the columns; false when nothing was added.
bool ExchangeImporter::addRow(Recordset &recordset, const QStringList &columns, const QStringList &values)
{
    EngineCursor *cursor = recordset.cursor();
    // A mismatch is one error, but the row is still added: extra values are dropped and missing
    // columns stay empty.
    if (values.size() != columns.size())
        ++m_errors;
    if (cursor->addNew() != 0) {
        ++m_errors;
        return false;
    }
    for (int i = 0; i < columns.size() && i < values.size(); ++i) {
        const int field = recordset.fieldIndex(columns.at(i));
        // A column missing from the table yields the invalid marker and is counted like a value
        // that does not fit.
        const QVariant value = field < 0 ? ValueConverter::kInvalidMarker
                                         : CsvImporter::valueFor(recordset, field, values.at(i));
        if (ValueConverter::isInvalid(value) || cursor->setValue(field, value) != 0)
            ++m_errors;
    }
    // On a failed update the pending row is cancelled and counted as one error.
    if (cursor->update() == 0)
        return true;
    cursor->cancelUpdate();
    ++m_errors;
    return false;
}

bool ExchangeImporter::importEntry(const ExchangeFile::Entry &entry)
{
    using Table = ExchangeTables::Table;
    if (m_kind == ExchangeFile::Kind::Queries) {
        Recordset procs(&m_connection);
        if (!openEmpty(procs, ExchangeTables::name(Table::Procs), QStringLiteral("ProcName"), entry.name,
                       QStringLiteral("Unable to open underlying query table!")))
            return false;
        // A name that cannot be stored would give a query nobody can find.
        if (!fits(procs, QStringLiteral("ProcName"), entry.name)) {
            ++m_errors;
            return true;
        }
        addRow(procs, ExchangeTables::columns(Table::Procs), entry.values);
        return true;
    }

    Recordset list(&m_connection);
    if (!openEmpty(list, ExchangeTables::name(Table::FormList), QStringLiteral("FName"), entry.name,
                   QStringLiteral("Unable to open underlying form table!")))
        return false;
    if (!fits(list, QStringLiteral("FName"), entry.name)) {
        ++m_errors;
        return true;
    }
    // Object rows of this name without a list row belong to no form: they make way.
    const QString objectsTable = ExchangeTables::name(Table::FormObjects);
    // Runs before the objects set opens, so the new object rows are the only ones of this name.
    m_connection.execute(QStringLiteral("DELETE FROM [%1] WHERE [FName] = %2")
                             .arg(objectsTable, ExchangeTables::quoted(entry.name)));
    Recordset objects(&m_connection);
    if (!openEmpty(objects, objectsTable, QStringLiteral("FName"), entry.name,
                   QStringLiteral("Unable to open underlying form object table!")))
        return false;
    // A list row that cannot be added leaves out the form's objects too, but does not stop the
    // import.
    if (!addRow(list, ExchangeTables::columns(Table::FormList), entry.values))
        return true;
    const QStringList columns = ExchangeTables::columns(Table::FormObjects);
    for (const QStringList &row : entry.objects) {
        // Every row of a form carries the form's name; one of another form is not taken.
        if (row.value(0).compare(entry.name, Qt::CaseInsensitive) != 0) {
            ++m_errors;
            continue;
        }
        addRow(objects, columns, row);
    }
    return true;
}
