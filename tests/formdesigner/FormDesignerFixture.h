#pragma once

#include "ControlPanel.h"
#include "DesignActions.h"
#include "DesignClipboard.h"
#include "DesignModel.h"
#include "DesignSelection.h"
#include "DesignSource.h"
#include "DesignSurface.h"
#include "FormDesigner.h"
#include "FormObject.h"
#include "FormScrollArea.h"
#include "FormSession.h"
#include "FormStore.h"
#include "FormWindow.h"
#include "FormsDatabase.h"
#include "FormsPrint.h"
#include "ScriptedDialogService.h"
#include "SettingsKey.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

// A database with a Products table (Code, Name, InStock bit, Qty int, Photo text) and
// helpers to run the form designer in a real form window (offscreen) with the scripted
// dialog service: open a stored or a new form, add objects through the control panel,
// press the mouse on the surface.
class FormDesignerFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        FormDesigner::install();
        DesignClipboard::clear();
        SettingsKey key(QStringLiteral("FormView"));
        key.writeNumber(QStringLiteral("SnapVal"), 1);
        key.writeNumber(QStringLiteral("FrmStickyObj"), 0);
        key.writeNumber(QStringLiteral("PropWndSize"), 0);
        db.run({QStringLiteral("ALTER TABLE [Products] ADD 'Qty' int"),
                QStringLiteral("ALTER TABLE [Products] ADD 'Photo' varchar(200)"),
                QStringLiteral("INSERT INTO [Products] VALUES (\"A1\", \"Apple\", -1, 5, \"\")")});
    }

    void TearDown() override
    {
        windows.clear();
        FormDesigner::uninstall();
        EXPECT_EQ(dialogs.pendingAnswers(), 0);
    }

    // A stored form over Products with a text box and a label.
    FormDefinition storeProductsForm(const QString &name = QStringLiteral("Products form"))
    {
        FormDefinition form;
        form.name = name;
        form.recordSource = QStringLiteral("Table: Products");
        form.accessType = FormDefinition::FullAccess;
        form.backColour = 0xFFFFFF;
        form.designClientSize = QSize(300, 300);
        FormObjectDef code = FormObjectDef::withDefaults(FormObjectDef::TextBox);
        code.name = QStringLiteral("Code");
        code.boundField = QStringLiteral("Code");
        code.rect = QRect(60, 10, 100, 20);
        code.backColour = 0xFFFFFF;
        FormObjectDef label = FormObjectDef::withDefaults(FormObjectDef::Label);
        label.name = QStringLiteral("CodeLabel");
        label.caption = QStringLiteral("Code");
        label.rect = QRect(5, 10, 50, 20);
        label.backColour = 0xFFFFFF;
        form.objects = {code, label};
        FormStore store(db.connection());
        EXPECT_TRUE(store.save(form)) << store.lastError().toStdString();
        return form;
    }

    // Opens the designer on the stored form (or a new one) in a window of its own.
    FormDesigner *openDesigner(const QString &name = QString())
    {
        windows.push_back(std::make_unique<FormWindow>(db.connection()));
        FormWindow &window = *windows.back();
        dialogs.answerMessage(); // "The Form Designer is loaded..."
        if (!window.open(name, FormWindow::FormDesignMode))
            return nullptr;
        window.show();
        QApplication::processEvents();
        FormDesigner *designer = FormDesigner::of(window);
        if (designer)
            designer->setSnapStep(1);
        return designer;
    }

    // Adds through the control panel, as the user would.
    int add(FormDesigner *designer, FormObjectDef::Kind kind, const QString &field = FormObjectDef::kUnbound,
            const QString &caption = QString())
    {
        ControlPanel *panel = designer->panel();
        panel->chooseKind(kind);
        panel->chooseField(field);
        panel->captionEdit()->setText(caption);
        const int before = designer->model().count();
        QTest::mouseClick(panel->addButton(), Qt::LeftButton);
        return designer->model().count() > before ? designer->model().idAt(designer->model().count() - 1) : -1;
    }

    static const FormObjectDef &def(FormDesigner *designer, int id) { return designer->model().object(id); }
    static QRect rectOf(FormDesigner *designer, int id) { return def(designer, id).rect; }

    // A press and release on the surface at pos, with a move to to between them.
    static void drag(FormDesigner *designer, const QPoint &from, const QPoint &to)
    {
        QWidget *surface = designer->surface();
        QTest::mousePress(surface, Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(surface, from + (to - from) / 2);
        QTest::mouseMove(surface, to);
        QTest::mouseRelease(surface, Qt::LeftButton, Qt::NoModifier, to);
    }

    static void trigger(FormDesigner *designer, int command)
    {
        QAction *action = designer->window().command(command);
        ASSERT_NE(action, nullptr) << command;
        action->trigger();
    }

    FormsDatabase db;
    ScriptedDialogService dialogs;
    std::vector<std::unique_ptr<FormWindow>> windows;
};
