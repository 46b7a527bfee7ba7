/*
 * Runs a modal grid for building a single-table query or, in filter mode, a filter over the SQL
 * shown on the Results page. Each grid column holds a field choice, a sort choice, a show choice
 * and criteria rows. state() reads the grid into a BuilderState and loadState() writes one back;
 * column moves, clearing, table changes and restored sessions all go through that pair. On OK,
 * QueryGenerator checks and converts the grid, the criteria cells take its rewritten text, and an
 * error focuses the failing cell. Every dialog runs through runDialog, so a runner set by
 * setRunner replaces exec.
 */
#include "QueryBuilderDialog.h"

#include "CDBConnection.h"
#include "CriteriaChecker.h"
#include "DialogService.h"
#include "QuerySource.h"
#include "QueryWindowMenu.h"
#include "Recordset.h"
#include "ResultsPage.h"
#include "SqlMerge.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// When set, this runner is called in place of exec for every builder dialog, and its return value
// is read as the dialog result.
QueryBuilderDialog::Runner g_runner;
// The grids kept for the session: the query editor's, and the last filter's.
QString g_filterState;

// Vertical header labels in grid row order; each "or:" row is an extra criteria row.
const char *const kRowLabels[] = {"Field:", "Sort:", "Show:", "Criteria:", "or:", "or:", "or:", "or:"};

int runDialog(QueryBuilderDialog &dialog)
{
    return g_runner ? g_runner(dialog) : dialog.exec();
}

} // namespace

void QueryBuilderDialog::setRunner(Runner runner)
{
    g_runner = std::move(runner);
}

// The caller's state is rebuilt into the grid and written back, together with sql, only on
// Accepted; Cancel leaves both unchanged.
bool QueryBuilderDialog::buildQuery(CDBConnection &connection, QString &state, QString &sql,
                                    QWidget *parent)
{
    QueryBuilderDialog dialog(connection, Mode::QueryEditor, BuilderState::fromString(state),
                              QString(), parent);
    if (runDialog(dialog) != QDialog::Accepted)
        return false;
    state = dialog.state().toString();
    sql = dialog.sql();
    return true;
}

// The last filter grid is reloaded only when its table matches, ignoring case, the table parsed
// from the shown SQL. For example, a filter kept on "Orders" is reused for "orders", while
// "Customers" starts empty.
bool QueryBuilderDialog::buildFilter(CDBConnection &connection, const QString &sourceSql,
                                     QString &result, QWidget *parent)
{
    BuilderState kept = BuilderState::fromString(g_filterState);
    QueryBuilderDialog dialog(connection, Mode::Filter, BuilderState(), sourceSql, parent);
    if (kept.table().compare(dialog.table(), Qt::CaseInsensitive) == 0)
        dialog.loadState(kept);
    if (runDialog(dialog) != QDialog::Accepted)
        return false;
    g_filterState = dialog.state().toString();
    result = dialog.sql();
    return true;
}

// Makes buildFilter the Results page's advanced filter handler, so the filter dialog opens on
// whatever SQL that page shows.
void QueryBuilderDialog::installAdvancedFilter()
{
    ResultsPage::setAdvancedFilterHandler(
        [](QWidget *parent, CDBConnection &connection, const QString &sql, QString &result) {
            return buildFilter(connection, sql, result, parent);
        });
}

QueryBuilderDialog::QueryBuilderDialog(CDBConnection &connection, Mode mode,
                                       const BuilderState &state, const QString &sourceSql,
                                       QWidget *parent)
    : QDialog(parent)
    , m_connection(connection)
    , m_mode(mode)
    , m_sourceSql(sourceSql)
{
    setWindowTitle(QStringLiteral("Query Builder"));
    auto *layout = new QVBoxLayout(this);
    QueryWindowMenu::install(this, layout, QStringLiteral("QUERY_BUILDER"));

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Table:"), this));
    m_tableBox = new QComboBox(this);
    top->addWidget(m_tableBox, 1);
    // autoDefault is off so that none of these buttons becomes the dialog's default button.
    const auto addButton = [this](QBoxLayout *row, const QString &caption,
                                  std::function<void()> action) {
        auto *button = new QPushButton(caption, this);
        button->setFocusPolicy(Qt::NoFocus); // keeps the cell editor open
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, action);
        row->addWidget(button);
    };
    addButton(top, QStringLiteral("<"), [this] { moveColumn(-1); });
    addButton(top, QStringLiteral(">"), [this] { moveColumn(1); });
    addButton(top, QStringLiteral("Clear"), [this] { clearGrid(); });
    layout->addLayout(top);

    m_grid = new QTableWidget(BuilderState::kRows, BuilderState::kColumns, this);
    QStringList labels;
    for (const char *label : kRowLabels)
        labels << QString::fromLatin1(label);
    m_grid->setVerticalHeaderLabels(labels);
    m_grid->horizontalHeader()->hide();
    layout->addWidget(m_grid, 1);

    auto *inserts = new QHBoxLayout;
    for (const QString &text : {QStringLiteral("\""), QStringLiteral("="), QStringLiteral("<"),
                                QStringLiteral(">"), QStringLiteral("("), QStringLiteral(")"),
                                QStringLiteral("Not"), QStringLiteral("Like")})
        addButton(inserts, text, [this, text] { insertText(text); });
    // Wraps the selection in "!" markers, or leaves the cursor between an empty pair.
    addButton(inserts, QStringLiteral("!..!"), [this] { insertText(QStringLiteral("!"), true); });
    layout->addLayout(inserts);
    auto *note = new QLabel(QStringLiteral("For criteria, imagine \"and\" inbetween each column and "
                                           "\"or\" beginning each row eg:"),
                            this);
    note->setWordWrap(true);
    layout->addWidget(note);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { tryAccept(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // In filter mode the table is fixed to the name taken from the source SQL, and the fields come
    // from opening that SQL, so the columns match what is shown. A failed open leaves only the
    // no-field choice.
    if (mode == Mode::Filter) {
        const QString table = SqlMerge::fromName(sourceSql);
        m_tableBox->addItem(table);
        m_tableBox->setEnabled(false);
        Recordset shown(&connection);
        if (shown.openQuietly(sourceSql))
            for (int i = 0; i < shown.fieldCount(); ++i)
                m_fields << qMakePair(shown.fieldName(i), shown.fieldType(i));
    } else {
        m_tableBox->addItems(QuerySource::userTables(connection));
        if (!state.table().isEmpty()) {
            // MatchFixedString compares without case. When the stored table is not found, the box
            // keeps its first table.
            const int at = m_tableBox->findText(state.table(), Qt::MatchFixedString);
            if (at >= 0)
                m_tableBox->setCurrentIndex(at);
        }
        loadFields();
    }
    // The grid widgets must exist before loadState, because setCellText writes into the combos.
    buildGrid();
    if (mode == Mode::QueryEditor && state.table().compare(table(), Qt::CaseInsensitive) == 0)
        loadState(state);
    // Connected only after setup, so the addItems above does not trigger a rebuild. On a change,
    // the grid is read, the columns are rebuilt with the new fields and the grid is written back;
    // field names the new table lacks fall back to the first choice.
    connect(m_tableBox, &QComboBox::currentTextChanged, this, [this] {
        const BuilderState kept = this->state();
        loadFields();
        for (int c = 0; c < BuilderState::kColumns; ++c)
            fillColumn(c);
        loadState(kept);
    });
    resize(640, 420);
}

void QueryBuilderDialog::loadFields()
{
    m_fields = QuerySource::fieldTypes(m_connection, m_tableBox->currentText());
}

// The no-field entry is always first, so index 0 is where setCellText sends any name it cannot
// match.
QStringList QueryBuilderDialog::fieldChoices() const
{
    QStringList names{BuilderState::kNoField};
    for (const auto &field : m_fields)
        names << field.first;
    return names;
}

QStringList QueryBuilderDialog::tableChoices() const
{
    QStringList names;
    for (int i = 0; i < m_tableBox->count(); ++i)
        names << m_tableBox->itemText(i);
    return names;
}

QString QueryBuilderDialog::table() const
{
    return m_tableBox->currentText();
}

// An unknown table gives index -1, which empties the box; table() then returns "" and tryAccept
// refuses.
void QueryBuilderDialog::setTable(const QString &table)
{
    m_tableBox->setCurrentIndex(m_tableBox->findText(table, Qt::MatchFixedString));
}

void QueryBuilderDialog::buildGrid()
{
    for (int c = 0; c < BuilderState::kColumns; ++c)
        fillColumn(c);
}

// Replaces the field, sort and show widgets. Criteria items are created only when missing, so
// their text survives a table change. In filter mode the show cell is a read-only "n/a" item.
void QueryBuilderDialog::fillColumn(int column)
{
    auto *field = new QComboBox(m_grid);
    field->addItems(fieldChoices());
    m_grid->setCellWidget(BuilderState::FieldRow, column, field);
    auto *sort = new QComboBox(m_grid);
    sort->addItems({BuilderState::kNotSorted, BuilderState::kAscending, BuilderState::kDescending});
    m_grid->setCellWidget(BuilderState::SortRow, column, sort);
    if (m_mode == Mode::Filter) {
        auto *item = new QTableWidgetItem(QStringLiteral("n/a"));
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        m_grid->setItem(BuilderState::ShowRow, column, item);
    } else {
        auto *show = new QComboBox(m_grid);
        show->addItems({QStringLiteral("True"), QStringLiteral("False")});
        m_grid->setCellWidget(BuilderState::ShowRow, column, show);
    }
    for (int r = BuilderState::FirstCriteriaRow; r < BuilderState::kRows; ++r)
        if (!m_grid->item(r, column))
            m_grid->setItem(r, column, new QTableWidgetItem(QString()));
}

// A combo in the cell takes precedence; otherwise the plain item's text is used, or "" when there
// is none.
QString QueryBuilderDialog::cellText(int row, int column) const
{
    if (auto *combo = qobject_cast<QComboBox *>(m_grid->cellWidget(row, column)))
        return combo->currentText();
    const QTableWidgetItem *item = m_grid->item(row, column);
    return item ? item->text() : QString();
}

void QueryBuilderDialog::setCellText(int row, int column, const QString &text)
{
    if (auto *combo = qobject_cast<QComboBox *>(m_grid->cellWidget(row, column))) {
        // Matching ignores case, and a value that is not found selects the first entry rather than
        // leaving the combo blank.
        combo->setCurrentIndex(qMax(0, combo->findText(text, Qt::MatchFixedString)));
        return;
    }
    // Plain items are written only in criteria rows, so the filter mode "n/a" show cell is never
    // overwritten.
    if (row >= BuilderState::FirstCriteriaRow)
        if (QTableWidgetItem *item = m_grid->item(row, column))
            item->setText(text);
}

BuilderState QueryBuilderDialog::state() const
{
    BuilderState state;
    state.setTable(table());
    for (int r = 0; r < BuilderState::kRows; ++r)
        for (int c = 0; c < BuilderState::kColumns; ++c)
            if (r != BuilderState::ShowRow || m_mode == Mode::QueryEditor)
                state.setCell(r, c, cellText(r, c));
    return state;
}

void QueryBuilderDialog::loadState(const BuilderState &state)
{
    for (int r = 0; r < BuilderState::kRows; ++r)
        for (int c = 0; c < BuilderState::kColumns; ++c)
            setCellText(r, c, state.cell(r, c));
}

// The open cell editor is the visible QLineEdit under the viewport; the result is null when no
// cell is being edited.
QLineEdit *QueryBuilderDialog::cellEditor() const
{
    for (QLineEdit *edit : m_grid->viewport()->findChildren<QLineEdit *>())
        if (edit->isVisible())
            return edit;
    return nullptr;
}

// With no editor open, this opens one on the current criteria cell with the cursor at the end, and
// does nothing on the field, sort or show rows. In wrap mode an empty selection leaves the cursor
// between the markers: "!" inserts "!!" and steps back 1.
void QueryBuilderDialog::insertText(const QString &text, bool wrap)
{
    QLineEdit *editor = cellEditor();
    if (!editor) {
        const int row = m_grid->currentRow();
        const int column = m_grid->currentColumn();
        if (row < BuilderState::FirstCriteriaRow || column < 0)
            return;
        m_grid->editItem(m_grid->item(row, column));
        editor = cellEditor();
        if (!editor)
            return;
        editor->deselect();
        editor->end(false);
    }
    if (!wrap) {
        editor->insert(text);
        return;
    }
    const QString selected = editor->selectedText();
    editor->insert(text + selected + text);
    if (selected.isEmpty())
        editor->cursorBackward(false, int(text.size()));
}

// Swaps whole column contents through a BuilderState, and the current cell follows the move. For
// example, column 2 with step -1 swaps columns 2 and 1 and focuses column 1; moves past either
// edge are ignored.
void QueryBuilderDialog::moveColumn(int step)
{
    const int column = m_grid->currentColumn();
    const int target = column + step;
    if (column < 0 || target < 0 || target >= BuilderState::kColumns)
        return;
    BuilderState current = state();
    current.swapColumns(column, target);
    loadState(current);
    m_grid->setCurrentCell(qMax(0, m_grid->currentRow()), target);
}

// Empties every cell but keeps the chosen table.
void QueryBuilderDialog::clearGrid()
{
    BuilderState empty;
    empty.setTable(table());
    loadState(empty);
}

// Opens the editor on the failing cell and places the cursor at pos with nothing selected.
void QueryBuilderDialog::focusError(int row, int column, int pos)
{
    m_grid->setCurrentCell(row, column);
    m_grid->editItem(m_grid->item(row, column));
    if (QLineEdit *editor = cellEditor()) {
        editor->deselect();
        editor->setCursorPosition(pos);
    }
}

void QueryBuilderDialog::tryAccept()
{
    // Moving the focus off an open cell editor hands its text to the cell.
    if (cellEditor())
        m_grid->setCurrentCell(-1, -1);
    if (table().isEmpty()) {
        DialogService::instance().messageBox(QStringLiteral("Please choose a table."),
                                             QStringLiteral("Error!"));
        return;
    }
    const QueryGenerator::Result result =
        QueryGenerator::generate(state(), m_mode, table(), m_fields, m_sourceSql);
    // The rewritten criteria replace the cells before the error check, so the grid shows the text
    // as the checker read it even when accepting fails.
    for (int r = BuilderState::FirstCriteriaRow; r < BuilderState::kRows; ++r)
        for (int c = 0; c < BuilderState::kColumns; ++c)
            setCellText(r, c, result.rewritten.cell(r, c));
    if (result.wildcardAdded)
        DialogService::instance().messageBox(CriteriaChecker::kLikeNote, QStringLiteral("Note"));
    if (!result.ok) {
        DialogService::instance().messageBox(result.message, QStringLiteral("Error!"));
        focusError(result.errorRow, result.errorColumn, result.errorPos);
        return;
    }
    if (m_mode == Mode::Filter) {
        // A filter the engine refuses leaves the shown SQL as it was.
        Recordset trial(&m_connection);
        // If the engine cannot open the filter SQL, the dialog stays open and m_sql keeps its
        // previous value.
        if (!trial.openOrReport(result.sql))
            return;
    }
    m_sql = result.sql;
    accept();
}
