#pragma once

class MainWindow;
class QMenu;

// The database commands of the File menu on the Results, Queries and Forms pages: create,
// open, delete and close a database, the recent databases and Import Table from CSV. Each
// switches to the Dbase page and is carried out there, by that page's own command.
class DatabaseFileMenu {
public:
    // Adds the commands at the top of the menu.
    static void fill(QMenu *menu, MainWindow *window);
};
