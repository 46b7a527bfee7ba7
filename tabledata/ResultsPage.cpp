/*
 * Shows an open recordset in a grid, either as one row per record (Table View) or as one row per
 * field of a single record (Single Record View), and drives the Table and Filter menus, the record
 * navigator and the find bar. The grid pulls every cell through cell(), which moves the single
 * shared Recordset to the record it needs. load() reshapes the grid for m_currentSql and restores
 * focus. Edits go back through writeCell or addNew/update. Filters and sorts rewrite the SQL with
 * SqlMerge and reopen it through applySql, while m_work only test-opens SQL typed into the source
 * box.
 */
#include "ResultsPage.h"

#include "CDBConnection.h"
#include "CGridCtrl.h"
#include "CellSearch.h"
#include "ChangingStatement.h"
#include "ColumnMath.h"
#include "ColumnWidths.h"
#include "CsvCommands.h"
#include "CustomZoomDialog.h"
#include "DialogService.h"
#include "EngineCursor.h"
#include "FieldTypes.h"
#include "FindReplaceDialog.h"
#include "Recordset.h"
#include "SettingsKey.h"
#include "SqlMerge.h"
#include "WaitWindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// A function-local static, so the handler set through setAdvancedFilterHandler is shared by every
// page; while it is empty advancedFilter shows a message instead.
ResultsPage::AdvancedFilterHandler &advancedFilterHandler()
{
    static ResultsPage::AdvancedFilterHandler handler;
    return handler;
}

// Shared the same way; while it is empty, runCommand falls back to CsvCommands::runResultsCommand.
ResultsPage::CsvHandler &csvHandler()
{
    static ResultsPage::CsvHandler handler;
    return handler;
}

const QString kError = QStringLiteral("Error!");
// Minimum pixel sizes; load raises the number column and row heights when the font needs more.
constexpr int kFixedColumnWidth = 18;
constexpr int kHeaderHeight = 17;
constexpr int kNameColumnWidth = 87;
constexpr int kSingleHeaderHeight = 10;
constexpr int kSingleRowHeight = 16;

// Defaults to an exclamation icon and an OK button, and returns the answer so that yes/no
// questions such as the delete confirmation can be checked.
MsgAnswer tell(const QString &text, const QString &title, MsgIcon icon = MsgIcon::Exclamation,
               MsgButtons buttons = MsgButtons::Ok)
{
    return DialogService::instance().messageBox(text, title, icon, buttons);
}

} // namespace

void ResultsPage::setAdvancedFilterHandler(AdvancedFilterHandler handler)
{
    advancedFilterHandler() = std::move(handler);
}

void ResultsPage::setCsvHandler(CsvHandler handler)
{
    csvHandler() = std::move(handler);
}

ResultsPage::ResultsPage(CDBConnection &connection, QWidget *parent)
    : QWidget(parent)
    , m_connection(connection)
    , m_records(std::make_unique<Recordset>(&connection))
    , m_work(std::make_unique<Recordset>(&connection))
{
    setProperty("helpAnchor", QStringLiteral("RESULTTAB"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_grid = new CGridCtrl(this);
    // The grid asks for each cell as it paints; the lambda captures this, which is why the
    // destructor clears it.
    m_grid->setCellSource([this](int row, int column) { return cell(row, column); });
    // The grid's Resize and Show events pass through eventFilter, so widths computed before the
    // layout can be fitted again once the grid has its real size.
    m_grid->installEventFilter(this);
    layout->addWidget(m_grid, 1);

    auto *navigator = new QWidget(this);
    buildNavigator(navigator);
    layout->addWidget(navigator);
    m_findBar = new QWidget(this);
    buildFindBar(m_findBar);
    m_findBar->hide();
    layout->addWidget(m_findBar);
    buildMenus();

    connect(m_grid, &CGridCtrl::cellEdited, this, &ResultsPage::cellEdited);
    connect(m_grid, &CGridCtrl::focusCellChanged, this, &ResultsPage::onFocusChanged);
    connect(m_grid, &CGridCtrl::columnResized, this, &ResultsPage::onColumnResized);
    // Only in single record view does moving past the grid's top or bottom edge step to the
    // neighbouring record; the sign of direction picks previous or next.
    connect(m_grid, &CGridCtrl::edgeReached, this, [this](int direction) {
        if (m_mode == SingleRecordView)
            stepRecord(direction);
    });
    // The page starts as an empty 1x1 grid with m_loaded false until showSql or showSource loads
    // something.
    showEmpty();
}

ResultsPage::~ResultsPage()
{
    // The grid outlives the recordset while the widget tree is taken down.
    m_loaded = false;
    m_grid->setCellSource(nullptr);
}

// ---- menus and bars ----

QAction *ResultsPage::addCommand(QMenu *menu, const QString &text, int id)
{
    // Each id maps to one action in m_commands and is also stored as the action's data; triggering
    // the action runs runCommand with that id.
    QAction *action = menu->addAction(text);
    action->setData(id);
    m_commands.insert(id, action);
    connect(action, &QAction::triggered, this, [this, id] { runCommand(id); });
    return action;
}

void ResultsPage::buildMenus()
{
    auto *table = new QMenu(QStringLiteral("Table"), this);
    QMenu *csv = table->addMenu(QStringLiteral("Import/Export"));
    addCommand(csv, QStringLiteral("Export results to CSV"), CmdExportCsv);
    addCommand(csv, QStringLiteral("Import from CSV to results"), CmdImportCsv);
    addCommand(table, QStringLiteral("Show/Edit SQL Source"), CmdSqlSource);
    table->addSeparator();
    addCommand(table, QStringLiteral("Cut"), CmdCut);
    addCommand(table, QStringLiteral("Copy"), CmdCopy);
    addCommand(table, QStringLiteral("Paste"), CmdPaste);
    addCommand(table, QStringLiteral("Clear"), CmdClear);
    table->addSeparator();
    addCommand(table, QStringLiteral("Add new record"), CmdAddNew);
    addCommand(table, QStringLiteral("Duplicate Record"), CmdDuplicate);
    addCommand(table, QStringLiteral("Delete record"), CmdDelete);
    addCommand(table, QStringLiteral("Find/Replace"), CmdFindReplace);
    addCommand(table, QStringLiteral("Hide Selected Column"), CmdHideColumn);
    addCommand(table, QStringLiteral("Show All Columns"), CmdShowAllColumns);
    QMenu *zoom = table->addMenu(QStringLiteral("Zoom"));
    // The Zoom submenu's own action is registered so that updateMenus can enable or disable the
    // whole submenu; it has no handler of its own.
    m_commands.insert(CmdZoomMenu, zoom->menuAction());
    addCommand(zoom, QStringLiteral("50%"), CmdZoom50);
    addCommand(zoom, QStringLiteral("75%"), CmdZoom75);
    addCommand(zoom, QStringLiteral("100%"), CmdZoom100);
    addCommand(zoom, QStringLiteral("125%"), CmdZoom125);
    addCommand(zoom, QStringLiteral("150%"), CmdZoom150);
    addCommand(zoom, QStringLiteral("Custom"), CmdZoomCustom);
    QMenu *math = table->addMenu(QStringLiteral("Math on Column"));
    addCommand(math, QStringLiteral("Sum"), CmdSum);
    addCommand(math, QStringLiteral("Average"), CmdAverage);
    addCommand(math, QStringLiteral("Min"), CmdMin);
    addCommand(math, QStringLiteral("Max"), CmdMax);
    table->addSeparator();
    addCommand(table, QStringLiteral("Refresh Table"), CmdRefresh);
    addCommand(table, QStringLiteral("Table View"), CmdTableView)->setCheckable(true);
    addCommand(table, QStringLiteral("Single Record View"), CmdSingleRecordView)->setCheckable(true);
    addCommand(table, QStringLiteral("Design View"), CmdDesignView);
    addAction(table->menuAction());

    auto *filterMenu = new QMenu(QStringLiteral("Filter"), this);
    // Filter kinds become ids CmdFilterFirst + kind, which runCommand decodes back; a separator
    // follows the six comparisons and comes before the pattern entries.
    for (int kind = 0; kind < FilterCommand::kKindCount; ++kind) {
        addCommand(filterMenu, FilterCommand::menuText(FilterCommand::Kind(kind)), CmdFilterFirst + kind);
        if (kind == FilterCommand::LessOrEqual)
            filterMenu->addSeparator();
    }
    filterMenu->addSeparator();
    addCommand(filterMenu, QStringLiteral("Sort Ascending"), CmdSortAscending);
    addCommand(filterMenu, QStringLiteral("Sort Descending"), CmdSortDescending);
    filterMenu->addSeparator();
    addCommand(filterMenu, QStringLiteral("Remove Filter"), CmdRemoveFilter);
    addCommand(filterMenu, QStringLiteral("Advanced Filter/Sort"), CmdAdvancedFilter);
    addAction(filterMenu->menuAction());
}

void ResultsPage::buildNavigator(QWidget *bar)
{
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(2, 2, 2, 2);
    // Helper for the navigator buttons; slot is any callable, connected to the button's clicked
    // signal.
    auto button = [this, bar, row](const QString &text, const QString &tip, auto slot) {
        auto *b = new QToolButton(bar);
        b->setText(text);
        b->setToolTip(tip);
        b->setAutoRaise(true);
        connect(b, &QToolButton::clicked, this, slot);
        row->addWidget(b);
        return b;
    };
    button(QStringLiteral("|<"), QStringLiteral("First record"), [this] { moveFirst(); });
    button(QStringLiteral("<"), QStringLiteral("Previous record"), [this] { movePrevious(); });
    m_number = new QLineEdit(bar);
    m_number->setMaximumWidth(90);
    m_number->setToolTip(QStringLiteral("Enter a record number to move to and press the OK button above"));
    // A number typed here and confirmed with Return moves to that record; text that is not a
    // number only restores the box.
    connect(m_number, &QLineEdit::returnPressed, this, [this] { goToRecordText(m_number->text()); });
    row->addWidget(m_number);
    m_count = new QLabel(bar);
    row->addWidget(m_count);
    button(QStringLiteral(">"), QStringLiteral("Next record"), [this] { moveNext(); });
    button(QStringLiteral(">|"), QStringLiteral("Last record"), [this] { moveLast(); });
    button(QStringLiteral(">*"), QStringLiteral("New record"), [this] { addNewRecord(); });
    row->addStretch(1);
    button(QStringLiteral("Delete"), QStringLiteral("Delete record"), [this] { deleteRecord(); });
}

void ResultsPage::buildFindBar(QWidget *bar)
{
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(2, 2, 2, 2);
    auto button = [this, bar, row](const QString &text, auto slot) {
        auto *b = new QToolButton(bar);
        b->setText(text);
        connect(b, &QToolButton::clicked, this, slot);
        row->addWidget(b);
    };
    button(QStringLiteral("Next"), [this] { findNext(); });
    button(QStringLiteral("Replace"), [this] { replace(); });
    button(QStringLiteral("Replace All"), [this] { replaceAll(); });
    button(QStringLiteral("!"), [this] { searchInfo(); });
    row->addStretch(1);
    // Closing the bar only hides it; m_find keeps the last hit.
    button(QStringLiteral("X"), [this] { m_findBar->hide(); });
}

QAction *ResultsPage::command(int id) const
{
    return m_commands.value(id, nullptr);
}

void ResultsPage::runCommand(int id)
{
    // Filter ids form one contiguous block and are handled before the switch.
    if (id >= CmdFilterFirst && id < CmdFilterFirst + FilterCommand::kKindCount) {
        filter(FilterCommand::Kind(id - CmdFilterFirst));
        return;
    }
    switch (id) {
    case CmdExportCsv:
    case CmdImportCsv:
        // A handler installed with setCsvHandler takes over both CSV commands.
        if (csvHandler())
            csvHandler()(this, id);
        else
            CsvCommands::runResultsCommand(this, id);
        break;
    case CmdSqlSource: editSqlSource(); break;
    case CmdCut:
    case CmdCopy:
    case CmdPaste:
    case CmdClear: clipboardCommand(id); break;
    case CmdDuplicate: duplicateRecord(); break;
    case CmdFindReplace: openFindDialog(); break;
    case CmdZoom50: setZoom(50); break;
    case CmdZoom75: setZoom(75); break;
    case CmdZoom100: setZoom(100); break;
    case CmdZoom125: setZoom(125); break;
    case CmdZoom150: setZoom(150); break;
    case CmdZoomCustom: customZoom(); break;
    case CmdSum:
    case CmdAverage:
    case CmdMin:
    case CmdMax: columnMath(id); break;
    case CmdRefresh: refresh(); break;
    case CmdTableView: setMode(TableView); break;
    case CmdSingleRecordView: setMode(SingleRecordView); break;
    // Design view is left to whoever listens for the signal, which is given the current table
    // name.
    case CmdDesignView: emit designViewRequested(m_tableName); break;
    case CmdHideColumn: hideSelectedColumn(); break;
    case CmdShowAllColumns: showAllColumns(); break;
    case CmdAddNew: addNewRecord(); break;
    case CmdDelete: deleteRecord(); break;
    case CmdSortAscending: sort(true); break;
    case CmdSortDescending: sort(false); break;
    case CmdRemoveFilter: removeFilter(); break;
    case CmdAdvancedFilter: advancedFilter(); break;
    default: break;
    }
}

void ResultsPage::updateMenus()
{
    // Hiding columns, zoom and Find/Replace only make sense in the grid of many records, so they
    // are disabled in single record view.
    const bool table = m_mode == TableView;
    if (QAction *a = command(CmdTableView))
        a->setChecked(table);
    if (QAction *a = command(CmdSingleRecordView))
        a->setChecked(!table);
    for (int id : {int(CmdHideColumn), int(CmdZoomMenu), int(CmdFindReplace)})
        if (QAction *a = command(id))
            a->setEnabled(table);
    // Show All Columns is enabled only while m_savedWidths records at least one column hidden
    // since the last load.
    if (QAction *a = command(CmdShowAllColumns))
        a->setEnabled(table && !m_savedWidths.isEmpty());
}

// ---- loading ----

void ResultsPage::showSql(const QString &sql, const QString &tableName)
{
    // The same SQL serves as both the current and the unfiltered text, and the present mode is
    // kept.
    showSource(sql, sql, tableName, m_mode);
}

void ResultsPage::showSource(const QString &currentSql, const QString &unfilteredSql,
                             const QString &tableName, Mode mode)
{
    m_currentSql = currentSql;
    // An empty unfiltered text means the current SQL has no filter, so the current SQL becomes the
    // base that Remove Filter returns to.
    m_unfilteredSql = unfilteredSql.isEmpty() ? currentSql : unfilteredSql;
    m_tableName = tableName;
    m_mode = mode;
    load(false);
}

bool ResultsPage::reload(const QString &sql)
{
    // Only the current SQL changes. The unfiltered base stays, so filters stack on it, and
    // sourceChanged is emitted even when the load fails.
    m_currentSql = sql;
    const bool ok = load(false);
    emitSource();
    return ok;
}

void ResultsPage::emitSource()
{
    emit sourceChanged(m_tableName, m_currentSql, m_unfilteredSql);
}

int ResultsPage::recordCount() const
{
    return m_records->isOpen() ? m_records->recordCount() : 0;
}

void ResultsPage::showEmpty()
{
    m_loaded = false;
    m_grid->setColumnCount(1);
    m_grid->setRowCount(1);
    updateNavigator();
    updateMenus();
}

bool ResultsPage::load(bool reopen)
{
    m_loading = true;
    // The recordset is reopened only when forced or when its SQL differs from m_currentSql, so a
    // mode switch reuses the records already open.
    if (reopen || !m_records->isOpen() || m_records->source() != m_currentSql) {
        if (!m_records->openQuietly(m_currentSql)) {
            m_loading = false;
            // The grid is emptied before the message; m_currentSql keeps the SQL that failed.
            showEmpty();
            tell(QStringLiteral("Cannot load recordset"), kError);
            return false;
        }
    }
    m_loaded = true;
    // Copied before this load overwrites m_last, so restoreFocus can compare the new load with the
    // previous one.
    const LastLoad previous = m_last;
    const int count = m_records->recordCount();
    const int fields = m_records->fieldCount();
    // Hidden columns are forgotten on every load: applyWidths gives each column its stored or
    // standard width again.
    m_savedWidths.clear();
    m_sourceTable = ColumnWidths(m_connection).sourceTable(m_currentSql);
    m_grid->setEditable(!m_readOnly);
    if (m_mode == TableView) {
        // Column 0 holds record numbers and row 0 the field names; the row after the last record
        // is the new-record row. For example, 10 records and 3 fields give 4 columns and 12 rows.
        m_grid->setColumnCount(fields + 1);
        m_grid->setRowCount(count + 2);
        // Wide enough for the largest number shown (count + 1, the new-record row) plus 8 pixels,
        // and never below 18.
        const int digits = fontMetrics().horizontalAdvance(QString::number(count + 1)) + 8;
        m_grid->setColumnWidth(0, qMax(kFixedColumnWidth, digits));
        m_grid->setRowHeight(0, qMax(kHeaderHeight, fontMetrics().height() + 6));
        m_grid->setRowHeight(1, qMax(kSingleRowHeight, fontMetrics().height() + 4));
        applyWidths();
    } else {
        // A current record out of range, such as after rows disappeared, falls back to the first
        // record.
        if (m_currentRecord < 0 || m_currentRecord >= count)
            m_currentRecord = 0;
        // Column 0 shows field names and column 1 the values; row 0 is an empty header row, and
        // each field takes one row below it.
        m_grid->setColumnCount(2);
        m_grid->setRowCount(fields + 1);
        m_grid->setColumnWidth(0, kNameColumnWidth);
        m_grid->setRowHeight(0, kSingleHeaderHeight);
        m_grid->setRowHeight(1, qMax(kSingleRowHeight, fontMetrics().height() + 4));
        fitSingleColumn();
    }
    m_grid->refreshCells();
    restoreFocus(previous);
    m_loading = false;
    // This load becomes the reference for the next restoreFocus; onFocusChanged keeps row and
    // column up to date afterwards.
    m_last.sql = m_currentSql;
    m_last.mode = m_mode;
    m_last.row = m_grid->focusRow();
    m_last.column = m_grid->focusColumn();
    updateMenus();
    updateNavigator();
    return true;
}

void ResultsPage::restoreFocus(const LastLoad &previous)
{
    const bool sameSql = previous.sql == m_currentSql;
    // With the same SQL and mode, and the old focus still inside the grid and off the headers, the
    // same cell is kept, as after a refresh.
    if (sameSql && previous.mode == m_mode && previous.row > 0 && previous.column > 0
        && previous.row < m_grid->rowCount() && previous.column < m_grid->columnCount()) {
        m_grid->setFocusCell(previous.row, previous.column);
    } else if (!sameSql) {
        m_currentRecord = 0;
        m_find.resetFound();
        m_grid->setFocusCell(1, 1);
    } else if (m_mode == TableView) {
        m_grid->setFocusCell(m_currentRecord + 1, qMax(1, previous.mode == TableView ? previous.column : 1));
    } else {
        m_grid->setFocusCell(1, 1);
    }
    // In table view the current record always follows the focused row.
    if (m_mode == TableView && m_grid->focusRow() > 0)
        m_currentRecord = m_grid->focusRow() - 1;
}

int ResultsPage::visibleWidth() const
{
    // The space left for data columns is the grid width minus both frames, the number column, a
    // scroll bar and 5 pixels, and it is never below 20.
    const int scrollBar = m_grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    return qMax(20, m_grid->width() - 2 * m_grid->frameWidth() - m_grid->columnWidth(0)
                        - scrollBar - 5);
}

int ResultsPage::zoomPercent() const
{
    SettingsKey key(QStringLiteral("TableView"));
    // Read from the settings on every call and clamped to 40..300 percent, with 100 when nothing
    // is stored.
    return qBound(40, key.readNumber(QStringLiteral("LastZoom"), 100), 300);
}

void ResultsPage::applyWidths()
{
    // Before the page is laid out the grid has a token size; the widths are limited to
    // the visible width again once it has its real one.
    m_widthsPending = !m_grid->isVisible();
    const int fields = m_records->fieldCount();
    const double zoom = zoomPercent() / 100.0;
    const int visible = visibleWidth();
    const int standard = m_grid->horizontalHeader()->defaultSectionSize();
    ColumnWidths widths(m_connection);
    for (int f = 0; f < fields; ++f) {
        const QString name = m_records->fieldName(f);
        const int stored = widths.width(m_sourceTable, name);
        // Stored widths are kept at 100% and scaled here; for example, a stored 120 at 75% gives
        // 90. Fields with no stored width start from the header's default section size.
        int width = int(std::lround((stored > 0 ? stored : standard) * zoom));
        // A lone field fills the whole visible width whatever is stored.
        if (fields == 1)
            width = visible;
        // No column is made wider than the visible width.
        m_grid->setColumnWidth(f + 1, qMin(width, visible));
    }
    widths.removeStale(m_sourceTable);
}

void ResultsPage::fitSingleColumn()
{
    if (!m_loaded)
        return;
    // In single record view the value column always fills the width. In table view only a lone
    // field is stretched, and only while its width is above 0, so a hidden lone column stays
    // hidden.
    if (m_mode == SingleRecordView)
        m_grid->setColumnWidth(1, visibleWidth());
    else if (m_records->fieldCount() == 1 && m_grid->columnWidth(1) > 0)
        m_grid->setColumnWidth(1, visibleWidth());
}

bool ResultsPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
        // Widths computed while the grid was hidden are worked out again once it is shown or
        // resized; applyWidths clears m_widthsPending when the grid is visible.
        if (m_widthsPending && m_loaded && m_mode == TableView && m_grid->isVisible())
            applyWidths();
        fitSingleColumn();
    }
    // Events are only observed, never consumed.
    return QWidget::eventFilter(watched, event);
}

// ---- cells ----

bool ResultsPage::isBooleanField(int field) const
{
    return m_records->fieldType(field) == FieldTypes::Boolean;
}

bool ResultsPage::recordExists(int record) const
{
    return m_loaded && record >= 0 && record < recordCount();
}

QString ResultsPage::fieldTextAt(int record, int field) const
{
    // Every read goes through moveTo on the one shared recordset. Records out of range, including
    // the new-record position, give empty text.
    if (!recordExists(record) || !m_records->moveTo(record))
        return QString();
    return m_records->fieldText(field);
}

CGridCell ResultsPage::cell(int row, int column) const
{
    if (!m_loaded)
        return CGridCell();
    if (m_mode == SingleRecordView) {
        // In single record view row 0 is the empty header row.
        if (row == 0)
            return CGridCell();
        const int field = row - 1;
        if (column == 0)
            return CGridCell(m_records->fieldName(field), true);
        // When the current record is the new-record position, Boolean fields show "-" and all
        // other fields are empty.
        if (!recordExists(m_currentRecord))
            return CGridCell(isBooleanField(field) ? QStringLiteral("-") : QString());
        if (!m_records->moveTo(m_currentRecord))
            return CGridCell();
        // Boolean fields show as check boxes, ticked only when the stored value is -1, with the
        // field text kept beside the state.
        if (isBooleanField(field))
            return CGridCell::checkBox(m_records->cursor()->value(field).toLongLong() == -1,
                                       m_records->fieldText(field));
        return CGridCell(m_records->fieldText(field));
    }
    if (row == 0)
        return column == 0 ? CGridCell() : CGridCell(m_records->fieldName(column - 1), true);
    const int record = row - 1;
    if (column == 0)
        return recordExists(record) ? CGridCell(QString::number(row), true)
                                    : CGridCell(QStringLiteral("*"), true);
    const int field = column - 1;
    // The new-record row uses the same "-" placeholder for Boolean fields.
    if (!recordExists(record))
        return CGridCell(isBooleanField(field) ? QStringLiteral("-") : QString());
    if (!m_records->moveTo(record))
        return CGridCell();
    if (isBooleanField(field))
        return CGridCell::checkBox(m_records->cursor()->value(field).toLongLong() == -1,
                                   m_records->fieldText(field));
    return CGridCell(m_records->fieldText(field));
}

// ---- focus and navigator ----

void ResultsPage::onFocusChanged(int row, int column)
{
    // Focus moves made by load itself are ignored; load sets m_last when it finishes.
    if (m_loading)
        return;
    if (m_mode == TableView && row > 0)
        m_currentRecord = row - 1;
    m_last.row = row;
    m_last.column = column;
    updateNavigator();
}

int ResultsPage::focusedRecord() const
{
    if (m_mode == SingleRecordView)
        return m_currentRecord;
    const int row = m_grid->focusRow();
    // Focus on the header row (row 0) keeps the stored current record.
    return row > 0 ? row - 1 : m_currentRecord;
}

int ResultsPage::focusedField() const
{
    if (!m_loaded)
        return -1;
    // The field is the focused column in table view and the focused row in single record view;
    // headers and the number column give -1.
    const int field = m_mode == TableView ? m_grid->focusColumn() - 1 : m_grid->focusRow() - 1;
    return field >= 0 && field < m_records->fieldCount() ? field : -1;
}

void ResultsPage::updateNavigator()
{
    const int count = recordCount();
    m_count->setText(QString::asprintf("of %d", count));
    if (!m_loaded)
        m_number->clear();
    else if (m_currentRecord >= count)
        m_number->setText(QStringLiteral("* (new)"));
    else
        m_number->setText(QString::number(m_currentRecord + 1));
}

QString ResultsPage::navigatorNumber() const
{
    return m_number->text();
}

QString ResultsPage::navigatorCount() const
{
    return m_count->text();
}

void ResultsPage::focusRecord(int record)
{
    if (!m_loaded)
        return;
    // Bounded by the count rather than count - 1, so focusRecord(recordCount()) lands on the
    // new-record row.
    record = qBound(0, record, recordCount());
    m_currentRecord = record;
    if (m_mode == TableView) {
        const int column = qMax(1, m_grid->focusColumn());
        m_grid->setFocusCell(record + 1, column);
    } else {
        // Single record view has no row per record, so the cells are repainted for the new current
        // record and focus is kept on a field row.
        m_grid->refreshCells();
        if (m_grid->focusRow() < 1)
            m_grid->setFocusCell(1, 1);
    }
    updateNavigator();
}

void ResultsPage::stepRecord(int direction)
{
    const int target = m_currentRecord + direction;
    // Allows a target equal to the count (the new record) but nothing past it or before the first
    // record.
    if (target < 0 || target > recordCount())
        return;
    m_currentRecord = target;
    m_grid->refreshCells();
    // Stepping forward lands on the first field and stepping back on the last field, so the
    // movement carries on across records.
    m_grid->setFocusCell(direction > 0 ? 1 : m_grid->rowCount() - 1, 1);
    updateNavigator();
}

void ResultsPage::moveFirst() { focusRecord(0); }
void ResultsPage::movePrevious() { focusRecord(qMax(0, m_currentRecord - 1)); }
// Next can reach the new-record row; Last stops on the last stored record, or on 0 when there are
// none.
void ResultsPage::moveNext() { focusRecord(qMin(recordCount(), m_currentRecord + 1)); }
void ResultsPage::moveLast() { focusRecord(qMax(0, recordCount() - 1)); }
void ResultsPage::addNewRecord() { focusRecord(recordCount()); }

void ResultsPage::goToRecord(int number)
{
    // Numbers outside 1..count move nothing and only rewrite the navigator text, which undoes what
    // was typed.
    if (number >= 1 && number <= recordCount())
        focusRecord(number - 1);
    else
        updateNavigator();
}

void ResultsPage::goToRecordText(const QString &text)
{
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    // Text that does not parse becomes 0, which is out of range.
    goToRecord(ok ? number : 0);
}

// ---- modes, refresh, SQL source ----

void ResultsPage::setMode(Mode mode)
{
    if (mode == m_mode)
        return;
    // When leaving table view, the focused row becomes the current record so single record view
    // opens on it.
    if (m_mode == TableView)
        m_currentRecord = focusedRecord();
    m_mode = mode;
    // With nothing loaded only the menu checks change, but modeChanged is still emitted.
    if (m_loaded)
        load(false);
    else
        updateMenus();
    emit modeChanged(int(m_mode));
}

void ResultsPage::refresh()
{
    // The forced reopen rereads the rows even though the SQL is unchanged.
    load(true);
}

void ResultsPage::editSqlSource()
{
    QString text = m_currentSql;
    // The box comes back, with the user's text kept, after a failed changing statement or SQL that
    // will not open; Cancel leaves the page as it was.
    while (true) {
        if (!DialogService::instance().inputBox(QStringLiteral("Show/Edit SQL Source"),
                                                QStringLiteral("Below is the SQL source of the table currently being shown."),
                                                text))
            return;
        // Text equal to the unfiltered SQL returns without reloading, and any filter stays in
        // place.
        if (text == m_unfilteredSql)
            return;
        // Statements that change data are run rather than opened; if one fails the box is shown
        // again.
        if (ChangingStatement::isChanging(m_connection, text)) {
            // Runs once and says what it did; the view shows its rows again, changed.
            if (!ChangingStatement::run(m_connection, text))
                continue;
            load(true);
            return;
        }
        // Only m_work test-opens the text, so a query that fails never replaces the records on
        // show.
        if (m_work->openQuietly(text))
            break;
        tell(QStringLiteral("Error in SQL source!"), kError);
    }
    m_work->close();
    // isFiltered is asked before m_currentSql changes. When no filter was on, the new text also
    // becomes the unfiltered base.
    const bool filtered = isFiltered();
    m_currentSql = text;
    if (!filtered)
        m_unfilteredSql = text;
    load(false);
    emitSource();
}

void ResultsPage::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    m_grid->setEditable(!readOnly);
}

// ---- editing ----

bool ResultsPage::writeCell(const QString &text, int record, int field)
{
    if (!recordExists(record) || !m_records->moveTo(record))
        return false;
    // Any failure cancels a pending edit, so the recordset is not left halfway through an update.
    if (!m_records->setField(field, text, true)) {
        if (m_records->editPending())
            m_records->cancelUpdate();
        return false;
    }
    if (!m_records->update()) {
        // The code is taken before cancelUpdate, so the message describes the update that failed.
        const int32_t code = m_records->lastError();
        m_records->cancelUpdate();
        tell(m_connection.interpretError(code) + QStringLiteral("\nRecord was not altered"), kError,
             MsgIcon::Stop);
        return false;
    }
    return true;
}

void ResultsPage::cellEdited(int row, int column, const QString &edited)
{
    if (m_readOnly || !m_loaded)
        return;
    // Table view maps row and column to record and field; single record view uses the current
    // record and takes the row as the field.
    const int record = m_mode == TableView ? row - 1 : m_currentRecord;
    const int field = m_mode == TableView ? column - 1 : row - 1;
    if (field < 0 || field >= m_records->fieldCount() || record < 0)
        return;
    // An editor closed without a change (as after a search) writes nothing: a write
    // would only round the value through its display text.
    if (recordExists(record) && edited == fieldTextAt(record, field))
        return;
    QString text = edited;
    // For Boolean fields the connection's true and false words, in any letter case, are stored as
    // -1 and 0; other text is passed on as typed.
    if (isBooleanField(field)) {
        if (text.compare(m_connection.trueText(), Qt::CaseInsensitive) == 0)
            text = QStringLiteral("-1");
        else if (text.compare(m_connection.falseText(), Qt::CaseInsensitive) == 0)
            text = QStringLiteral("0");
    }
    if (recordExists(record)) {
        writeCell(text, record, field);
        m_grid->refreshCell(row, column);
        return;
    }
    // Leaving the new-record row empty adds no record.
    if (text.isEmpty())
        return;
    // The count before the add lets recordAdded tell whether the new record shows up in the open
    // recordset.
    const int before = recordCount();
    if (!m_records->addNew())
        return;
    if (!m_records->setField(field, text, true)) {
        m_records->cancelUpdate();
        m_grid->refreshCell(row, column);
        return;
    }
    if (!m_records->update()) {
        const int32_t code = m_records->lastError();
        m_records->cancelUpdate();
        tell(m_connection.interpretError(code) + QStringLiteral("\nRecord was not altered"), kError,
             MsgIcon::Stop);
        m_grid->refreshCell(row, column);
        return;
    }
    // The grid is still closing its editor: reshape it once that is done.
    QMetaObject::invokeMethod(this, [this, row, column, before] { recordAdded(row, column, before); },
                              Qt::QueuedConnection);
}

void ResultsPage::recordAdded(int row, int column, int countBefore)
{
    // If the count did not grow, the recordset is reopened so the new row appears. Otherwise the
    // grid gains a row (the new-record row stays last) and the widths are applied again.
    if (recordCount() <= countBefore) {
        reopenKeepingFocus();
    } else if (m_mode == TableView) {
        m_grid->setRowCount(recordCount() + 2);
        applyWidths();
        m_grid->setFocusCell(row, column);
    } else {
        m_grid->refreshCells();
    }
    updateNavigator();
}

bool ResultsPage::reopenKeepingFocus()
{
    const int row = m_grid->focusRow();
    const int column = m_grid->focusColumn();
    const int record = m_currentRecord;
    // Reopens with a forced load, then puts focus back as close as the new shape allows.
    if (!load(true))
        return false;
    if (m_mode == TableView) {
        // The row is clamped to the grid's last row, such as after a delete shrinks it by one.
        m_grid->setFocusCell(qMin(row, m_grid->rowCount() - 1), column);
    } else {
        // May equal the count, which is the new-record position.
        m_currentRecord = qMin(record, recordCount());
        m_grid->refreshCells();
        m_grid->setFocusCell(qMax(1, row), 1);
    }
    m_last.row = m_grid->focusRow();
    m_last.column = m_grid->focusColumn();
    updateNavigator();
    return true;
}

void ResultsPage::duplicateRecord()
{
    const int record = focusedRecord();
    if (m_readOnly || !recordExists(record) || !m_records->moveTo(record))
        return;
    EngineCursor *cursor = m_records->cursor();
    // The values are copied before addNew so that the new record can be filled from them.
    QVector<QVariant> values;
    for (int f = 0; f < m_records->fieldCount(); ++f)
        values << cursor->value(f);
    if (!m_records->addNew())
        return;
    bool ok = true;
    // setValue returns 0 on success; the first failure stops the loop and goes to the shared error
    // path.
    for (int f = 0; f < values.size() && ok; ++f)
        ok = cursor->setValue(f, values.at(f)) == 0;
    if (!ok || !m_records->update()) {
        const int32_t code = m_records->lastError();
        m_records->cancelUpdate();
        tell(m_connection.interpretError(code) + QStringLiteral("\nRecord was not altered"), kError,
             MsgIcon::Stop);
        return;
    }
    // Taken before the reopen, the bookmark finds the copy in the reloaded rows; without it the
    // focus goes to the last record.
    const qint64 added = m_records->bookmark();
    const int column = m_grid->focusColumn();
    if (!load(true))
        return;
    int target = recordCount() - 1;
    if (added >= 0 && m_records->moveToBookmark(added))
        target = m_records->position();
    m_currentRecord = target;
    if (m_mode == TableView)
        m_grid->setFocusCell(target + 1, qMax(1, column));
    else
        m_grid->refreshCells();
    updateNavigator();
}

void ResultsPage::deleteRecord()
{
    const int record = focusedRecord();
    if (m_readOnly || !recordExists(record))
        return;
    // Anything other than Yes cancels the delete.
    if (tell(QStringLiteral("Are you sure you want to delete the current record?"),
             QStringLiteral("Delete record?"), MsgIcon::Question, MsgButtons::YesNo)
        != MsgAnswer::Yes)
        return;
    if (!m_records->moveTo(record) || !m_records->deleteCurrent()) {
        tell(QStringLiteral("Record could not be deleted!\n\n")
                 + m_connection.interpretError(m_records->lastError()),
             kError, MsgIcon::Stop);
        return;
    }
    // The reopen keeps the focused cell, and the clamp handles deleting the last row.
    reopenKeepingFocus();
}

// ---- columns and zoom ----

void ResultsPage::hideSelectedColumn()
{
    if (m_mode != TableView || !m_loaded)
        return;
    const int columns = m_grid->columnCount();
    int visible = 0;
    // Hidden columns have width 0, so this counts the data columns still visible.
    for (int c = 1; c < columns; ++c)
        visible += m_grid->columnWidth(c) > 0 ? 1 : 0;
    // Refused when only one visible column is left.
    if (visible < 2) {
        tell(QStringLiteral("Must have at least one column visible."), QStringLiteral("Cannot hide column."));
        return;
    }
    // The selected column comes first; without a selection the focused column is used.
    int column = m_grid->selectedColumn();
    if (column < 1)
        column = m_grid->focusColumn();
    if (column < 1 || m_grid->columnWidth(column) == 0)
        return;
    // Keyed by grid column, so Show All Columns can give the column its width back.
    m_savedWidths.insert(column, m_grid->columnWidth(column));
    m_grid->setColumnWidth(column, 0);
    int target = -1;
    // Focus moves to the nearest visible column on the right, and otherwise on the left; the count
    // check above ensures one exists.
    for (int c = column + 1; c < columns && target < 0; ++c)
        if (m_grid->columnWidth(c) > 0)
            target = c;
    for (int c = column - 1; c >= 1 && target < 0; --c)
        if (m_grid->columnWidth(c) > 0)
            target = c;
    m_grid->setFocusCell(qMax(1, m_grid->focusRow()), target);
    updateMenus();
}

void ResultsPage::showAllColumns()
{
    for (int c = 1; c < m_grid->columnCount(); ++c) {
        if (m_grid->columnWidth(c) != 0)
            continue;
        // Columns hidden by Hide Selected Column get their saved width back.
        if (m_savedWidths.contains(c))
            m_grid->setColumnWidth(c, m_savedWidths.value(c));
        else
            m_grid->resizeColumnToContents(c - 1);
    }
    m_savedWidths.clear();
    updateMenus();
}

void ResultsPage::setZoom(int percent)
{
    SettingsKey key(QStringLiteral("TableView"));
    // The value is stored clamped to 40..300 and read by every page, but only this page applies it
    // at once, and only in a loaded table view.
    key.writeNumber(QStringLiteral("LastZoom"), qBound(40, percent, 300));
    if (m_mode == TableView && m_loaded) {
        // Applying the widths again shows every column, so the saved widths of hidden columns are
        // dropped.
        m_savedWidths.clear();
        applyWidths();
        updateMenus();
    }
}

void ResultsPage::customZoom()
{
    CustomZoomDialog dialog(zoomPercent(), this);
    if (dialog.exec() == QDialog::Accepted)
        setZoom(dialog.percent());
}

void ResultsPage::onColumnResized(int column, int width)
{
    if (m_mode != TableView || !m_loaded || column < 1 || width <= 0)
        return;
    // Stored at 100%, so the zoom applies to it once when it is read back.
    const int pixels = int(std::lround(width * 100.0 / zoomPercent()));
    ColumnWidths(m_connection).store(m_sourceTable, m_records->fieldName(column - 1), pixels);
}

// ---- clipboard ----

void ResultsPage::clipboardCommand(int id)
{
    // While a cell editor is open the commands act on its text, and Clear deletes the editor's
    // selection.
    if (QLineEdit *editor = m_grid->editor()) {
        switch (id) {
        case CmdCut: editor->cut(); break;
        case CmdCopy: editor->copy(); break;
        case CmdPaste: editor->paste(); break;
        default: editor->del(); break;
        }
        return;
    }
    const int row = m_grid->focusRow();
    const int column = m_grid->focusColumn();
    if (row < 1 || column < 1)
        return;
    // Cut copies the whole cell text the same way as Copy and leaves the cell as it is.
    if (id == CmdCut || id == CmdCopy) {
        const int field = focusedField();
        if (field >= 0)
            QApplication::clipboard()->setText(fieldTextAt(focusedRecord(), field));
    } else if (id == CmdPaste) {
        // Paste goes through cellEdited, so it follows the same Boolean, read-only and new-record
        // rules as typing.
        cellEdited(row, column, QApplication::clipboard()->text());
    }
}

// ---- filters ----

bool ResultsPage::applySql(const QString &sql, bool filterMessage, std::unique_ptr<WaitWindow> wait)
{
    // The old SQL is kept so that a failed open can put the previous records back.
    const QString old = m_records->source();
    m_records->close();
    const bool opened = m_records->openQuietly(sql);
    // Releasing the unique_ptr closes the wait window before any message is shown.
    wait.reset(); // closed before any message
    if (!opened) {
        if (filterMessage)
            tell(QStringLiteral("Invalid filter value entered. [%1]").arg(sql), QStringLiteral("Cannot Filter"));
        else
            tell(QStringLiteral("Cannot load recordset"), kError);
        m_records->openQuietly(old);
        return false;
    }
    // reload makes sql current, keeps the unfiltered base and emits sourceChanged.
    reload(sql);
    return true;
}

void ResultsPage::filter(FilterCommand::Kind kind)
{
    const int field = focusedField();
    if (field < 0)
        return;
    const QString error = FilterCommand::typeError(kind, m_records->fieldType(field));
    if (!error.isEmpty()) {
        tell(error, kError);
        return;
    }
    const QString name = m_records->fieldName(field);
    QString value;
    // The default answer is the editor's text while a cell is being edited, and otherwise the
    // focused cell's stored text.
    if (QLineEdit *editor = m_grid->editor())
        value = editor->text();
    else
        value = fieldTextAt(focusedRecord(), field);
    QString connector = QStringLiteral("and");
    if (!DialogService::instance().inputBoxWithChoice(
            QStringLiteral("Filter"), FilterCommand::prompt(kind, name), value,
            {QStringLiteral("and"), QStringLiteral("or")}, connector))
        return;
    if (connector != QLatin1String("or"))
        connector = QStringLiteral("and");
    auto wait = DialogService::instance().showWait(QStringLiteral("Filtering table"),
                                                   QStringLiteral("Please wait..."));
    // The condition is merged into the recordset's own SQL, so successive filters pile up, joined
    // by the chosen word.
    const QString merged = SqlMerge::mergeWhere(m_records->source(),
                                                FilterCommand::condition(kind, name, value), connector);
    applySql(merged, true, std::move(wait));
}

void ResultsPage::sort(bool ascending)
{
    const int field = focusedField();
    if (field < 0)
        return;
    const QString clause = QStringLiteral("[%1] ").arg(m_records->fieldName(field))
        + (ascending ? QStringLiteral("ASC") : QStringLiteral("DESC"));
    // Sorting starts from m_currentSql, so any filter is kept.
    applySql(SqlMerge::mergeOrderBy(m_currentSql, clause), false);
}

void ResultsPage::removeFilter()
{
    // There is nothing to remove only when nothing is loaded and no SQL has been set.
    if (!m_loaded && m_currentSql.isEmpty())
        return;
    reload(m_unfilteredSql);
}

void ResultsPage::advancedFilter()
{
    if (!advancedFilterHandler()) {
        tell(QStringLiteral("Advanced Filter/Sort needs the query builder, which is not available yet."),
             QStringLiteral("Advanced Filter/Sort"), MsgIcon::Information);
        return;
    }
    QString result;
    // A handler that returns true with empty SQL changes nothing.
    if (advancedFilterHandler()(this, m_connection, m_currentSql, result) && !result.isEmpty())
        applySql(result, false);
}

// ---- find and replace ----

bool ResultsPage::isFindBarVisible() const
{
    return !m_findBar->isHidden();
}

QString ResultsPage::searchFieldName() const
{
    // FindState numbers fields from 1; 0 or a number past the last field means all columns.
    if (m_find.field > 0 && m_find.field <= m_records->fieldCount())
        return m_records->fieldName(m_find.field - 1);
    return QStringLiteral("all columns");
}

void ResultsPage::openFindDialog()
{
    if (m_mode != TableView || !m_loaded)
        return;
    FindState state = m_find;
    if (QLineEdit *editor = m_grid->editor()) {
        const int field = focusedField();
        // For a Boolean cell the whole editor text becomes the default find text; for other cells
        // only the selected text does.
        state.findText = field >= 0 && isBooleanField(field) ? editor->text() : editor->selectedText();
    }
    QStringList names;
    for (int f = 0; f < m_records->fieldCount(); ++f)
        names << m_records->fieldName(f);
    FindReplaceDialog dialog(state, names, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    find(dialog.state());
}

void ResultsPage::find(const FindState &state)
{
    if (m_mode != TableView || !m_loaded)
        return;
    m_grid->commitEditor();
    // A change of text, field, case or whole-word option starts a new search and forgets the last
    // hit; a change of direction or replacement alone does not.
    const bool fresh = state.findText != m_find.findText || state.field != m_find.field
        || state.matchCase != m_find.matchCase || state.wholeWords != m_find.wholeWords;
    m_find.findText = state.findText;
    m_find.replaceText = state.replaceText;
    m_find.fromTop = state.fromTop;
    m_find.field = state.field;
    m_find.matchCase = state.matchCase;
    m_find.wholeWords = state.wholeWords;
    m_find.replacing = state.replacing;
    if (fresh)
        m_find.resetFound();
    m_findBar->show();
    search(false);
}

void ResultsPage::findNext()
{
    search(false);
}

void ResultsPage::search(bool fromStart)
{
    if (m_mode != TableView || !m_loaded || m_find.findText.isEmpty())
        return;
    m_grid->commitEditor();
    const int startRow = m_grid->focusRow();
    const int startColumn = m_grid->focusColumn();
    int record = 0;
    int field = 0;
    int position = 0;
    // "From Top" applies once: it is cleared, so the next Next continues from the hit.
    if (m_find.fromTop || fromStart) {
        m_find.fromTop = false;
    } else {
        record = qMax(0, startRow - 1);
        field = qMax(0, startColumn - 1);
        // If the focus is still on the last hit, the search resumes after it. For example, a hit
        // at 4 for "ab" with more in the cell continues at 6; without more it continues at the
        // next field.
        if (m_find.found && record == m_find.foundRecord && field == m_find.foundField) {
            if (m_find.moreInCell)
                position = m_find.foundPosition + m_find.findText.size();
            else
                ++field;
        }
    }
    QVector<bool> hidden;
    // Hidden columns (width 0) are flagged so the search passes over them.
    for (int f = 0; f < m_records->fieldCount(); ++f)
        hidden << (m_grid->columnWidth(f + 1) == 0);
    CellSearch::Hit hit;
    {
        auto wait = DialogService::instance().showWait(
            QStringLiteral("Please wait..."),
            QStringLiteral("Looking for value \"%1\" in column:\n%2").arg(m_find.findText, searchFieldName()));
        hit = CellSearch::find(m_find, recordCount(), m_records->fieldCount(),
                               [this](int r, int f) { return fieldTextAt(r, f); },
                               record, field, position, hidden);
    }
    if (!hit.isValid()) {
        m_find.resetFound();
        tell(QStringLiteral("No more instances of search text found"), QStringLiteral("!"),
             MsgIcon::Information);
        // With no hit the focus goes back to where the search started.
        if (startRow > 0 && startColumn > 0)
            m_grid->setFocusCell(startRow, startColumn);
        return;
    }
    m_find.found = true;
    m_find.foundRecord = hit.record;
    m_find.foundField = hit.field;
    m_find.foundPosition = hit.position;
    m_find.moreInCell = hit.moreInCell;
    m_grid->setFocusCell(hit.record + 1, hit.field + 1);
    // The hit is shown selected in an open editor, except in Boolean fields and on read-only
    // pages, where only the cell is focused.
    if (!isBooleanField(hit.field) && !m_readOnly && m_grid->editCell(hit.record + 1, hit.field + 1))
        m_grid->setEditorSelection(hit.position, m_find.findText.size());
}

void ResultsPage::replace()
{
    const int record = m_grid->focusRow() - 1;
    const int field = m_grid->focusColumn() - 1;
    // If the focus has left the last hit, Replace only searches, so the user sees what would be
    // replaced first.
    if (!m_find.found || record != m_find.foundRecord || field != m_find.foundField) {
        search(false);
        return;
    }
    if (m_grid->isEditing()) {
        // The editor would hand its (unchanged) text back over the replacement.
        if (QLineEdit *editor = m_grid->editor())
            editor->setText(fieldTextAt(record, field));
        m_grid->commitEditor();
    }
    const QString text = fieldTextAt(record, field);
    const int at = m_find.foundPosition;
    // For example, "abcab" with "ab" found at 3 and "x" as the replacement becomes "abcx".
    const QString replaced = text.left(at) + m_find.replaceText + text.mid(at + m_find.findText.size());
    if (!writeCell(replaced, record, field))
        return;
    m_grid->refreshCell(record + 1, field + 1);
    const QString shown = fieldTextAt(record, field);
    // The position shifts by the difference in length, and moreInCell looks for another match
    // after the inserted text in the value as it is shown after the write.
    m_find.foundPosition = at + m_find.replaceText.size() - m_find.findText.size();
    m_find.moreInCell = CellSearch::match(shown, m_find.findText, m_find.matchCase, m_find.wholeWords,
                                          at + m_find.replaceText.size())
        >= 0;
    search(false);
}

void ResultsPage::replaceAll()
{
    if (m_mode != TableView || !m_loaded || m_find.findText.isEmpty())
        return;
    m_grid->commitEditor();
    int record = 0;
    int field = 0;
    // Replace All starts from the last hit when there is one, and otherwise from the first record
    // and field.
    if (m_find.found) {
        record = m_find.foundRecord;
        field = m_find.foundField;
    }
    QVector<bool> hidden;
    for (int f = 0; f < m_records->fieldCount(); ++f)
        hidden << (m_grid->columnWidth(f + 1) == 0);
    int total = 0;
    int lastRecord = -1;
    int lastField = -1;
    {
        auto wait = DialogService::instance().showWait(
            QStringLiteral("Please wait..."),
            QStringLiteral("Looking for all values \"%1\" in column:\n%2\nand replacing with the value %3")
                .arg(m_find.findText, searchFieldName(), m_find.replaceText));
        while (true) {
            const CellSearch::Hit hit = CellSearch::find(
                m_find, recordCount(), m_records->fieldCount(),
                [this](int r, int f) { return fieldTextAt(r, f); }, record, field, 0, hidden);
            if (!hit.isValid())
                break;
            int count = 0;
            // Every match in a hit cell is replaced in one write, and count receives how many
            // there were.
            const QString replaced = CellSearch::replaceAll(fieldTextAt(hit.record, hit.field), m_find.findText,
                                                            m_find.replaceText, m_find.matchCase,
                                                            m_find.wholeWords, &count);
            // A failed write stops the loop; the cells already written stay changed.
            if (!writeCell(replaced, hit.record, hit.field))
                break;
            total += count;
            lastRecord = hit.record;
            lastField = hit.field;
            record = hit.record;
            // The next search starts at the following field, so a replacement that itself contains
            // the find text is not matched again in the same cell.
            field = hit.field + 1;
        }
    }
    m_grid->refreshCells();
    // The found state is reset because the replacements moved the text.
    m_find.resetFound();
    if (lastRecord >= 0)
        m_grid->setFocusCell(lastRecord + 1, lastField + 1);
    tell(QString::asprintf("%d replacement(s) made in table", total), QStringLiteral("Replace All"),
         MsgIcon::Information);
}

void ResultsPage::searchInfo()
{
    QString text = QStringLiteral("Find text: \n%1\n\n").arg(m_find.findText);
    // The replacement is listed only while "Replace With..." is ticked.
    if (m_find.replacing)
        text = QStringLiteral("%1Replace text: \n%2\n\n").arg(text, m_find.replaceText);
    text = QStringLiteral("%1Searching in Field: \n%2\n\n").arg(text, searchFieldName());
    tell(text, QStringLiteral("Search Info"), MsgIcon::Information);
}

// ---- column math ----

void ResultsPage::columnMath(int id)
{
    const int field = focusedField();
    if (field < 0)
        return;
    const QString name = m_records->fieldName(field);
    switch (id) {
    case CmdSum: ColumnMath::sum(name, *m_records, true); break;
    case CmdAverage: ColumnMath::average(name, *m_records, true); break;
    case CmdMin:
    case CmdMax: {
        int found = -1;
        ColumnMath::minMax(name, id == CmdMin ? ColumnMath::Min : ColumnMath::Max, *m_records, true, &found);
        // When a record holds the minimum or maximum, the focus moves to it: to its cell in table
        // view, or to the record itself in single record view.
        if (found >= 0) {
            if (m_mode == TableView) {
                m_grid->setFocusCell(found + 1, field + 1);
            } else {
                m_currentRecord = found;
                m_grid->refreshCells();
            }
            updateNavigator();
        }
        break;
    }
    default: break;
    }
}
