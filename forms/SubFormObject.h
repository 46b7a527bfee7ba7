#pragma once

#include "FormObject.h"

class QLabel;

// A subform: the place where another form will show inside this one. Until inner forms
// are built it shows a framed note saying which form belongs there.
class SubFormObject : public FormObject {
    Q_OBJECT
public:
    SubFormObject(const FormObjectDef &definition, const QString &outerForm, QWidget *surface,
                  QObject *parent = nullptr);

    QWidget *widget() const override;
    QString value() const override { return m_definition.subformName; }
    // The placeholder's text: "Subform" and the reason.
    QString placeholderText() const;

private:
    QLabel *m_placeholder;
};
