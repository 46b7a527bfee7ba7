/*
 * Supplies the contents, help text and insert text of the editor's pick lists by category. Tables
 * and fields are queried through the connection on each call, with nothing cached. Variables are a
 * fixed $0 to $9, and objects come from the copy passed in. Function categories filter the
 * catalogue's records by comparing each record's category list name with categoryNames(). Help
 * texts use CR LF line breaks.
 */
#include "CodePickLists.h"

#include "CDBConnection.h"
#include "FieldTypes.h"
#include "FunctionCatalogue.h"
#include "Recordset.h"
#include "SystemTables.h"

const QString CodePickLists::kVariableHelp = QStringLiteral(
    "This variable holds a value which you may retrieve  in this or another event. To assign a value to a "
    "variable,  on a new line write '$' followed by the variable name and '=' and  then the value to assign. "
    "To retrieve the value of the variable,  simply write the variable number with \"$\" in front  of it. "
    "\r\nEg.\r\n$1=\"Hello world!\"\r\n msgBox(\"Variable 1: \"+ $1, \"Hi\")");

QStringList CodePickLists::categoryNames()
{
    // The order must match the Category enum, because items() indexes this list by the enum's
    // value.
    return {QStringLiteral("Tables"),
            QStringLiteral("Variables"),
            QStringLiteral("Form Objects"),
            QStringLiteral("Functions: Date/Time"),
            QStringLiteral("Functions: Numbers"),
            QStringLiteral("Functions: Inspection"),
            QStringLiteral("Functions: Text"),
            QStringLiteral("Functions: Form Object"),
            QStringLiteral("Functions: List/Combo Box"),
            QStringLiteral("Functions: Records"),
            QStringLiteral("Functions: Program Flow"),
            QStringLiteral("Functions: Database"),
            QStringLiteral("Functions: Form"),
            QStringLiteral("Functions: All"),
            QStringLiteral("(Help)")};
}

CodePickLists::CodePickLists(CDBConnection *connection, const FunctionCatalogue *catalogue,
                             const QVector<ObjectInfo> &objects)
    : m_connection(connection)
    , m_catalogue(catalogue)
    , m_objects(objects)
{
}

QStringList CodePickLists::items(Category category) const
{
    QStringList out;
    switch (category) {
    case Tables:
        // Without a connection the Tables list is empty.
        if (m_connection) {
            Recordset rs(m_connection);
            if (rs.openQuietly(QStringLiteral("SELECT * FROM MsysTables ORDER BY TableName"))) {
                // A missing TableName column falls back to the first column.
                const int column = qMax(0, rs.fieldIndex(QStringLiteral("TableName")));
                // Stops as soon as moving fails or the end is reached.
                for (bool more = rs.moveFirst(); more && !rs.isEof(); more = rs.moveNext()) {
                    const QString name = rs.fieldText(column);
                    // System tables are left out of the list.
                    if (!SystemTables::isSystemTable(name))
                        out << name;
                }
            }
        }
        break;
    case Variables:
        // Ten entries, "$0" to "$9".
        for (int i = 0; i <= 9; ++i)
            out << QStringLiteral("$%1").arg(i);
        break;
    case FormObjects:
        for (const ObjectInfo &object : m_objects)
            out << object.name;
        break;
    case Help:
    // These categories list nothing.
    case kCategoryCount:
        break;
    default:
        if (m_catalogue) {
            // This category's own name is matched against each record's category list;
            // AllFunctions takes every record, keeping the catalogue's order.
            const QString list = categoryNames().at(category);
            for (const FunctionCatalogue::Record &record : m_catalogue->records())
                if (category == AllFunctions || FunctionCatalogue::categoryList(record.category) == list)
                    out << record.display;
        }
        break;
    }
    return out;
}

QStringList CodePickLists::fields(const QString &table) const
{
    QStringList out;
    // No connection or an empty name gives no fields.
    if (!m_connection || table.isEmpty())
        return out;
    Recordset rs(m_connection);
    // The name goes inside brackets; a query that fails leaves the list empty.
    if (rs.openQuietly(QStringLiteral("SELECT * FROM [%1]").arg(table)))
        for (int i = 0; i < rs.fieldCount(); ++i)
            out << rs.fieldName(i);
    return out;
}

QString CodePickLists::help(Category category, const QString &item) const
{
    switch (category) {
    case Tables: {
        if (!m_connection)
            return QString();
        Recordset rs(m_connection);
        // If the table cannot be opened, the help still names it.
        if (!rs.openQuietly(QStringLiteral("SELECT * FROM [%1]").arg(item)))
            return QStringLiteral("Table: ") + item;
        QStringList names;
        for (int i = 0; i < rs.fieldCount(); ++i)
            names << rs.fieldName(i);
        // For example: "Table: Orders\r\n\r\nNumber of Records: 12\r\n\r\nFields in table: Id,
        // Name".
        return QStringLiteral("Table: ") + item + QStringLiteral("\r\n\r\nNumber of Records: ")
               + QString::number(rs.recordCount()) + QStringLiteral("\r\n\r\nFields in table: ")
               + names.join(QStringLiteral(", "));
    }
    case Variables:
        return kVariableHelp;
    case FormObjects:
        // The first object whose name matches exactly supplies the help; with no match the help is
        // empty.
        for (const ObjectInfo &object : m_objects)
            if (object.name == item)
                return QStringLiteral("Object Type: ") + object.kindName + QStringLiteral("\r\nBound Field: ")
                       + object.boundField;
        return QString();
    case Help:
    case kCategoryCount:
        return QString();
    default:
        // The first record shown with that text; its help line follows four lines on.
        if (m_catalogue)
            for (const FunctionCatalogue::Record &record : m_catalogue->records())
                if (record.display == item)
                    return FunctionCatalogue::helpForDisplay(record.help);
        return QString();
    }
}

QString CodePickLists::fieldHelp(const QString &table, const QString &field) const
{
    if (!m_connection)
        return QString();
    Recordset rs(m_connection);
    if (!rs.openQuietly(QStringLiteral("SELECT * FROM [%1]").arg(table)))
        return QString();
    // A field the table does not have gives empty help.
    const int index = rs.fieldIndex(field);
    if (index < 0)
        return QString();
    const int type = rs.fieldType(index);
    // The type name and size text come from FieldTypes, using the field's type code and defined
    // size.
    return QStringLiteral("Field type: ") + FieldTypes::name(type) + QStringLiteral("\r\nField Size: ")
           + FieldTypes::size(type, rs.fieldDefinedSize(index));
}

QString CodePickLists::insertText(Category category, const QString &item)
{
    switch (category) {
    // For example, "Orders" becomes "[Orders]" and objects go in braces; variables and function
    // display texts go in unchanged.
    case Tables: return QLatin1Char('[') + item + QLatin1Char(']');
    case FormObjects: return QLatin1Char('{') + item + QLatin1Char('}');
    default: return item;
    }
}

QString CodePickLists::fieldInsertText(const QString &field)
{
    // Fields take the same bracket form as tables: "Name" becomes "[Name]".
    return QLatin1Char('[') + field + QLatin1Char(']');
}
