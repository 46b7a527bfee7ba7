#pragma once

#include "PasswordStore.h"

class CDBConnection;

// The checks in front of the form designer and the query editor, and the commands
// that set their passwords.
class PasswordGuard {
public:
    // True when access is granted: no password, the remembered one matches, or the
    // user typed it. A ticked "remember" keeps it until another database is opened.
    static bool check(CDBConnection &connection, PasswordStore::Kind kind);

    // Asks for the current password (when one is set), then for the new one, and
    // stores it. False when the user stopped or the store failed.
    static bool set(CDBConnection &connection, PasswordStore::Kind kind);

    static QString accessPrompt(PasswordStore::Kind kind);
    static QString currentPrompt(PasswordStore::Kind kind);
};
