/*
 * Builds the Dbase page: a Tables tab listing the open database's user tables, with buttons to
 * create, rename, delete and make shortcuts, a Load row that sends a table to the Results page,
 * and a Fields tab hosting a designer from an injected factory. Its File menu creates, opens,
 * deletes and closes databases and keeps the recent list, and other pages reach these commands
 * through command(id). The database lives in the window's session, and opening and closing run
 * closeAll, forgetDatabase, updateDatabaseState and refillTables in that order. m_filling keeps
 * list rebuilds from being taken as user selections or renames.
 */
#include "DbasePage.h"

#include "CDBConnection.h"
#include "DatabaseFile.h"
#include "DatabaseSession.h"
#include "DialogService.h"
#include "MainWindow.h"
#include "Recordset.h"
#include "SettingsKey.h"
#include "ShortcutCommand.h"
#include "SystemTables.h"
#include "TableListWidget.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Both hooks start empty and are shared by every DbasePage. With no importer, Import shows a
// not-available message; with no factory, the Fields tab keeps its placeholder.
DbasePage::CsvImporter g_csvImporter;
DbasePage::DesignerFactory g_designerFactory;

const QString kNoDatabaseText = QStringLiteral("Create/open a database from the File menu");
const QString kSelectedPrefix = QStringLiteral("Selected Table: ");
// These anchors are stored in the page's "helpAnchor" property and swapped when the sub tab
// changes.
const QString kTablesAnchor = QStringLiteral("DBTAB_TABLESTAB");
const QString kFieldsAnchor = QStringLiteral("DBTAB_FIELDSTAB");
const QString kErrorTitle = QStringLiteral("Error!");

MsgAnswer message(const QString &text, const QString &title, MsgIcon icon = MsgIcon::None,
                  MsgButtons buttons = MsgButtons::Ok)
{
    return DialogService::instance().messageBox(text, title, icon, buttons);
}

// Wraps text in double quotes and doubles any quote inside it: ab"c becomes "ab""c".
QString quoted(const QString &text)
{
    QString doubled = text;
    doubled.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

// The id stored as the action's data is what command(id) searches for.
QAction *addCommand(QMenu *menu, const QString &text, int id)
{
    QAction *action = menu->addAction(text);
    action->setData(id);
    return action;
}

} // namespace

void DbasePage::setDesignerFactory(DesignerFactory factory)
{
    g_designerFactory = std::move(factory);
}

void DbasePage::setCsvImporter(CsvImporter importer)
{
    g_csvImporter = std::move(importer);
}

DbasePage::DbasePage(MainWindow *window, QWidget *parent)
    : QWidget(parent)
    , m_window(window)
{
    setProperty("helpAnchor", kTablesAnchor);
    // Each page loads its own copy of the recent list from storage.
    m_recent.load();

    m_subTabs = new QTabWidget(this);
    m_subTabs->addTab(buildTablesTab(), QStringLiteral("Tables"));
    m_subTabs->addTab(buildFieldsTab(), QStringLiteral("Fields"));
    connect(m_subTabs, &QTabWidget::currentChanged, this, [this](int tab) { onSubTabChanged(tab); });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_subTabs);

    // The menu must exist before updateDatabaseState, which looks up actions by id and
    // dereferences them without a null check.
    buildMenu();
    updateDatabaseState();
    if (m_window->isDatabaseOpen())
        refillTables();
}

QWidget *DbasePage::buildTablesTab()
{
    auto *tab = new QWidget;
    auto *buttons = new QHBoxLayout;
    // Each entry ties a button label to a member function. The label also becomes the button's
    // object name.
    const struct {
        const char *text;
        void (DbasePage::*command)();
    } buttonList[] = {{"New", &DbasePage::createTable},
                      {"Rename", &DbasePage::startRename},
                      {"Delete", &DbasePage::deleteTable},
                      {"Create Shortcut", &DbasePage::createShortcut}};
    for (const auto &entry : buttonList) {
        auto *button = new QPushButton(QString::fromLatin1(entry.text), tab);
        button->setObjectName(QString::fromLatin1(entry.text));
        const auto command = entry.command;
        connect(button, &QPushButton::clicked, this, [this, command] { (this->*command)(); });
        buttons->addWidget(button);
    }

    m_tableList = new TableListWidget(tab);
    // Selection changes are ignored while m_filling is set, so clearing and refilling do not
    // overwrite m_selectedTable. refillTables sets the selection itself afterwards.
    connect(m_tableList, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        if (!m_filling)
            setSelectedTable(item ? item->data(0, Qt::UserRole).toString() : QString());
    });
    connect(m_tableList, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item) { onItemChanged(item); });
    // A double-click loads the table using whatever the Load choice currently shows.
    connect(m_tableList, &QTreeWidget::itemDoubleClicked, this, [this] { loadTable(); });

    auto *loadRow = new QHBoxLayout;
    auto *loadButton = new QPushButton(QStringLiteral("Load:"), tab);
    loadButton->setObjectName(QStringLiteral("Load"));
    connect(loadButton, &QPushButton::clicked, this, [this] { loadTable(); });
    m_loadChoice = new QComboBox(tab);
    m_loadChoice->addItems({QStringLiteral("View Table"), QStringLiteral("Single Record (one record on screen)"),
                            QStringLiteral("Edit Fields in Table (Design Table)")});
    // The initial Load choice follows whether the program was started in single-record mode.
    m_loadChoice->setCurrentIndex(m_window->startedSingleRecord() ? LoadSingleRecord : LoadTableView);
    loadRow->addWidget(loadButton);
    loadRow->addWidget(m_loadChoice, 1);

    auto *fileGroup = new QGroupBox(QStringLiteral("Database File"), tab);
    m_pathField = new QLineEdit(fileGroup);
    m_pathField->setReadOnly(true);
    auto *fileLayout = new QVBoxLayout(fileGroup);
    fileLayout->addWidget(m_pathField);

    m_selectedLabel = new QLabel(kSelectedPrefix + QStringLiteral("<none>"), tab);
    // Plain text keeps a table name from ever being read as markup.
    m_selectedLabel->setTextFormat(Qt::PlainText);

    auto *layout = new QVBoxLayout(tab);
    layout->addLayout(buttons);
    layout->addWidget(m_tableList, 1);
    layout->addLayout(loadRow);
    layout->addWidget(fileGroup);
    layout->addWidget(m_selectedLabel);
    return tab;
}

QWidget *DbasePage::buildFieldsTab()
{
    m_fieldsTab = new QWidget;
    auto *label = new QLabel(QStringLiteral("Fields\n\nThe table designer will show the fields of the "
                                            "selected table here, to add, change, move and delete them."),
                             m_fieldsTab);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    // The placeholder is hidden while a designer is shown and shown again when it is closed.
    m_fieldsPlaceholder = label;
    auto *layout = new QVBoxLayout(m_fieldsTab);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label);
    return m_fieldsTab;
}

void DbasePage::buildMenu()
{
    m_fileMenu = new QMenu(QStringLiteral("File"), this);
    connect(addCommand(m_fileMenu, QStringLiteral("Create New Database"), CmdCreateDatabase),
            &QAction::triggered, this, [this] { createNewDatabase(); });
    connect(addCommand(m_fileMenu, QStringLiteral("Open Existing Database"), CmdOpenDatabase),
            &QAction::triggered, this, [this] { openExistingDatabase(); });
    connect(addCommand(m_fileMenu, QStringLiteral("Delete Database"), CmdDeleteDatabase),
            &QAction::triggered, this, [this] { deleteDatabase(); });
    m_fileMenu->addSeparator();
    for (int i = 0; i < RecentList::kSize; ++i) {
        // Recent actions start with no text; rebuildRecentMenu at the end of buildMenu fills in
        // text, state and tooltip.
        m_recentActions[i] = addCommand(m_fileMenu, QString(), CmdRecentFirst + i);
        connect(m_recentActions[i], &QAction::triggered, this, [this, i] { chooseRecent(i); });
    }
    m_fileMenu->addSeparator();
    connect(addCommand(m_fileMenu, QStringLiteral("Import Table from CSV"), CmdImportCsv),
            &QAction::triggered, this, [this] { importTableFromCsv(); });
    connect(addCommand(m_fileMenu, QStringLiteral("Close Database"), CmdCloseDatabase),
            &QAction::triggered, this, [this] { closeDatabase(); });
    m_fileMenu->addSeparator();
    QMenu *options = m_fileMenu->addMenu(QStringLiteral("Options"));
    QAction *loadLast = addCommand(options, QStringLiteral("Open Last DB at Program Start"), CmdLoadLast);
    loadLast->setCheckable(true);
    SettingsKey key(QStringLiteral("Recent"));
    // A missing setting reads as 1, so the option starts checked.
    loadLast->setChecked(key.readNumber(QStringLiteral("LoadLast"), 1) == 1);
    key.close();
    connect(loadLast, &QAction::triggered, this, [this] { toggleLoadLast(); });
    connect(addCommand(options, QStringLiteral("Clear Recent DBs List"), CmdClearRecent),
            &QAction::triggered, this, [this] { clearRecentList(); });
    addAction(m_fileMenu->menuAction());
    rebuildRecentMenu();
}

QAction *DbasePage::command(int id) const
{
    // Searches submenus depth-first and returns the first action in menu order whose data equals
    // id, or nullptr. It is a std::function so the lambda can call itself.
    std::function<QAction *(QMenu *)> find = [&find, id](QMenu *menu) -> QAction * {
        for (QAction *action : menu->actions()) {
            if (action->menu()) {
                if (QAction *found = find(action->menu()))
                    return found;
            } else if (action->data().toInt() == id) {
                return action;
            }
        }
        return nullptr;
    };
    return find(m_fileMenu);
}

void DbasePage::rebuildRecentMenu()
{
    for (int i = 0; i < RecentList::kSize; ++i) {
        m_recentActions[i]->setText(m_recent.menuText(i));
        m_recentActions[i]->setEnabled(!m_recent.path(i).isEmpty());
        m_recentActions[i]->setToolTip(m_recent.path(i));
    }
    // The list is saved on every rebuild, so additions, removals and clearing are stored at once.
    m_recent.save();
}

void DbasePage::updateDatabaseState()
{
    const bool open = m_window->isDatabaseOpen();
    // These three ids are always added in buildMenu, so command() finds each of them.
    for (int id : {int(CmdCloseDatabase), int(CmdImportCsv), int(CmdDeleteDatabase)})
        command(id)->setEnabled(open);
    m_pathField->setText(open ? m_window->databasePath() : kNoDatabaseText);
}

void DbasePage::setSelectedTable(const QString &name)
{
    m_selectedTable = name;
    m_selectedLabel->setText(kSelectedPrefix + (name.isEmpty() ? QStringLiteral("<none>") : name));
}

QStringList DbasePage::tableNames() const
{
    QStringList names;
    for (int i = 0; i < m_tableList->topLevelItemCount(); ++i)
        names.append(m_tableList->topLevelItem(i)->data(0, Qt::UserRole).toString());
    return names;
}

bool DbasePage::selectTable(const QString &name)
{
    for (int i = 0; i < m_tableList->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = m_tableList->topLevelItem(i);
        if (item->data(0, Qt::UserRole).toString().compare(name, Qt::CaseInsensitive) == 0) {
            m_tableList->setCurrentItem(item);
            setSelectedTable(item->data(0, Qt::UserRole).toString());
            return true;
        }
    }
    return false;
}

void DbasePage::refillTables(const QString &select)
{
    // m_filling covers the clear and every insertion, so neither the selection handler nor
    // onItemChanged reacts to them.
    m_filling = true;
    m_tableList->clear();
    if (m_window->isDatabaseOpen()) {
        for (const QString &name : SystemTables::userTables(m_window->session().connection())) {
            auto *item = new QTreeWidgetItem;
            item->setText(0, name);
            item->setData(0, Qt::UserRole, name);
            // Items are editable so a rename happens in place. The UserRole data keeps the
            // committed name while the text is being edited.
            item->setFlags(item->flags() | Qt::ItemIsEditable);
            m_tableList->addTopLevelItem(item);
        }
    }
    m_filling = false;
    // Selection falls back to none when select is empty or no table matches it case-insensitively.
    if (select.isEmpty() || !selectTable(select)) {
        m_tableList->setCurrentItem(nullptr);
        m_tableList->clearSelection();
        setSelectedTable(QString());
    }
}

// Resets only the list and the window's path and results source; callers close the session before
// calling it.
void DbasePage::forgetDatabase()
{
    m_filling = true;
    m_tableList->clear();
    m_filling = false;
    setSelectedTable(QString());
    m_window->setDatabasePath(QString());
    m_window->clearResultsSource();
}

// --- databases -------------------------------------------------------------------------

void DbasePage::openDatabase(const QString &path)
{
    DatabaseSession &session = m_window->session();
    // The old database is closed before the new one is opened, so a failed open leaves no database
    // open.
    session.closeAll();
    forgetDatabase();

    if (!session.connection().open(path)) {
        message(QStringLiteral("Cannot load database"), kErrorTitle, MsgIcon::Stop);
        updateDatabaseState();
        return;
    }
    m_window->setDatabasePath(path);
    updateDatabaseState();
    // Only a successful open enters the recent list.
    m_recent.add(path);
    rebuildRecentMenu();
    SystemTables::ensureProcsTable(session.connection());
    refillTables();
}

void DbasePage::openExistingDatabase()
{
    const QString path = DialogService::instance().openFileName(
        QStringLiteral("DOR - Open"), QStringLiteral("Database files (*.cdb)|*.cdb||"), QStringLiteral("cdb"), true);
    if (!path.isEmpty())
        openDatabase(path);
}

void DbasePage::createNewDatabase()
{
    const QString path = DialogService::instance().saveFileName(
        QStringLiteral("DOR - Create New"), QStringLiteral("Database file (*.cdb)|*.cdb||"), QStringLiteral("cdb"));
    if (path.isEmpty())
        return;
    // Overwriting the open database's own file closes it first, so the file is not in use when it
    // is removed.
    if (m_window->isDatabaseOpen() && DatabaseFile::samePath(path, m_window->databasePath()))
        closeDatabase();
    // An existing file is removed first. If that removal fails, nothing is created.
    if (QFile::exists(path) && !QFile::remove(path)) {
        message(path + QStringLiteral(" - An error occured while overwriting the database file"), kErrorTitle);
        return;
    }
    // The new database is opened only when the create statement returns 0.
    if (m_window->session().connection().executeAndReport(QStringLiteral("CREATE DATABASE [%1]").arg(path)) == 0)
        openDatabase(path);
}

void DbasePage::closeDatabase()
{
    // Switching to the Tables tab first closes any designer through onSubTabChanged while the
    // database is still open.
    showSubTab(TablesTab);
    m_window->session().closeAll();
    forgetDatabase();
    updateDatabaseState();
}

void DbasePage::deleteDatabase()
{
    if (!m_window->isDatabaseOpen())
        return;
    DialogService &dialogs = DialogService::instance();
    if (!dialogs.confirmDestructive(QStringLiteral("Are you sure you want to DELETE the open database?"),
                                    QStringLiteral("Delete Database?")))
        return;
    if (!dialogs.confirmDestructive(QStringLiteral("The open database will be deleted.\n\nContine?"),
                                    QStringLiteral("Delete Database? Confirmation")))
        return;
    // The path is copied before closeDatabase, because forgetDatabase clears the window's path.
    const QString path = m_window->databasePath();
    closeDatabase();
    if (!QFile::remove(path))
        message(path + QStringLiteral(" - An error occured while deleteing the database file"), kErrorTitle);
}

void DbasePage::chooseRecent(int index)
{
    const QString path = m_recent.path(index);
    if (path.isEmpty())
        return;
    // A path that fails the checks is dropped from the list, and the menu is rebuilt and saved.
    if (!DatabaseFile::isUsable(path)) {
        message(QStringLiteral("Database does not exist!"), QStringLiteral("File not found"), MsgIcon::Exclamation);
        m_recent.removeAt(index);
        rebuildRecentMenu();
        return;
    }
    // Choosing the database that is already open does nothing.
    if (!(m_window->isDatabaseOpen() && DatabaseFile::samePath(path, m_window->databasePath())))
        openDatabase(path);
}

void DbasePage::toggleLoadLast()
{
    // The action's check mark has already flipped when triggered from the menu.
    QAction *action = command(CmdLoadLast);
    SettingsKey key(QStringLiteral("Recent"));
    key.writeNumber(QStringLiteral("LoadLast"), action->isChecked() ? 1 : 0);
    key.close();
}

void DbasePage::clearRecentList()
{
    m_recent.clear();
    rebuildRecentMenu();
}

void DbasePage::importTableFromCsv()
{
    if (!m_window->isDatabaseOpen())
        return;
    if (g_csvImporter) {
        const QString created = g_csvImporter(m_window);
        // After an import, the created table is selected, or the previous selection is kept if
        // nothing was created.
        refillTables(created.isEmpty() ? m_selectedTable : created);
        return;
    }
    message(QStringLiteral("Importing a table from a CSV file is not available yet."),
            QStringLiteral("Import Table from CSV"), MsgIcon::Information);
}

// --- tables ----------------------------------------------------------------------------

bool DbasePage::requireDatabase(const QString &text, const QString &title)
{
    if (m_window->isDatabaseOpen())
        return true;
    message(text, title, MsgIcon::Exclamation);
    return false;
}

int DbasePage::executeCreateTable(const QString &name)
{
    // A new table gets one text column, Field1.
    return m_window->session().connection().execute(QStringLiteral("CREATE TABLE [%1] ('Field1' text)").arg(name));
}

void DbasePage::createTable()
{
    if (!requireDatabase(QStringLiteral("Open or create a database first!"), QStringLiteral("Database not open")))
        return;
    CDBConnection &connection = m_window->session().connection();
    for (;;) {
        QString name = QStringLiteral("Please Type Table Name");
        if (!DialogService::instance().inputBox(QStringLiteral("New Table: Table Name"),
                                                QStringLiteral("Enter Table Name:"), name))
            return;
        name = name.trimmed();
        if (name.isEmpty()) {
            message(QStringLiteral("Please enter a Table Name"), QStringLiteral("New Table: Table Name"),
                    MsgIcon::Exclamation);
            continue;
        }
        const int32_t code = executeCreateTable(name);
        // The code is cast to unsigned so it compares with the hex case labels. Only success and
        // the first listed code leave the loop; every other result shows a message and asks for
        // the name again.
        switch (uint32_t(code)) {
        case 0:
            refillTables(name);
            return;
        case 0x8007000E:
            message(QStringLiteral("ERROR! Not enough memory or another error has occured : "
                                   "Could not create table due to memory error!"),
                    QStringLiteral("ERROR!"), MsgIcon::Stop);
            return;
        case 0x80040E14:
            message(QStringLiteral("Error in Table Name! Table name cannot contain the following characters: "
                                   "` . ! \u2019 [ ] \" * ?"),
                    kErrorTitle, MsgIcon::Exclamation);
            break;
        case 0x80040E3F:
            message(QStringLiteral("A Table with than name already exists!"), kErrorTitle, MsgIcon::Exclamation);
            break;
        default:
            message(connection.interpretError(code), kErrorTitle, MsgIcon::Stop);
            break;
        }
    }
}

void DbasePage::startRename()
{
    if (!requireDatabase(QStringLiteral("Open or create a database first!"), QStringLiteral("Database not open")))
        return;
    QTreeWidgetItem *item = m_tableList->currentItem();
    if (!item || m_selectedTable.isEmpty()) {
        message(QStringLiteral("Please select a table from the list below first."), QStringLiteral("Select a Table"));
        return;
    }
    // This only starts in-place editing; the new text arrives later in onItemChanged.
    m_tableList->editItem(item, 0);
}

void DbasePage::onItemChanged(QTreeWidgetItem *item)
{
    // m_filling also shields the text reset below from re-entering this handler.
    if (m_filling || !item)
        return;
    const QString oldName = item->data(0, Qt::UserRole).toString();
    const QString newName = item->text(0);
    if (newName == oldName)
        return;
    // The rename refills the list, which deletes the item still being edited: carry it
    // out once the edit has returned.
    QMetaObject::invokeMethod(
        this,
        [this, oldName, newName] {
            if (renameTable(oldName, newName))
                return;
            // If the rename fails, the edited row's text goes back to the name still held in its
            // data.
            m_filling = true;
            for (int i = 0; i < m_tableList->topLevelItemCount(); ++i) {
                QTreeWidgetItem *row = m_tableList->topLevelItem(i);
                if (row->data(0, Qt::UserRole).toString() == oldName)
                    row->setText(0, oldName);
            }
            m_filling = false;
        },
        Qt::QueuedConnection);
}

bool DbasePage::renameTable(const QString &oldName, const QString &newNameText)
{
    const QString newName = newNameText.trimmed();
    // An empty or unchanged name returns false, which makes the caller restore the old text.
    if (newName.isEmpty() || newName == oldName)
        return false;
    // Characters are checked in order, and the first one found stops the rename with the whole
    // list shown.
    const QString illegal = QStringLiteral("\"`!'[]*?.");
    for (const QChar c : illegal) {
        if (newName.contains(c)) {
            message(QStringLiteral("Illegal name!  Table name cannot contain the characters") + illegal, kErrorTitle,
                    MsgIcon::Exclamation);
            return false;
        }
    }
    CDBConnection &connection = m_window->session().connection();
    if (connection.executeAndReport(QStringLiteral("ALTER TABLE [%1] TO [%2]").arg(oldName, newName)) != 0)
        return false;
    renameColumnSizes(oldName, newName);
    // If the Results page shows the renamed table, its source is cleared, since it still names the
    // old table.
    if (m_window->tableName().compare(oldName, Qt::CaseInsensitive) == 0)
        m_window->clearResultsSource();
    refillTables(newName);
    return true;
}

void DbasePage::renameColumnSizes(const QString &oldName, const QString &newName)
{
    // The column sizes the table view keeps follow the table to its new name.
    Recordset rs(&m_window->session().connection());
    if (!rs.openQuietly(QStringLiteral("SELECT * FROM [MSysDORFields] WHERE [Table] = ") + quoted(oldName)))
        return;
    // The loop does nothing on an empty result and ends at EOF or when moveNext fails. Rows whose
    // field cannot be set are left unchanged.
    for (bool more = rs.recordCount() > 0 && rs.moveFirst(); more && !rs.isEof(); more = rs.moveNext()) {
        if (rs.setField(QStringLiteral("Table"), newName, false))
            rs.update();
    }
    rs.close();
}

void DbasePage::deleteTable()
{
    if (!requireDatabase(QStringLiteral("Please open a databse first!"), kErrorTitle))
        return;
    if (m_selectedTable.isEmpty()) {
        message(QStringLiteral("Please select a table from the list below first."), QStringLiteral("Select a Table"));
        return;
    }
    const QString name = m_selectedTable;
    if (!DialogService::instance().confirmDestructive(
            QStringLiteral("Are you sure you want to delete table \"%1\"?\n This will delete all data in the table!")
                .arg(name),
            QStringLiteral("Confirm Delete")))
        return;
    DatabaseSession &session = m_window->session();
    // The Results recordset is closed before the drop, whichever table it was showing.
    session.results().close();
    const int32_t code = session.connection().execute(QStringLiteral("DROP TABLE [%1]").arg(name));
    if (code != 0)
        message(session.connection().interpretError(code), kErrorTitle, MsgIcon::Exclamation);
    // On failure the dropped-for-nothing table stays selected; on success nothing is selected.
    refillTables(code != 0 ? name : QString());
}

bool DbasePage::canDesignTable()
{
    if (!m_window->isDatabaseOpen()) {
        message(QStringLiteral("Open or create a database before using the Table Designer"),
                QStringLiteral("Table Designer"), MsgIcon::Exclamation);
        return false;
    }
    if (m_selectedTable.isEmpty()) {
        message(QStringLiteral("Select a table before using the Table Designer"), QStringLiteral("Table Designer"),
                MsgIcon::Exclamation);
        return false;
    }
    return true;
}

void DbasePage::loadTable()
{
    const int choice = m_loadChoice->currentIndex();
    // Design only switches tabs; onSubTabChanged applies the database and selection checks.
    if (choice == LoadDesign) {
        showSubTab(FieldsTab);
        return;
    }
    if (!requireDatabase(QStringLiteral("Open or create a database first!"), QStringLiteral("Database not open")))
        return;
    if (m_selectedTable.isEmpty()) {
        message(QStringLiteral("Please select a table from the list above first."), QStringLiteral("Select a Table"));
        return;
    }
    const QString sql = QStringLiteral("SELECT * FROM [%1]").arg(m_selectedTable);
    m_window->setResultsSource(m_selectedTable, sql, sql);
    // Page argument 2 asks for single record, 1 for table view.
    m_window->postShowPage(MainWindow::Results, choice == LoadSingleRecord ? 2 : 1);
}

void DbasePage::showSubTab(int tab)
{
    // The index is set only when it differs, so currentChanged, and with it opening or closing the
    // designer, fires only on a real change.
    if (m_subTabs->currentIndex() != tab)
        m_subTabs->setCurrentIndex(tab);
}

void DbasePage::onSubTabChanged(int tab)
{
    // m_switchingTab stops the forced move back to Tables from re-entering this handler.
    if (m_switchingTab)
        return;
    // Without an open database or a selected table, the Fields tab bounces back to Tables and is
    // then handled like a Tables switch.
    if (tab == FieldsTab && !canDesignTable()) {
        m_switchingTab = true;
        m_subTabs->setCurrentIndex(TablesTab);
        m_switchingTab = false;
        tab = TablesTab;
    }
    if (tab == FieldsTab)
        openDesigner();
    else
        closeDesigner();
    setProperty("helpAnchor", tab == FieldsTab ? kFieldsAnchor : kTablesAnchor);
}

void DbasePage::openDesigner()
{
    // Any earlier designer is closed first, so at most one exists.
    closeDesigner();
    if (!g_designerFactory)
        return;
    m_designer = g_designerFactory(m_window, m_selectedTable, m_fieldsTab);
    // The factory may return null, in which case the placeholder stays visible.
    if (!m_designer)
        return;
    m_fieldsPlaceholder->hide();
    m_fieldsTab->layout()->addWidget(m_designer);
    m_designer->show();
}

void DbasePage::closeDesigner()
{
    if (!m_designer)
        return;
    delete m_designer;
    m_designer = nullptr;
    m_fieldsPlaceholder->show();
    // The designer may have renamed or changed the table.
    if (m_window->isDatabaseOpen())
        refillTables(m_selectedTable);
}

void DbasePage::createShortcut()
{
    if (!requireDatabase(QStringLiteral("Open or create a database first!"), QStringLiteral("Database not open")))
        return;
    if (m_selectedTable.isEmpty()) {
        message(QStringLiteral("Please select a table from the list above first."), QStringLiteral("Select a Table"));
        return;
    }
    // The shortcut names the open database's path and the selected table.
    ShortcutCommand(ShortcutCommand::Kind::Table, m_window->databasePath(), m_selectedTable).run();
}
