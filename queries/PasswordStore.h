#pragma once

#include <QString>

class CDBConnection;

// The form-designer and query-editor passwords, kept in one special row of the form
// object table as MD5 digests of the password's UTF-16LE text (32 lower-case hex
// digits); an empty value means no password.
class PasswordStore {
public:
    enum class Kind { FormDesigner, QueryEditor };

    static const QString kSpecialRow;   // "__#vc#_Ucwtru"

    static QString digest(const QString &password);
    // "ObjTag" for the form designer, "ObjTag2" for the query editor.
    static QString column(Kind kind);

    // The stored digest ("" when there is no row or no password). False when the
    // form object table cannot be read.
    static bool read(CDBConnection &connection, Kind kind, QString &stored,
                     bool *rowExists = nullptr);

    static QString remembered(CDBConnection &connection, Kind kind);
    static void remember(CDBConnection &connection, Kind kind, const QString &stored);
};
