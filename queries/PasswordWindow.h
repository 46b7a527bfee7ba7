#pragma once

#include <QString>

// The password window's rules over the dialog service's masked prompt. Set mode asks
// for a new password twice and gives its stored form (the digest, or "" to clear);
// verify mode asks once and compares the digest with the stored value. A wrong entry
// is said and asked for again until it is right or the user cancels.
class PasswordWindow {
public:
    enum { kSuccess = 1234, kCancel = 2 };

    static const QString kTitle;
    static const QString kSetText;
    static const QString kVerifyText;

    // True with the stored form of the new password; false on Cancel.
    static bool askNew(QString &stored);
    // kSuccess (with the remember box's state) or kCancel. prompt says what the
    // password guards; it stands above "Enter the password.".
    static int verify(const QString &prompt, const QString &stored, bool &remember);
};
