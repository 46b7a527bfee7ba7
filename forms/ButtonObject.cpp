#include "ButtonObject.h"

#include <QPushButton>

ButtonObject::ButtonObject(const FormObjectDef &definition, QWidget *surface, QObject *parent)
    : FormObject(definition, parent)
    , m_button(new QPushButton(definition.caption, surface))
{
    // Enter and Space reach the button's click code through the form's keys, not Qt's.
    m_button->setAutoDefault(false);
    connect(m_button, &QPushButton::clicked, this, [this] { emit clicked(this); });
    adopt(m_button);
}

QWidget *ButtonObject::widget() const
{
    return m_button;
}

QString ButtonObject::value() const
{
    return m_button->text();
}

bool ButtonObject::setValue(const QString &value, QString &error)
{
    error.clear();
    m_button->setText(value);
    return true;
}
