#pragma once

class DatabaseSession;

// Plugs the pages and commands that other folders build into the application shell:
// the Results page, the Queries and Forms pages, the table designer and CSV import on
// the Dbase page, and the variable assignment of a query named on the command line.
class PageSetup {
public:
    static void install(DatabaseSession &session);
    // Puts the built-in pages and handlers back.
    static void uninstall();
};
