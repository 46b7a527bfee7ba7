#pragma once

#include "FormObject.h"

class CDBConnection;
class QCheckBox;

// A check box with three states: checked for the connection's true text, unchecked for
// its false text, the third state for anything else. It saves "-1", "0" or "".
class CheckBoxObject : public FormObject {
    Q_OBJECT
public:
    CheckBoxObject(const FormObjectDef &definition, QWidget *surface, const QString &trueText,
                   const QString &falseText, QObject *parent = nullptr);

    QWidget *widget() const override;
    QCheckBox *checkBox() const { return m_box; }
    bool isDataAware() const override { return true; }
    bool textToSave(QString &text, QString &problem) const override;
    // "True", "False", or "Int" in the third state.
    QString value() const override;
    // "1" or "true" checks the box, anything else clears it.
    bool setValue(const QString &value, QString &error) override;

protected:
    void showRecordText(const QString &text) override;
    void showDefault() override;
    void showInexistentField() override;

private:
    class Box;
    QCheckBox *m_box;
    QString m_trueText;
    QString m_falseText;
};
