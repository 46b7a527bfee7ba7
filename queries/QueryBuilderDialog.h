#pragma once

#include "BuilderState.h"
#include "QueryGenerator.h"

#include <QDialog>
#include <QList>
#include <QPair>

#include <functional>

class CDBConnection;
class QComboBox;
class QLineEdit;
class QTableWidget;

// The query builder: a table drop-down and a 16 x 8 grid (a QTableWidget) of fields,
// sort orders, shown flags and criteria rows, with buttons that insert criteria text.
// OK checks the criteria and builds the SQL; a faulty cell keeps the window open with
// the caret at the error. "<" and ">" move the focused column one place left or right;
// "Clear" empties the whole grid.
class QueryBuilderDialog : public QDialog {
    Q_OBJECT
public:
    using Mode = QueryGenerator::Mode;

    // Shows the window; tests replace it to fill the grid and press OK.
    using Runner = std::function<int(QueryBuilderDialog &dialog)>;
    static void setRunner(Runner runner);

    // From the query editor: state is the kept grid (in and out); true with the SQL.
    static bool buildQuery(CDBConnection &connection, QString &state, QString &sql,
                           QWidget *parent = nullptr);
    // Advanced Filter/Sort on a shown SQL: true with the new SQL, which the engine has
    // taken. The grid is kept for the next filter of the same table.
    static bool buildFilter(CDBConnection &connection, const QString &sourceSql, QString &result,
                            QWidget *parent = nullptr);

    // Makes the Results page's Advanced Filter/Sort open the builder in filter mode.
    static void installAdvancedFilter();

    // sourceSql (the shown SQL) is used in filter mode only.
    QueryBuilderDialog(CDBConnection &connection, Mode mode, const BuilderState &state,
                       const QString &sourceSql = QString(), QWidget *parent = nullptr);

    Mode mode() const { return m_mode; }
    BuilderState state() const;
    QString sql() const { return m_sql; }
    QString table() const;
    void setTable(const QString &table);
    QStringList tableChoices() const;
    QStringList fieldChoices() const;

    QString cellText(int row, int column) const;
    // Sets a cell as the user would (a drop-down choice or typed text).
    void setCellText(int row, int column, const QString &text);
    QTableWidget *grid() const { return m_grid; }
    QComboBox *tableBox() const { return m_tableBox; }
    // The open cell editor, or nullptr.
    QLineEdit *cellEditor() const;
    // Inserts text at the caret of the focused criteria cell (opening its editor);
    // wrap: put the text before and after the selection instead.
    void insertText(const QString &text, bool wrap = false);
    void moveColumn(int step);
    void clearGrid();

    // What OK does.
    void tryAccept();

private:
    void buildGrid();
    void fillColumn(int column);
    void loadFields();
    void loadState(const BuilderState &state);
    void focusError(int row, int column, int pos);

    CDBConnection &m_connection;
    Mode m_mode;
    QString m_sourceSql;
    QString m_sql;
    QList<QPair<QString, int>> m_fields;
    QComboBox *m_tableBox = nullptr;
    QTableWidget *m_grid = nullptr;
};
