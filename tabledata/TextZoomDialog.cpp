/*
 * Opens a cell's text in a plain text editor with OK and Cancel; text() returns the editor's
 * content, whether or not it was changed.
 */
#include "TextZoomDialog.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TextZoomDialog::TextZoomDialog(const QString &title, const QString &text, bool readOnly, QWidget *parent)
    : QDialog(parent)
    , m_editor(new QPlainTextEdit(text, this))
{
    setWindowTitle(title);
    setProperty("helpAnchor", QStringLiteral("DATE_LARGECELL_SCREEN"));
    m_editor->setReadOnly(readOnly);
    // Tab moves the focus to the buttons instead of typing a tab character.
    m_editor->setTabChangesFocus(true);
    const QFontMetrics metrics(m_editor->font());
    // At least 60 average characters wide and 12 lines high, measured in the editor's own font.
    m_editor->setMinimumSize(metrics.averageCharWidth() * 60, metrics.lineSpacing() * 12);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // In read-only mode OK is disabled, so the dialog cannot be accepted from its buttons.
    buttons->button(QDialogButtonBox::Ok)->setEnabled(!readOnly);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_editor, 1);
    layout->addWidget(buttons);
    m_editor->setFocus();
    // The cursor starts after the existing text, so typing continues it.
    m_editor->moveCursor(QTextCursor::End);
}

QString TextZoomDialog::text() const
{
    return m_editor->toPlainText();
}
