/*
 * Shows a text in an enlarged plain-text editor. Through edit, it writes the text back to the
 * caller only when the dialog is accepted. A replaceable runner, held in one global, stands in for
 * exec so the dialog can be driven without a user.
 */
#include "TextZoomDialog.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {
TextZoomDialog::Runner g_runner;
}

void TextZoomDialog::setRunner(Runner runner)
{
    g_runner = std::move(runner);
}

bool TextZoomDialog::edit(QWidget *parent, const QString &title, QString &text, bool readOnly)
{
    TextZoomDialog dialog(title, text, readOnly, parent);
    // Any result other than Accepted leaves the caller's text untouched.
    const int result = g_runner ? g_runner(dialog) : dialog.exec();
    if (result != QDialog::Accepted)
        return false;
    text = dialog.text();
    return true;
}

TextZoomDialog::TextZoomDialog(const QString &title, const QString &text, bool readOnly, QWidget *parent)
    : QDialog(parent)
    , m_editor(new QPlainTextEdit(this))
{
    setWindowTitle(title);
    setObjectName(QStringLiteral("TextZoomDialog"));
    QFont font = m_editor->font();
    // The font grows to 1.6 times its size, so a 10-point font becomes 16 points.
    font.setPointSizeF(font.pointSizeF() * 1.6);
    m_editor->setFont(font);
    m_editor->setReadOnly(readOnly);
    setText(text);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_editor, 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(420, 300);
}

QString TextZoomDialog::text() const
{
    // Texts keep their line breaks as carriage return and line feed.
    return m_editor->toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

void TextZoomDialog::setText(const QString &text)
{
    // setText undoes the conversion in text(), so "a\r\nb" shows as two lines and comes back from
    // text() as "a\r\nb".
    m_editor->setPlainText(QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")));
}
