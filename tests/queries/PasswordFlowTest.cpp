#include "PasswordGuard.h"
#include "PasswordStore.h"
#include "PasswordWindow.h"
#include "QueriesDatabase.h"
#include "ScriptedDialogService.h"

#include <gtest/gtest.h>

namespace {

using Kind = PasswordStore::Kind;

const QString kAbcDigest = QStringLiteral("ce1473cf80c6b3fda8e3dfc006adc315");

QStringList specialRow(QueriesDatabase &db)
{
    return db.rows(QStringLiteral("SELECT [ObjTag], [ObjTag2] FROM [dSysDorvaneFormsObj_DoNoEdit] "
                                  "WHERE [FName] = '__#vc#_Ucwtru'"));
}

TEST(PasswordFlow, NoRowMeansNoPasswordAndSettingCreatesTheRow)
{
    QueriesDatabase db;
    ScriptedDialogService dialogs;
    EXPECT_TRUE(PasswordGuard::check(db.connection(), Kind::QueryEditor));
    EXPECT_TRUE(specialRow(db).isEmpty());

    // mismatched entries are refused and asked again; then "abc" is stored as its digest
    dialogs.answerPassword(QStringLiteral("abc"), QStringLiteral("abd"));
    dialogs.answerMessage();
    dialogs.answerPassword(QStringLiteral("abc"), QStringLiteral("abc"));
    EXPECT_TRUE(PasswordGuard::set(db.connection(), Kind::QueryEditor));
    EXPECT_EQ(dialogs.messages(),
              QStringList{"Invalid Password|Password does not match validation password. Please try again."});
    EXPECT_EQ(dialogs.prompts().first().text, PasswordWindow::kSetText);
    EXPECT_EQ(specialRow(db), QStringList{QStringLiteral("|") + kAbcDigest});
    // the special row is no form
    EXPECT_TRUE(db.rows(QStringLiteral("SELECT [FName] FROM [dSysDorvaneFormsLst_DoNoEdit]")).isEmpty());
}

TEST(PasswordFlow, VerifyRemembersForTheSessionAndForgetsOnReopen)
{
    QueriesDatabase db;
    ScriptedDialogService dialogs;
    dialogs.answerPassword(QStringLiteral("abc"), QStringLiteral("abc"));
    ASSERT_TRUE(PasswordGuard::set(db.connection(), Kind::FormDesigner));
    EXPECT_EQ(specialRow(db), QStringList{kAbcDigest + QStringLiteral("|")});
    // the query editor has its own password: still none
    EXPECT_TRUE(PasswordGuard::check(db.connection(), Kind::QueryEditor));

    // a wrong entry is said and asked again; the right one, with remember ticked, passes
    dialogs.clear();
    dialogs.answerPassword(QStringLiteral("abd"));
    dialogs.answerMessage();
    dialogs.answerPassword(QStringLiteral("abc"), QString(), true);
    EXPECT_TRUE(PasswordGuard::check(db.connection(), Kind::FormDesigner));
    EXPECT_EQ(dialogs.messages(), QStringList{"Invalid Password|Invalid password! Please try again."});
    EXPECT_TRUE(dialogs.prompts().first().text.startsWith(
        QStringLiteral("Enter the password to access the form designer.")));
    // remembered: no window this time
    dialogs.clear();
    EXPECT_TRUE(PasswordGuard::check(db.connection(), Kind::FormDesigner));
    EXPECT_TRUE(dialogs.prompts().isEmpty());

    // opening a database forgets it; Cancel refuses access
    db.reopen();
    dialogs.cancelPassword();
    EXPECT_FALSE(PasswordGuard::check(db.connection(), Kind::FormDesigner));
    // without remember ticked it is asked every time
    dialogs.answerPassword(QStringLiteral("abc"));
    EXPECT_TRUE(PasswordGuard::check(db.connection(), Kind::FormDesigner));
    dialogs.answerPassword(QStringLiteral("abc"));
    EXPECT_TRUE(PasswordGuard::check(db.connection(), Kind::FormDesigner));
}

TEST(PasswordFlow, ChangingNeedsTheCurrentPasswordAndClearingKeepsTheRow)
{
    QueriesDatabase db;
    ScriptedDialogService dialogs;
    dialogs.answerPassword(QStringLiteral("abc"), QStringLiteral("abc"));
    ASSERT_TRUE(PasswordGuard::set(db.connection(), Kind::QueryEditor));

    // cancelling the current-password check changes nothing
    dialogs.clear();
    dialogs.cancelPassword();
    EXPECT_FALSE(PasswordGuard::set(db.connection(), Kind::QueryEditor));
    EXPECT_TRUE(dialogs.prompts().first().text.startsWith(QStringLiteral(
        "Please enter the current password for the query editor before setting a new password.")));
    EXPECT_EQ(specialRow(db), QStringList{QStringLiteral("|") + kAbcDigest});

    // current password, then two blank fields: cleared, the row stays
    dialogs.answerPassword(QStringLiteral("abc"));
    dialogs.answerPassword(QString(), QString());
    EXPECT_TRUE(PasswordGuard::set(db.connection(), Kind::QueryEditor));
    EXPECT_EQ(specialRow(db), QStringList{QStringLiteral("|")});
    EXPECT_TRUE(PasswordGuard::check(db.connection(), Kind::QueryEditor));
}

} // namespace
