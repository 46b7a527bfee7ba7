#include "FormViewFixture.h"

#include "CodeBreak.h"
#include "RecordPositionBar.h"
#include "OnModal.h"
#include "TextZoomDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace {

// Event code that appends a mark to $1, so the order of events can be read back.
QString mark(const QString &name)
{
    return QStringLiteral("$1 = $1 + \"%1;\"").arg(name);
}

QString log()
{
    return ScriptVariables::value(u"1");
}

void clearLog()
{
    ScriptVariables::set(u"1", QString());
}

// A press and release at a given moment, as the system reports them.
void tap(QWidget *widget, ulong timestamp)
{
    const QPointF pos(5, 5);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, pos, widget->mapToGlobal(pos), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        event.setTimestamp(timestamp);
        QApplication::sendEvent(widget, &event);
    }
}

class FormViewEventsTest : public FormViewFixture {
protected:
    // A form whose every record and form event, and the record events of its two text
    // boxes, log themselves.
    FormDefinition loggingForm()
    {
        FormDefinition form = peopleForm();
        form.events.onInit = mark("init");
        form.events.onLoadRec = mark("load");
        form.events.onPreSaveRec = mark("presave");
        form.events.onPostSaveRec = mark("postsave") + QStringLiteral("\r\n$2 = _recnum() + \"/\" + _rectotal()");
        form.events.onDeleteRec = mark("delete");
        form.events.onCloseCmd = mark("close");
        for (const char *name : {"Name", "City"}) {
            FormObjectDef &box = add(form, FormObjectDef::TextBox, name, name);
            const QString n = QString::fromLatin1(name);
            box.events.onLoadRec = mark(n + "-load");
            box.events.onPreSaveRec = mark(n + "-presave") + QStringLiteral("\r\n$3 = {") + n + QStringLiteral("}");
            box.events.onPostSaveRec = mark(n + "-postsave");
        }
        return form;
    }
};

// The events of opening, moving, saving, deleting and closing in their fixed order: each
// object's onLoadRec after it is filled and before the form's onLoadRec; each object's
// save events around its value, before the record is committed and the form's onPostSave.
TEST_F(FormViewEventsTest, RecordEventsRunInTheirFixedOrder)
{
    ASSERT_TRUE(open(loggingForm()));
    EXPECT_EQ(log(), QString("init;Name-load;City-load;load;"));

    clearLog();
    type("Name", "N");
    dialogs.answerMessage(MsgAnswer::Yes);
    session().moveNext();
    EXPECT_EQ(log(), QString("presave;Name-presave;Name-postsave;City-presave;City-postsave;postsave;"
                             "Name-load;City-load;load;"));
    EXPECT_EQ(ScriptVariables::value(u"3"), QString("Oslo")) << "object code reads the value being saved";
    EXPECT_EQ(ScriptVariables::value(u"2"), QString("1/3"));

    clearLog();
    dialogs.answerMessage(MsgAnswer::Yes);
    session().deleteRecord(true);
    EXPECT_EQ(log(), QString("delete;Name-load;City-load;load;"));

    clearLog();
    EXPECT_TRUE(window->closeCommand());
    EXPECT_EQ(log(), QString("close;"));
}

// cancel() in each pre-event stops what raised it.
TEST_F(FormViewEventsTest, CancelInPreEventsStopsTheAction)
{
    FormDefinition form = loggingForm();
    form.events.onPreSaveRec = QStringLiteral("cancel()");
    form.events.onDeleteRec = QStringLiteral("cancel()");
    form.events.onCloseCmd = QStringLiteral("if ($5 <> \"may close\")\r\n  cancel()\r\nendif\r\n") + mark("close");
    ASSERT_TRUE(open(form));

    // A stopped onPreSave keeps the user on the changed record: nothing is written.
    type("Name", "N");
    dialogs.answerMessage(MsgAnswer::Yes);
    EXPECT_FALSE(session().moveNext());
    EXPECT_EQ(session().currentIndex(), 0);
    EXPECT_EQ(value("Name"), QString("NAnn"));
    EXPECT_EQ(people().first(), QString("1|Ann|Oslo|True|5/1/1990|1.5|"));
    dialogs.answerMessage(MsgAnswer::No);
    session().moveNext();

    // A stopped onDelete keeps the record.
    dialogs.answerMessage(MsgAnswer::Yes);
    EXPECT_FALSE(session().deleteRecord(true));
    EXPECT_EQ(people().size(), 3);

    // A stopped onCloseCmd keeps the form open; once its code runs through, the form
    // closes and the code is not run for a second request.
    EXPECT_FALSE(window->closeCommand());
    EXPECT_TRUE(window->isVisible());
    ScriptVariables::set(u"5", QStringLiteral("may close"));
    clearLog();
    EXPECT_TRUE(window->closeCommand());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(log(), QString("close;"));
    EXPECT_TRUE(session().requestClose());
    EXPECT_EQ(log(), QString("close;"));
}

// A read-only form's stopped onPreSave only marks the record unchanged; a pre-event's error
// is one message naming the event and its line, and stops like cancel().
TEST_F(FormViewEventsTest, ErrorsInEventCodeAreReportedAndStop)
{
    FormDefinition form = loggingForm();
    form.events.onDeleteRec = QStringLiteral("' first line\r\nnosuch(1)");
    ASSERT_TRUE(open(form));
    dialogs.answerMessage(MsgAnswer::Yes);
    dialogs.answerMessage();
    EXPECT_FALSE(session().deleteRecord(true));
    EXPECT_EQ(dialogs.messages().last(),
              QString("Code Execution Error!|Function 'nosuch' does not exist!\nError at line#: 2 in Code for event: "
                      "OnDelete"));
    EXPECT_EQ(people().size(), 3);

    // Object code names the object.
    dialogs.clear();
    session().definition();
    object("City")->events().onLoadRec = QStringLiteral("$1 = 1 / 0");
    dialogs.answerMessage();
    session().moveNext();
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages().first().endsWith("Error at line#: 1 in Code for object: City"))
        << dialogs.messages().first().toStdString();
    EXPECT_EQ(value("Name"), QString("Bruno")) << "an error in onLoadRec does not stop the move";
}

// Keys reach the form's key code before the object: cursor keys with code are used up,
// without code they move inside the text; onKeyPress sees the character in $keych and
// can swallow it; Enter on a button runs its click; Tab walks the objects in order.
TEST_F(FormViewEventsTest, KeysRunTheFormsKeyEvents)
{
    FormDefinition form = peopleForm();
    form.events.onKeyDown = QStringLiteral("$2 = \"down\"");
    form.events.onKeyPress = QStringLiteral("$3 = $3 + $keych\r\nif ($keych = \"q\")\r\n  cancel()\r\nendif");
    add(form, FormObjectDef::TextBox, "Name", "Name");
    add(form, FormObjectDef::Button, "Go").events.onClick = QStringLiteral("$4 = \"clicked\"");
    add(form, FormObjectDef::Label, "Note");
    add(form, FormObjectDef::TextBox, "City", "City");
    ASSERT_TRUE(open(form));
    auto *name = static_cast<QLineEdit *>(widget("Name"));

    type("Name", "aqb");
    EXPECT_EQ(name->text(), QString("abAnn")) << "the q was swallowed";
    EXPECT_EQ(ScriptVariables::value(u"3"), QString("aqb"));

    QTest::keyClick(name, Qt::Key_Down);
    EXPECT_EQ(ScriptVariables::value(u"2"), QString("down"));
    const int at = name->cursorPosition();
    QTest::keyClick(name, Qt::Key_Right);
    EXPECT_EQ(name->cursorPosition(), at + 1) << "no onKeyRight code: the key moves the cursor";

    QTest::keyClick(name, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), widget("Go"));
    QTest::keyClick(widget("Go"), Qt::Key_Return);
    EXPECT_EQ(ScriptVariables::value(u"4"), QString("clicked"));
    QTest::keyClick(widget("Go"), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), widget("City")) << "the label takes no focus";
    QTest::keyClick(widget("City"), Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), widget("Go"));
}

// Taps and focus: a tap runs onClick and makes the object current; a second tap soon
// after is a double-tap (onDblclick, then the zoom); focus moves run onLostFocus and
// onGetFocus; a check box tap marks the record changed; edits run onChange.
TEST_F(FormViewEventsTest, TapsFocusAndChanges)
{
    FormDefinition form = peopleForm();
    FormObjectDef &name = add(form, FormObjectDef::TextBox, "Name", "Name");
    name.events.onClick = mark("click");
    name.events.onDblClick = mark("dbl");
    name.events.onGotFocus = mark("got");
    name.events.onLostFocus = mark("lost");
    name.events.onChange = mark("change");
    add(form, FormObjectDef::CheckBox, "Member", "Member").events.onClick = mark("member");
    ASSERT_TRUE(open(form));
    clearLog();

    QTest::mouseClick(widget("Name"), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(log(), QString("got;click;"));
    EXPECT_EQ(session().currentObject(), object("Name"));

    clearLog();
    QString zoomed;
    const auto zoomAndAppend = [&zoomed] {
        onModal<TextZoomDialog>([&zoomed](TextZoomDialog *dialog) {
            zoomed = dialog->text();
            dialog->editor()->setPlainText(zoomed + QStringLiteral("abel"));
            dialog->accept();
        });
    };
    // Two taps in quick succession: the second is the double-tap.
    QWidget *box = widget("Name");
    tap(box, 10000);
    zoomAndAppend();
    tap(box, 10100);
    EXPECT_EQ(zoomed, QString("Ann"));
    EXPECT_EQ(log(), QString("click;dbl;change;"));
    EXPECT_EQ(value("Name"), QString("Annabel"));
    EXPECT_TRUE(session().isChanged());
    // A double-click the system reports on its own counts the same.
    clearLog();
    zoomAndAppend();
    QTest::mouseDClick(box, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(log(), QString("dbl;change;"));
    EXPECT_EQ(value("Name"), QString("Annabelabel"));

    // Showing a record gives the focus to the form (once the window has its activation
    // back from the closed dialog).
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    clearLog();
    session().reloadRecord();
    EXPECT_FALSE(session().isChanged());
    EXPECT_EQ(log(), QString("lost;"));
    clearLog();
    QTest::mouseClick(widget("Member"), Qt::LeftButton, {}, QPoint(6, 10));
    EXPECT_EQ(log(), QString("member;"));
    EXPECT_TRUE(session().isChanged());
    // Taps go checked, third state, clear, checked.
    EXPECT_EQ(value("Member"), QString("Int"));
    QTest::mouseClick(widget("Member"), Qt::LeftButton, {}, QPoint(6, 10));
    EXPECT_EQ(value("Member"), QString("False"));
    QTest::mouseClick(widget("Member"), Qt::LeftButton, {}, QPoint(6, 10));
    EXPECT_EQ(value("Member"), QString("True"));
}

// Ctrl+Break stops event code that keeps running: asked and answered Yes, the code
// ends like cancel() and nothing is saved.
TEST_F(FormViewEventsTest, CtrlBreakStopsRunawayCode)
{
    FormDefinition form = peopleForm();
    add(form, FormObjectDef::TextBox, "Name", "Name");
    add(form, FormObjectDef::Button, "Loop").events.onClick =
        QStringLiteral("$1 = 0\r\nwhile (1 = 1)\r\n  $1 = $1 + 1\r\nendwhile\r\nrecsave()");
    form.events.onPreSaveRec = QStringLiteral("cancel()");
    ASSERT_TRUE(open(form));
    type("Name", "unsaved ");
    QTimer::singleShot(300, window.get(), [this] {
        QTest::keyClick(widget("Loop"), Qt::Key_Pause, Qt::ControlModifier);
    });
    dialogs.answerMessage(MsgAnswer::Yes);
    QTest::mouseClick(widget("Loop"), Qt::LeftButton);
    EXPECT_EQ(dialogs.messages(), QStringList{CodeBreak::title() + "|" + CodeBreak::question()});
    EXPECT_GT(ScriptVariables::value(u"1").toInt(), 0);
    EXPECT_EQ(people().first(), QString("1|Ann|Oslo|True|5/1/1990|1.5|"));
    EXPECT_TRUE(session().isChanged());
}

} // namespace
