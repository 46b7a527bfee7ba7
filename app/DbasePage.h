#pragma once

#include "TrackingAllocator.h"

#include "RecentList.h"

#include <QString>
#include <QWidget>

#include <functional>

class MainWindow;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QTabWidget;
class QTreeWidgetItem;
class TableListWidget;

// The Dbase page: open, create, close and delete a database, the recent-databases list,
// and the user tables of the open database (create, rename in place, delete, load).
class DbasePage : public QWidget, public Tracked<DbasePage> {
    Q_OBJECT
public:
    enum Command {
        CmdCreateDatabase = 57600,
        CmdOpenDatabase = 57601,
        CmdCloseDatabase = 57602,
        CmdDeleteDatabase = 32808,
        CmdRecentFirst = 32955,     // to 32958
        CmdImportCsv = 32787,
        CmdLoadLast = 32789,
        CmdClearRecent = 32790,
    };
    enum LoadChoice { LoadTableView = 0, LoadSingleRecord = 1, LoadDesign = 2 };
    enum SubTab { TablesTab = 0, FieldsTab = 1 };

    // Other folders plug in the CSV import and the table designer here.
    // Imports a CSV file into a new table; returns the new table's name ("" for none).
    using CsvImporter = std::function<QString(MainWindow *window)>;
    // Makes the table designer shown on the Fields tab for one table.
    using DesignerFactory = std::function<QWidget *(MainWindow *window, const QString &table, QWidget *parent)>;
    static void setDesignerFactory(DesignerFactory factory);
    static void setCsvImporter(CsvImporter importer);

    explicit DbasePage(MainWindow *window, QWidget *parent = nullptr);

    // The commands of the page.
    void openDatabase(const QString &path);
    void openExistingDatabase();
    void createNewDatabase();
    void closeDatabase();
    void deleteDatabase();
    void chooseRecent(int index);
    void toggleLoadLast();
    void clearRecentList();
    void createTable();
    void startRename();
    // Renames a table as the in-place edit asks; false when the name was refused.
    bool renameTable(const QString &oldName, const QString &newName);
    void deleteTable();
    void loadTable();
    void createShortcut();
    void importTableFromCsv();
    void showSubTab(int tab);

    QString selectedTable() const { return m_selectedTable; }
    bool selectTable(const QString &name);
    QStringList tableNames() const;
    const RecentList &recentList() const { return m_recent; }

    QAction *command(int id) const;
    TableListWidget *tableList() const { return m_tableList; }
    QComboBox *loadChoice() const { return m_loadChoice; }
    QLineEdit *pathField() const { return m_pathField; }
    QLabel *selectedLabel() const { return m_selectedLabel; }
    QTabWidget *subTabs() const { return m_subTabs; }
    // The table designer on the Fields tab while it shows, else nullptr.
    QWidget *designer() const { return m_designer; }

private:
    QWidget *buildTablesTab();
    QWidget *buildFieldsTab();
    void buildMenu();
    void rebuildRecentMenu();
    void updateDatabaseState();
    void refillTables(const QString &select = QString());
    void setSelectedTable(const QString &name);
    void onItemChanged(QTreeWidgetItem *item);
    void onSubTabChanged(int tab);
    bool canDesignTable();
    void openDesigner();
    void closeDesigner();
    bool requireDatabase(const QString &text, const QString &title);
    void forgetDatabase();
    int executeCreateTable(const QString &name);
    void renameColumnSizes(const QString &oldName, const QString &newName);

    MainWindow *m_window;
    RecentList m_recent;
    QTabWidget *m_subTabs = nullptr;
    TableListWidget *m_tableList = nullptr;
    QComboBox *m_loadChoice = nullptr;
    QLineEdit *m_pathField = nullptr;
    QLabel *m_selectedLabel = nullptr;
    QMenu *m_fileMenu = nullptr;
    QWidget *m_fieldsTab = nullptr;
    QWidget *m_fieldsPlaceholder = nullptr;
    QWidget *m_designer = nullptr;
    QAction *m_recentActions[RecentList::kSize] = {};
    QString m_selectedTable;
    bool m_filling = false;
    bool m_switchingTab = false;
};
