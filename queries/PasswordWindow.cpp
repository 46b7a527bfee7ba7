/*
 * Drives the dialog service's masked prompt in two modes. Setting a password asks until the two
 * entries agree and returns a digest or ""; verifying asks until the entry's digest equals the
 * stored one. Either mode ends early on Cancel.
 */
#include "PasswordWindow.h"

#include "DialogService.h"
#include "PasswordStore.h"

const QString PasswordWindow::kTitle = QStringLiteral("Password");
const QString PasswordWindow::kSetText = QStringLiteral(
    "Enter a password in the first field below. Re-type the password in the second field for "
    "verification. To clear the existing password, leave both fields blank.");
const QString PasswordWindow::kVerifyText = QStringLiteral("Enter the password.");

// Cancel returns false and leaves stored untouched. A mismatch shows a notice and asks again with
// fresh fields. Both fields blank gives "", which clears the password, and the remember box is
// ignored here.
bool PasswordWindow::askNew(QString &stored)
{
    for (;;) {
        QString entry;
        QString confirmation;
        bool remember = false;
        if (!DialogService::instance().passwordBox(kTitle, kSetText, PasswordMode::Set, entry,
                                                   confirmation, remember))
            return false;
        if (entry != confirmation) {
            DialogService::instance().messageBox(
                QStringLiteral("Password does not match validation password. Please try again."),
                QStringLiteral("Invalid Password"), MsgIcon::Exclamation);
            continue;
        }
        stored = entry.isEmpty() ? QString() : PasswordStore::digest(entry);
        return true;
    }
}

// The given prompt goes on its own line above the standard text. remember is reset on every round,
// so only the tick from the successful round comes back. Because an empty entry still has a
// non-empty digest, it never matches a stored "".
int PasswordWindow::verify(const QString &prompt, const QString &stored, bool &remember)
{
    const QString text = prompt.isEmpty() ? kVerifyText : prompt + QLatin1Char('\n') + kVerifyText;
    for (;;) {
        QString entry;
        QString confirmation;
        remember = false;
        if (!DialogService::instance().passwordBox(kTitle, text, PasswordMode::Verify, entry,
                                                   confirmation, remember))
            return kCancel;
        if (PasswordStore::digest(entry) == stored)
            return kSuccess;
        DialogService::instance().messageBox(QStringLiteral("Invalid password! Please try again."),
                                             QStringLiteral("Invalid Password"),
                                             MsgIcon::Exclamation);
    }
}
