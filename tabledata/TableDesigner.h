#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>

class CDBConnection;

// One row of the designer: a field with its type, size and index direction.
struct TableDesignerField {
    QString name;
    int type = 0;
    int size = 0;
    QString index;   // "-", "Asc" or "Desc"
};

// The table designer without its window: reads a table's fields and indexes from the
// engine's catalogue and changes the structure at once with ALTER TABLE, CREATE INDEX and
// DROP INDEX statements. Every question and message goes through the dialog service.
// Rows are counted from 0.
class TableDesigner {
public:
    static const int kMaxFields = 255;
    static const QString kNoIndex;   // "-"

    explicit TableDesigner(CDBConnection *connection);

    // Reads the table's fields; false (and no fields) when the table is unknown.
    bool open(const QString &table);
    bool reload();
    QString table() const { return m_table; }
    int fieldCount() const { return m_fields.size(); }
    const TableDesignerField &field(int row) const { return m_fields.at(row); }
    QStringList fieldNames() const;
    // The Type and Size columns of a row.
    QString typeText(int row) const;
    QString sizeText(int row) const;

    // "Field%d" with the smallest number from 1 to 256 that no name contains; "" if none.
    static QString newFieldName(const QStringList &existing);

    // Adds a Text(Memo) field before the row, or after it; a row out of range adds at the
    // end. Returns the new field's row, or -1 when nothing was added.
    int addField(int row, bool after);
    bool renameField(int row, const QString &name);
    // Asks first; refuses to delete the only field.
    bool deleteField(int row);
    bool moveUp(int row);
    bool moveDown(int row);
    // An edit of the Size cell: refused for types without a size, a type change for the
    // sized ones.
    bool setSize(int row, const QString &text);
    // Converts the field and its data to the type, in one transaction: when anything
    // fails the table stays exactly as it was and the user is told what failed.
    bool changeType(int row, int type, int size);
    // "<none>", "Asc" or "Desc".
    bool setIndex(int row, const QString &choice);

    // The row count of the table (-1 when it cannot be read).
    int recordCount() const;

private:
    int32_t report(const QString &sql);
    bool isValid(int row) const { return row >= 0 && row < m_fields.size(); }
    qint64 fieldId(const QString &field) const;
    QString indexNameOf(const QString &field) const;
    bool indexNameTaken(const QString &name) const;
    int indexCount() const;
    int32_t renameToTemporary(const QString &field, QString *temporary);
    int32_t convert(int row, int type, int size);
    void error(const QString &text, const QString &title = QStringLiteral("Error!"));

    CDBConnection *m_connection;
    QString m_table;
    qint64 m_tableId = -1;
    QVector<TableDesignerField> m_fields;
};
