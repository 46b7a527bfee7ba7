#include "FormViewFixture.h"

#include "SubFormObject.h"

#include <QLineEdit>

namespace {

QString mark(const QString &name)
{
    return QStringLiteral("$1 = $1 + \"%1;\"").arg(name);
}

QString log()
{
    return ScriptVariables::value(u"1");
}

const QString kLink = QStringLiteral("setobj(\"Orders\", \"SELECT * FROM [Orders] WHERE [PersonID] = \" + [ID])");

} // namespace

// People with their orders: an "Orders of person" form over Orders (Item, PersonID), and a
// People form that shows it as the subform "Orders", linked by its onLoad code.
class SubFormTest : public FormViewFixture {
protected:
    void SetUp() override
    {
        FormViewFixture::SetUp();
        db.run({QStringLiteral("CREATE TABLE [Orders] ('OrderID' int, 'PersonID' int, 'Item' varchar(30))"),
                QStringLiteral("INSERT INTO [Orders] VALUES (1, 1, \"Apple\")"),
                QStringLiteral("INSERT INTO [Orders] VALUES (2, 1, \"Pear\")"),
                QStringLiteral("INSERT INTO [Orders] VALUES (3, 2, \"Plum\")")});
        FormDefinition orders = peopleForm(QStringLiteral("Orders of person"));
        orders.recordSource = QStringLiteral("Table: Orders");
        orders.events.onInit = mark("inner-init");
        orders.events.onLoadRec = mark("inner-load");
        orders.events.onCloseCmd = mark("inner-close");
        add(orders, FormObjectDef::TextBox, "Item", "Item");
        add(orders, FormObjectDef::TextBox, "PersonID", "PersonID");
        store(orders);
    }

    void store(const FormDefinition &form)
    {
        FormStore formStore(db.connection());
        ASSERT_TRUE(formStore.save(form)) << formStore.lastError().toStdString();
    }

    // People form: Name, the subform, City; linked unless told otherwise.
    FormDefinition peopleWithOrders(bool linked = true)
    {
        FormDefinition form = peopleForm();
        form.events.onInit = mark("init");
        form.events.onLoadRec = mark("load") + (linked ? QStringLiteral("\r\n") + kLink : QString());
        form.events.onCloseCmd = mark("close");
        add(form, FormObjectDef::TextBox, "Name", "Name");
        FormObjectDef &sub = add(form, FormObjectDef::SubForm, "Orders");
        sub.subformName = QStringLiteral("Orders of person");
        sub.rect = QRect(10, 40, 220, 120);
        add(form, FormObjectDef::TextBox, "City", "City", 170);
        return form;
    }

    SubFormObject *subform(const QString &name = QStringLiteral("Orders"))
    {
        return qobject_cast<SubFormObject *>(object(name));
    }
    FormSession &inner() { return *subform()->innerSession(); }
    FormObject *innerObject(const QString &name) { return subform()->innerWindow()->object(name); }
};

// The subform shows the orders of the outer record, and follows it from record to record;
// a person without orders shows the subform's new record.
TEST_F(SubFormTest, LinkedSubformFollowsTheOuterRecord)
{
    ASSERT_TRUE(open(peopleWithOrders()));
    ASSERT_NE(subform()->innerWindow(), nullptr);
    EXPECT_TRUE(subform()->placeholderText().isEmpty());
    EXPECT_EQ(inner().recordCount(), 2);
    EXPECT_EQ(innerObject("Item")->value(), "Apple");
    EXPECT_TRUE(subform()->innerWindow()->isVisibleTo(window.get()));
    EXPECT_EQ(subform()->innerWindow()->geometry().size(), QSize(220, 120));

    session().moveNext();
    EXPECT_EQ(inner().recordCount(), 1);
    EXPECT_EQ(innerObject("Item")->value(), "Plum");
    session().moveNext();
    EXPECT_EQ(inner().recordCount(), 0);
    EXPECT_TRUE(inner().isOnNewRecord());
    EXPECT_EQ(innerObject("Item")->value(), "");
    // The inner form moves on its own records.
    session().moveFirst();
    inner().moveNext();
    EXPECT_EQ(innerObject("Item")->value(), "Pear");
    // "" gives the subform its own record source back; an SQL that fails stops the code.
    QString error;
    ASSERT_TRUE(subform()->setValue(QString(), error));
    EXPECT_EQ(inner().recordCount(), 3);
    EXPECT_FALSE(subform()->setValue(QStringLiteral("SELECT * FROM [Nowhere]"), error));
    EXPECT_EQ(error, "SQL statement error");
    EXPECT_EQ(inner().recordCount(), 3);
    EXPECT_EQ(value("Orders"), "Orders of person");
}

// Opening runs the subform's events while the outer form is built, before the outer
// form's own; a move runs the outer record's events and then the subform's, by the link;
// closing asks the subform first.
TEST_F(SubFormTest, EventsRunInOrder)
{
    ASSERT_TRUE(open(peopleWithOrders()));
    EXPECT_EQ(log(), "inner-init;inner-load;init;load;inner-load;");
    ScriptVariables::set(u"1", QString());
    session().moveNext();
    EXPECT_EQ(log(), "load;inner-load;");
    ScriptVariables::set(u"1", QString());
    ASSERT_TRUE(window->closeCommand());
    EXPECT_EQ(log(), "inner-close;close;");

    // A subform whose close code cancels keeps the outer form open.
    FormDefinition orders;
    FormStore formStore(db.connection());
    ASSERT_TRUE(formStore.load(QStringLiteral("Orders of person"), orders));
    orders.name = QStringLiteral("Orders of person");
    orders.events.onCloseCmd = QStringLiteral("cancel()");
    store(orders);
    ASSERT_TRUE(open(peopleWithOrders(), false));
    ScriptVariables::set(u"1", QString());
    EXPECT_FALSE(window->closeCommand());
    EXPECT_EQ(log(), "");
}

// An edit in the subform is settled before the outer form leaves its record: Yes saves it,
// Cancel keeps both forms where they are.
TEST_F(SubFormTest, SubformChangesAreSettledBeforeTheOuterRecordMoves)
{
    ASSERT_TRUE(open(peopleWithOrders()));
    auto *item = qobject_cast<QLineEdit *>(innerObject("Item")->widget());
    ASSERT_NE(item, nullptr);
    item->setFocus();
    QApplication::processEvents();
    QTest::keyClick(item, Qt::Key_End);
    QTest::keyClicks(item, "s");
    EXPECT_TRUE(inner().isChanged());

    dialogs.answerMessage(MsgAnswer::Cancel);
    EXPECT_FALSE(session().moveNext());
    EXPECT_EQ(session().currentIndex(), 0);
    EXPECT_EQ(innerObject("Item")->value(), "Apples");

    dialogs.answerMessage(MsgAnswer::Yes);
    EXPECT_TRUE(session().moveNext());
    EXPECT_EQ(dialogs.messages().last().section('|', 0, 0), "Save?");
    EXPECT_EQ(db.rows("SELECT [Item] FROM [Orders] WHERE [OrderID] = 1"), QStringList{"Apples"});
    EXPECT_EQ(innerObject("Item")->value(), "Plum");

    // Ctrl+S in the subform saves the subform's record.
    item->setFocus();
    QApplication::processEvents();
    QTest::keyClick(item, Qt::Key_End);
    QTest::keyClicks(item, "!");
    QTest::keyClick(item, Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(inner().isChanged());
    EXPECT_EQ(db.rows("SELECT [Item] FROM [Orders] WHERE [OrderID] = 3"), QStringList{"Plum!"});
}

// Tab goes from the outer object before the subform through the subform's objects and on
// to the outer object after it; Shift+Tab comes back the same way.
TEST_F(SubFormTest, TabGoesThroughTheSubform)
{
    ASSERT_TRUE(open(peopleWithOrders()));
    widget("Name")->setFocus();
    QApplication::processEvents();
    const QStringList forward = {"Item", "PersonID", "City", "Name"};
    for (const QString &expected : forward) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(FormObject::of(QApplication::focusWidget())->name(), expected);
    }
    for (const char *expected : {"City", "PersonID", "Item", "Name"}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QApplication::processEvents();
        EXPECT_EQ(FormObject::of(QApplication::focusWidget())->name(), QString(expected));
    }
    // Keys typed in the subform reach its objects, not the outer form's.
    innerObject("Item")->widget()->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(QApplication::focusWidget(), "x");
    EXPECT_TRUE(inner().isChanged());
    EXPECT_FALSE(session().isChanged());
}

// Forms nest to any depth, but never in themselves: A shows B, B shows C, C shows A (the
// A inside C is a placeholder); a form shown in itself is one too.
TEST_F(SubFormTest, FormsNestButNeverInThemselves)
{
    const auto nesting = [this](const QString &name, const QString &shown) {
        FormDefinition form = peopleForm(name);
        add(form, FormObjectDef::TextBox, "Name", "Name");
        add(form, FormObjectDef::SubForm, "Sub", QString(), 30).subformName = shown;
        form.objects.last().rect = QRect(0, 30, 200, 150);
        store(form);
    };
    nesting("A", "b");
    nesting("B", " C ");
    nesting("C", "A");
    window = std::make_unique<FormWindow>(db.connection());
    ASSERT_TRUE(window->open("A"));
    auto *b = qobject_cast<SubFormObject *>(window->object("Sub"));
    ASSERT_TRUE(b && b->innerWindow());
    EXPECT_EQ(b->innerSession()->formName(), "b");
    auto *c = qobject_cast<SubFormObject *>(b->innerWindow()->object("Sub"));
    ASSERT_TRUE(c && c->innerWindow());
    auto *a = qobject_cast<SubFormObject *>(c->innerWindow()->object("Sub"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->innerWindow(), nullptr);
    EXPECT_EQ(a->placeholderText(), "Subform\nA form can't contain itself");
    // The innermost form works on its own records.
    EXPECT_EQ(c->innerWindow()->object("Name")->value(), "Ann");
    c->innerSession()->moveLast();
    EXPECT_EQ(c->innerWindow()->object("Name")->value(), "Carla");
    EXPECT_EQ(window->object("Name")->value(), "Ann");
    EXPECT_TRUE(dialogs.messages().isEmpty());

    // B opened on its own shows C, whose A shows B again: no, B is in the chain.
    window = std::make_unique<FormWindow>(db.connection());
    ASSERT_TRUE(window->open("B"));
    auto *cInB = qobject_cast<SubFormObject *>(window->object("Sub"));
    auto *aInC = qobject_cast<SubFormObject *>(cInB->innerWindow()->object("Sub"));
    auto *bInA = qobject_cast<SubFormObject *>(aInC->innerWindow()->object("Sub"));
    EXPECT_EQ(bInA->placeholderText(), "Subform\nA form can't contain itself");

    // A form that is not stored says so in its place, without a message box.
    nesting("D", "Missing form");
    window = std::make_unique<FormWindow>(db.connection());
    ASSERT_TRUE(window->open("D"));
    EXPECT_EQ(qobject_cast<SubFormObject *>(window->object("Sub"))->placeholderText(),
              "Subform\nForm \"Missing form\" not found");
    EXPECT_TRUE(dialogs.messages().isEmpty());
}
