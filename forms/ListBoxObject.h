#pragma once

#include "FormObject.h"

#include <QStringList>

class QTreeWidget;

// A list box: rows of one or more columns under a header, from custom values (one row
// each) or from the records of an SQL source. It carries no field value; selecting a
// row is its change.
class ListBoxObject : public FormObject {
    Q_OBJECT
public:
    ListBoxObject(const FormObjectDef &definition, QWidget *surface, QObject *parent = nullptr);

    QWidget *widget() const override;
    QTreeWidget *tree() const { return m_tree; }
    // The selected row counted from 1, "0" when none.
    QString value() const override;
    // A row number counted from 1 selects that row.
    bool setValue(const QString &value, QString &error) override;
    QString loadItems(Recordset &lookup) override;

    // Fills the rows from the records of the SQL (the header from its field names); false
    // when it cannot be opened. The SQL is kept for a later refill.
    bool populate(Recordset &lookup, const QString &sql);
    QString sql() const { return m_sql; }
    void clearRows();
    void addRow(const QStringList &cells);
    void setHeader(const QStringList &titles);
    int rowCount() const;
    int columnCount() const;
    QString cellText(int row, int column) const;
    // 0-based; -1 when no row is selected.
    int selectedRow() const;

private:
    bool hasRow(const QStringList &cells) const;

    QTreeWidget *m_tree;
    QString m_sql;
    bool m_loading = false;
    int m_lastSelected = -1;
};
