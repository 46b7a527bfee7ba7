/*
 * Asks for a value for each !..! variable of an SQL text, then runs the result. assign builds the
 * dialog, shows it through the test hook or exec, and hands the SQL back only on acceptance. The
 * constructor collects the tokens and user tables, and buildRows fills the grid. Each edit calls
 * valueChanged, which refreshes the preview. After a drop-down choice it also rebuilds the field
 * lists from the table that the partly substituted SQL now reads from. m_filling keeps
 * valueChanged from reacting to the signals that these refills raise. tryAccept substitutes for
 * real and either runs a changing statement or opens the recordset.
 */
#include "VariableDialog.h"

#include "ChangingStatement.h"
#include "DialogService.h"
#include "QuerySource.h"
#include "QueryWindowMenu.h"
#include "Recordset.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Shared by every dialog in the process; while empty, assign falls back to exec.
VariableDialog::Runner g_runner;

} // namespace

void VariableDialog::setRunner(Runner runner)
{
    g_runner = std::move(runner);
}

bool VariableDialog::assign(CDBConnection &connection, Recordset &results, QString &sql,
                            QWidget *parent)
{
    VariableDialog dialog(connection, results, sql, parent);
    // The runner must return a QDialog result code like exec does; only Accepted copies the SQL
    // back.
    const int result = g_runner ? g_runner(dialog) : dialog.exec();
    if (result != QDialog::Accepted)
        return false;
    sql = dialog.resultSql();
    return true;
}

VariableDialog::VariableDialog(CDBConnection &connection, Recordset &results, const QString &sql,
                               QWidget *parent)
    : QDialog(parent)
    , m_connection(connection)
    , m_results(results)
    , m_sql(sql)
    , m_tokens(QueryVariables::collect(sql))
{
    setWindowTitle(QStringLiteral("Assign Variables"));
    auto *layout = new QVBoxLayout(this);
    QueryWindowMenu::install(this, layout, QStringLiteral("ASSIGNVARIABLES"));
    auto *top = new QLabel(QStringLiteral("The SQL query contains variables (!xxx!).  You must "
                                          "assign values to these variables."),
                           this);
    top->setWordWrap(true);
    layout->addWidget(top);
    m_preview = new QPlainTextEdit(sql, this);
    m_preview->setReadOnly(true);
    m_preview->setMaximumHeight(90);
    layout->addWidget(m_preview);

    // A leading empty entry lets a table drop-down start blank; with no user tables the list has
    // just that one entry.
    m_tables = QStringList{QString()} + QuerySource::userTables(connection);
    m_grid = new QTableWidget(int(m_tokens.size()), 2, this);
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Variable Name"), QStringLiteral("Value")});
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_grid, 1);
    buildRows();

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { tryAccept(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(480, 420);
}

void VariableDialog::buildRows()
{
    m_filling = true;
    // Runs before any cell exists, so each value is empty and the source table comes from the SQL
    // with its tokens still in place.
    refillFieldChoices();
    for (int row = 0; row < m_tokens.size(); ++row) {
        auto *name = new QTableWidgetItem(m_tokens[row]);
        name->setFlags(name->flags() & ~Qt::ItemIsEditable);
        m_grid->setItem(row, 0, name);
        const QueryVariables::Kind kind = QueryVariables::kindOf(m_tokens[row]);
        // With no user tables a table variable is typed in like any other.
        const bool tableList = kind == QueryVariables::Kind::Table && m_tables.size() > 1;
        if (tableList || kind == QueryVariables::Kind::Field) {
            auto *combo = new QComboBox(m_grid);
            combo->addItems(tableList ? m_tables : m_fields);
            m_grid->setCellWidget(row, 1, combo);
            // Field drop-downs also report as choices, so choosing a field also triggers the field
            // refill.
            connect(combo, &QComboBox::currentTextChanged, this, [this] { valueChanged(true); });
        } else {
            m_grid->setItem(row, 1, new QTableWidgetItem(QString()));
        }
    }
    // Connected only after every item is set, so building the rows emits nothing to valueChanged.
    connect(m_grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (item->column() == 1)
            valueChanged(false);
    });
    m_filling = false;
    // Enter in a value cell's editor is OK, as in any other field of a dialog.
    connect(m_grid->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget *, QAbstractItemDelegate::EndEditHint hint) {
                // SubmitModelCache is the hint a delegate gives when Enter ends an edit. The call
                // is queued so the editor finishes closing before the query runs.
                if (hint == QAbstractItemDelegate::SubmitModelCache)
                    QMetaObject::invokeMethod(this, [this] { tryAccept(); }, Qt::QueuedConnection);
            });
    // The first value cell has the keyboard: typing fills it.
    if (!m_tokens.isEmpty()) {
        m_grid->setCurrentCell(0, 1);
        if (QWidget *cell = m_grid->cellWidget(0, 1))
            cell->setFocus();
        else
            m_grid->setFocus();
    }
}

int VariableDialog::rowCount() const
{
    return int(m_tokens.size());
}

QString VariableDialog::token(int row) const
{
    return m_tokens.value(row);
}

QComboBox *VariableDialog::choices(int row) const
{
    // qobject_cast gives nullptr for a text cell, which has no cell widget.
    return qobject_cast<QComboBox *>(m_grid->cellWidget(row, 1));
}

QString VariableDialog::value(int row) const
{
    if (QComboBox *combo = choices(row))
        return combo->currentText();
    const QTableWidgetItem *item = m_grid->item(row, 1);
    return item ? item->text() : QString();
}

void VariableDialog::setValue(int row, const QString &text)
{
    if (QComboBox *combo = choices(row)) {
        // An unknown text gives findText -1, and that index leaves the drop-down with no selection
        // and an empty value.
        combo->setCurrentIndex(combo->findText(text));
        return;
    }
    // The item is null for a row out of range, and then nothing happens.
    if (QTableWidgetItem *item = m_grid->item(row, 1))
        item->setText(text);
}

QString VariableDialog::preview() const
{
    return m_preview->toPlainText();
}

QVector<QueryVariables::Assignment> VariableDialog::assignments() const
{
    QVector<QueryVariables::Assignment> values;
    for (int row = 0; row < m_tokens.size(); ++row)
        values.append({m_tokens[row], value(row)});
    return values;
}

void VariableDialog::valueChanged(bool fromChoice)
{
    if (m_filling)
        return;
    // Every edit refreshes the preview first; only drop-down changes go on to the refill.
    m_preview->setPlainText(QueryVariables::substitute(m_sql, assignments(), true));
    if (!fromChoice)
        return;
    // A chosen table changes the source table, and with it the field choices.
    m_filling = true;
    refillFieldChoices();
    for (int row = 0; row < m_tokens.size(); ++row) {
        if (QueryVariables::kindOf(m_tokens[row]) != QueryVariables::Kind::Field)
            continue;
        QComboBox *combo = choices(row);
        // The chosen field is kept if the new table still has it; otherwise findText gives -1 and
        // qMax selects index 0, the blank entry.
        const QString keep = combo->currentText();
        combo->clear();
        combo->addItems(m_fields);
        combo->setCurrentIndex(qMax(0, combo->findText(keep)));
    }
    // The refill ran with signals ignored, so the preview is computed once more here from the
    // final selections.
    m_filling = false;
    m_preview->setPlainText(QueryVariables::substitute(m_sql, assignments(), true));
}

void VariableDialog::refillFieldChoices()
{
    // Preview substitution leaves unset tokens in the text. With SELECT * FROM !@t! and t unset,
    // sourceTable sees !@t!, finds no such table, and the list holds only the blank entry and "*".
    const QString sql = QueryVariables::substitute(m_sql, assignments(), true);
    m_fields = QStringList{QString(), QStringLiteral("*")}
        + QuerySource::fieldNames(m_connection, QuerySource::sourceTable(m_connection, sql));
}

void VariableDialog::tryAccept()
{
    // Enter may reach both the cell editor and the OK button: the query runs once.
    if (result() == QDialog::Accepted)
        return;
    // Clearing the current cell closes an open editor and commits its text, so assignments() sees
    // what was just typed.
    m_grid->setCurrentCell(-1, -1); // hands an open cell editor's text in
    const QString sql = QueryVariables::substitute(m_sql, assignments(), false);
    // The recordset is closed before anything runs, so after any failure it stays closed.
    m_results.close();
    // Statements that change data are run directly and never opened as a recordset.
    if (ChangingStatement::isChanging(m_connection, sql)) {
        // Runs once and says what it did; the recordset stays closed.
        if (ChangingStatement::run(m_connection, sql)) {
            m_result = sql;
            accept();
        }
        return;
    }
    // openQuietly shows no message of its own; failure leads to the dialog's own box below.
    if (m_results.openQuietly(sql)) {
        m_result = sql;
        accept();
        return;
    }
    const MsgAnswer again = DialogService::instance().messageBox(
        QStringLiteral("There were errors executing the query. Check the query syntax after you "
                       "have specified values for the variables. Press OK to assign the variables "
                       "values again, or press Cancel."),
        QStringLiteral("Query Error!"), MsgIcon::None, MsgButtons::OkCancel);
    // OK on the error box leaves the dialog open for new values; Cancel or any other answer
    // rejects it.
    if (again != MsgAnswer::Ok)
        reject();
}
