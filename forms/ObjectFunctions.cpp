/*
 * Registers the script functions that act on single form objects: setting a value, showing or
 * hiding, focusing, stepping the focus and scrolling the form. Each handler finds its object
 * through FormFunctionChecks, which fills the error text on failure, and then works through the
 * shared session and its host. selnextobj checks both flags before it asks for a form, then hands
 * the walk to focusNext, which moves the session's current object and the host's focus together.
 */
#include "ObjectFunctions.h"

#include "FormFunctionChecks.h"
#include "FormObject.h"
#include "FormSession.h"

#include <QApplication>
#include <QWidget>

void ObjectFunctions::addTo(FormFunctionTable &table)
{
    // The record is marked changed only after setValue succeeded, and only for a bound object; a
    // failed set leaves the error that setValue wrote.
    table.add(QStringLiteral("setobj"), [this](Interpreter &, const ScriptArgs &args, QString &, QString &error) {
        FormObject *object = FormFunctionChecks::object(m_session, args.at(0), error);
        if (!object || !object->setValue(args.at(1), error))
            return;
        if (object->isBound())
            m_session.markChanged();
    });
    table.add(QStringLiteral("setvis"), [this](Interpreter &, const ScriptArgs &args, QString &, QString &error) {
        FormObject *object = FormFunctionChecks::object(m_session, args.at(0), error);
        if (!object)
            return;
        bool show = false;
        if (!FormFunctionChecks::flag(args.at(1).trimmed(), show)) {
            error = QStringLiteral("Parameter 2 should be equal to 1 or 0");
            return;
        }
        QWidget *widget = object->widget();
        // If the object being hidden holds the focus, or holds the widget that does, the form
        // takes the focus first, before the widget leaves view.
        if (!show && (widget->hasFocus() || widget->isAncestorOf(QApplication::focusWidget())))
            m_session.host().focusForm();
        widget->setVisible(show);
    });
    table.add(QStringLiteral("setfocus"), [this](Interpreter &, const ScriptArgs &args, QString &, QString &error) {
        if (FormObject *object = FormFunctionChecks::object(m_session, args.at(0), error)) {
            // The session's current object is set before the host moves the focus, so both name
            // the same object.
            m_session.setCurrentObject(object);
            m_session.host().focusObject(object);
        }
    });
    table.add(QStringLiteral("selnextobj"), [this](Interpreter &, const ScriptArgs &args, QString &,
                                                   QString &error) {
        bool forward = false;
        bool wrap = false;
        if (!FormFunctionChecks::flag(args.at(0).trimmed(), forward)) {
            error = QStringLiteral("First parameter must be 1 or 0");
            return;
        }
        if (!FormFunctionChecks::flag(args.at(1).trimmed(), wrap)) {
            error = QStringLiteral("Second parameter must be 1 or 0");
            return;
        }
        if (FormFunctionChecks::hasForm(m_session, error))
            focusNext(forward, wrap);
    });
    table.add(QStringLiteral("scrollform"), [this](Interpreter &, const ScriptArgs &args, QString &,
                                                   QString &error) {
        int amount = 0;
        // The number is read before the form is checked; either check failing leaves its own error
        // and nothing scrolls.
        if (FormFunctionChecks::integer(args.at(0), 1, amount, error) && FormFunctionChecks::hasForm(m_session, error))
            m_session.host().scrollForm(amount);
    });
}

// The next (or previous) object in object order that can take the focus, from the current
// object; without wrap the focus stays at the last (or first) one.
void ObjectFunctions::focusNext(bool forward, bool wrap)
{
    const QVector<FormObject *> &objects = m_session.objects();
    const int count = int(objects.size());
    if (count == 0)
        return;
    // An object not in the list, or no current object, starts the walk just outside the list: at
    // -1 going forward so step 1 lands on 0, and at count going backward so step 1 lands on the
    // last object.
    int at = int(objects.indexOf(m_session.currentObject()));
    if (at < 0)
        at = forward ? -1 : count;
    // At most count steps, so with wrap every object is tried once and the current one last; when
    // none can take the focus nothing changes.
    for (int step = 1; step <= count; ++step) {
        int i = forward ? at + step : at - step;
        if (i < 0 || i >= count) {
            if (!wrap)
                return;
            // Folds the index back into range, negatives included: with 5 objects, 5 becomes 0 and
            // -1 becomes (-1 % 5 + 5) % 5 = 4.
            i = (i % count + count) % count;
        }
        if (objects.at(i)->canTakeFocus()) {
            m_session.setCurrentObject(objects.at(i));
            m_session.host().focusObject(objects.at(i));
            return;
        }
    }
}
