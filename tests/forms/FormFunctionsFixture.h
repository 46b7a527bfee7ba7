#pragma once

#include "FormViewFixture.h"

#include <QTemporaryDir>

// The People form in a real form view, and a way to run lines of event code in it as the
// click code of its button "Go". A case expects either what $1 holds afterwards or, when
// it begins with "!", the first line of the error box the run ends with.
class FormFunctionsFixture : public FormViewFixture {
protected:
    struct Case {
        const char *code;
        const char *expected;
    };

    // The People form with text boxes Name and City (bound), a check box Member, a button
    // Go, and whatever objects more() adds.
    bool openPeople(const std::function<void(FormDefinition &)> &more = {})
    {
        FormDefinition form = peopleForm();
        add(form, FormObjectDef::TextBox, "Name", "Name");
        add(form, FormObjectDef::TextBox, "City", "City");
        add(form, FormObjectDef::CheckBox, "Member", "Member");
        add(form, FormObjectDef::Button, "Go");
        if (more)
            more(form);
        return open(form);
    }

    // Runs the code (lines joined with "\r\n"); returns the run's status.
    int run(const QString &code)
    {
        return session().interpreter().runCode(&session(), code, QStringLiteral("Go"), QStringLiteral("OnClick"),
                                               false, QStringLiteral("Go"));
    }

    // The first line of the last message box.
    QString lastBox() const
    {
        const QStringList boxes = dialogs.messages();
        return boxes.isEmpty() ? QString() : boxes.last().section(QLatin1Char('\n'), 0, 0);
    }

    void check(const Case &c)
    {
        SCOPED_TRACE(c.code);
        const QString expected = QString::fromUtf8(c.expected);
        const bool error = expected.startsWith(QLatin1Char('!'));
        ScriptVariables::set(u"1", QString());
        if (error)
            dialogs.answerMessage();
        const int status = run(QString::fromUtf8(c.code));
        if (error) {
            EXPECT_EQ(status, -2);
            EXPECT_EQ(lastBox(), QStringLiteral("Code Execution Error!|") + expected.mid(1));
        } else {
            EXPECT_EQ(status, 0);
            EXPECT_EQ(ScriptVariables::value(u"1"), expected);
        }
    }

    template<size_t N>
    void check(const Case (&cases)[N])
    {
        for (const Case &c : cases)
            check(c);
    }

    QTemporaryDir files;
};
