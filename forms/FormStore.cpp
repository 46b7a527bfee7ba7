/*
 * Stores forms in two engine tables: the form list table holds one row per form (name, record
 * source, back colour, access type), and the object table holds one row per object plus one
 * property row. load reads the list row, then the property row, then the other object rows ordered
 * by objEvName, and turns rows into definitions through FormRowCodec; storedRows returns the same
 * rows unconverted. save and rename go through writeForm, which inside one BulkTransaction deletes
 * a replaced form, rewrites the object rows and then the list row, and commits only when every
 * step succeeded. Each failing step records its reason in m_error through fail, which returns
 * false so callers can return its result directly.
 */
#include "FormStore.h"

#include "BulkTransaction.h"
#include "CDBConnection.h"
#include "DialogService.h"
#include "EngineCursor.h"
#include "EngineError.h"
#include "FormPackedText.h"
#include "FormRowCodec.h"
#include "Recordset.h"
#include "SqlMerge.h"
#include "SystemTables.h"

const QString FormStore::kDesignerPasswordRow = QStringLiteral("__#vc#_Ucwtru");

using Row = FormObjectRow;

// Where each column of the object table is in an open recordset; -1 when it is missing.
struct FormStore::Columns {
    // Indexed by Row::Column; -1 marks a column the table lacks, which readRow skips and writeRow
    // refuses when the row has a value for it.
    int index[Row::ColumnCount];

    explicit Columns(const Recordset &recordset)
    {
        for (int c = 0; c < Row::ColumnCount; ++c)
            index[c] = recordset.fieldIndex(Row::columnName(Row::Column(c)));
    }
};

namespace {

// Copies the present columns of the cursor's current row into a Row; columns missing from an older
// table stay unset instead of failing the read.
Row readRow(EngineCursor *cursor, const int (&index)[Row::ColumnCount])
{
    Row row;
    for (int c = 0; c < Row::ColumnCount; ++c)
        if (index[c] >= 0)
            row.setValue(Row::Column(c), cursor->value(index[c]));
    return row;
}

} // namespace

// A factor below 1 becomes 1, so the codec always scales by at least 1.
FormStore::FormStore(CDBConnection &connection, int factor)
    : m_connection(connection), m_factor(qMax(1, factor))
{
}

// Example: Sales gives "Sales"; escaping inside the quotes is left to SqlMerge::quoteValue.
QString FormStore::quoted(const QString &name)
{
    return QLatin1Char('"') + SqlMerge::quoteValue(name) + QLatin1Char('"');
}

// Always returns false, so callers write return fail(...); a nonzero engine code appends its
// trimmed message after ": ".
bool FormStore::fail(const QString &message, int32_t code)
{
    m_error = message;
    if (code != 0)
        m_error += QStringLiteral(": ") + CDBConnection::errorMessage(code).trimmed();
    return false;
}

QStringList FormStore::formNames() const
{
    QStringList names;
    Recordset rs(&m_connection);
    // A query that cannot open gives an empty list, the same as a database with no forms.
    if (!rs.openQuietly(QStringLiteral("SELECT [FName] FROM [dSysDorvaneFormsLst_DoNoEdit]")))
        return names;
    for (bool more = rs.moveFirst(); more && !rs.isEof(); more = rs.moveNext())
        names << rs.fieldText(0);
    return names;
}

bool FormStore::exists(const QString &name) const
{
    QString source;
    return recordSource(name, source);
}

// Checks the count and moveFirst before reading, so a missing row returns false and leaves source
// untouched.
bool FormStore::recordSource(const QString &name, QString &source) const
{
    Recordset rs(&m_connection);
    if (!rs.openQuietly(QStringLiteral("SELECT [Table] FROM [dSysDorvaneFormsLst_DoNoEdit] WHERE [FName] = %1")
                            .arg(quoted(name)))
        || rs.recordCount() < 1 || !rs.moveFirst())
        return false;
    source = rs.fieldText(0);
    return true;
}

// Opens the object table and brings it up to the current generation first.
bool FormStore::openObjects(Recordset &recordset, const QString &sql)
{
    if (!recordset.openQuietly(sql))
        return fail(QStringLiteral("Cannot open the form object table"), recordset.lastError());
    // A true result means the table was changed, so the recordset is opened again to see the added
    // columns.
    if (SystemTables::upgradeFormObjects(recordset) && !recordset.openQuietly(sql))
        return fail(QStringLiteral("Cannot open the form object table"), recordset.lastError());
    return true;
}

bool FormStore::load(const QString &formName, FormDefinition &form, const LoadOptions &options)
{
    // A copy: the name may be the form's own, which is cleared next.
    const QString name = formName;
    // form is reset before any read, so after a failed load the caller holds a blank definition
    // with only the name and design sizes.
    m_error.clear();
    form = FormDefinition();
    form.name = name;
    form.designClientSize = options.clientSize;
    form.designScreenSize = options.screenSize;

    Recordset rs(&m_connection);
    if (!rs.openQuietly(QStringLiteral("SELECT * FROM [dSysDorvaneFormsLst_DoNoEdit] WHERE FName = ")
                        + quoted(name)))
        return fail(QStringLiteral("Cannot open the form list table"), rs.lastError());
    if (rs.recordCount() > 0 && rs.moveFirst()) {
        EngineCursor *cursor = rs.cursor();
        // Puts the column's value in the ObjTop slot of a scratch Row to reuse Row::integer's
        // conversion; a missing column or a value that does not convert gives the fallback.
        const auto number = [&](const char *column, int fallback) {
            const int i = rs.fieldIndex(QLatin1String(column));
            Row row;
            if (i >= 0)
                row.setValue(Row::ObjTop, cursor->value(i));
            return row.integer(Row::ObjTop).value_or(fallback);
        };
        const int source = rs.fieldIndex(QStringLiteral("Table"));
        if (source >= 0)
            form.recordSource = cursor->value(source).toString();
        form.backColour = number("FormCol", 0);
        form.accessType = number("Attrib", FormDefinition::ReadOnly);
        // A stored access type outside ReadOnly..SaveOnly becomes read only.
        if (form.accessType < FormDefinition::ReadOnly || form.accessType > FormDefinition::SaveOnly)
            form.accessType = FormDefinition::ReadOnly;
    }
    // Applied after the stored value, so it wins: "1" gives FullAccess even when the list row says
    // read only, and "x" gives ReadOnly.
    if (!options.accessOverride.isEmpty()) {
        const QString &o = options.accessOverride;
        form.accessType = o == QLatin1String("2")   ? FormDefinition::SaveOnly
                          : o == QLatin1String("1") ? FormDefinition::FullAccess
                                                    : FormDefinition::ReadOnly;
    }

    const QString propertiesSql = QStringLiteral("SELECT * FROM [dSysDorvaneFormsObj_DoNoEdit] ")
        + QStringLiteral("WHERE FName =") + quoted(name) + QStringLiteral(" AND ObjType = ")
        + quoted(FormRowCodec::kPropertyType);
    if (!openObjects(rs, propertiesSql) || rs.recordCount() < 0)
        return false;
    // Without a property row the form keeps the defaults.
    if (rs.recordCount() > 0 && rs.moveFirst())
        FormRowCodec::readFormProperties(readRow(rs.cursor(), Columns(rs).index), form, m_factor);
    // Closed so the same recordset can be opened on the object query.
    rs.close();

    if (!rs.openQuietly(QStringLiteral("SELECT * FROM [dSysDorvaneFormsObj_DoNoEdit] WHERE FName =%1 "
                                       "AND ObjType <> \"fprop\" ORDER BY [objEvName] ASC")
                            .arg(quoted(name))))
        return fail(QStringLiteral("Cannot open the form object table"), rs.lastError());
    // Resolved once for all object rows of this query.
    const Columns columns(rs);
    EngineCursor *cursor = rs.cursor();
    form.objects.reserve(rs.recordCount());
    for (bool more = rs.moveFirst(); more && !rs.isEof(); more = rs.moveNext()) {
        FormObjectDef def;
        if (!FormRowCodec::readObject(readRow(cursor, columns.index), def, m_factor))
            continue; // a kind this program does not know
        // orderIndex counts only kept objects, so skipped rows leave no gap: rows of kinds A,
        // unknown, B get 0 and 1.
        def.orderIndex = int(form.objects.size());
        form.objects.append(std::move(def));
    }
    // Run after all objects are appended, since the height depends on every object.
    form.updateContentHeight();
    return true;
}

// All rows of the form come from one query and are split by ObjType; with several property rows,
// the last in objEvName order wins.
bool FormStore::storedRows(const QString &name, QVector<Row> &objects, Row &properties)
{
    m_error.clear();
    objects.clear();
    properties = Row();
    Recordset rs(&m_connection);
    if (!openObjects(rs, QStringLiteral("SELECT * FROM [dSysDorvaneFormsObj_DoNoEdit] WHERE FName =%1 "
                                        "ORDER BY [objEvName] ASC")
                             .arg(quoted(name))))
        return false;
    const Columns columns(rs);
    for (bool more = rs.moveFirst(); more && !rs.isEof(); more = rs.moveNext()) {
        const Row row = readRow(rs.cursor(), columns.index);
        if (row.text(Row::ObjType) == FormRowCodec::kPropertyType)
            properties = row;
        else
            objects.append(row);
    }
    return true;
}

// Null columns are skipped, so a missing table column only matters when the row has a value for
// it; every failure cancels the pending new row before reporting.
bool FormStore::writeRow(Recordset &recordset, const Columns &columns, const Row &row)
{
    EngineCursor *cursor = recordset.cursor();
    int32_t code = cursor->addNew();
    // The form name first, as the row is made.
    for (int c = 0; code == EngineError::Ok && c < Row::ColumnCount; ++c) {
        if (row.isNull(Row::Column(c)))
            continue;
        if (columns.index[c] < 0) {
            cursor->cancelUpdate();
            return fail(QStringLiteral("The form object table has no column ")
                        + Row::columnName(Row::Column(c)));
        }
        code = cursor->setValue(columns.index[c], row.value(Row::Column(c)));
    }
    if (code == EngineError::Ok)
        code = cursor->update();
    if (code == EngineError::Ok)
        return true;
    cursor->cancelUpdate();
    // Object rows are named in the message by the name FormPackedText takes from ObjEvName.
    const QString what = row.text(Row::ObjType) == FormRowCodec::kPropertyType
        ? QStringLiteral("Cannot write the form's property row")
        : QStringLiteral("Cannot write the row of object '%1'")
              .arg(FormPackedText::objectName(row.text(Row::ObjEvName)));
    return fail(what, code);
}

// Takes the count first and deletes that many rows, stepping after each delete; a failed delete
// stops at once with the recordset's last error.
bool FormStore::deleteAll(Recordset &recordset)
{
    const int count = recordset.recordCount();
    recordset.moveFirst();
    for (int i = 0; i < count; ++i) {
        if (!recordset.deleteCurrent())
            return fail(QStringLiteral("Cannot delete the stored rows"), recordset.lastError());
        recordset.moveNext();
    }
    return true;
}

bool FormStore::save(const FormDefinition &form)
{
    return save(form, form.name);
}

bool FormStore::save(const FormDefinition &form, const QString &name)
{
    m_error.clear();
    // Checked before any transaction starts, so an empty name touches nothing.
    if (name.isEmpty())
        return fail(QStringLiteral("A form needs a name"));
    return writeForm(form, name, QString());
}

// Writes every row of the form under the name in one transaction, after deleting the
// rows of the form it replaces (if any).
bool FormStore::writeForm(const FormDefinition &form, const QString &name, const QString &replaced)
{
    // Every step below runs inside this transaction; any false return skips the commit.
    BulkTransaction transaction(m_connection);
    if (!transaction.isOpen())
        return fail(QStringLiteral("No database is open"));
    // Short-circuits in order: the replaced form's rows go first, then the object rows, then the
    // list row.
    if ((!replaced.isEmpty() && !deleteForm(replaced)) || !saveRows(form, name) || !writeListRow(form, name))
        return false;
    if (const int32_t code = transaction.commit(); code != EngineError::Ok)
        return fail(QStringLiteral("Cannot commit the form"), code);
    // Flushed only after a successful commit.
    m_connection.flushVolume();
    return true;
}

bool FormStore::saveRows(const FormDefinition &form, const QString &name)
{
    Recordset rs(&m_connection);
    // The form's existing object rows under the target name are deleted before writing, so a save
    // replaces them instead of appending.
    if (!openObjects(rs, QStringLiteral("SELECT * FROM [dSysDorvaneFormsObj_DoNoEdit] WHERE FName =%1")
                             .arg(quoted(name)))
        || !deleteAll(rs))
        return false;
    const Columns columns(rs);
    for (int i = 0; i < form.objects.size(); ++i)
        if (!writeRow(rs, columns, FormRowCodec::writeObject(form.objects.at(i), name, i, m_factor)))
            return false;
    // A copy carries the target name into the property row: saving form A as B writes B's property
    // row while form.name stays A.
    FormDefinition named = form;
    named.name = name;
    return writeRow(rs, columns, FormRowCodec::writeFormProperties(named, m_factor));
}

bool FormStore::writeListRow(const FormDefinition &form, const QString &name)
{
    Recordset rs(&m_connection);
    if (!rs.openQuietly(QStringLiteral("SELECT * FROM dSysDorvaneFormsLst_DoNoEdit  WHERE FName =%1")
                            .arg(quoted(name))))
        return fail(QStringLiteral("Cannot open the form list table"), rs.lastError());
    // Clears any existing list row so the form keeps a single one.
    if (!deleteAll(rs))
        return false;
    EngineCursor *cursor = rs.cursor();
    // fields and values pair by position; a missing column becomes EngineError::Fail, which
    // cancels the row.
    const int fields[] = {rs.fieldIndex(QStringLiteral("FName")), rs.fieldIndex(QStringLiteral("Table")),
                          rs.fieldIndex(QStringLiteral("FormCol")), rs.fieldIndex(QStringLiteral("Attrib"))};
    const QVariant values[] = {name, form.recordSource, qlonglong(form.backColour),
                               qlonglong(form.accessType)};
    int32_t code = cursor->addNew();
    for (int i = 0; i < 4 && code == EngineError::Ok; ++i)
        code = fields[i] < 0 ? EngineError::Fail : cursor->setValue(fields[i], values[i]);
    if (code == EngineError::Ok)
        code = cursor->update();
    if (code == EngineError::Ok)
        return true;
    cursor->cancelUpdate();
    return fail(QStringLiteral("Cannot write the form list row"), code);
}

// The objects go first: a list entry without objects is still a (blank) form.
bool FormStore::deleteForm(const QString &name)
{
    const QString q = quoted(name);
    int32_t code = m_connection.execute(
        QStringLiteral("DELETE FROM dSysDorvaneFormsObj_DoNoEdit WHERE [FName] =%1").arg(q));
    // The list entry is deleted only after the object delete succeeded.
    if (code == EngineError::Ok)
        code = m_connection.execute(
            QStringLiteral("DELETE FROM dSysDorvaneFormsLst_DoNoEdit WHERE [FName] =%1").arg(q));
    // True on success, otherwise fail's false with the engine code.
    return code == EngineError::Ok || fail(QStringLiteral("Cannot delete the form"), code);
}

bool FormStore::remove(const QString &name)
{
    m_error.clear();
    if (!deleteForm(name))
        return false;
    // Flushed only after both deletes succeeded.
    m_connection.flushVolume();
    return true;
}

bool FormStore::rename(const QString &oldName, const QString &newName)
{
    m_error.clear();
    FormDefinition form;
    // A failed load keeps load's own error message.
    if (!load(oldName, form))
        return false;
    // Names are compared without case: a change of case rewrites the same rows.
    const bool sameRows = oldName.compare(newName, Qt::CaseInsensitive) == 0;
    // Only a different name is checked, since after a case change checkNewName would find the form
    // itself and report Exists.
    if (!sameRows && checkNewName(newName) != NameProblem::None)
        return fail(QStringLiteral("The name cannot be given to the form"));
    // For a new name the old rows are deleted in the same transaction that writes the new ones;
    // for a case change nothing extra is deleted because saveRows and writeListRow already replace
    // the rows they find by the name.
    return writeForm(form, newName, sameRows ? QString() : oldName);
}

FormStore::NameProblem FormStore::checkNewName(const QString &name) const
{
    // Tested before any query, so a quote in the name never reaches the SQL.
    if (name.contains(QLatin1Char('"')))
        return NameProblem::QuoteCharacter;
    Recordset rs(&m_connection);
    if (!rs.openQuietly(QStringLiteral("SELECT * FROM [dSysDorvaneFormsLst_DoNoEdit] WHERE [FName] =%1")
                            .arg(quoted(name))))
        return NameProblem::CannotCheck;
    // Any matching row, whatever its case, means the name is taken.
    return rs.recordCount() > 0 ? NameProblem::Exists : NameProblem::None;
}

bool FormStore::acceptNewName(const QString &name) const
{
    DialogService &dialogs = DialogService::instance();
    // Each problem shows its own message box, then falls through to return false.
    switch (checkNewName(name)) {
    case NameProblem::None:
        return true;
    case NameProblem::QuoteCharacter:
        dialogs.messageBox(QStringLiteral("The form name cannot contain the quotation character (\")."),
                           QStringLiteral("Invalid character"));
        break;
    case NameProblem::CannotCheck:
        dialogs.messageBox(QStringLiteral("Error saving form"), QStringLiteral("Error!"), MsgIcon::Stop);
        break;
    case NameProblem::Exists:
        dialogs.messageBox(QStringLiteral("A form with that name already exists!\nPlease use a different name."),
                           QStringLiteral("Error!"));
        break;
    }
    return false;
}
