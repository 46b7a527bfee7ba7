/*
 * Guards the form designer and the query editor, and changes their passwords. It reads digests
 * through PasswordStore, keeps the per-connection remembered digest in step with the stored one,
 * and uses PasswordWindow for every prompt.
 */
#include "PasswordGuard.h"

#include "CDBConnection.h"
#include "PasswordWindow.h"
#include "Recordset.h"
#include "SystemTables.h"

QString PasswordGuard::accessPrompt(PasswordStore::Kind kind)
{
    return kind == PasswordStore::Kind::FormDesigner
        ? QStringLiteral("Enter the password to access the form designer.")
        : QStringLiteral("Enter the password to access the query editor.");
}

QString PasswordGuard::currentPrompt(PasswordStore::Kind kind)
{
    return kind == PasswordStore::Kind::FormDesigner
        ? QStringLiteral("Please enter the current password for the form designer before setting a new password.")
        : QStringLiteral("Please enter the current password for the query editor before setting a new password.");
}

// Checks in this order: an empty stored digest grants access at once, then the remembered digest
// is compared with the stored one, and only then is the user asked. The remembered value is the
// digest itself, so a changed password no longer matches it.
bool PasswordGuard::check(CDBConnection &connection, PasswordStore::Kind kind)
{
    QString stored;
    PasswordStore::read(connection, kind, stored);
    if (stored.isEmpty())
        return true;
    if (PasswordStore::remembered(connection, kind) == stored)
        return true;
    bool remember = false;
    // verify keeps asking until the digest matches or the user cancels, so a false return here
    // always means a cancel.
    if (PasswordWindow::verify(accessPrompt(kind), stored, remember) != PasswordWindow::kSuccess)
        return false;
    if (remember)
        PasswordStore::remember(connection, kind, stored);
    return true;
}

// The current password is asked for first only when one is stored. The new digest, or "" to clear,
// is then written into the special row, and a new row is added if there is none.
bool PasswordGuard::set(CDBConnection &connection, PasswordStore::Kind kind)
{
    // A database made elsewhere may lack the form tables; the password row needs them.
    SystemTables::ensureFormTables(connection);
    const QString column = PasswordStore::column(kind);
    Recordset rs(&connection);
    const QString sql = QStringLiteral(
        "SELECT [%1], [FName] FROM [dSysDorvaneFormsObj_DoNoEdit] WHERE [FName] = '__#vc#_Ucwtru'")
                            .arg(column);
    if (!rs.openOrReport(sql))
        return false;
    // rowExists decides whether the special row is edited in place or added.
    const bool rowExists = rs.recordCount() > 0 && rs.moveFirst() && !rs.isEof();
    const QString stored = rowExists ? rs.fieldText(0) : QString();
    if (!stored.isEmpty()) {
        bool remember = false;
        if (PasswordWindow::verify(currentPrompt(kind), stored, remember) != PasswordWindow::kSuccess)
            return false;
    }
    QString newValue;
    if (!PasswordWindow::askNew(newValue))
        return false;
    if (!rowExists) {
        // A new row gets the special row name in FName (field 1) before the digest is set in field
        // 0.
        if (!rs.addNew() || !rs.setField(1, PasswordStore::kSpecialRow)) {
            rs.cancelUpdate();
            return false;
        }
    }
    if (!rs.setField(0, newValue) || !rs.update()) {
        rs.cancelUpdate();
        return false;
    }
    // Clearing the remembered value makes the next check compare against the new digest, so a
    // non-empty new password is asked for once more.
    PasswordStore::remember(connection, kind, QString());
    rs.close();
    connection.flushVolume();
    return true;
}
