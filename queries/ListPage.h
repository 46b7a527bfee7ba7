#pragma once

#include "ExchangeFile.h"

#include <QWidget>

#include <functional>

class CDBConnection;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class Recordset;

// The Queries and Forms pages: one list of stored queries or forms with the buttons
// to run, create, delete, edit, rename them and make a shortcut, and the menu command
// that sets the password of the query editor or the form designer.
class ListPage : public QWidget {
    Q_OBJECT
public:
    enum class Mode { Queries = 1, Forms = 2 };
    enum Command {
        CmdImportFromFile = 32940,
        CmdExportToFile = 32941,
        CmdSetFormPassword = 32951,
        CmdSetQueryPassword = 32953,
    };

    // What the page needs from the main window.
    struct Host {
        CDBConnection *connection = nullptr;
        // The Results page's recordset: a run query is left open on it.
        Recordset *results = nullptr;
        // Shows an SQL text on the Results page (no table name) and switches to it.
        std::function<void(const QString &sql)> showResults;
        // Shows a stored form in the form view (Show Form).
        std::function<void(const QString &formName)> showForm;
        // Opens the form designer on a stored form (Edit), or on a new one for an empty
        // name (New).
        std::function<void(const QString &formName)> designForm;
        // Makes a desktop shortcut to a stored query or form (the whole dialogue).
        std::function<void(const QString &name)> createShortcut;
        // Renames a stored form after the name checks; true when it was renamed.
        std::function<bool(const QString &oldName, const QString &newName)> renameForm;
        // The row selected last time the page was shown, and where to keep it.
        int selectedRow = -1;
        std::function<void(int row)> rememberRow;
    };

    ListPage(Mode mode, const Host &host, QWidget *parent = nullptr);

    Mode mode() const { return m_mode; }
    QTreeWidget *list() const { return m_list; }
    QPushButton *button(const QString &caption) const;
    QAction *command(int id) const;

    // The names shown, in order (empty when the list shows its empty text).
    QStringList names() const;
    QString selectedName() const;
    bool selectName(const QString &name);
    void fillList();

    void runSelected();
    void newItem();
    void deleteSelected();
    void editSelected();
    // Opens the in-place editor on the selected name.
    void startRename();
    // The end of an in-place edit: true when the new name was stored.
    bool renameItem(const QString &oldName, const QString &newLabel);
    void createShortcut();
    void setPassword();
    // The Import/Export menu: exchange files of the page's forms or queries.
    void exportToFile();
    void importFromFile();

    static QString emptyText(Mode mode);

private:
    void buildMenus();
    void notAvailable(const QString &what);
    ExchangeFile::Kind exchangeKind() const;
    bool deleteQuery(const QString &name);
    bool deleteForm(const QString &name);
    void onItemChanged(QTreeWidgetItem *item, int column);
    void keepSelection();

    Mode m_mode;
    Host m_host;
    QTreeWidget *m_list = nullptr;
    QList<QPushButton *> m_buttons;
    bool m_filling = false;
};
