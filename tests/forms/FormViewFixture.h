#pragma once

#include "FormObject.h"
#include "FormSession.h"
#include "FormStore.h"
#include "FormWindow.h"
#include "FormsDatabase.h"
#include "FormsPrint.h"
#include "ScriptVariables.h"
#include "ScriptedDialogService.h"

#include <QApplication>
#include <QLocale>
#include <QTest>

#include <memory>

// A database with a People table of three records, and helpers to store a form over it
// and open it in a real form window (offscreen) with the scripted dialog service.
class FormViewFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        ScriptVariables::reset();
        FormSession::storeSettings(FormSession::Settings());
        db.run({QStringLiteral("CREATE TABLE [People] ('ID' int, 'Name' varchar(30), 'City' varchar(20), "
                               "'Member' bit, 'Born' datetime, 'Score' float, 'Photo' varchar(200))"),
                QStringLiteral("INSERT INTO [People] VALUES (1, \"Ann\", \"Oslo\", -1, #1990-05-01#, 1.5, \"\")"),
                QStringLiteral("INSERT INTO [People] VALUES (2, \"Bruno\", \"Graz\", 0, #1985-11-30#, 2.25, \"\")"),
                QStringLiteral("INSERT INTO [People] VALUES (3, \"Carla\", \"Lyon\", -1, #2001-01-15#, 3, \"\")")});
    }

    void TearDown() override
    {
        window.reset();
        EXPECT_EQ(dialogs.pendingAnswers(), 0);
    }

    // A form over People with full access and no objects yet.
    static FormDefinition peopleForm(const QString &name = QStringLiteral("People form"))
    {
        FormDefinition form;
        form.name = name;
        form.recordSource = QStringLiteral("Table: People");
        form.accessType = FormDefinition::FullAccess;
        form.backColour = 0xFFFFFF;
        form.designClientSize = QSize(240, 300);
        return form;
    }

    // Adds an object (white background, black text) and returns it for more settings.
    static FormObjectDef &add(FormDefinition &form, FormObjectDef::Kind kind, const QString &name,
                              const QString &field = FormObjectDef::kUnbound, int top = -1)
    {
        FormObjectDef def = FormObjectDef::withDefaults(kind);
        def.name = name;
        def.boundField = field;
        const int y = top >= 0 ? top : 5 + 25 * int(form.objects.size());
        def.rect = QRect(60, y, 150, kind == FormObjectDef::ComboBox ? 80 : 20);
        def.backColour = 0xFFFFFF;
        def.foreColour = 0;
        def.caption = name;
        form.objects.append(def);
        form.renumberObjects();
        form.updateContentHeight();
        return form.objects.last();
    }

    // Stores the form and opens it; false when the window could not open it.
    bool open(const FormDefinition &form, bool store = true)
    {
        if (store) {
            FormStore formStore(db.connection());
            EXPECT_TRUE(formStore.save(form)) << formStore.lastError().toStdString();
        }
        window = std::make_unique<FormWindow>(db.connection());
        if (!window->open(form.name))
            return false;
        window->show();
        QApplication::processEvents();
        return true;
    }

    FormSession &session() { return *window->session(); }
    FormObject *object(const QString &name) { return window->object(name); }
    QWidget *widget(const QString &name)
    {
        FormObject *found = object(name);
        return found ? found->widget() : nullptr;
    }
    QString value(const QString &name)
    {
        FormObject *found = object(name);
        return found ? found->value() : QStringLiteral("<no object>");
    }

    // Types into an object as the user does (its focus first).
    void type(const QString &name, const QString &text)
    {
        QWidget *target = widget(name);
        target->setFocus();
        QApplication::processEvents();
        QTest::keyClicks(target, text);
    }

    // The rows of People as "ID|Name|City|Member|Born|Score|Photo".
    QStringList people() { return db.rows(QStringLiteral("SELECT * FROM [People] ORDER BY [ID]")); }

    FormsDatabase db;
    ScriptedDialogService dialogs;
    std::unique_ptr<FormWindow> window;
};
