#pragma once

#include "FormObject.h"

class QLineEdit;
class QPlainTextEdit;
class QWidget;

// A text box: one line of text, or several lines when the box is tall enough for two.
// It shows the bound field's value as text and saves what it shows.
class TextBoxObject : public FormObject {
    Q_OBJECT
public:
    TextBoxObject(const FormObjectDef &definition, QWidget *surface, QObject *parent = nullptr);

    QWidget *widget() const override;
    bool isDataAware() const override { return true; }
    QString value() const override { return text(); }
    bool setValue(const QString &value, QString &error) override;
    bool isTextEditor() const override { return true; }
    void edit(EditCommand command) override;
    QString text() const override;
    void replaceText(const QString &text) override;

    bool isMultiLine() const { return m_multi != nullptr; }
    bool isReadOnly() const;

protected:
    void showRecordText(const QString &text) override;
    void showDefault() override;
    void showInexistentField() override;

private:
    void setShownText(const QString &text, bool keepLineBreaks = false);

    QLineEdit *m_line = nullptr;
    QPlainTextEdit *m_multi = nullptr;
    bool m_crlf = true;
};
