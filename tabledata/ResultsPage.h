#pragma once

#include "CellSearch.h"
#include "FilterCommand.h"
#include "FindState.h"

#include <QHash>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class CDBConnection;
class CGridCtrl;
class CGridCell;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;
class Recordset;
class WaitWindow;

// The Results page: the rows of a table or of any SQL text in the grid (table view) or
// one record at a time (single-record view), with editing, record commands, column
// widths and zoom, filters and sorting, find and replace, and column math. Its menus
// are the actions of the widget (each carrying a QMenu); every command also has a
// public function.
class ResultsPage : public QWidget {
    Q_OBJECT
public:
    enum Mode { TableView = 1, SingleRecordView = 2 };

    enum Command {
        CmdExportCsv = 32824,
        CmdImportCsv = 32825,
        CmdSqlSource = 32879,
        CmdCut = 32813,
        CmdCopy = 32814,
        CmdPaste = 32815,
        CmdClear = 32816,
        CmdDuplicate = 32817,
        CmdFindReplace = 32818,
        CmdZoom50 = 32826,
        CmdZoom75 = 32827,
        CmdZoom100 = 32828,
        CmdZoom125 = 32829,
        CmdZoom150 = 32830,
        CmdZoomCustom = 32831,
        CmdSum = 32857,
        CmdAverage = 32858,
        CmdMin = 32859,
        CmdMax = 32860,
        CmdRefresh = 32936,
        CmdTableView = 32807,
        CmdSingleRecordView = 32822,
        CmdDesignView = 32805,
        CmdHideColumn = 33001,
        CmdShowAllColumns = 33002,
        CmdAddNew = 33003,
        CmdDelete = 33004,
        CmdZoomMenu = 33005,
        CmdEnlargeCell = 33006,
        CmdFilterFirst = 33010, // + FilterCommand::Kind
        CmdSortAscending = 33030,
        CmdSortDescending = 33031,
        CmdRemoveFilter = 33032,
        CmdAdvancedFilter = 33033
    };

    // Opens the query builder in filter mode on the SQL; true with the new SQL on OK.
    using AdvancedFilterHandler =
        std::function<bool(QWidget *parent, CDBConnection &connection, const QString &sql,
                           QString &result)>;
    static void setAdvancedFilterHandler(AdvancedFilterHandler handler);
    // Runs the installed handler (or says the query builder is missing); true with the new
    // SQL on OK. The form view's Advanced Filter/Sort asks it too.
    static bool askAdvancedFilter(QWidget *parent, CDBConnection &connection, const QString &sql, QString &result);
    // Runs the CSV import or export command (CmdImportCsv, CmdExportCsv) for the page.
    using CsvHandler = std::function<void(class ResultsPage *page, int command)>;
    static void setCsvHandler(CsvHandler handler);

    explicit ResultsPage(CDBConnection &connection, QWidget *parent = nullptr);
    ~ResultsPage() override;

    // Shows an SQL text as both current and unfiltered SQL (table name empty for a query).
    void showSql(const QString &sql, const QString &tableName);
    // Shows a kept source again: current SQL, its unfiltered SQL, the table and the mode.
    void showSource(const QString &currentSql, const QString &unfilteredSql,
                    const QString &tableName, Mode mode);
    // Loads the SQL as the current SQL (filters and sorts).
    bool reload(const QString &sql);

    QString currentSql() const { return m_currentSql; }
    QString unfilteredSql() const { return m_unfilteredSql; }
    QString tableName() const { return m_tableName; }
    bool isFiltered() const { return m_currentSql != m_unfilteredSql; }
    Mode mode() const { return m_mode; }
    int currentRecord() const { return m_currentRecord; }
    int recordCount() const;
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly);

    CGridCtrl *grid() const { return m_grid; }
    Recordset &recordset() const { return *m_records; }
    FindState &findState() { return m_find; }
    QString navigatorNumber() const;
    QString navigatorCount() const;
    QAction *command(int id) const;
    void runCommand(int id);

    // Table view, single-record view.
    void setMode(Mode mode);
    void refresh();
    void editSqlSource();
    void duplicateRecord();
    void deleteRecord();
    void addNewRecord();
    void hideSelectedColumn();
    void showAllColumns();
    void setZoom(int percent);
    // The focused cell in a window of its own: a calendar and time for a date, a large
    // text area for any other text (Shift+F2).
    void enlargeCell();
    void customZoom();
    int zoomPercent() const;

    // Record navigator.
    void moveFirst();
    void movePrevious();
    void moveNext();
    void moveLast();
    void goToRecord(int number);
    void goToRecordText(const QString &text);

    // The focused field (column in table view, row in single-record view), or -1.
    int focusedField() const;
    // Writes a cell value through the field's conversion; shared by editing and Replace.
    bool writeCell(const QString &text, int record, int field);
    // The edit of one grid cell ending with this text.
    void cellEdited(int row, int column, const QString &text);

    // Filter menu.
    void filter(FilterCommand::Kind kind);
    void sort(bool ascending);
    // Sorts by one field through the same merge as the menu; a header click calls
    // sortByHeader, which turns the order round on the column sorted by first.
    void sortField(int field, bool ascending);
    void sortByHeader(int column);
    void removeFilter();
    void advancedFilter();

    // Find and replace.
    void openFindDialog();
    void find(const FindState &state);
    void findNext();
    void replace();
    // Returns the number of replacements made.
    int replaceAll();
    void searchInfo();
    bool isFindBarVisible() const;
    // The "Filtered" mark beside the navigator.
    bool isFilteredMarkShown() const;

    // Math on Column.
    void columnMath(int command);

signals:
    // The source or mode changed (a filter, a new SQL text, a view switch), for the
    // window that keeps them between pages.
    void sourceChanged(const QString &tableName, const QString &currentSql,
                       const QString &unfilteredSql);
    void modeChanged(int mode);
    void designViewRequested(const QString &tableName);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct LastLoad {
        QString sql;
        Mode mode = TableView;
        int row = -1;
        int column = -1;
    };

    void buildMenus();
    QAction *addCommand(QMenu *menu, const QString &text, int id);
    void buildNavigator(QWidget *bar);
    void buildFindBar(QWidget *bar);
    bool load(bool reopen);
    void showEmpty();
    CGridCell cell(int row, int column) const;
    void applyWidths();
    void fitSingleColumn();
    int visibleWidth() const;
    void restoreFocus(const LastLoad &previous);
    void updateMenus();
    void updateNavigator();
    void focusRecord(int record);
    void stepRecord(int direction);
    void onFocusChanged(int row, int column);
    void onColumnResized(int column, int width);
    int focusedRecord() const;
    bool recordExists(int record) const;
    bool isBooleanField(int field) const;
    QString fieldTextAt(int record, int field) const;
    bool reopenKeepingFocus();
    void recordAdded(int countBefore);
    int fittedWidth(int column, int rows, double zoom) const;
    int nameColumnWidth() const;
    void applyZoom();
    void showSortMarks();
    bool isFirstSortKey(int field) const;
    void clearSelectedCells();
    bool applySql(const QString &sql, bool filterMessage, std::unique_ptr<WaitWindow> wait = nullptr);
    void search(bool fromStart);
    QVector<bool> hiddenFields() const;
    bool writeInto(Recordset &records, const QString &text, int record, int field);
    // The first pass over the text fields for the search at hand, when the view allows it.
    void preparePrefilter(const QVector<bool> &skip);
    QString searchTextAt(int record, int field);
    QString typeAlphabet(int type) const;
    QVector<bool> searchSkips() const;
    void tellReplaceNotTicked(const QString &title);
    // The next match from the position on, read in blocks with progress on the window;
    // cancelled tells whether the user stopped it.
    CellSearch::Hit scan(WaitWindow &wait, const QString &text, const QVector<bool> &skip, int record, int field,
                         int position, bool *cancelled);
    QString searchFieldName() const;
    void clipboardCommand(int id);
    void emitSource();

    CDBConnection &m_connection;
    std::unique_ptr<Recordset> m_records;
    std::unique_ptr<Recordset> m_work;
    CGridCtrl *m_grid = nullptr;
    QWidget *m_findBar = nullptr;
    QLineEdit *m_number = nullptr;
    QLabel *m_count = nullptr;
    QLabel *m_filteredMark = nullptr;
    QHash<int, QAction *> m_commands;

    QString m_currentSql;
    QString m_unfilteredSql;
    QString m_tableName;
    QString m_sourceTable;
    Mode m_mode = TableView;
    int m_currentRecord = 0;
    bool m_readOnly = false;
    bool m_loaded = false;
    bool m_loading = false;
    bool m_widthsPending = false;
    QHash<int, int> m_savedWidths;
    LastLoad m_last;
    FindState m_find;
    std::unique_ptr<class SearchPrefilter> m_prefilter;
    QVector<int> m_prefilterSlots;  // field -> its place in the first pass, or -1
    int m_prefilterRecord = -1;     // the record whose row of the first pass is known
    int m_prefilterKey = -1;        // that row, or -2 when the first pass left it out
    std::vector<int> m_candidates;  // the records the first pass kept, when they are all to visit
    bool m_candidatesOnly = false;
};
