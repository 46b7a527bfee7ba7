#pragma once

#include "FormObject.h"
#include "FormObjectFactory.h"

#include <QPointer>

class FormSession;
class FormWindow;
class QFrame;
class QLabel;

// A subform: another stored form shown inside this one, in the object's rectangle. In
// form view it is a whole form window without a border (its own records, objects, events
// and position bar); in the designer a still picture of the form's objects, or nothing
// when the designer puts a designer of the form in its place. Where the form
// cannot be shown (it would contain itself, it is open in a designer, none is named, it
// cannot be loaded) a framed placeholder says why.
//
// Event code links the inner records to the outer ones: setobj on the subform opens its
// records on the given SQL ("" its own record source).
class SubFormObject : public FormObject {
    Q_OBJECT
public:
    SubFormObject(const FormObjectDef &definition, const FormObjectFactory::Context &context, QWidget *surface,
                  QObject *parent = nullptr);
    ~SubFormObject() override;

    QWidget *widget() const override;
    QString value() const override { return m_definition.subformName; }
    bool setValue(const QString &value, QString &error) override;

    // The shown form's window and session in form view, or null.
    FormWindow *innerWindow() const;
    FormSession *innerSession() const;
    // The placeholder's text ("Subform" and the reason), or "" when the form is shown.
    QString placeholderText() const;
    // Shows the framed placeholder with the reason instead of the form.
    void showPlaceholder(const QString &reason);

    // The names of the forms open in a designer (trimmed, lower case): a form shows in one
    // design view at a time.
    static void designerOpened(const QString &formName);
    static void designerClosed(const QString &formName);
    static bool isOpenInDesigner(const QString &formName);

    // The key the containment and designer checks compare by.
    static QString key(const QString &formName);

private:
    void buildInnerView(const FormObjectFactory::Context &context);
    void buildDesignPicture(const FormObjectFactory::Context &context);

    QFrame *m_frame;
    QLabel *m_placeholder = nullptr;
    QPointer<FormWindow> m_inner;
};
