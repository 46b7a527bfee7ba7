#pragma once

#include <QDialog>

#include <functional>

class CDBConnection;
class QComboBox;
class QLabel;
class QPlainTextEdit;

// The query editor: the SQL text with buttons that insert SQL words at the caret,
// table and field drop-downs, the hand-off to the query builder and Test Query.
class QueryEditorDialog : public QDialog {
    Q_OBJECT
public:
    static const QString kVariablesInfo;

    // Shows Test Query's rows in a results window of its own.
    using ResultsShower = std::function<void(CDBConnection &connection, const QString &sql, QWidget *parent)>;
    static void setResultsShower(ResultsShower shower);
    // The builder state kept for the session, so the builder reopens as it was left.
    static QString keptBuilderState();
    static void setKeptBuilderState(const QString &state);

    QueryEditorDialog(CDBConnection &connection, const QString &sql, QWidget *parent = nullptr);

    QString sql() const;
    QPlainTextEdit *editor() const { return m_edit; }
    QComboBox *tableBox() const { return m_tables; }
    QComboBox *fieldBox() const { return m_fields; }

    // The insert buttons' actions.
    void insertWord(const QString &text);
    void insertAround(const QString &open, const QString &close);
    void chooseTable(int index);
    void chooseField(int index);
    void openBuilder();
    void testQuery();

private:
    QWidget *buildButtons();
    void refillFields();

    CDBConnection &m_connection;
    QPlainTextEdit *m_edit = nullptr;
    QComboBox *m_tables = nullptr;
    QComboBox *m_fields = nullptr;
};
