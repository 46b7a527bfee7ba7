/*
 * Keeps a list of one table's fields (name, type, size, index direction) read from the catalogue
 * tables MSysTables, MSysFields and MSysIndexes, and turns each edit into ALTER TABLE or
 * CREATE/DROP INDEX statements. open sets the table name that every statement uses and fills the
 * list. Adding, renaming, deleting and moving run the statement first and change the list only
 * when the engine returns Ok. Type and index changes run inside a bulk transaction and then read
 * the list back with reload.
 */
#include "TableDesigner.h"

#include "CDBConnection.h"
#include "DialogService.h"
#include "EngineCatalogue.h"
#include "EngineDatabase.h"
#include "EngineError.h"
#include "FieldTypeChange.h"
#include "FieldTypes.h"
#include "Recordset.h"
#include "WaitWindow.h"

namespace {

// Enough tries to step over any temporary names an earlier run left behind.
const int kMaxTemporaryNames = 1000;
// These are the characters renameField refuses in a field name; the error message lists them.
const QString kIllegalCharacters = QStringLiteral("\"`!'[]*?.");

QString bracketed(const QString &name)
{
    return QLatin1Char('[') + name + QLatin1Char(']');
}

// Field names go between single quotes in catalogue look-ups; a quote inside is doubled.
QString quotedText(const QString &text)
{
    QString out = text;
    out.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + out + QLatin1Char('\'');
}

} // namespace

// This is the index text of a field without an index: reload and addField set it, and setIndex
// compares against it.
const QString TableDesigner::kNoIndex = QStringLiteral("-");

TableDesigner::TableDesigner(CDBConnection *connection) : m_connection(connection) {}

bool TableDesigner::open(const QString &table)
{
    m_table = table;
    return reload();
}

// Clearing the list and m_tableId first means any failed look-up leaves an empty list and returns
// false. Fields come in FieldID order, and ids holds each field's FieldID at the same row so index
// rows can be matched to fields.
bool TableDesigner::reload()
{
    m_fields.clear();
    m_tableId = -1;
    if (!m_connection || !m_connection->isOpen() || m_table.isEmpty())
        return false;
    Recordset rs(m_connection);
    if (!rs.openQuietly(QStringLiteral("SELECT * FROM MSysTables WHERE [TableName] = ")
                        + quotedText(m_table))
        || rs.isEof())
        return false;
    m_tableId = rs.fieldValue(QStringLiteral("TableID")).toLongLong();
    if (!rs.openQuietly(QStringLiteral("SELECT * FROM MSysFields WHERE TableID = %1 ORDER BY FieldID")
                            .arg(m_tableId)))
        return false;
    QVector<qint64> ids;
    for (; !rs.isEof(); rs.moveNext()) {
        TableDesignerField field;
        field.name = rs.fieldText(QStringLiteral("FieldName"));
        field.type = rs.fieldValue(QStringLiteral("FieldType")).toInt();
        field.size = rs.fieldValue(QStringLiteral("FieldSize")).toInt();
        field.index = kNoIndex;
        m_fields.append(field);
        ids.append(rs.fieldValue(QStringLiteral("FieldID")).toLongLong());
    }
    // The fields are already read, so a failed index query still returns true, with every field
    // shown as having no index.
    if (!rs.openQuietly(QStringLiteral("SELECT * FROM MSysIndexes WHERE TableID = %1").arg(m_tableId)))
        return true;
    for (; !rs.isEof(); rs.moveNext()) {
        // Index rows whose FieldID is not in the list are skipped. When a field has several, the
        // last one read sets its direction.
        const int row = ids.indexOf(rs.fieldValue(QStringLiteral("FieldID")).toLongLong());
        if (row < 0)
            continue;
        const bool descending = rs.fieldValue(QStringLiteral("IndexFlags")).toInt() & EngineCatalogue::descendingFlag;
        m_fields[row].index = descending ? QStringLiteral("Desc") : QStringLiteral("Asc");
    }
    return true;
}

QStringList TableDesigner::fieldNames() const
{
    QStringList names;
    for (const TableDesignerField &field : m_fields)
        names << field.name;
    return names;
}

QString TableDesigner::typeText(int row) const
{
    return isValid(row) ? FieldTypes::name(m_fields.at(row).type) : QString();
}

QString TableDesigner::sizeText(int row) const
{
    return isValid(row) ? FieldTypes::size(m_fields.at(row).type, m_fields.at(row).size) : QString();
}

// Tries Field1, Field2 and on, taking the first that no existing name contains,
// case-insensitively. Because containment is tested, an existing Field10 also takes Field1, so the
// result is Field2. Returns empty when every try is taken.
QString TableDesigner::newFieldName(const QStringList &existing)
{
    for (int number = 1; number <= kMaxFields + 1; ++number) {
        const QString candidate = QStringLiteral("Field%1").arg(number);
        bool taken = false;
        for (const QString &name : existing)
            taken = taken || name.contains(candidate, Qt::CaseInsensitive);
        if (!taken)
            return candidate;
    }
    return QString();
}

int32_t TableDesigner::report(const QString &sql)
{
    return m_connection->executeAndReport(sql);
}

void TableDesigner::error(const QString &text, const QString &title)
{
    DialogService::instance().messageBox(text, title, MsgIcon::Exclamation);
}

// Returns the new row or -1. With a valid row the field goes before it, or after it when after is
// set; otherwise it goes at the end, with no BEFORE clause. With A, B, C, addField(1, true) sends
// ADD ... BEFORE [C] and returns 2.
int TableDesigner::addField(int row, bool after)
{
    if (m_fields.size() >= kMaxFields)
        return -1;
    const QString name = newFieldName(fieldNames());
    if (name.isEmpty())
        return -1;
    int at = isValid(row) ? row + (after ? 1 : 0) : m_fields.size();
    QString sql = QStringLiteral("ALTER TABLE %1 ADD %2 Text").arg(bracketed(m_table), bracketed(name));
    if (at < m_fields.size())
        sql += QStringLiteral(" BEFORE ") + bracketed(m_fields.at(at).name);
    if (report(sql) != EngineError::Ok)
        return -1;
    TableDesignerField field;
    field.name = name;
    // The list records the new field as Memo of size 32000 at once, without reading the catalogue
    // back.
    field.type = FieldTypes::Memo;
    field.size = 32000;
    field.index = kNoIndex;
    m_fields.insert(at, field);
    return at;
}

bool TableDesigner::renameField(int row, const QString &name)
{
    // An empty or unchanged name returns false with no message and no statement.
    if (!isValid(row) || name.isEmpty() || name == m_fields.at(row).name)
        return false;
    for (const QChar c : name) {
        if (kIllegalCharacters.contains(c)) {
            error(QStringLiteral("Illegal name!  Field name cannot contain the characters")
                  + kIllegalCharacters);
            return false;
        }
    }
    if (report(QStringLiteral("ALTER TABLE %1 RENAME %2 TO %3")
                   .arg(bracketed(m_table), bracketed(m_fields.at(row).name), bracketed(name)))
        != EngineError::Ok)
        return false;
    m_fields[row].name = name;
    return true;
}

bool TableDesigner::deleteField(int row)
{
    if (!isValid(row))
        return false;
    if (m_fields.size() == 1) {
        error(QStringLiteral("Database table must have at least ONE field!"));
        return false;
    }
    const QString name = m_fields.at(row).name;
    const MsgAnswer answer = DialogService::instance().messageBox(
        QStringLiteral("Are you sure you want to delete the field '") + name + QLatin1Char('\''),
        QStringLiteral("Delete Field?"), MsgIcon::Question, MsgButtons::YesNo, 1);
    // Nothing is dropped unless the answer is Yes.
    if (answer != MsgAnswer::Yes)
        return false;
    if (report(QStringLiteral("ALTER TABLE %1 DROP %2").arg(bracketed(m_table), bracketed(name)))
        != EngineError::Ok)
        return false;
    m_fields.remove(row);
    return true;
}

bool TableDesigner::moveUp(int row)
{
    // The field is moved before the row above, and the list swaps the two only when the engine
    // agrees.
    if (!isValid(row) || row == 0)
        return false;
    if (report(QStringLiteral("ALTER TABLE %1 MOVE %2 BEFORE %3")
                   .arg(bracketed(m_table), bracketed(m_fields.at(row).name),
                        bracketed(m_fields.at(row - 1).name)))
        != EngineError::Ok)
        return false;
    std::swap(m_fields[row], m_fields[row - 1]);
    return true;
}

bool TableDesigner::moveDown(int row)
{
    // Moving down one row is written as moving before the field two below. For the last-but-one
    // row there is none, so no BEFORE is written and the list puts the field last. With A, B, C,
    // D, moveDown(1) sends MOVE [B] BEFORE [D], giving A, C, B, D.
    if (!isValid(row) || row == m_fields.size() - 1)
        return false;
    QString sql = QStringLiteral("ALTER TABLE %1 MOVE %2").arg(bracketed(m_table), bracketed(m_fields.at(row).name));
    if (row + 2 < m_fields.size())
        sql += QStringLiteral(" BEFORE ") + bracketed(m_fields.at(row + 2).name);
    if (report(sql) != EngineError::Ok)
        return false;
    std::swap(m_fields[row], m_fields[row + 1]);
    return true;
}

// A size is applied as a type change to the same type, so it goes through changeType's
// confirmation and conversion. An unchanged size returns false with no message.
bool TableDesigner::setSize(int row, const QString &text)
{
    if (!isValid(row))
        return false;
    const TableDesignerField &field = m_fields.at(row);
    if (!FieldTypeChange::isSized(field.type)) {
        error(QStringLiteral("Cannot assign a size for this type!"));
        return false;
    }
    bool ok = false;
    const int size = text.trimmed().toInt(&ok);
    if (!ok || size < 1) {
        error(QStringLiteral("The size must be a whole number greater than 0!"));
        return false;
    }
    if (size == field.size)
        return false;
    return changeType(row, field.type, size);
}

// Returns -1 when the count cannot be read; changeType treats that like a table with rows and asks
// before converting.
int TableDesigner::recordCount() const
{
    Recordset rs(m_connection);
    if (!rs.openQuietly(QStringLiteral("SELECT count(*) AS n FROM ") + bracketed(m_table)) || rs.isEof())
        return -1;
    return rs.fieldValue(0).toInt();
}

bool TableDesigner::changeType(int row, int type, int size)
{
    // An empty sqlType result stops the change before anything runs.
    if (!isValid(row) || FieldTypeChange::sqlType(type, size).isEmpty())
        return false;
    const TableDesignerField &field = m_fields.at(row);
    // A request for the same type does nothing unless the type is sized and the size differs.
    if (field.type == type && (!FieldTypeChange::isSized(type) || field.size == size))
        return false;
    if (recordCount() != 0) {
        const MsgAnswer answer = DialogService::instance().messageBox(
            FieldTypeChange::confirmText(type, size), QStringLiteral("Confirm Type Change!"),
            MsgIcon::Question, MsgButtons::YesNo, 1);
        if (answer != MsgAnswer::Yes)
            return false;
    }
    // convert and the commit share one bulk transaction, and a failure in either is rolled back.
    // If beginBulk fails, convert, the commit and the rollback are all skipped.
    EngineDatabase *engine = m_connection->engine();
    int32_t code = engine->beginBulk();
    if (code == EngineError::Ok) {
        code = convert(row, type, size);
        if (code == EngineError::Ok)
            code = engine->commitBulk();
        if (code != EngineError::Ok)
            engine->rollbackBulk();
    }
    // After a failure the list is read again, so it matches what the engine holds, before the
    // engine's error text is shown.
    if (code != EngineError::Ok) {
        reload();
        DialogService::instance().messageBox(QStringLiteral("Could not convert. ERROR: ")
                                                 + m_connection->interpretError(code),
                                             QStringLiteral("ERROR!"), MsgIcon::Stop);
        return false;
    }
    // On success the new type and size come from the catalogue through reload rather than being
    // set in the list.
    m_connection->flushVolume();
    reload();
    return true;
}

// Tries temporary names numbered from 1 and stops at the first rename whose code is not
// DuplicateField, whether that is success or another failure; temporary holds the last name tried.
// After kMaxTemporaryNames duplicates, DuplicateField is returned.
int32_t TableDesigner::renameToTemporary(const QString &field, QString *temporary)
{
    int32_t code = EngineError::Fail;
    for (int number = 1; number <= kMaxTemporaryNames; ++number) {
        *temporary = FieldTypeChange::temporaryName(field, number);
        code = m_connection->execute(QStringLiteral("ALTER TABLE %1 RENAME %2 TO %3")
                                         .arg(bracketed(m_table), bracketed(field), bracketed(*temporary)));
        if (code != EngineError::DuplicateField)
            return code;
    }
    return code;
}

// The steps of a type change; the caller holds them in one transaction.
int32_t TableDesigner::convert(int row, int type, int size)
{
    const TableDesignerField field = m_fields.at(row);
    // The index name must be read before the rename, because indexNameOf finds the field by its
    // current name.
    const QString index = indexNameOf(field.name);
    QString temporary;
    int32_t code = renameToTemporary(field.name, &temporary);
    if (code != EngineError::Ok)
        return code;

    const std::unique_ptr<WaitWindow> wait = DialogService::instance().showWait(
        QStringLiteral("Please wait..."), QStringLiteral("Converting field type..."));
    // The new field is added at the end and moved into place once the old one is gone:
    // adding at the end needs no copy of the table, and the copies that dropping and
    // moving make are of the smaller rows.
    const QString add = QStringLiteral("ALTER TABLE %1 ADD %2 %3")
                            .arg(bracketed(m_table), bracketed(field.name), FieldTypeChange::sqlType(type, size));
    // The new field is filled from the temporary one through valueExpression, which gets the old
    // and new types and the connection's true and false texts.
    const QString fill = QStringLiteral("UPDATE %1 SET %2 = %3")
                             .arg(bracketed(m_table), bracketed(field.name),
                                  FieldTypeChange::valueExpression(field.type, type, size, temporary,
                                                                   m_connection->trueText(),
                                                                   m_connection->falseText()));
    QStringList steps = {add, fill,
                         QStringLiteral("ALTER TABLE %1 DROP %2").arg(bracketed(m_table), bracketed(temporary))};
    // A field that was last is already in place after ADD; any other field moves before the one
    // that followed it. Converting B in A, B, C: rename B aside, add B at the end, fill it, drop
    // the temporary, then move B before C, giving A, B, C again.
    if (row + 1 < m_fields.size())
        steps << QStringLiteral("ALTER TABLE %1 MOVE %2 BEFORE %3")
                     .arg(bracketed(m_table), bracketed(field.name), bracketed(m_fields.at(row + 1).name));
    // The code of the first failing step is returned at once, and the caller then rolls back.
    for (const QString &sql : std::as_const(steps)) {
        code = m_connection->execute(sql);
        if (code != EngineError::Ok)
            return code;
    }
    // The old field's index went with it; the new field gets it back.
    if (!index.isEmpty()) {
        // The old index name and direction are reused. Without an index, the last step's code,
        // which is Ok, is returned.
        code = m_connection->execute(QStringLiteral("CREATE INDEX %1 on %2 (%3%4)")
                                         .arg(quotedText(index), quotedText(m_table), quotedText(field.name),
                                              field.index == QLatin1String("Desc") ? QStringLiteral(" Desc")
                                                                                    : QString()));
    }
    return code;
}

qint64 TableDesigner::fieldId(const QString &field) const
{
    Recordset rs(m_connection);
    if (!rs.openQuietly(QStringLiteral("SELECT * FROM MSysFields WHERE TableID = %1 AND FieldName = ")
                            .arg(m_tableId)
                        + quotedText(field))
        || rs.isEof())
        return -1;
    return rs.fieldValue(QStringLiteral("FieldID")).toLongLong();
}

QString TableDesigner::indexNameOf(const QString &field) const
{
    const qint64 id = fieldId(field);
    if (id < 0)
        return QString();
    Recordset rs(m_connection);
    if (!rs.openQuietly(QStringLiteral("SELECT * FROM MSysIndexes WHERE TableID = %1 AND FieldID = %2")
                            .arg(m_tableId)
                            .arg(id))
        || rs.isEof())
        return QString();
    return rs.fieldText(QStringLiteral("IndexName"));
}

bool TableDesigner::indexNameTaken(const QString &name) const
{
    Recordset rs(m_connection);
    return rs.openQuietly(QStringLiteral("SELECT * FROM MSysIndexes WHERE TableID = %1 AND IndexName =")
                              .arg(m_tableId)
                          + quotedText(name))
        && !rs.isEof();
}

int TableDesigner::indexCount() const
{
    Recordset rs(m_connection);
    if (!rs.openQuietly(QStringLiteral("SELECT * FROM MSysIndexes WHERE TableID = %1").arg(m_tableId)))
        return 0;
    return rs.recordCount();
}

// Asc or Desc asks for an index in that direction, and any other choice removes the index. Returns
// false without acting when the field already has that choice or when removal is asked of a field
// without an index.
bool TableDesigner::setIndex(int row, const QString &choice)
{
    if (!isValid(row))
        return false;
    const TableDesignerField field = m_fields.at(row);
    const bool wanted = choice == QLatin1String("Asc") || choice == QLatin1String("Desc");
    if (field.index == choice || (!wanted && field.index == kNoIndex))
        return false;

    // Dropping the old index and creating the new one go together: a refused new index
    // leaves the old one in place.
    EngineDatabase *engine = m_connection->engine();
    engine->beginBulk();
    int32_t code = EngineError::Ok;
    if (field.index != kNoIndex) {
        const QString old = indexNameOf(field.name);
        code = m_connection->execute(QStringLiteral("DROP INDEX %1.%2").arg(quotedText(m_table), quotedText(old)));
    }
    bool createFailed = false;
    if (code == EngineError::Ok && wanted) {
        QString name = field.name;
        // The new index takes the field name, or the field name with 1, 2 and on appended: for
        // field Age with an index named Age already present, it becomes Age1.
        for (int number = 1; indexNameTaken(name); ++number)
            name = field.name + QString::number(number);
        code = m_connection->execute(QStringLiteral("CREATE INDEX %1 on %2 (%3%4)")
                                         .arg(quotedText(name), quotedText(m_table), quotedText(field.name),
                                              choice == QLatin1String("Desc") ? QStringLiteral(" Desc")
                                                                               : QString()));
        createFailed = code != EngineError::Ok;
    }
    if (code == EngineError::Ok)
        code = engine->commitBulk();
    else
        engine->rollbackBulk();
    // The count is taken after the rollback, when the old index is back, and before reload.
    const int indexes = createFailed ? indexCount() : 0;
    reload();
    // Four or more indexes after a refused create are reported as the table's limit; any other
    // failure shows the engine's error text.
    if (createFailed && indexes >= 4)
        DialogService::instance().messageBox(
            QStringLiteral("There was an error creating the index. Only 4 indexes per table can be "
                           "created. Please make sure you do not already have 4 indexes."),
            QStringLiteral("Index Error"), MsgIcon::Exclamation);
    else if (code != EngineError::Ok)
        DialogService::instance().messageBox(m_connection->interpretError(code), QStringLiteral("Index Error"),
                                             MsgIcon::Exclamation);
    return code == EngineError::Ok;
}
