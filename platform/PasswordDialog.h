#pragma once

#include "DialogService.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;

// The password window. Set mode: a new password and its repetition, both masked with "*",
// and "Un-mask password" to show them. Verify mode: one masked field and
// "Remeber password for this session". Checking what was typed is the caller's.
class PasswordDialog : public QDialog {
    Q_OBJECT
public:
    PasswordDialog(const QString &title, const QString &prompt, PasswordMode mode,
                   QWidget *parent = nullptr);

    QString entry() const;
    QString confirmation() const;
    bool remember() const;
    void setRemember(bool remember);

    QLineEdit *entryField() const { return m_entry; }
    QLineEdit *confirmationField() const { return m_confirmation; }
    QCheckBox *optionBox() const { return m_option; }

private:
    PasswordMode m_mode;
    QLineEdit *m_entry = nullptr;
    QLineEdit *m_confirmation = nullptr;
    QCheckBox *m_option = nullptr;
};
