#include "TextBoxObject.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextOption>

namespace {
Qt::Alignment alignmentOf(FormObjectDef::Alignment alignment)
{
    switch (alignment) {
    case FormObjectDef::Alignment::Center: return Qt::AlignHCenter;
    case FormObjectDef::Alignment::Right: return Qt::AlignRight;
    default: return Qt::AlignLeft;
    }
}
} // namespace

TextBoxObject::TextBoxObject(const FormObjectDef &definition, QWidget *surface, QObject *parent)
    : FormObject(definition, parent)
{
    const Qt::Alignment align = alignmentOf(definition.alignment);
    // A box with room for two lines takes several, as the device's multi-line edits did.
    QFont font = surface->font();
    if (definition.font.pointSize > 0)
        font.setPointSizeF(definition.font.pointSize);
    if (definition.rect.height() >= 2 * QFontMetrics(font).lineSpacing() + 8) {
        m_multi = new QPlainTextEdit(surface);
        m_multi->setTabChangesFocus(true);
        m_multi->setReadOnly(definition.locked);
        if (!definition.showBorder)
            m_multi->setFrameShape(QFrame::NoFrame);
        QTextOption option = m_multi->document()->defaultTextOption();
        option.setAlignment(align);
        m_multi->document()->setDefaultTextOption(option);
        connect(m_multi, &QPlainTextEdit::textChanged, this, [this] { reportEdit(); });
    } else {
        m_line = new QLineEdit(surface);
        m_line->setReadOnly(definition.locked);
        m_line->setFrame(definition.showBorder);
        m_line->setAlignment(align | Qt::AlignVCenter);
        connect(m_line, &QLineEdit::textEdited, this, [this] { reportEdit(); });
    }
    adopt(widget());
}

QWidget *TextBoxObject::widget() const
{
    return m_multi ? static_cast<QWidget *>(m_multi) : static_cast<QWidget *>(m_line);
}

QString TextBoxObject::text() const
{
    if (!m_multi)
        return m_line->text();
    // The editor keeps one character per line break; the value keeps the ones it came with.
    QString text = m_multi->toPlainText();
    if (m_crlf)
        text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text;
}

bool TextBoxObject::isReadOnly() const
{
    return m_multi ? m_multi->isReadOnly() : m_line->isReadOnly();
}

void TextBoxObject::setShownText(const QString &text, bool keepLineBreaks)
{
    if (m_multi) {
        // Line breaks are carriage return and line feed unless the value has bare ones; a
        // text the user put in keeps the breaks of the value it replaces.
        if (!keepLineBreaks)
            m_crlf = text.contains(QLatin1String("\r\n")) || !text.contains(QLatin1Char('\n'));
        QString shown = text;
        shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        m_multi->setPlainText(shown);
    } else {
        m_line->setText(text);
        m_line->setCursorPosition(0);
    }
}

void TextBoxObject::showRecordText(const QString &text)
{
    setShownText(text);
}

void TextBoxObject::showDefault()
{
    setShownText(m_definition.defaultValue);
}

void TextBoxObject::showInexistentField()
{
    setShownText(kInexistentField);
    if (m_multi)
        m_multi->setReadOnly(true);
    else
        m_line->setReadOnly(true);
}

bool TextBoxObject::setValue(const QString &value, QString &error)
{
    error.clear();
    // Set by code, not typed: no edit is reported (the caller marks the record changed).
    fillFromRecord(value);
    return true;
}

void TextBoxObject::replaceText(const QString &text)
{
    if (text == this->text())
        return;
    setShownText(text, true);
    // A line edit reports only typing; the replacement counts as typing.
    if (m_line)
        reportEdit();
}

void TextBoxObject::edit(EditCommand command)
{
    if (m_multi) {
        switch (command) {
        case EditCommand::Cut: m_multi->cut(); break;
        case EditCommand::Copy: m_multi->copy(); break;
        case EditCommand::Paste: m_multi->paste(); break;
        case EditCommand::Clear: m_multi->textCursor().removeSelectedText(); break;
        }
        return;
    }
    switch (command) {
    case EditCommand::Cut: m_line->cut(); break;
    case EditCommand::Copy: m_line->copy(); break;
    case EditCommand::Paste: m_line->paste(); break;
    case EditCommand::Clear:
        if (!m_line->isReadOnly() && m_line->hasSelectedText())
            m_line->del();
        break;
    }
}
