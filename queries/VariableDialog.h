#pragma once

#include "QueryVariables.h"

#include <QDialog>
#include <QStringList>

#include <functional>

class CDBConnection;
class QComboBox;
class QPlainTextEdit;
class QTableWidget;
class Recordset;

// The variable assignment window: a preview of the SQL, and a grid (a QTableWidget)
// with one row per variable: a drop-down of the user tables for !@..!, of the source
// table's fields for !#..!, a text cell for the others. OK runs the substituted SQL on
// the recordset and closes only when the engine takes it.
class VariableDialog : public QDialog {
    Q_OBJECT
public:
    // Shows the window; tests replace it to fill in values and press OK.
    using Runner = std::function<int(VariableDialog &dialog)>;
    static void setRunner(Runner runner);

    // True with the substituted SQL in sql and the recordset open on it.
    static bool assign(CDBConnection &connection, Recordset &results, QString &sql,
                       QWidget *parent = nullptr);

    VariableDialog(CDBConnection &connection, Recordset &results, const QString &sql,
                   QWidget *parent = nullptr);

    int rowCount() const;
    QString token(int row) const;
    QString value(int row) const;
    // Sets a value as the user would: typing a text or choosing from a drop-down.
    void setValue(int row, const QString &value);
    // The drop-down of a row, or nullptr for a text cell.
    QComboBox *choices(int row) const;
    QString preview() const;
    QStringList tableChoices() const { return m_tables; }
    QStringList fieldChoices() const { return m_fields; }
    // The SQL that ran, after OK.
    QString resultSql() const { return m_result; }
    QTableWidget *grid() const { return m_grid; }

    // What OK does.
    void tryAccept();

private:
    void buildRows();
    QVector<QueryVariables::Assignment> assignments() const;
    void valueChanged(bool fromChoice);
    void refillFieldChoices();

    CDBConnection &m_connection;
    Recordset &m_results;
    QString m_sql;
    QString m_result;
    QStringList m_tokens;
    QStringList m_tables;
    QStringList m_fields;
    QPlainTextEdit *m_preview = nullptr;
    QTableWidget *m_grid = nullptr;
    bool m_filling = false;
};
