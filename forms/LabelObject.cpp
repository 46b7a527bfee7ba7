/*
 * Shows a form label as a plain-text, word-wrapping QLabel on the form surface; the caption is its
 * first text, and record values, defaults and script values replace it through the same label,
 * with setValue always accepting.
 */
#include "LabelObject.h"

#include <QLabel>

LabelObject::LabelObject(const FormObjectDef &definition, QWidget *surface, QObject *parent)
    : FormObject(definition, parent)
    , m_label(new QLabel(definition.caption, surface))
{
    // Plain text keeps a field value that holds markup characters from being rendered as rich
    // text.
    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(true);
    Qt::Alignment align = Qt::AlignLeft;
    if (definition.alignment == FormObjectDef::Alignment::Center)
        align = Qt::AlignHCenter;
    else if (definition.alignment == FormObjectDef::Alignment::Right)
        align = Qt::AlignRight;
    // Top alignment keeps wrapped lines starting at the label's top edge, whatever the horizontal
    // choice.
    m_label->setAlignment(align | Qt::AlignTop);
    if (definition.showBorder)
        m_label->setFrameShape(QFrame::Box);
    adopt(m_label);
}

QWidget *LabelObject::widget() const
{
    return m_label;
}

QString LabelObject::value() const
{
    return m_label->text();
}

bool LabelObject::setValue(const QString &value, QString &error)
{
    error.clear();
    m_label->setText(value);
    return true;
}

void LabelObject::showRecordText(const QString &text)
{
    m_label->setText(text);
}

// A bound label shows the default value; an unbound one keeps the text it already has.
void LabelObject::showDefault()
{
    // An unbound label shows its caption.
    if (m_definition.isBound())
        m_label->setText(m_definition.defaultValue);
}

void LabelObject::showInexistentField()
{
    m_label->setText(kInexistentField);
}
