#include "ResultsPage.h"

#include "CDBConnection.h"
#include "CGridCtrl.h"
#include "CellSearch.h"
#include "ChangingStatement.h"
#include "ColumnMath.h"
#include "ColumnWidths.h"
#include "CsvCommands.h"
#include "CustomZoomDialog.h"
#include "DateZoomDialog.h"
#include "DialogService.h"
#include "EngineCursor.h"
#include "EngineDatabase.h"
#include "FieldTypes.h"
#include "FilterQuestion.h"
#include "FindReplaceDialog.h"
#include "Recordset.h"
#include "ValueConverter.h"
#include "SearchPrefilter.h"
#include "SettingsKey.h"
#include "TextZoomDialog.h"
#include "SqlMerge.h"
#include "WaitWindow.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>

#include <algorithm>
#include <QScrollBar>
#include <QSet>
#include <QShortcut>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

ResultsPage::AdvancedFilterHandler &advancedFilterHandler()
{
    static ResultsPage::AdvancedFilterHandler handler;
    return handler;
}

ResultsPage::CsvHandler &csvHandler()
{
    static ResultsPage::CsvHandler handler;
    return handler;
}

const QString kError = QStringLiteral("Error!");

// The Zoom menu's entries; percent 0 is Custom.
const struct {
    const char *text;
    int command;
    int percent;
} kZoomEntries[] = {{"50%", ResultsPage::CmdZoom50, 50},   {"75%", ResultsPage::CmdZoom75, 75},
                    {"100%", ResultsPage::CmdZoom100, 100}, {"125%", ResultsPage::CmdZoom125, 125},
                    {"150%", ResultsPage::CmdZoom150, 150}, {"Custom", ResultsPage::CmdZoomCustom, 0}};

// Limits of a column's width fitted to its contents, at 100%.
constexpr int kFittedMinimum = 40;
constexpr int kFittedMaximum = 300;
// The rows measured when the grid has no height yet to tell how many show.
constexpr int kMeasuredRows = 30;
// Find and Replace All tell their progress (and take a Cancel) after this many records
// searched, and Replace All after this many cells replaced.
constexpr int kSearchBlock = 20000;
constexpr int kReplaceProgressCells = 500;
constexpr int kFixedColumnWidth = 18;
constexpr int kHeaderHeight = 17;
constexpr int kNameColumnWidth = 87;
constexpr int kSingleHeaderHeight = 10;
constexpr int kSingleRowHeight = 16;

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
    m_grid->setCellSource([this](int row, int column) { return cell(row, column); });
    m_grid->installEventFilter(this);
    m_grid->setHeaderClickSorts(true);
    layout->addWidget(m_grid, 1);
    // Whoever focuses the page means the grid: keys work as soon as a table opens.
    setFocusProxy(m_grid);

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
    connect(m_grid, &CGridCtrl::edgeReached, this, [this](int direction) {
        if (m_mode == SingleRecordView)
            stepRecord(direction);
    });
    connect(m_grid, &CGridCtrl::clearRequested, this, [this] { runCommand(CmdClear); });
    connect(m_grid, &CGridCtrl::headerClicked, this, [this](int column) { sortByHeader(column); });
    QMenu *headerMenu = m_grid->headerMenu();
    headerMenu->addSeparator();
    connect(headerMenu->addAction(QStringLiteral("Sort Ascending")), &QAction::triggered, this,
            [this] { sortField(m_grid->headerMenuColumn() - 1, true); });
    connect(headerMenu->addAction(QStringLiteral("Sort Descending")), &QAction::triggered, this,
            [this] { sortField(m_grid->headerMenuColumn() - 1, false); });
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
    // The key is the page's own (below); the menu only names it.
    QAction *enlarge = addCommand(table, QStringLiteral("Enlarge Cell..."), CmdEnlargeCell);
    enlarge->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F2));
    enlarge->setShortcutContext(Qt::WidgetShortcut);
    auto *enlargeKey = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F2), this);
    enlargeKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(enlargeKey, &QShortcut::activated, this, [this] { enlargeCell(); });
    addCommand(table, QStringLiteral("Hide Selected Column"), CmdHideColumn);
    addCommand(table, QStringLiteral("Show All Columns"), CmdShowAllColumns);
    QMenu *zoom = table->addMenu(QStringLiteral("Zoom"));
    m_commands.insert(CmdZoomMenu, zoom->menuAction());
    auto *zoomLevels = new QActionGroup(this);
    for (const auto &entry : kZoomEntries) {
        QAction *action = addCommand(zoom, QString::fromLatin1(entry.text), entry.command);
        action->setCheckable(true);
        zoomLevels->addAction(action);
    }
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
    connect(m_number, &QLineEdit::returnPressed, this, [this] { goToRecordText(m_number->text()); });
    row->addWidget(m_number);
    m_count = new QLabel(bar);
    row->addWidget(m_count);
    button(QStringLiteral(">"), QStringLiteral("Next record"), [this] { moveNext(); });
    button(QStringLiteral(">|"), QStringLiteral("Last record"), [this] { moveLast(); });
    button(QStringLiteral(">*"), QStringLiteral("New record"), [this] { addNewRecord(); });
    m_filteredMark = new QLabel(QStringLiteral("Filtered"), bar);
    m_filteredMark->setToolTip(QStringLiteral("The rows shown are filtered or sorted; Filter > Remove Filter shows all"));
    QFont bold = m_filteredMark->font();
    bold.setBold(true);
    m_filteredMark->setFont(bold);
    m_filteredMark->setStyleSheet(QStringLiteral("QLabel { color: palette(highlighted-text); background: palette(highlight);"
                                                 " padding: 1px 6px; border-radius: 3px; }"));
    m_filteredMark->hide();
    row->addWidget(m_filteredMark);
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
    button(QStringLiteral("X"), [this] { m_findBar->hide(); });
}

QAction *ResultsPage::command(int id) const
{
    return m_commands.value(id, nullptr);
}

void ResultsPage::runCommand(int id)
{
    if (id >= CmdFilterFirst && id < CmdFilterFirst + FilterCommand::kKindCount) {
        filter(FilterCommand::Kind(id - CmdFilterFirst));
        return;
    }
    switch (id) {
    case CmdExportCsv:
    case CmdImportCsv:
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
    case CmdEnlargeCell: enlargeCell(); break;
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
    const bool table = m_mode == TableView;
    if (QAction *a = command(CmdTableView))
        a->setChecked(table);
    if (QAction *a = command(CmdSingleRecordView))
        a->setChecked(!table);
    for (int id : {int(CmdHideColumn), int(CmdZoomMenu), int(CmdFindReplace)})
        if (QAction *a = command(id))
            a->setEnabled(table);
    if (QAction *a = command(CmdShowAllColumns))
        a->setEnabled(table && !m_savedWidths.isEmpty());
    const int zoom = zoomPercent();
    bool fixed = false;
    for (const auto &entry : kZoomEntries) {
        if (entry.percent == zoom) {
            command(entry.command)->setChecked(true);
            fixed = true;
        }
    }
    if (!fixed)
        command(CmdZoomCustom)->setChecked(true);
    m_filteredMark->setVisible(m_loaded && isFiltered());
}

// ---- loading ----

void ResultsPage::showSql(const QString &sql, const QString &tableName)
{
    showSource(sql, sql, tableName, m_mode);
}

void ResultsPage::showSource(const QString &currentSql, const QString &unfilteredSql,
                             const QString &tableName, Mode mode)
{
    m_currentSql = currentSql;
    m_unfilteredSql = unfilteredSql.isEmpty() ? currentSql : unfilteredSql;
    m_tableName = tableName;
    m_mode = mode;
    load(false);
}

bool ResultsPage::reload(const QString &sql)
{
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
    if (reopen || !m_records->isOpen() || m_records->source() != m_currentSql) {
        if (!m_records->openQuietly(m_currentSql)) {
            m_loading = false;
            showEmpty();
            tell(QStringLiteral("Cannot load recordset"), kError);
            return false;
        }
    }
    m_loaded = true;
    const LastLoad previous = m_last;
    const int count = m_records->recordCount();
    const int fields = m_records->fieldCount();
    m_savedWidths.clear();
    m_sourceTable = ColumnWidths(m_connection).sourceTable(m_currentSql);
    m_grid->setEditable(!m_readOnly);
    if (m_mode == TableView) {
        m_grid->setColumnCount(fields + 1);
        m_grid->setRowCount(count + 2);
        m_grid->refreshCells();
        applyZoom();
    } else {
        if (m_currentRecord < 0 || m_currentRecord >= count)
            m_currentRecord = 0;
        m_grid->setColumnCount(2);
        m_grid->setRowCount(fields + 1);
        m_grid->refreshCells();
        m_grid->setTextScale(1.0);
        m_grid->setColumnWidth(0, qMax(kNameColumnWidth, nameColumnWidth()));
        m_grid->setRowHeight(0, qMax(kSingleHeaderHeight, m_grid->textHeaderHeight()));
        m_grid->setRowHeight(1, qMax(kSingleRowHeight, m_grid->textRowHeight()));
        fitSingleColumn();
    }
    showSortMarks();
    restoreFocus(previous);
    m_loading = false;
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
    if (m_mode == TableView && m_grid->focusRow() > 0)
        m_currentRecord = m_grid->focusRow() - 1;
}

int ResultsPage::visibleWidth() const
{
    const int scrollBar = m_grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    return qMax(20, m_grid->width() - 2 * m_grid->frameWidth() - m_grid->columnWidth(0)
                        - scrollBar - 5);
}

int ResultsPage::zoomPercent() const
{
    SettingsKey key(QStringLiteral("TableView"));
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
    ColumnWidths widths(m_connection);
    const int measuredRows = m_grid->isVisible() && m_grid->viewport()->height() > 0
        ? m_grid->viewport()->height() / qMax(1, m_grid->rowHeight(1)) + 1
        : kMeasuredRows;
    for (int f = 0; f < fields; ++f) {
        const QString name = m_records->fieldName(f);
        const int stored = widths.width(m_sourceTable, name);
        int width = stored > 0 ? int(std::lround(stored * zoom)) : fittedWidth(f + 1, measuredRows, zoom);
        if (fields == 1)
            width = visible;
        m_grid->setColumnWidth(f + 1, qMin(width, visible));
    }
    widths.removeStale(m_sourceTable);
}

int ResultsPage::fittedWidth(int column, int rows, double zoom) const
{
    // The text is drawn at the zoom already, so only the limits scale.
    const int measured = m_grid->contentWidth(column, 1, rows);
    return qBound(int(kFittedMinimum * zoom), measured, int(kFittedMaximum * zoom));
}

int ResultsPage::nameColumnWidth() const
{
    // Names are drawn bold; half the grid stays for the values.
    QFont bold = m_grid->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    int widest = 0;
    for (int f = 0; f < m_records->fieldCount(); ++f)
        widest = qMax(widest, metrics.horizontalAdvance(m_records->fieldName(f)));
    return qMin(widest + 16, visibleWidth() / 2);
}

void ResultsPage::applyZoom()
{
    // The text, the row heights, the number column and the widths all follow the zoom.
    m_grid->setTextScale(zoomPercent() / 100.0);
    const int count = recordCount();
    const int digits = m_grid->fontMetrics().horizontalAdvance(QString::number(count + 1)) + 10;
    m_grid->setColumnWidth(0, qMax(kFixedColumnWidth, digits));
    m_grid->setRowHeight(0, qMax(kHeaderHeight, m_grid->textHeaderHeight()));
    m_grid->setRowHeight(1, qMax(kSingleRowHeight, m_grid->textRowHeight()));
    applyWidths();
}

void ResultsPage::showSortMarks()
{
    m_grid->clearSortMarks();
    if (m_mode != TableView || !m_loaded)
        return;
    int rank = 0;
    QSet<int> marked;
    for (const SqlMerge::SortKey &key : SqlMerge::orderKeys(m_currentSql)) {
        ++rank;
        const int field = m_records->fieldIndex(key.name);
        // A field named twice sorts by its first key; the later ones change nothing.
        if (field < 0 || marked.contains(field))
            continue;
        marked.insert(field);
        m_grid->setSortMark(field + 1, key.descending ? -1 : 1, rank);
    }
}

void ResultsPage::fitSingleColumn()
{
    if (!m_loaded)
        return;
    if (m_mode == SingleRecordView)
        m_grid->setColumnWidth(1, visibleWidth());
    else if (m_records->fieldCount() == 1 && m_grid->columnWidth(1) > 0)
        m_grid->setColumnWidth(1, visibleWidth());
}

bool ResultsPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
        if (m_widthsPending && m_loaded && m_mode == TableView && m_grid->isVisible())
            applyWidths();
        fitSingleColumn();
    }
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
    if (!recordExists(record) || !m_records->moveTo(record))
        return QString();
    return m_records->fieldText(field);
}

CGridCell ResultsPage::cell(int row, int column) const
{
    if (!m_loaded)
        return CGridCell();
    if (m_mode == SingleRecordView) {
        if (row == 0)
            return CGridCell();
        const int field = row - 1;
        if (column == 0)
            return CGridCell(m_records->fieldName(field), true);
        if (!recordExists(m_currentRecord))
            return CGridCell(isBooleanField(field) ? QStringLiteral("-") : QString());
        if (!m_records->moveTo(m_currentRecord))
            return CGridCell();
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
    return row > 0 ? row - 1 : m_currentRecord;
}

int ResultsPage::focusedField() const
{
    if (!m_loaded)
        return -1;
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
    record = qBound(0, record, recordCount());
    m_currentRecord = record;
    if (m_mode == TableView) {
        const int column = qMax(1, m_grid->focusColumn());
        m_grid->setFocusCell(record + 1, column);
    } else {
        m_grid->refreshCells();
        if (m_grid->focusRow() < 1)
            m_grid->setFocusCell(1, 1);
    }
    updateNavigator();
}

void ResultsPage::stepRecord(int direction)
{
    const int target = m_currentRecord + direction;
    if (target < 0 || target > recordCount())
        return;
    m_currentRecord = target;
    m_grid->refreshCells();
    m_grid->setFocusCell(direction > 0 ? 1 : m_grid->rowCount() - 1, 1);
    updateNavigator();
}

void ResultsPage::moveFirst() { focusRecord(0); }
void ResultsPage::movePrevious() { focusRecord(qMax(0, m_currentRecord - 1)); }
void ResultsPage::moveNext() { focusRecord(qMin(recordCount(), m_currentRecord + 1)); }
void ResultsPage::moveLast() { focusRecord(qMax(0, recordCount() - 1)); }
void ResultsPage::addNewRecord() { focusRecord(recordCount()); }

void ResultsPage::goToRecord(int number)
{
    if (number >= 1 && number <= recordCount())
        focusRecord(number - 1);
    else
        updateNavigator();
}

void ResultsPage::goToRecordText(const QString &text)
{
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    goToRecord(ok ? number : 0);
}

// ---- modes, refresh, SQL source ----

void ResultsPage::setMode(Mode mode)
{
    if (mode == m_mode)
        return;
    if (m_mode == TableView)
        m_currentRecord = focusedRecord();
    m_mode = mode;
    if (m_loaded)
        load(false);
    else
        updateMenus();
    emit modeChanged(int(m_mode));
}

void ResultsPage::refresh()
{
    load(true);
}

void ResultsPage::editSqlSource()
{
    QString text = m_currentSql;
    while (true) {
        if (!DialogService::instance().inputBoxMultiLine(
                QStringLiteral("Show/Edit SQL Source"),
                QStringLiteral("Below is the SQL source of the table currently being shown."), text))
            return;
        if (text == m_unfilteredSql)
            return;
        if (ChangingStatement::isChanging(m_connection, text)) {
            // Runs once and says what it did; the view shows its rows again, changed.
            if (!ChangingStatement::run(m_connection, text))
                continue;
            load(true);
            return;
        }
        if (m_work->openQuietly(text))
            break;
        tell(QStringLiteral("Error in SQL source!"), kError);
    }
    m_work->close();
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
    if (!recordExists(record))
        return false;
    return writeInto(*m_records, text, record, field);
}

bool ResultsPage::writeInto(Recordset &records, const QString &text, int record, int field)
{
    if (!records.moveTo(record))
        return false;
    if (!records.setField(field, text, true)) {
        if (records.editPending())
            records.cancelUpdate();
        return false;
    }
    if (!records.update()) {
        const int32_t code = records.lastError();
        records.cancelUpdate();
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
    const int record = m_mode == TableView ? row - 1 : m_currentRecord;
    const int field = m_mode == TableView ? column - 1 : row - 1;
    if (field < 0 || field >= m_records->fieldCount() || record < 0)
        return;
    // An editor closed without a change (as after a search) writes nothing: a write
    // would only round the value through its display text.
    if (recordExists(record) && edited == fieldTextAt(record, field))
        return;
    QString text = edited;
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
    if (text.isEmpty())
        return;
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
    recordAdded(before);
}

void ResultsPage::recordAdded(int countBefore)
{
    if (recordCount() <= countBefore) {
        // The grid is still closing its editor: reload once that is done.
        QMetaObject::invokeMethod(this, [this] { reopenKeepingFocus(); }, Qt::QueuedConnection);
        return;
    }
    if (m_mode == TableView) {
        // Rows grow at the end without a reset, so the editor that Tab opened on the
        // next cell of the new record stays open and its text goes into that record.
        m_grid->changeRowCount(recordCount() + 2);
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
    if (!load(true))
        return false;
    if (m_mode == TableView) {
        m_grid->setFocusCell(qMin(row, m_grid->rowCount() - 1), column);
    } else {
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
    QVector<QVariant> values;
    for (int f = 0; f < m_records->fieldCount(); ++f)
        values << cursor->value(f);
    if (!m_records->addNew())
        return;
    bool ok = true;
    for (int f = 0; f < values.size() && ok; ++f)
        ok = cursor->setValue(f, values.at(f)) == 0;
    if (!ok || !m_records->update()) {
        const int32_t code = m_records->lastError();
        m_records->cancelUpdate();
        tell(m_connection.interpretError(code) + QStringLiteral("\nRecord was not altered"), kError,
             MsgIcon::Stop);
        return;
    }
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
    if (!DialogService::instance().confirmDestructive(
            QStringLiteral("Are you sure you want to delete the current record?"), QStringLiteral("Delete record?"),
            MsgIcon::Question))
        return;
    if (!m_records->moveTo(record) || !m_records->deleteCurrent()) {
        tell(QStringLiteral("Record could not be deleted!\n\n")
                 + m_connection.interpretError(m_records->lastError()),
             kError, MsgIcon::Stop);
        return;
    }
    reopenKeepingFocus();
}

// ---- columns and zoom ----

void ResultsPage::hideSelectedColumn()
{
    if (m_mode != TableView || !m_loaded)
        return;
    const int columns = m_grid->columnCount();
    int visible = 0;
    for (int c = 1; c < columns; ++c)
        visible += m_grid->columnWidth(c) > 0 ? 1 : 0;
    if (visible < 2) {
        tell(QStringLiteral("Must have at least one column visible."), QStringLiteral("Cannot hide column."));
        return;
    }
    int column = m_grid->selectedColumn();
    if (column < 1)
        column = m_grid->focusColumn();
    if (column < 1 || m_grid->columnWidth(column) == 0)
        return;
    m_savedWidths.insert(column, m_grid->columnWidth(column));
    m_grid->setColumnWidth(column, 0);
    int target = -1;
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
    key.writeNumber(QStringLiteral("LastZoom"), qBound(40, percent, 300));
    key.close();
    if (m_mode == TableView && m_loaded) {
        m_savedWidths.clear();
        applyZoom();
        // Rows of another height put the focused cell elsewhere: keep it in sight.
        m_grid->ensureCellVisible(m_grid->focusRow(), m_grid->focusColumn());
    }
    updateMenus();
}

void ResultsPage::enlargeCell()
{
    if (!m_loaded)
        return;
    m_grid->commitEditor();
    const int row = m_grid->focusRow();
    const int column = m_grid->focusColumn();
    const int field = focusedField();
    const int record = focusedRecord();
    if (field < 0 || row < 1 || column < 1)
        return;
    const int type = m_records->fieldType(field);
    if (type == FieldTypes::Boolean || type == FieldTypes::Binary || type == FieldTypes::LongBinary)
        return;
    const QString title = m_records->fieldName(field);
    QString text;
    if (type == FieldTypes::DateTime) {
        QDateTime value;
        if (recordExists(record) && m_records->moveTo(record))
            value = m_records->cursor()->value(field).toDateTime();
        DateZoomDialog dialog(title, value, this);
        if (dialog.exec() != QDialog::Accepted || m_readOnly)
            return;
        text = m_connection.converter().displayText(QVariant(dialog.value()), type);
    } else {
        TextZoomDialog dialog(title, fieldTextAt(record, field), m_readOnly, this);
        if (dialog.exec() != QDialog::Accepted || m_readOnly)
            return;
        text = dialog.text();
    }
    // The same way in as typing into the cell: conversion, new record, messages.
    cellEdited(row, column, text);
    m_grid->refreshCell(row, column);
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
    if (id == CmdClear) {
        clearSelectedCells();
        return;
    }
    if (id == CmdCut || id == CmdCopy) {
        const int field = focusedField();
        if (field >= 0)
            QApplication::clipboard()->setText(fieldTextAt(focusedRecord(), field));
    } else if (id == CmdPaste) {
        cellEdited(row, column, QApplication::clipboard()->text());
    }
}

void ResultsPage::clearSelectedCells()
{
    if (m_readOnly || !m_loaded)
        return;
    QList<QRect> ranges = m_grid->selectedRanges();
    if (ranges.isEmpty())
        ranges << QRect(m_grid->focusColumn(), m_grid->focusRow(), 1, 1);
    const int focusRow = m_grid->focusRow();
    const int focusColumn = m_grid->focusColumn();
    for (const QRect &range : ranges) {
        for (int row = range.top(); row <= range.bottom(); ++row) {
            for (int column = range.left(); column <= range.right(); ++column) {
                const int record = m_mode == TableView ? row - 1 : m_currentRecord;
                const int field = m_mode == TableView ? column - 1 : row - 1;
                if (m_mode == SingleRecordView && column != 1)
                    continue;
                // A Boolean has no empty value to clear to; new records are not made here.
                if (!recordExists(record) || field < 0 || field >= m_records->fieldCount()
                    || isBooleanField(field) || fieldTextAt(record, field).isEmpty())
                    continue;
                if (!writeCell(QString(), record, field))
                    return;
                m_grid->refreshCell(row, column);
            }
        }
    }
    m_grid->setFocusCell(focusRow, focusColumn);
}

// ---- filters ----

bool ResultsPage::applySql(const QString &sql, bool filterMessage, std::unique_ptr<WaitWindow> wait)
{
    const QString old = m_records->source();
    m_records->close();
    const bool opened = m_records->openQuietly(sql);
    wait.reset(); // closed before any message
    if (!opened) {
        if (filterMessage)
            FilterQuestion::tellRefused(sql);
        else
            tell(QStringLiteral("Cannot load recordset"), kError);
        m_records->openQuietly(old);
        return false;
    }
    reload(sql);
    return true;
}

void ResultsPage::filter(FilterCommand::Kind kind)
{
    const int field = focusedField();
    if (field < 0)
        return;
    const QString name = m_records->fieldName(field);
    QString value;
    if (QLineEdit *editor = m_grid->editor())
        value = editor->text();
    else
        value = fieldTextAt(focusedRecord(), field);
    QString connector;
    if (!FilterQuestion::ask(kind, name, m_records->fieldType(field), value, connector))
        return;
    auto wait = DialogService::instance().showWait(QStringLiteral("Filtering table"),
                                                   QStringLiteral("Please wait..."));
    applySql(FilterQuestion::merged(m_records->source(), kind, name, value, connector), true, std::move(wait));
}

void ResultsPage::sort(bool ascending)
{
    sortField(focusedField(), ascending);
}

void ResultsPage::sortField(int field, bool ascending)
{
    if (!m_loaded || field < 0 || field >= m_records->fieldCount())
        return;
    m_grid->commitEditor();
    applySql(FilterQuestion::sorted(m_currentSql, m_records->fieldName(field), ascending), false);
}

void ResultsPage::sortByHeader(int column)
{
    if (m_mode != TableView)
        return;
    // A second click on the column sorted by first turns its order round.
    const int field = column - 1;
    sortField(field, m_grid->sortMark(column) <= 0 || !isFirstSortKey(field));
}

bool ResultsPage::isFirstSortKey(int field) const
{
    const QList<SqlMerge::SortKey> keys = SqlMerge::orderKeys(m_currentSql);
    return !keys.isEmpty() && m_records->fieldIndex(keys.first().name) == field;
}

void ResultsPage::removeFilter()
{
    if (!m_loaded && m_currentSql.isEmpty())
        return;
    reload(m_unfilteredSql);
}

bool ResultsPage::askAdvancedFilter(QWidget *parent, CDBConnection &connection, const QString &sql, QString &result)
{
    if (!advancedFilterHandler()) {
        tell(QStringLiteral("Advanced Filter/Sort needs the query builder, which is not available yet."),
             QStringLiteral("Advanced Filter/Sort"), MsgIcon::Information);
        return false;
    }
    result.clear();
    return advancedFilterHandler()(parent, connection, sql, result) && !result.isEmpty();
}

void ResultsPage::advancedFilter()
{
    QString result;
    if (askAdvancedFilter(this, m_connection, m_currentSql, result))
        applySql(result, false);
}

// ---- find and replace ----

bool ResultsPage::isFindBarVisible() const
{
    return !m_findBar->isHidden();
}

bool ResultsPage::isFilteredMarkShown() const
{
    return !m_filteredMark->isHidden();
}

QString ResultsPage::searchFieldName() const
{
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

QVector<bool> ResultsPage::hiddenFields() const
{
    QVector<bool> hidden;
    for (int f = 0; f < m_records->fieldCount(); ++f)
        hidden << (m_grid->columnWidth(f + 1) == 0);
    return hidden;
}

QString ResultsPage::typeAlphabet(int type) const
{
    // Every character a value of the type can show, found by showing samples through the
    // same conversion as the cells: digits and signs, the locale's separators, month and
    // day names, the morning and afternoon words, the Boolean words.
    const ValueConverter &converter = m_connection.converter();
    QString alphabet = QStringLiteral("0123456789");
    switch (type) {
    case FieldTypes::SmallInteger:
    case FieldTypes::Integer:
        alphabet += converter.displayText(QVariant(qlonglong(-1)), type);
        break;
    case FieldTypes::Float:
        for (double sample : {-1234567.125, 1.5e20, -2.5e-30, 0.1})
            alphabet += converter.displayText(QVariant(sample), type);
        break;
    case FieldTypes::DateTime:
        for (int month = 1; month <= 12; ++month)
            for (int hour : {3, 15})
                alphabet += converter.displayText(
                    QVariant(QDateTime(QDate(2023, month, month % 7 + 1), QTime(hour, 4, 5), Qt::UTC)), type);
        break;
    case FieldTypes::Boolean:
        alphabet = m_connection.trueText() + m_connection.falseText();
        break;
    case FieldTypes::Binary:
    case FieldTypes::LongBinary:
        alphabet.clear(); // shown as no text
        break;
    default:
        return QString(); // text of any kind: read every cell
    }
    return alphabet;
}

QVector<bool> ResultsPage::searchSkips() const
{
    // Hidden columns are not searched, and neither are fields whose type can never show
    // the text: a search for a word then reads only the text fields.
    QVector<bool> skip = hiddenFields();
    for (int f = 0; f < skip.size(); ++f) {
        if (skip.at(f))
            continue;
        const QString alphabet = typeAlphabet(m_records->fieldType(f));
        if (!alphabet.isNull() && !CellSearch::canMatch(m_find.findText, m_find.matchCase, alphabet))
            skip[f] = true;
    }
    return skip;
}

CellSearch::Hit ResultsPage::scan(WaitWindow &wait, const QString &text, const QVector<bool> &skip, int record,
                                  int field, int position, bool *cancelled)
{
    // The walk goes in blocks of records; between blocks the window tells how far it got
    // and takes a Cancel.
    const int count = recordCount();
    const int fields = m_records->fieldCount();
    CellSearch::TextAt textAt = [this](int r, int f) { return searchTextAt(r, f); };
    *cancelled = false;
    if (m_prefilter && m_candidatesOnly) {
        // Straight from one record the first pass kept to the next.
        int block = record / kSearchBlock;
        for (auto next = std::lower_bound(m_candidates.begin(), m_candidates.end(), record);
             next != m_candidates.end(); ++next) {
            if (*next != record) {
                field = 0;
                position = 0;
            }
            if (*next / kSearchBlock != block) {
                block = *next / kSearchBlock;
                wait.setText(text + QStringLiteral("\n\n%1 of %2 records searched").arg(*next).arg(count));
                if (wait.cancelRequested()) {
                    *cancelled = true;
                    return CellSearch::Hit();
                }
            }
            const CellSearch::Hit hit = CellSearch::find(m_find, *next + 1, fields, textAt, *next, field, position, skip);
            if (hit.isValid())
                return hit;
        }
        return CellSearch::Hit();
    }
    while (record < count) {
        const int end = qMin(count, record + kSearchBlock);

        const CellSearch::Hit hit = CellSearch::find(m_find, end, fields, textAt, record, field, position, skip);
        if (hit.isValid() || end >= count)
            return hit;
        record = end;
        field = 0;
        position = 0;
        wait.setText(text + QStringLiteral("\n\n%1 of %2 records searched").arg(record).arg(count));
        if (wait.cancelRequested()) {
            *cancelled = true;
            return CellSearch::Hit();
        }
    }
    return CellSearch::Hit();
}

void ResultsPage::preparePrefilter(const QVector<bool> &skip)
{
    m_prefilter.reset();
    m_prefilterSlots.clear();
    m_prefilterRecord = -1;
    m_prefilterKey = -1;
    // Only a plain view of one table has fields that are the table's own columns, in rows
    // keyed by the table's keys.
    static const QRegularExpression plainSelect(QStringLiteral("^\\s*select\\s+\\*\\s+from\\s"),
                                                QRegularExpression::CaseInsensitiveOption);
    if (!ColumnWidths::keepsWidths(m_sourceTable) || !m_records->cursor() || !m_records->cursor()->isUpdatable()
        || !plainSelect.match(m_currentSql).hasMatch())
        return;
    QStringList names;
    QVector<int> places(m_records->fieldCount(), -1);
    for (int f = 0; f < m_records->fieldCount(); ++f) {
        const int type = m_records->fieldType(f);
        if (skip.value(f) || (type != FieldTypes::Characters && type != FieldTypes::Memo))
            continue;
        places[f] = int(names.size());
        names << m_records->fieldName(f);
    }
    auto prefilter = std::make_unique<SearchPrefilter>(m_connection);
    if (!prefilter->open(m_sourceTable, names, m_find.findText, m_find.matchCase))
        return;
    m_prefilter = std::move(prefilter);
    m_prefilterSlots = places;
    // When every field searched is in the first pass, only the records it kept need a
    // visit: their places in the view, in its order.
    m_candidates.clear();
    bool allInPass = true;
    for (int f = 0; f < m_records->fieldCount(); ++f)
        allInPass &= skip.value(f) || places.at(f) >= 0;
    m_candidatesOnly = allInPass;
    if (!allInPass)
        return;
    m_candidates.reserve(size_t(m_prefilter->rowCount()));
    EngineCursor *cursor = m_records->cursor();
    const int count = recordCount();
    for (int r = 0; r < count; ++r)
        if (cursor->moveTo(r) && m_prefilter->rowOf(cursor->bookmark()) >= 0)
            m_candidates.push_back(r);
}

QString ResultsPage::searchTextAt(int record, int field)
{
    const int slot = m_prefilter ? m_prefilterSlots.value(field, -1) : -1;
    if (slot < 0)
        return fieldTextAt(record, field);
    // A row the first pass left out holds the text in none of its text fields.
    if (record != m_prefilterRecord) {
        m_prefilterRecord = record;
        m_prefilterKey = m_records->moveTo(record) ? m_prefilter->rowOf(m_records->bookmark()) : -1;
        if (m_prefilterKey < 0)
            m_prefilterKey = -2; // looked up: not there
    }
    return m_prefilterKey >= 0 ? m_prefilter->text(m_prefilterKey, slot) : QString();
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
    if (m_find.fromTop || fromStart) {
        m_find.fromTop = false;
    } else {
        record = qMax(0, startRow - 1);
        field = qMax(0, startColumn - 1);
        if (m_find.found && record == m_find.foundRecord && field == m_find.foundField) {
            if (m_find.moreInCell)
                position = m_find.foundPosition + m_find.findText.size();
            else
                ++field;
        }
    }
    CellSearch::Hit hit;
    bool cancelled = false;
    {
        const QString text =
            QStringLiteral("Looking for value \"%1\" in column:\n%2").arg(m_find.findText, searchFieldName());
        auto wait = DialogService::instance().showWait(QStringLiteral("Please wait..."), text);
        wait->setCancellable(true);
        const QVector<bool> skip = searchSkips();
        preparePrefilter(skip);
        hit = scan(*wait, text, skip, record, field, position, &cancelled);
        m_prefilter.reset();
    }
    if (!hit.isValid()) {
        m_find.resetFound();
        // A cancelled search says nothing more: the user stopped it.
        if (!cancelled)
            tell(QStringLiteral("No more instances of search text found"), QStringLiteral("!"), MsgIcon::Information);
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
    if (!isBooleanField(hit.field) && !m_readOnly && m_grid->editCell(hit.record + 1, hit.field + 1))
        m_grid->setEditorSelection(hit.position, m_find.findText.size());
}

void ResultsPage::tellReplaceNotTicked(const QString &title)
{
    tell(QStringLiteral("Tick \"Replace With...\" in Find/Replace and enter the replacement first."), title,
         MsgIcon::Information);
}

void ResultsPage::replace()
{
    if (m_find.findText.isEmpty())
        return;
    // Without "Replace With..." the replacement box is off: its text is not written.
    if (!m_find.replacing) {
        tellReplaceNotTicked(QStringLiteral("Replace"));
        return;
    }
    const int record = m_grid->focusRow() - 1;
    const int field = m_grid->focusColumn() - 1;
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
    const QString replaced = text.left(at) + m_find.replaceText + text.mid(at + m_find.findText.size());
    if (!writeCell(replaced, record, field))
        return;
    m_grid->refreshCell(record + 1, field + 1);
    const QString shown = fieldTextAt(record, field);
    m_find.foundPosition = at + m_find.replaceText.size() - m_find.findText.size();
    m_find.moreInCell = CellSearch::match(shown, m_find.findText, m_find.matchCase, m_find.wholeWords,
                                          at + m_find.replaceText.size())
        >= 0;
    search(false);
}

int ResultsPage::replaceAll()
{
    if (m_mode != TableView || !m_loaded || m_find.findText.isEmpty())
        return 0;
    // Replacing needs "Replace With..." ticked: without it the replacement box is off and
    // its old text must not be written over the table.
    if (!m_find.replacing) {
        tellReplaceNotTicked(QStringLiteral("Replace All"));
        return 0;
    }
    m_grid->commitEditor();
    int record = 0;
    int field = 0;
    if (m_find.found) {
        record = m_find.foundRecord;
        field = m_find.foundField;
    }
    int total = 0;
    int cells = 0;
    int lastRecord = -1;
    int lastField = -1;
    bool cancelled = false;
    bool rereadView = false;
    {
        const QString text = QStringLiteral("Looking for all values \"%1\" in column:\n%2\nand replacing with the value %3")
                                 .arg(m_find.findText, searchFieldName(), m_find.replaceText);
        auto wait = DialogService::instance().showWait(QStringLiteral("Please wait..."), text);
        wait->setCancellable(true);
        // One transaction for the run: a write per cell would wait for the disk each time.
        // A Cancel or a failed write commits what was replaced before it.
        EngineDatabase *engine = m_connection.engine();
        const bool bulk = engine && engine->beginBulk() == 0;
        const QVector<bool> skip = searchSkips();
        preparePrefilter(skip);
        while (!cancelled) {
            const CellSearch::Hit hit = scan(*wait, text, skip, record, field, 0, &cancelled);
            if (!hit.isValid())
                break;
            int count = 0;
            const QString replaced = CellSearch::replaceAll(searchTextAt(hit.record, hit.field), m_find.findText,
                                                            m_find.replaceText, m_find.matchCase,
                                                            m_find.wholeWords, &count);
            // A text field read in the first pass is written through its recordset, which
            // holds the row already; the view reads its values again at the end.
            const int slot = m_prefilter ? m_prefilterSlots.value(hit.field, -1) : -1;
            const bool written = slot >= 0 ? writeInto(m_prefilter->recordset(), replaced, m_prefilterKey, slot)
                                           : writeCell(replaced, hit.record, hit.field);
            if (!written)
                break;
            rereadView |= slot >= 0;
            total += count;
            ++cells;
            lastRecord = hit.record;
            lastField = hit.field;
            record = hit.record;
            field = hit.field + 1;
            if (cells % kReplaceProgressCells == 0) {
                wait->setText(text + QStringLiteral("\n\n%1 of %2 records searched, %3 replacement(s) made")
                                         .arg(record + 1).arg(recordCount()).arg(total));
                cancelled = wait->cancelRequested();
            }
        }
        if (bulk)
            engine->commitBulk();
        m_prefilter.reset();
    }
    if (rereadView && m_records->cursor())
        m_records->cursor()->forgetCachedValues();
    m_grid->refreshCells();
    m_find.resetFound();
    if (lastRecord >= 0)
        m_grid->setFocusCell(lastRecord + 1, lastField + 1);
    tell(QString::asprintf("%d replacement(s) made in table", total), QStringLiteral("Replace All"),
         MsgIcon::Information);
    return total;
}

void ResultsPage::searchInfo()
{
    QString text = QStringLiteral("Find text: \n%1\n\n").arg(m_find.findText);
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
