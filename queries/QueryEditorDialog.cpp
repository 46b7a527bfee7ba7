/*
 * Builds and drives the SQL editor window: a highlighted text box, buttons that type keywords and
 * paired signs at the caret, table and field drop-downs that insert bracketed names, the hand-off
 * to the Query Builder, and Test Query. The builder's grid state is held in a file-level string
 * for the whole session. Every editor therefore reopens the builder as it was last accepted. Test
 * Query goes through QueryCommands::runSql exactly as a real run does, then passes the SQL that
 * ran to a results window. Tests can replace that window with a function through setResultsShower.
 */
#include "QueryEditorDialog.h"

#include "CDBConnection.h"
#include "CodeHighlighter.h"
#include "DialogService.h"
#include "HelpBrowser.h"
#include "QueryBuilderDialog.h"
#include "QueryCommands.h"
#include "QuerySource.h"
#include "QueryWindowMenu.h"
#include "Recordset.h"

#include "ResultsWindow.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

// Shown as the label above the SQL text box.
const QString QueryEditorDialog::kVariablesInfo = QStringLiteral(
    "Variables may be included in the SQL query. A variable is a word that contains \"!\" around "
    "it. When the query is run, you will be prompted to enter values for all variables. !@..! "
    "indicates a Table variable; !#..! indicates a Field variable; !..! indicates a regular "
    "variable.\nRegular variables can also be used as values in the Query Builder.");

namespace {

// When set, replaces ResultsWindow::showSql for Test Query.
QueryEditorDialog::ResultsShower g_shower;
// Shared by every editor for the session; it changes only when the builder is accepted.
QString g_builderState;

void showResults(CDBConnection &connection, const QString &sql, QWidget *parent)
{
    if (g_shower) {
        g_shower(connection, sql, parent);
        return;
    }
    ResultsWindow::showSql(connection, sql, parent);
}

} // namespace

void QueryEditorDialog::setResultsShower(ResultsShower shower)
{
    g_shower = std::move(shower);
}

QString QueryEditorDialog::keptBuilderState()
{
    return g_builderState;
}

void QueryEditorDialog::setKeptBuilderState(const QString &state)
{
    g_builderState = state;
}

QueryEditorDialog::QueryEditorDialog(CDBConnection &connection, const QString &sql, QWidget *parent)
    : QDialog(parent)
    , m_connection(connection)
{
    setWindowTitle(QStringLiteral("Query Editor"));
    auto *layout = new QVBoxLayout(this);
    QueryWindowMenu::install(this, layout, QStringLiteral("QUERY_EDITOR"));

    auto *info = new QLabel(kVariablesInfo, this);
    info->setWordWrap(true);
    layout->addWidget(info);
    auto *more = new QLabel(QStringLiteral("<a href=\"#\">Tap here for more information</a>"), this);
    connect(more, &QLabel::linkActivated, this,
            [this] { HelpBrowser::showHelp(QStringLiteral("VARIABLES"), this); });
    layout->addWidget(more);

    m_edit = new QPlainTextEdit(this);
    // Attaches SQL highlighting to the text box's document; no pointer to it is kept.
    new CodeHighlighter(m_edit->document(), CodeHighlighter::Language::Sql);
    m_edit->setPlainText(sql);
    layout->addWidget(m_edit, 1);

    auto *lists = new QHBoxLayout;
    m_tables = new QComboBox(this);
    m_fields = new QComboBox(this);
    lists->addWidget(m_tables, 1);
    lists->addWidget(m_fields, 1);
    layout->addLayout(lists);
    // The first table is made current so that the field list starts filled for it; with no tables,
    // the field list is filled for an empty table name.
    m_tables->addItems(QuerySource::userTables(connection));
    if (m_tables->count() > 0)
        m_tables->setCurrentIndex(0);
    refillFields();
    // activated fires on a user's choice, including choosing the current item again, so each
    // choice inserts the name once more. The setCurrentIndex calls in the handlers do not fire it
    // again.
    connect(m_tables, &QComboBox::activated, this, [this](int index) { chooseTable(index); });
    connect(m_fields, &QComboBox::activated, this, [this](int index) { chooseField(index); });

    layout->addWidget(buildButtons());

    auto *commands = new QHBoxLayout;
    auto *builder = new QPushButton(QStringLiteral("Query Builder"), this);
    // Not auto-default, so pressing Enter never triggers the builder or Test Query.
    builder->setAutoDefault(false);
    connect(builder, &QPushButton::clicked, this, [this] { openBuilder(); });
    auto *test = new QPushButton(QStringLiteral("Test Query"), this);
    test->setAutoDefault(false);
    connect(test, &QPushButton::clicked, this, [this] { testQuery(); });
    commands->addWidget(builder);
    commands->addWidget(test);
    commands->addStretch(1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    commands->addWidget(buttons);
    layout->addLayout(commands);
    m_edit->setFocus();
    resize(560, 480);
}

QWidget *QueryEditorDialog::buildButtons()
{
    auto *panel = new QWidget(this);
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    // Counts the buttons placed, seven to a row: for example, the tenth button (at = 9) goes to
    // row 1, column 2.
    int at = 0;
    const auto add = [&](const QString &caption, std::function<void()> action) {
        auto *button = new QPushButton(caption, panel);
        button->setAutoDefault(false);
        button->setFocusPolicy(Qt::NoFocus); // the caret stays in the SQL text
        connect(button, &QPushButton::clicked, this, action);
        grid->addWidget(button, at / 7, at % 7);
        ++at;
    };
    // Words get a trailing space so that the next insertion is separated; the signs below are
    // inserted bare.
    for (const QString &word : {QStringLiteral("FROM"), QStringLiteral("SELECT"),
                                QStringLiteral("WHERE"), QStringLiteral("ORDER BY"),
                                QStringLiteral("INNER JOIN"), QStringLiteral("NOT"),
                                QStringLiteral("AND"), QStringLiteral("OR"), QStringLiteral("LIKE"),
                                QStringLiteral("*")})
        add(word, [this, word] { insertWord(word + QLatin1Char(' ')); });
    for (const QString &sign : {QStringLiteral("<"), QStringLiteral(">"), QStringLiteral("("),
                                QStringLiteral(")")})
        add(sign, [this, sign] { insertWord(sign); });
    add(QStringLiteral("!..!"), [this] { insertAround(QStringLiteral("!"), QStringLiteral("!")); });
    add(QStringLiteral("(..)"), [this] { insertAround(QStringLiteral("("), QStringLiteral(")")); });
    add(QStringLiteral("\"..\""), [this] { insertAround(QStringLiteral("\""), QStringLiteral("\"")); });
    return panel;
}

QString QueryEditorDialog::sql() const
{
    return m_edit->toPlainText();
}

void QueryEditorDialog::insertWord(const QString &text)
{
    m_edit->textCursor().insertText(text);
}

void QueryEditorDialog::insertAround(const QString &open, const QString &close)
{
    // Works on a copy of the caret, so the change to the caret below only takes effect through
    // setTextCursor.
    QTextCursor cursor = m_edit->textCursor();
    const QString selected = cursor.selectedText();
    cursor.insertText(open + selected + close);
    // With no selection the caret is moved back inside the pair. For example, "!" and "!" give
    // "!!" with the caret one place left, between the marks.
    if (selected.isEmpty()) {
        cursor.movePosition(QTextCursor::Left, QTextCursor::MoveAnchor, int(close.size()));
        m_edit->setTextCursor(cursor);
    }
}

void QueryEditorDialog::refillFields()
{
    m_fields->clear();
    // Always follows the table box's current text, which chooseTable sets before calling here.
    m_fields->addItems(QuerySource::fieldNames(m_connection, m_tables->currentText()));
}

void QueryEditorDialog::chooseTable(int index)
{
    // A negative index (no item) inserts nothing.
    if (index < 0)
        return;
    m_tables->setCurrentIndex(index);
    // Inserts the table name in brackets, and the field list then switches to that table's fields.
    insertWord(QStringLiteral("[%1] ").arg(m_tables->itemText(index)));
    refillFields();
}

void QueryEditorDialog::chooseField(int index)
{
    if (index < 0)
        return;
    m_fields->setCurrentIndex(index);
    insertWord(QStringLiteral("[%1] ").arg(m_fields->itemText(index)));
}

void QueryEditorDialog::openBuilder()
{
    // Asks only when there is non-blank text, because the builder's SQL replaces the whole text.
    if (!m_edit->toPlainText().trimmed().isEmpty()) {
        const MsgAnswer go = DialogService::instance().messageBox(
            QStringLiteral("Note: If you proceed, the results of the Query Builder will be stored "
                           "in the SQL textbox on the current screen.  This will replace any text "
                           "in the textbox.\nContinue?"),
            QStringLiteral("Continue?"), MsgIcon::None, MsgButtons::YesNo);
        if (go != MsgAnswer::Yes)
            return;
    }
    // A copy, so a cancelled builder leaves the kept state untouched.
    QString state = g_builderState;
    QString sql;
    if (!QueryBuilderDialog::buildQuery(m_connection, state, sql, this))
        return;
    g_builderState = state;
    // Replaced as one edit, so that it can be undone.
    QTextCursor cursor = m_edit->textCursor();
    // Selects the whole document so that the insertion replaces all existing text.
    cursor.select(QTextCursor::Document);
    cursor.insertText(sql);
}

void QueryEditorDialog::testQuery()
{
    // runSql may rewrite this with the variables' values substituted; the substituted text is what
    // the results window receives.
    QString sql = m_edit->toPlainText().trimmed();
    if (sql.isEmpty()) {
        DialogService::instance().messageBox(
            QStringLiteral("No SQL. Please enter an SQL statment or command."), QStringLiteral("Error!"));
        return;
    }
    Recordset trial(&m_connection);
    // False after a writing statement (which has already run once), an error, or a cancelled
    // variable prompt; no results window opens in those cases.
    if (!QueryCommands::runSql(m_connection, trial, sql, this))
        return;
    // The results window receives only the SQL text, not this recordset.
    trial.close();
    showResults(m_connection, sql, this);
}
