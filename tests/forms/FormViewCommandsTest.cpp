#include "FormViewFixture.h"

#include "DateZoomDialog.h"
#include "EngineCursor.h"
#include "FormScrollArea.h"
#include "PictureObject.h"
#include "RecordPositionBar.h"
#include "ResultsPage.h"
#include "ResultsWindow.h"
#include "OnModal.h"
#include "TextZoomDialog.h"

#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

class FormViewCommandsTest : public FormViewFixture {};

// Cut, Copy, Paste and Clear act on the current text or combo box; other objects, or
// none, are refused with the form's messages.
TEST_F(FormViewCommandsTest, EditCommandsNeedATextOrComboBox)
{
    FormDefinition form = peopleForm();
    add(form, FormObjectDef::TextBox, "Name", "Name");
    add(form, FormObjectDef::Button, "Go");
    ASSERT_TRUE(open(form));
    session().setCurrentObject(nullptr);
    dialogs.answerMessage();
    window->command(FormWindow::CmdCopy)->trigger();
    QTest::mouseClick(widget("Go"), Qt::LeftButton);
    dialogs.answerMessage();
    window->command(FormWindow::CmdPaste)->trigger();
    EXPECT_EQ(dialogs.messages(),
              QStringList({"Select Correct Object|Please select an object",
                           "Select Correct Object|This function can only be used on Text or Combo Box fields."}));

    QTest::mouseClick(widget("Name"), Qt::LeftButton);
    auto *name = static_cast<QLineEdit *>(widget("Name"));
    name->setSelection(0, 2);
    window->command(FormWindow::CmdCut)->trigger();
    EXPECT_EQ(name->text(), QString("n"));
    EXPECT_EQ(QApplication::clipboard()->text(), QString("An"));
    EXPECT_TRUE(session().isChanged()) << "a cut is an edit";
    name->setCursorPosition(1);
    window->command(FormWindow::CmdPaste)->trigger();
    EXPECT_EQ(name->text(), QString("nAn"));
    name->selectAll();
    window->command(FormWindow::CmdClear)->trigger();
    EXPECT_EQ(name->text(), QString());
}

// The zoom: the large-text dialog for text, the date/time picker for a date field (or
// when the object asks for it), nothing for zoom type None; the bar's Zoom needs a text
// or combo box.
TEST_F(FormViewCommandsTest, ZoomDialogsByZoomType)
{
    FormDefinition form = peopleForm();
    add(form, FormObjectDef::TextBox, "Born", "Born");
    add(form, FormObjectDef::TextBox, "Name", "Name").zoomType = FormObjectDef::ZoomNone;
    add(form, FormObjectDef::TextBox, "City", "City").zoomType = FormObjectDef::ZoomDateTimePicker;
    add(form, FormObjectDef::Label, "Note");
    ASSERT_TRUE(open(form));

    QDateTime picked;
    const auto pickMay2 = [&picked] {
        onModal<DateZoomDialog>([&picked](DateZoomDialog *dialog) {
            picked = dialog->value();
            dialog->setValue(QDateTime(QDate(1990, 5, 2), QTime(0, 0)));
            dialog->accept();
        });
    };
    QTest::mouseClick(widget("Born"), Qt::LeftButton);
    pickMay2();
    QTest::mouseClick(window->positionBar()->button(RecordPositionBar::Zoom), Qt::LeftButton);
    EXPECT_EQ(picked.date(), QDate(1990, 5, 1));
    EXPECT_EQ(value("Born"), QString("5/2/1990"));
    EXPECT_TRUE(session().isChanged());

    // Zoom type None opens nothing.
    QTest::mouseClick(widget("Name"), Qt::LeftButton);
    window->zoomCurrentObject();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // A text that is no date starts the picker at today.
    picked = QDateTime();
    QTest::mouseClick(widget("City"), Qt::LeftButton);
    pickMay2();
    window->zoomCurrentObject();
    EXPECT_EQ(picked.date(), QDate::currentDate());

    session().setCurrentObject(object("Note"));
    dialogs.answerMessage();
    window->zoomCurrentObject();
    ASSERT_EQ(dialogs.prompts().size(), 1);
    EXPECT_EQ(dialogs.prompts().first().text, QString("Please select a textbox or combo box first."));
    EXPECT_EQ(dialogs.prompts().first().title, QString());
    EXPECT_EQ(dialogs.prompts().first().icon, MsgIcon::Information);
}

// A picture box's set-path gesture asks for a picture file; the chosen picture shows and is
// saved with the record, relative to the database's folder when the box says so. A file
// that is no picture changes nothing.
TEST_F(FormViewCommandsTest, PictureSetPathGesture)
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const QString file = db.folder() + QStringLiteral("/pics/blue.png");
    QDir().mkpath(db.folder() + QStringLiteral("/pics"));
    ASSERT_TRUE(image.save(file));
    const QString notes = db.folder() + QStringLiteral("/pics/notes.png");
    QFile text(notes);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("no picture");
    text.close();

    FormDefinition form = peopleForm();
    FormObjectDef &photo = add(form, FormObjectDef::Picture, "Photo", "Photo");
    photo.rect = QRect(10, 10, 80, 80);
    photo.setPathMode = FormObjectDef::SetPathTapBottomRight;
    photo.storeRelativePath = true;
    ASSERT_TRUE(open(form));
    auto *picture = static_cast<PictureObject *>(object("Photo"));

    QTest::mouseClick(widget("Photo"), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(dialogs.prompts().isEmpty()) << "the top left corner is no gesture";
    dialogs.answerFile(notes);
    dialogs.answerMessage();
    QTest::mouseClick(widget("Photo"), Qt::LeftButton, {}, QPoint(75, 75), 600);
    EXPECT_TRUE(dialogs.messages().last().startsWith("Picture|Not a picture that can be shown:"));
    EXPECT_FALSE(session().isChanged());

    dialogs.answerFile(file);
    QTest::mouseClick(widget("Photo"), Qt::LeftButton, {}, QPoint(75, 75), 600);
    EXPECT_TRUE(picture->hasImage());
    EXPECT_TRUE(session().isChanged());
    ASSERT_TRUE(session().saveRecord());
    EXPECT_EQ(db.rows("SELECT [Photo] FROM [People] WHERE [ID] = 1"), QStringList{"pics/blue.png"});
}

// A binary field holding a picture shows it; a path cannot be saved into it.
TEST_F(FormViewCommandsTest, PictureInABinaryField)
{
    db.run({"CREATE TABLE [Album] ('Title' varchar(20), 'Image' long varbinary)"});
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::green);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    {
        Recordset rs(&db.connection());
        ASSERT_TRUE(rs.openQuietly("SELECT * FROM [Album]"));
        ASSERT_TRUE(rs.addNew());
        ASSERT_EQ(rs.cursor()->setValue(1, QByteArray("wrapped:") + bytes), 0);
        ASSERT_TRUE(rs.update());
    }
    FormDefinition form = peopleForm(QStringLiteral("Album"));
    form.recordSource = QStringLiteral("Table: Album");
    add(form, FormObjectDef::Picture, "Image", "Image").rect = QRect(5, 5, 60, 40);
    ASSERT_TRUE(open(form));
    EXPECT_EQ(static_cast<PictureObject *>(object("Image"))->image().size(), QSize(3, 2));
}

// The layout: the position bar at the top, at the bottom or hidden; a form taller than
// the window scrolls (10 pixels a line, half the window a page); a stretching form moves
// right edges with the window's width.
TEST_F(FormViewCommandsTest, LayoutBarPlacementScrollingAndStretch)
{
    FormDefinition form = peopleForm();
    form.positionBar = FormDefinition::BarHidden;
    form.stretch = FormDefinition::StretchHorizontally;
    add(form, FormObjectDef::TextBox, "Name", "Name");
    add(form, FormObjectDef::TextBox, "Far", "City", 900);
    ASSERT_TRUE(open(form));
    EXPECT_TRUE(window->positionBar()->isHidden());
    window->resize(400, 300);
    QApplication::processEvents();
    const int visibleWidth = window->scrollArea()->viewport()->width();
    const int visibleHeight = window->scrollArea()->viewport()->height();
    EXPECT_EQ(window->surface()->height(), 920 + 15);
    EXPECT_EQ(window->scrollArea()->verticalScrollBar()->singleStep(), 10);
    EXPECT_EQ(window->scrollArea()->verticalScrollBar()->pageStep(), visibleHeight / 2);
    EXPECT_EQ(object("Name")->rect().x(), 60);
    EXPECT_EQ(object("Name")->rect().right() + 1, 210 + visibleWidth - 240);
    window->resize(500, 300);
    QApplication::processEvents();
    EXPECT_EQ(object("Name")->rect().right() + 1, 210 + window->scrollArea()->viewport()->width() - 240);

    form.positionBar = FormDefinition::BarAtBottom;
    form.stretch = FormDefinition::NoStretch;
    ASSERT_TRUE(open(form));
    window->resize(400, 300);
    QApplication::processEvents();
    EXPECT_FALSE(window->positionBar()->isHidden());
    EXPECT_GT(window->positionBar()->y(), window->scrollArea()->y());
    EXPECT_EQ(object("Name")->rect().width(), 150);
}

// A source whose records cannot be written (a join) says so on save; nothing changes.
TEST_F(FormViewCommandsTest, ReadOnlySourceRefusesTheSave)
{
    db.run({"CREATE TABLE [Visits] ('PersonID' int, 'Place' varchar(20))",
            "INSERT INTO [Visits] VALUES (1, \"Rome\")"});
    FormDefinition form = peopleForm();
    form.recordSource =
        QStringLiteral("SQL  : SELECT [Name], [Place] FROM [People], [Visits] WHERE [People].[ID] = [Visits].[PersonID]");
    add(form, FormObjectDef::TextBox, "Name", "Name");
    ASSERT_TRUE(open(form));
    type("Name", "Z");
    dialogs.answerMessage();
    EXPECT_FALSE(session().saveRecord());
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages().first().startsWith("Error|Failed to modify record in table! "))
        << dialogs.messages().first().toStdString();
    EXPECT_EQ(people().first(), QString("1|Ann|Oslo|True|5/1/1990|1.5|"));
}

// Opened for a shortcut: without allow close the close command is gone and the window's
// close button ends the program; without show form design the designer command is gone.
TEST_F(FormViewCommandsTest, ShortcutFormWithoutCloseEndsTheProgram)
{
    FormDefinition form = peopleForm();
    add(form, FormObjectDef::TextBox, "Name", "Name");
    FormStore(db.connection()).save(form);
    window = std::make_unique<FormWindow>(db.connection());
    window->setOpenedFromShortcut(true);
    ASSERT_TRUE(window->open(form.name));
    window->show();
    EXPECT_FALSE(window->command(FormWindow::CmdCloseForm)->isVisible());
    EXPECT_FALSE(window->command(FormWindow::CmdFormDesign)->isVisible());
    window->close();
    EXPECT_TRUE(window->isClosed());
    EXPECT_EQ(window->result(), int(FormWindow::ResultExit));

    form.allowClose = true;
    form.showFormDesign = true;
    FormStore(db.connection()).save(form);
    window = std::make_unique<FormWindow>(db.connection());
    window->setOpenedFromShortcut(true);
    ASSERT_TRUE(window->open(form.name));
    window->show();
    EXPECT_TRUE(window->command(FormWindow::CmdCloseForm)->isVisible());
    window->close();
    EXPECT_EQ(window->result(), int(FormWindow::ResultClose));
}

// Table View shows the form's records in the grid at the current record; a filter set
// there stays when the form comes back, and edits made there are shown.
TEST_F(FormViewCommandsTest, TableViewShowsTheRecordsAndHandsBackItsFilter)
{
    FormDefinition form = peopleForm();
    add(form, FormObjectDef::TextBox, "Name", "Name");
    ASSERT_TRUE(open(form));
    session().moveLast();
    int shownRecord = -1;
    QObject context;
    QTimer::singleShot(50, &context, [&] {
        auto *results = qobject_cast<ResultsWindow *>(QApplication::activeModalWidget());
        ASSERT_NE(results, nullptr);
        shownRecord = results->page()->currentRecord();
        results->page()->writeCell(QStringLiteral("Bruna"), 1, 1);
        results->page()->reload(QStringLiteral("SELECT * FROM [People] WHERE [ID] < 3"));
        results->reject();
    });
    window->command(FormWindow::CmdTableView)->trigger();
    EXPECT_EQ(shownRecord, 2);
    EXPECT_EQ(session().currentSql(), QString("SELECT * FROM [People] WHERE [ID] < 3"));
    EXPECT_EQ(session().recordCount(), 2);
    session().moveLast();
    EXPECT_EQ(value("Name"), QString("Bruna"));
}

// Form Design asks about pending changes first; the designer is not there yet.
TEST_F(FormViewCommandsTest, FormDesignIsNotAvailableYet)
{
    FormDefinition form = peopleForm();
    add(form, FormObjectDef::TextBox, "Name", "Name");
    ASSERT_TRUE(open(form));
    type("Name", "X");
    dialogs.answerMessage(MsgAnswer::Cancel);
    window->command(FormWindow::CmdFormDesign)->trigger();
    EXPECT_EQ(window->mode(), FormWindow::FormViewMode);
    dialogs.answerMessage(MsgAnswer::No);
    dialogs.answerMessage();
    window->command(FormWindow::CmdFormDesign)->trigger();
    EXPECT_EQ(dialogs.messages().last(),
              QString("Form Design|The form designer is not available yet in this version of Dorvane."));
    EXPECT_EQ(value("Name"), QString("XAnn")) << "No keeps the form view as it is";
}

// The designer's seam: Form Design hands the window to the designer that plugs in; when
// it cannot open, the form view comes back.
TEST_F(FormViewCommandsTest, FormDesignHandsTheWindowToThePluggedInDesigner)
{
    FormDefinition form = peopleForm();
    add(form, FormObjectDef::TextBox, "Name", "Name");
    ASSERT_TRUE(open(form));
    QStringList opened;
    bool succeed = false;
    FormWindow::setDesignerOpener([&](FormWindow &designer, const QString &name) {
        opened << name;
        if (succeed)
            designer.body()->addWidget(new QLabel(QStringLiteral("designer"), &designer));
        return succeed;
    });
    dialogs.answerMessage();
    window->command(FormWindow::CmdFormDesign)->trigger();
    EXPECT_EQ(dialogs.messages(), QStringList{"Error|Could not load form in form designer!"});
    EXPECT_EQ(window->mode(), FormWindow::FormViewMode);
    ASSERT_NE(window->session(), nullptr);
    EXPECT_EQ(value("Name"), QString("Ann"));

    succeed = true;
    window->command(FormWindow::CmdFormDesign)->trigger();
    FormWindow::setDesignerOpener(nullptr);
    EXPECT_EQ(opened, QStringList({"People form", "People form"}));
    EXPECT_EQ(window->mode(), FormWindow::FormDesignMode);
    EXPECT_EQ(window->session(), nullptr);
    EXPECT_EQ(window->command(FormWindow::CmdSaveRecord), nullptr) << "the designer brings its own menus";
}

} // namespace
