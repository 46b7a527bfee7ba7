#pragma once

#include "FunctionCatalogue.h"
#include "Interpreter.h"
#include "ScriptVariables.h"
#include "ScriptedDialogService.h"

#include <QLocale>
#include <QStringList>

#include <gtest/gtest.h>

// Runs event code against the shipped catalogue with a scripted dialog service, in a
// pinned United States locale, with the eleven variables emptied first.
class ScriptFixture : public ::testing::Test {
protected:
    static FunctionCatalogue &catalogue()
    {
        static FunctionCatalogue shipped;
        if (!shipped.isLoaded())
            shipped.load(QStringLiteral(DORVANE_FUNCT_LAN));
        return shipped;
    }

    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        ScriptVariables::reset();
        ASSERT_TRUE(catalogue().isLoaded());
    }

    // Lines are joined with "\r\n" as the code editor stores them.
    int run(const QStringList &lines, FormDispatch *form = nullptr, const QString &name = QStringLiteral("Test"),
            bool formEvent = true, const QString &event = QStringLiteral("OnClick"))
    {
        return interpreter.runCode(form, lines.join(QStringLiteral("\r\n")), name, event, formEvent);
    }

    // The value of an expression, through an assignment that must succeed.
    QString value(const QString &expression)
    {
        EXPECT_EQ(run({QStringLiteral("$0 = ") + expression}), 0) << expression.toStdString();
        return ScriptVariables::value(u"0");
    }

    // The message of the error box a run shows (with its line), or "" when none.
    QString errorOf(const QStringList &lines, FormDispatch *form = nullptr, bool formEvent = true)
    {
        dialogs.answerMessage(MsgAnswer::Ok);
        const int result = run(lines, form, QStringLiteral("Test"), formEvent);
        const QStringList shown = dialogs.messages();
        dialogs.clear();
        if (shown.isEmpty())
            return QString();
        EXPECT_EQ(result, -2);
        const QString prefix = QStringLiteral("Code Execution Error!|");
        EXPECT_TRUE(shown.first().startsWith(prefix)) << shown.first().toStdString();
        return shown.first().mid(prefix.size());
    }

    ScriptedDialogService dialogs;
    Interpreter interpreter{&catalogue()};
};

inline std::ostream &operator<<(std::ostream &out, const QString &text)
{
    return out << text.toStdString();
}
