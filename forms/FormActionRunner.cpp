/*
 * Drives an open FormWindow from text actions. run splits off the verb and sends record moves to
 * the FormSession. Object verbs go through takeObject to setObject, click or focus, and key names
 * go to key. After each action, run processes pending events so the form has reacted before the
 * next action. Clicks and keys are sent as QTest mouse and key events. dump writes to the
 * QTextStream given at construction. Both the window and the stream are held by reference, so both
 * must outlive the runner.
 */
#include "FormActionRunner.h"

#include "CheckBoxObject.h"
#include "FormObject.h"
#include "FormSession.h"
#include "FormWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTextStream>

FormActionRunner::FormActionRunner(FormWindow &window, QTextStream &out)
    : m_window(window)
    , m_out(out)
{
}

QString FormActionRunner::help()
{
    return QStringLiteral(
        "  goto N, first, last, next, prev, new     move between records\n"
        "  set OBJECT TEXT                          type TEXT into the object (check box: 1 or 0)\n"
        "  click OBJECT, dblclick OBJECT            tap or double-tap the object\n"
        "  focus OBJECT                             give the object the focus\n"
        "  key up|down|left|right|enter|tab|space|CHAR   press a key\n"
        "  save, delete, duplicate, close           the record and form commands\n"
        "  dump                                     print OBJECT=value lines and record=N of M\n");
}

// Splits the object name off the front of rest and leaves the remainder in rest. For example,
// 'Total 12' gives the name "Total" and rest "12", and '"Last name" Smith' gives the name "Last
// name". A quote with no closing quote takes everything after it as the name.
FormObject *FormActionRunner::takeObject(QString &rest, QString &error) const
{
    rest = rest.trimmed();
    QString name;
    if (rest.startsWith(QLatin1Char('"'))) {
        const int close = rest.indexOf(QLatin1Char('"'), 1);
        name = close < 0 ? rest.mid(1) : rest.mid(1, close - 1);
        rest = close < 0 ? QString() : rest.mid(close + 1);
    } else {
        const int blank = rest.indexOf(QLatin1Char(' '));
        name = blank < 0 ? rest : rest.left(blank);
        rest = blank < 0 ? QString() : rest.mid(blank + 1);
    }
    FormObject *object = m_window.object(name);
    if (!object)
        error = QStringLiteral("no object named \"%1\" on the form").arg(name);
    return object;
}

bool FormActionRunner::run(const QString &action, QString &error)
{
    error.clear();
    // A closed window, or one without a session, refuses every action, dump included.
    if (m_window.isClosed() || !m_window.session()) {
        error = QStringLiteral("the form is closed");
        return false;
    }
    FormSession &session = *m_window.session();
    const QString trimmed = action.trimmed();
    const int blank = trimmed.indexOf(QLatin1Char(' '));
    // The verb is matched without regard to case; rest keeps its case for object names and text.
    const QString verb = (blank < 0 ? trimmed : trimmed.left(blank)).toLower();
    QString rest = blank < 0 ? QString() : trimmed.mid(blank + 1);

    if (verb == QLatin1String("goto")) {
        bool ok = false;
        // Record numbers are counted from 1 while showRecord takes an index from 0, so "goto 1"
        // shows index 0. A non-number is refused.
        const int number = rest.trimmed().toInt(&ok);
        if (!ok) {
            error = QStringLiteral("goto needs a record number");
            return false;
        }
        session.showRecord(number - 1);
    } else if (verb == QLatin1String("first")) {
        session.moveFirst();
    } else if (verb == QLatin1String("last")) {
        session.moveLast();
    } else if (verb == QLatin1String("next")) {
        session.moveNext();
    } else if (verb == QLatin1String("prev")) {
        session.movePrevious();
    } else if (verb == QLatin1String("new")) {
        session.newRecord();
    } else if (verb == QLatin1String("save")) {
        session.saveRecord();
    } else if (verb == QLatin1String("delete")) {
        session.deleteRecord(true);
    } else if (verb == QLatin1String("duplicate")) {
        session.duplicateRecord();
    } else if (verb == QLatin1String("close")) {
        m_window.closeCommand();
    } else if (verb == QLatin1String("dump")) {
        dump();
    } else if (verb == QLatin1String("key")) {
        if (!key(rest.trimmed(), error))
            return false;
    } else if (verb == QLatin1String("set") || verb == QLatin1String("click") || verb == QLatin1String("dblclick")
               || verb == QLatin1String("focus")) {
        FormObject *object = takeObject(rest, error);
        if (!object)
            return false;
        if (verb == QLatin1String("set")) {
            // A refused value sets error but does not return, so events are still processed. The
            // empty-error test at the end then makes run return false.
            if (!setObject(object, rest))
                error = QStringLiteral("\"%1\" cannot take the value \"%2\"").arg(object->name(), rest);
        } else if (verb == QLatin1String("focus")) {
            object->widget()->setFocus(Qt::OtherFocusReason);
        } else {
            click(object, verb == QLatin1String("dblclick"));
        }
    } else {
        error = QStringLiteral("unknown action \"%1\"").arg(trimmed);
        return false;
    }
    // Running queued events here lets signals and repaints finish, so the next action or dump sees
    // the form's new state.
    QApplication::processEvents();
    return error.isEmpty();
}

bool FormActionRunner::setObject(FormObject *object, const QString &text)
{
    FormSession &session = *m_window.session();
    // Focus is given and its events processed before the value changes, so the object's focus-in
    // handling has run first.
    object->widget()->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    if (object->isTextEditor()) {
        object->replaceText(text);
        return true;
    }
    if (auto *box = qobject_cast<CheckBoxObject *>(object)) {
        // Only "1" or "true" in any case means checked; every other text means unchecked.
        const bool on = text == QLatin1String("1") || text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
        // A tap toggles; tap until the box shows the wanted state.
        for (int i = 0; i < 3 && (box->checkBox()->checkState() == Qt::Checked) != on; ++i)
            box->checkBox()->click();
        return (box->checkBox()->checkState() == Qt::Checked) == on;
    }
    QString error;
    if (!object->setValue(text, error))
        return false;
    // Text editors and check boxes change through their widgets. Values set directly are reported
    // here: a list box as an edit, any other bound object as a changed record.
    if (object->kind() == FormObjectDef::ListBox)
        session.objectEdited(object);
    else if (object->isBound())
        session.markChanged();
    return true;
}

void FormActionRunner::click(FormObject *object, bool twice)
{
    QWidget *widget = object->widget();
    // A click lands in the widget's centre unless it is a check box.
    QPoint at = widget->rect().center();
    if (auto *box = qobject_cast<CheckBoxObject *>(object)) {
        // The box itself, not the empty room beside its caption.
        QStyleOptionButton option;
        option.initFrom(box->checkBox());
        at = widget->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, widget).center();
    }
    QTest::mouseClick(widget, Qt::LeftButton, {}, at);
    if (twice) {
        // The second tap of a double-tap, as the system reports it.
        QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
        QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
    }
}

QWidget *FormActionRunner::keyTarget() const
{
    QWidget *focus = QApplication::focusWidget();
    // The focused widget receives keys only when it belongs to this form's window; otherwise the
    // form surface does, so keys never reach another window.
    if (focus && focus->window() == &m_window)
        return focus;
    return m_window.surface();
}

bool FormActionRunner::key(const QString &name, QString &error)
{
    const QString lower = name.toLower();
    const struct {
        const char *name;
        Qt::Key key;
    } named[] = {{"up", Qt::Key_Up},     {"down", Qt::Key_Down}, {"left", Qt::Key_Left},  {"right", Qt::Key_Right},
                 {"enter", Qt::Key_Return}, {"tab", Qt::Key_Tab}, {"space", Qt::Key_Space}};
    for (const auto &n : named) {
        // Names are matched without regard to case, and "enter" sends Key_Return. A single
        // character such as "U" is typed as text with its case kept, while a longer unknown name
        // such as "ab" is refused.
        if (lower == QLatin1String(n.name)) {
            QTest::keyClick(keyTarget(), n.key);
            return true;
        }
    }
    if (name.size() != 1) {
        error = QStringLiteral("key needs up, down, left, right, enter, tab, space or one character");
        return false;
    }
    QTest::keyClicks(keyTarget(), name);
    return true;
}

void FormActionRunner::dump()
{
    FormSession &session = *m_window.session();
    for (const FormObject *object : session.objects()) {
        QString value = object->value();
        // "\r\n" is replaced before "\n", so "a\r\nb" prints as a\nb rather than keeping a
        // carriage return.
        value.replace(QLatin1String("\r\n"), QLatin1String("\\n")).replace(QLatin1Char('\n'), QLatin1String("\\n"));
        m_out << object->name() << '=' << value << Qt::endl;
    }
    // currentIndex counts from 0, so the first record prints as 1, and the new-record position
    // prints "new".
    const QString position = session.isOnNewRecord() ? QStringLiteral("new") : QString::number(session.currentIndex() + 1);
    m_out << "record=" << position << " of " << session.recordCount() << Qt::endl;
}
