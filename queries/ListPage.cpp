/*
 * Builds one page that lists either the stored queries or the stored forms, with a row of action
 * buttons, a two-column tree of names with their SQL or source, and menus whose actions carry
 * command ids. fillList rebuilds the tree from the database. Each command that can change the
 * stored set (new, edit, import, delete) refills the tree and then reselects by name or row.
 * m_filling is raised while the tree is rebuilt or relabelled, so the itemChanged and
 * currentItemChanged handlers ignore those changes. Host callbacks supply form display, form
 * design, shortcuts and form renaming; when a callback is absent, the page shows a not-available
 * notice or does nothing.
 */
#include "ListPage.h"

#include "CDBConnection.h"
#include "DialogService.h"
#include "ExchangeCommands.h"
#include "PasswordGuard.h"
#include "QueryCommands.h"
#include "QueryStore.h"
#include "Recordset.h"
#include "SqlMerge.h"
#include "SystemTables.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Marks the list's "No Queries"/"No Forms" row, which is not an item.
constexpr int kPlaceholderRole = Qt::UserRole + 1;
// The stored name is kept apart from the shown text, so that after an in-place edit the new label
// can be compared with the name the row had before.
constexpr int kNameRole = Qt::UserRole;

} // namespace

// The text of the single placeholder row shown for an empty list; names() and selectedName() skip
// that row by its role, not by this text.
QString ListPage::emptyText(Mode mode)
{
    return mode == Mode::Queries ? QStringLiteral("No Queries") : QStringLiteral("No Forms");
}

ListPage::ListPage(Mode mode, const Host &host, QWidget *parent)
    : QWidget(parent)
    , m_mode(mode)
    , m_host(host)
{
    const bool queries = mode == Mode::Queries;
    setProperty("helpAnchor", queries ? QStringLiteral("QUERYTAB") : QStringLiteral("FORMTAB"));
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    // Each button calls a ListPage member through a pointer-to-member, and m_buttons keeps the
    // buttons in creation order so that button() can find one by caption.
    const auto add = [&](const QString &caption, void (ListPage::*action)()) {
        auto *button = new QPushButton(caption, this);
        connect(button, &QPushButton::clicked, this, [this, action] { (this->*action)(); });
        row->addWidget(button);
        m_buttons << button;
    };
    add(queries ? QStringLiteral("Run Query") : QStringLiteral("Show Form"), &ListPage::runSelected);
    add(QStringLiteral("New"), &ListPage::newItem);
    add(QStringLiteral("Delete"), &ListPage::deleteSelected);
    add(QStringLiteral("Edit"), &ListPage::editSelected);
    add(QStringLiteral("Rename"), &ListPage::startRename);
    add(QStringLiteral("Create Shortcut"), &ListPage::createShortcut);
    layout->addLayout(row);

    m_list = new QTreeWidget(this);
    m_list->setColumnCount(2);
    m_list->setHeaderLabels(queries ? QStringList{QStringLiteral("Query Name"), QStringLiteral("Query")}
                                    : QStringList{QStringLiteral("Form Name"),
                                                  QStringLiteral("Table/Query/SQL")});
    m_list->setRootIsDecorated(false);
    m_list->setEditTriggers(QAbstractItemView::EditKeyPressed); // F2, besides the Rename button
    m_list->header()->setStretchLastSection(true);
    layout->addWidget(m_list, 1);
    // Any setText or setData on an item also emits itemChanged, which is why fillList and
    // onItemChanged raise m_filling around their own edits.
    connect(m_list, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem *item, int column) { onItemChanged(item, column); });
    connect(m_list, &QTreeWidget::currentItemChanged, this, [this] { keepSelection(); });

    buildMenus();
    if (m_host.connection)
        SystemTables::ensureFormTables(*m_host.connection);
    fillList();
    // The remembered row is restored only if it still exists and is not the placeholder; for
    // example, selectedRow 3 with a list that now has 2 rows selects nothing.
    if (m_host.selectedRow >= 0 && m_host.selectedRow < m_list->topLevelItemCount()
        && !m_list->topLevelItem(m_host.selectedRow)->data(0, kPlaceholderRole).toBool())
        m_list->setCurrentItem(m_list->topLevelItem(m_host.selectedRow));
}

// The menus are added as actions of the page widget itself, and each menu action stores its
// Command id in data(), which is what command() searches.
void ListPage::buildMenus()
{
    const bool queries = m_mode == Mode::Queries;
    auto *file = new QMenu(QStringLiteral("File"), this);
    addAction(file->menuAction());
    auto *exchange = new QMenu(QStringLiteral("Import/Export"), this);
    QAction *import = exchange->addAction(QStringLiteral("Import From File..."));
    import->setData(int(CmdImportFromFile));
    connect(import, &QAction::triggered, this, [this] { importFromFile(); });
    QAction *exportTo = exchange->addAction(QStringLiteral("Export To File..."));
    exportTo->setData(int(CmdExportToFile));
    connect(exportTo, &QAction::triggered, this, [this] { exportToFile(); });
    addAction(exchange->menuAction());
    auto *own = new QMenu(queries ? QStringLiteral("Query") : QStringLiteral("Form"), this);
    QAction *password = own->addAction(queries ? QStringLiteral("Set Query Designer Password")
                                               : QStringLiteral("Set Form Editor Password"));
    password->setData(int(queries ? CmdSetQueryPassword : CmdSetFormPassword));
    connect(password, &QAction::triggered, this, [this] { setPassword(); });
    addAction(own->menuAction());
}

// Linear search by exact caption that returns the first match or null. The first caption depends
// on the mode: "Run Query" or "Show Form".
QPushButton *ListPage::button(const QString &caption) const
{
    for (QPushButton *b : m_buttons)
        if (b->text() == caption)
            return b;
    return nullptr;
}

// Looks only one submenu level deep. An action without data reads as 0 through toInt(), so it
// never matches a Command id.
QAction *ListPage::command(int id) const
{
    for (QAction *menuAction : actions())
        if (menuAction->menu())
            for (QAction *action : menuAction->menu()->actions())
                if (action->data().toInt() == id)
                    return action;
    return nullptr;
}

// Queries come from QueryStore; forms come from the form list table, with their names trimmed.
// With no connection, or when the form read fails, the list shows only the placeholder row.
void ListPage::fillList()
{
    // Without this flag, clear() and the item setData calls below would reach keepSelection and
    // onItemChanged as if the user had acted.
    m_filling = true;
    m_list->clear();
    QList<QPair<QString, QString>> rows;
    if (m_host.connection) {
        if (m_mode == Mode::Queries) {
            for (const QueryStore::Entry &entry : QueryStore(*m_host.connection).list())
                rows << qMakePair(entry.name, entry.sql);
        } else {
            SystemTables::ensureFormTables(*m_host.connection);
            Recordset rs(m_host.connection);
            // moveFirst returns false on an empty result, so the loop reads no field in that case.
            if (rs.openQuietly(QStringLiteral("SELECT [FName],[Table] FROM [dSysDorvaneFormsLst_DoNoEdit]")))
                for (bool more = rs.moveFirst(); more && !rs.isEof(); more = rs.moveNext())
                    rows << qMakePair(rs.fieldText(0).trimmed(), rs.fieldText(1));
        }
    }
    for (const auto &row : rows) {
        auto *item = new QTreeWidgetItem(m_list, {row.first, row.second});
        // The name role starts equal to the shown text; only onItemChanged changes either one
        // afterwards.
        item->setData(0, kNameRole, row.first);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
    if (rows.isEmpty()) {
        auto *item = new QTreeWidgetItem(m_list, {emptyText(m_mode)});
        item->setData(0, kPlaceholderRole, true);
        // Flags of ItemIsEnabled alone leave the placeholder neither selectable nor editable.
        item->setFlags(Qt::ItemIsEnabled);
    }
    // The names show whole (within reason), the rest goes to the second column.
    m_list->resizeColumnToContents(0);
    // Clamps the content width between the default section size and 400; for example, with a
    // default of 100, a 520-pixel name column becomes 400 and a 60-pixel one becomes 100.
    m_list->setColumnWidth(0, qBound(m_list->header()->defaultSectionSize(), m_list->columnWidth(0), 400));
    m_filling = false;
}

QStringList ListPage::names() const
{
    QStringList out;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = m_list->topLevelItem(i);
        if (!item->data(0, kPlaceholderRole).toBool())
            out << item->data(0, kNameRole).toString();
    }
    return out;
}

// Returns an empty string for no current item or for the placeholder; every action treats an empty
// name as nothing to do.
QString ListPage::selectedName() const
{
    const QTreeWidgetItem *item = m_list->currentItem();
    if (!item || item->data(0, kPlaceholderRole).toBool())
        return QString();
    return item->data(0, kNameRole).toString();
}

// Exact, case-sensitive match against the stored name. If nothing matches, it returns false and
// the current item is left unchanged.
bool ListPage::selectName(const QString &name)
{
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = m_list->topLevelItem(i);
        if (!item->data(0, kPlaceholderRole).toBool() && item->data(0, kNameRole).toString() == name) {
            m_list->setCurrentItem(item);
            return true;
        }
    }
    return false;
}

// Reports the current top-level row to the host, or -1 for no item or the placeholder. It is
// skipped during fillList, so a rebuild does not overwrite the remembered row.
void ListPage::keepSelection()
{
    if (m_filling || !m_host.rememberRow)
        return;
    QTreeWidgetItem *item = m_list->currentItem();
    m_host.rememberRow(item && !item->data(0, kPlaceholderRole).toBool()
                           ? m_list->indexOfTopLevelItem(item) : -1);
}

void ListPage::notAvailable(const QString &what)
{
    DialogService::instance().messageBox(
        QStringLiteral("%1 is not available yet in this version of Dorvane.").arg(what),
        QStringLiteral("Not available"), MsgIcon::Information);
}

// Forms go to the host's showForm. Queries are run by QueryCommands into the host's results
// recordset, and the Results page is shown only when runQuery succeeds, using the SQL it filled
// in.
void ListPage::runSelected()
{
    const QString name = selectedName();
    if (name.isEmpty() || !m_host.connection)
        return;
    if (m_mode == Mode::Forms) {
        if (m_host.showForm)
            m_host.showForm(name);
        else
            notAvailable(QStringLiteral("Showing a form"));
        return;
    }
    Recordset scratch(m_host.connection);
    // When the host gives no results recordset, the query runs into a local one that closes when
    // this method returns.
    Recordset &results = m_host.results ? *m_host.results : scratch;
    QString sql;
    if (!QueryCommands(*m_host.connection, this).runQuery(name, results, sql))
        return;
    if (m_host.showResults)
        m_host.showResults(sql);
}

void ListPage::newItem()
{
    if (!m_host.connection)
        return;
    if (m_mode == Mode::Forms) {
        if (m_host.designForm)
            m_host.designForm(QString());
        else
            notAvailable(QStringLiteral("Creating a form"));
        return;
    }
    // The name is taken before newQuery because fillList clears the tree; afterwards the previous
    // selection is restored, not the new query.
    const QString keep = selectedName();
    if (!QueryCommands(*m_host.connection, this).newQuery())
        return;
    fillList();
    selectName(keep);
}

void ListPage::editSelected()
{
    const QString name = selectedName();
    if (name.isEmpty() || !m_host.connection)
        return;
    if (m_mode == Mode::Forms) {
        if (m_host.designForm)
            m_host.designForm(name);
        else
            notAvailable(QStringLiteral("The form designer"));
        return;
    }
    // After a successful edit the list is refilled and the same name is looked up again; if it is
    // no longer listed, selectName leaves the selection as the refill left it.
    if (!QueryCommands(*m_host.connection, this).editQuery(name))
        return;
    fillList();
    selectName(name);
}

// Only opens the editor; the outcome arrives through itemChanged in onItemChanged.
void ListPage::startRename()
{
    QTreeWidgetItem *item = m_list->currentItem();
    if (!item || item->data(0, kPlaceholderRole).toBool())
        return;
    m_list->editItem(item, 0);
}

// Ignores fill-time changes, other columns, the placeholder and edits that leave the text
// unchanged. Otherwise it shows the trimmed label when the rename succeeds and the old name when
// it fails; for example, "  Sales " becomes "Sales".
void ListPage::onItemChanged(QTreeWidgetItem *item, int column)
{
    if (m_filling || column != 0 || item->data(0, kPlaceholderRole).toBool())
        return;
    const QString oldName = item->data(0, kNameRole).toString();
    const QString label = item->text(0);
    if (label == oldName)
        return;
    const bool renamed = renameItem(oldName, label);
    // setText and setData below emit itemChanged again, and the flag stops that from being taken
    // as a second rename.
    m_filling = true;
    const QString shown = renamed ? label.trimmed() : oldName;
    item->setText(0, shown);
    item->setData(0, kNameRole, shown);
    m_filling = false;
}

// Forms need a trimmed, non-empty name that differs from the old one, plus a host renameForm that
// returns true. Queries pass the label untrimmed to QueryCommands, which decides.
bool ListPage::renameItem(const QString &oldName, const QString &newLabel)
{
    if (!m_host.connection)
        return false;
    if (m_mode == Mode::Forms) {
        const QString newName = newLabel.trimmed();
        return !newName.isEmpty() && newName != oldName && m_host.renameForm && m_host.renameForm(oldName, newName);
    }
    return QueryCommands(*m_host.connection, this).renameQuery(oldName, newLabel);
}

bool ListPage::deleteQuery(const QString &name)
{
    if (QueryStore(*m_host.connection).remove(name))
        return true;
    DialogService::instance().messageBox(QStringLiteral("Could not delete!"), QStringLiteral("Error!"),
                                         MsgIcon::Exclamation);
    return false;
}

bool ListPage::deleteForm(const QString &name)
{
    // The objects go first: a form list entry without objects is still a (blank) form,
    // objects without their entry would be lost to the user.
    const QString quoted = SqlMerge::quoteValue(name);
    CDBConnection &connection = *m_host.connection;
    // A zero result from execute counts as success. Because && short-circuits, the list row is
    // deleted only when the object delete returned 0.
    if (connection.execute(QStringLiteral("DELETE FROM dSysDorvaneFormsObj_DoNoEdit WHERE [FName] =\"%1\"")
                               .arg(quoted)) == 0
        && connection.execute(QStringLiteral("DELETE FROM dSysDorvaneFormsLst_DoNoEdit WHERE [FName] =\"%1\"")
                                  .arg(quoted)) == 0)
        return true;
    DialogService::instance().messageBox(QStringLiteral("Error. Could not delete form!"),
                                         QStringLiteral("Error!"), MsgIcon::Stop);
    return false;
}

void ListPage::deleteSelected()
{
    const QString name = selectedName();
    if (name.isEmpty() || !m_host.connection)
        return;
    const QString kind = m_mode == Mode::Queries ? QStringLiteral("query") : QStringLiteral("form");
    if (!DialogService::instance().confirmDestructive(
            QStringLiteral("Are you sure you would like to delete the %1 '%2'?").arg(kind, name),
            QStringLiteral("Delete?")))
        return;
    // The row index is taken before fillList rebuilds the tree, so that the selection can move to
    // the row that takes its place.
    const int row = m_list->indexOfTopLevelItem(m_list->currentItem());
    const bool deleted = m_mode == Mode::Queries ? deleteQuery(name) : deleteForm(name);
    // The list shows what the database holds, so a failed delete keeps its row.
    fillList();
    if (deleted) {
        m_host.connection->flushVolume();
        // Selects the row now at the same index, or the last row; for example, deleting index 4 of
        // 5 rows leaves 4 rows, so min(4, 3) selects index 3. If the list becomes empty, index 0
        // is the placeholder and nothing is selected.
        const int next = qMin(row, m_list->topLevelItemCount() - 1);
        if (next >= 0 && !m_list->topLevelItem(next)->data(0, kPlaceholderRole).toBool())
            m_list->setCurrentItem(m_list->topLevelItem(next));
    } else {
        // After a failed delete the refilled list still holds the name, so it is selected again.
        selectName(name);
    }
}

void ListPage::createShortcut()
{
    const QString name = selectedName();
    // Needs only the host callback; the connection is not checked here.
    if (name.isEmpty() || !m_host.createShortcut)
        return;
    m_host.createShortcut(name);
}

ExchangeFile::Kind ListPage::exchangeKind() const
{
    return m_mode == Mode::Queries ? ExchangeFile::Kind::Queries : ExchangeFile::Kind::Forms;
}

void ListPage::exportToFile()
{
    if (m_host.connection)
        ExchangeCommands(*m_host.connection, exchangeKind()).exportToFile();
}

// A successful import refills the list and restores the previous selection by name.
void ListPage::importFromFile()
{
    if (!m_host.connection)
        return;
    const QString keep = selectedName();
    if (!ExchangeCommands(*m_host.connection, exchangeKind()).importFromFile())
        return;
    fillList();
    selectName(keep);
}

// The query page sets the query editor password and the form page sets the form designer password,
// whichever menu caption was used.
void ListPage::setPassword()
{
    if (!m_host.connection)
        return;
    PasswordGuard::set(*m_host.connection, m_mode == Mode::Queries
                                              ? PasswordStore::Kind::QueryEditor
                                              : PasswordStore::Kind::FormDesigner);
}
