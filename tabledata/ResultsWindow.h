#pragma once

#include <QDialog>

class CDBConnection;
class ResultsPage;

// The table view in a window of its own, with the page's menus above it (the query
// editor's Test Query shows its result this way).
class ResultsWindow : public QDialog {
    Q_OBJECT
public:
    ResultsWindow(CDBConnection &connection, const QString &sql, const QString &tableName,
                  QWidget *parent = nullptr);
    ResultsPage *page() const { return m_page; }

    // Shows the rows of the SQL text modally.
    static void showSql(CDBConnection &connection, const QString &sql, QWidget *parent = nullptr);

private:
    ResultsPage *m_page;
};
