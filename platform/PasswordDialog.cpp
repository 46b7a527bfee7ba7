/*
 * Builds the password window from a prompt label, one or two masked fields, a check box whose
 * meaning depends on the mode, and OK/Cancel; the accessors read what was typed afterwards. In set
 * mode the check box switches both fields between plain and masked echo. In verify mode it is the
 * remember flag, which remember() and setRemember() honour only in that mode.
 */
#include "PasswordDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

QLineEdit *maskedField(QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setEchoMode(QLineEdit::Password);
    // The style sheet fixes the mask character rather than leaving it to the platform style.
    field->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    return field;
}

} // namespace

PasswordDialog::PasswordDialog(const QString &title, const QString &prompt, PasswordMode mode,
                               QWidget *parent)
    : QDialog(parent)
    , m_mode(mode)
{
    setWindowTitle(title);
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(prompt, this);
    label->setWordWrap(true);
    layout->addWidget(label);
    m_entry = maskedField(this);
    layout->addWidget(m_entry);
    if (mode == PasswordMode::Set) {
        m_confirmation = maskedField(this);
        layout->addWidget(m_confirmation);
        m_option = new QCheckBox(tr("Un-mask password"), this);
        // Both fields switch together, so the repetition is never shown while the entry stays
        // hidden.
        connect(m_option, &QCheckBox::toggled, this, [this](bool shown) {
            const QLineEdit::EchoMode echo = shown ? QLineEdit::Normal : QLineEdit::Password;
            m_entry->setEchoMode(echo);
            m_confirmation->setEchoMode(echo);
        });
    } else {
        m_option = new QCheckBox(tr("Remeber password for this session"), this);
    }
    layout->addWidget(m_option);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    m_entry->setFocus();
}

QString PasswordDialog::entry() const
{
    return m_entry->text();
}

QString PasswordDialog::confirmation() const
{
    // Verify mode creates no confirmation field, so this returns an empty string there.
    return m_confirmation ? m_confirmation->text() : QString();
}

bool PasswordDialog::remember() const
{
    // In set mode the box means un-mask, so remember is never reported as true.
    return m_mode == PasswordMode::Verify && m_option->isChecked();
}

void PasswordDialog::setRemember(bool remember)
{
    // Set mode ignores the call, so the un-mask box always starts unchecked.
    if (m_mode == PasswordMode::Verify)
        m_option->setChecked(remember);
}
