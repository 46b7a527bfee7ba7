#pragma once

#include "FormObject.h"

class QPushButton;

// A button: its caption and its click code; it carries no value.
class ButtonObject : public FormObject {
    Q_OBJECT
public:
    ButtonObject(const FormObjectDef &definition, QWidget *surface, QObject *parent = nullptr);

    QWidget *widget() const override;
    QPushButton *button() const { return m_button; }
    QString value() const override;
    bool setValue(const QString &value, QString &error) override;

private:
    QPushButton *m_button;
};
