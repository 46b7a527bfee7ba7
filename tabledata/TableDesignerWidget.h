#pragma once

#include "TableDesigner.h"

#include <QWidget>

class CDBConnection;
class CGridCtrl;
class QComboBox;
class QLabel;
class QPushButton;

// The table designer's window: the four-column grid (Field Name, Type, Size, Index) of one
// table and the "Fields" buttons. Each edit goes to TableDesigner at once; the grid then
// shows the table as it now is.
class TableDesignerWidget : public QWidget {
    Q_OBJECT
public:
    enum Column { NameColumn = 0, TypeColumn = 1, SizeColumn = 2, IndexColumn = 3 };
    static const QString kHelpAnchor;   // "DBTAB_FIELDSTAB"

    explicit TableDesignerWidget(CDBConnection *connection, QWidget *parent = nullptr);

    // Shows the table's fields; an empty name or an unknown table empties the grid.
    bool openTable(const QString &table);
    QString table() const { return m_designer.table(); }
    // The line above the fields naming the table: "Table: " and its name.
    QString title() const;
    TableDesigner &designer() { return m_designer; }

    CGridCtrl *grid() const { return m_grid; }
    QPushButton *addBeforeButton() const { return m_addBefore; }
    QPushButton *addAfterButton() const { return m_addAfter; }
    QPushButton *deleteButton() const { return m_delete; }
    QPushButton *upButton() const { return m_up; }
    QPushButton *downButton() const { return m_down; }
    // The drop-downs of a field row (0-based).
    QComboBox *typeBox(int row) const;
    QComboBox *indexBox(int row) const;
    // The focused field row (0-based), or -1.
    int currentRow() const;
    void setCurrentRow(int row);
    // A body cell's text; row 0-based.
    QString cellText(int row, int column) const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refill(int focusRow);
    void fillRow(int row);
    void addField(bool after);
    void deleteField();
    void move(bool up);
    void onCellEdited(int gridRow, int column, const QString &text);
    void onTypeChosen(int row, const QString &typeName);
    void onIndexChosen(int row, const QString &choice);
    void resizeColumns();

    TableDesigner m_designer;
    CGridCtrl *m_grid;
    QLabel *m_title = nullptr;
    QPushButton *m_addBefore;
    QPushButton *m_addAfter;
    QPushButton *m_delete;
    QPushButton *m_up;
    QPushButton *m_down;
    bool m_filling = false;
};
