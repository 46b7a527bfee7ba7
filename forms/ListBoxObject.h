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
    // Report (columns under a header), list (the first column only) and tiles (every
    // column, no header).
    enum class Style { Details, List, Tiles };

    ListBoxObject(const FormObjectDef &definition, QWidget *surface, QObject *parent = nullptr);

    QWidget *widget() const override;
    QTreeWidget *tree() const { return m_tree; }
    // The selected row counted from 1, "0" when none.
    QString value() const override;
    // A row number counted from 1 selects that row.
    bool setValue(const QString &value, QString &error) override;
    QString loadItems(Recordset &lookup) override;

    // Fills the rows from the records of the SQL (the header from its field names); false
    // when it cannot be opened. The SQL is kept for a later refill; each row remembers
    // its record's bookmark.
    bool populate(Recordset &lookup, const QString &sql);
    QString sql() const { return m_sql; }
    void clearRows();
    void addRow(const QStringList &cells);
    void setHeader(const QStringList &titles);
    int rowCount() const;
    int columnCount() const;
    QString cellText(int row, int column) const;
    // 0-based row and column of an existing cell.
    void setCellText(int row, int column, const QString &text);
    void removeRow(int row);
    // The bookmark of the record a populated row shows; -1 for a row added by hand.
    qint64 rowBookmark(int row) const;
    // 0-based; -1 when no row is selected.
    int selectedRow() const;

    // Rows that repeat one already in the list are left out of later fills.
    void setDistinct(bool on) { m_distinct = on; }
    bool isDistinct() const { return m_distinct; }
    void setStyle(Style style);
    Style style() const { return m_style; }

private:
    bool hasRow(const QStringList &cells) const;
    void applyStyle();

    QTreeWidget *m_tree;
    QString m_sql;
    bool m_loading = false;
    int m_lastSelected = -1;
    bool m_distinct = false;
    bool m_hasHeader = false;
    Style m_style = Style::Details;
};
