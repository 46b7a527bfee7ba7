#pragma once

#include "FormObject.h"

class QLabel;

// A label: its caption, or the bound field's value when it is bound.
class LabelObject : public FormObject {
    Q_OBJECT
public:
    LabelObject(const FormObjectDef &definition, QWidget *surface, QObject *parent = nullptr);

    QWidget *widget() const override;
    bool isDataAware() const override { return true; }
    QString value() const override;
    bool setValue(const QString &value, QString &error) override;

protected:
    void showRecordText(const QString &text) override;
    void showDefault() override;
    void showInexistentField() override;

private:
    QLabel *m_label;
};
