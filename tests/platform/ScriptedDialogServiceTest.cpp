/*
 * Tests a scripted dialog service. Constructing a ScriptedDialogService makes it the object
 * returned by DialogService::instance(). Answers are queued ahead of time with the answer and
 * cancel calls, and each prompt method takes the next queued answer in order while recording a
 * Prompt entry. The tests check that each answer must match the kind of prompt it meets, that
 * leftover or missing answers raise nonfatal gtest failures, and that an unanswered message box
 * falls back to a backing-out answer. They also check that destroying a nested service restores
 * the previous one.
 */
#include "ScriptedDialogService.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using Kind = ScriptedDialogService::Kind;

TEST(ScriptedDialogService, AnswersFromTheQueueAndRecordsEveryPrompt)
{
    ScriptedDialogService dialogs;
    // Constructing the service is enough to install it; no separate registration call is made.
    EXPECT_EQ(&DialogService::instance(), &dialogs);
    // Answers are used first in, first out, so the order of these seven calls must match the order
    // of the prompts below. Each cancel is a queued answer too, which is why there are seven.
    dialogs.answerMessage(MsgAnswer::No);
    dialogs.answerInput("Weekly");
    dialogs.cancelInput();
    dialogs.answerFile("/tmp/a.csv");
    // An empty name answers the file dialog as though nothing was chosen, so saveFileName is
    // expected to return "".
    dialogs.answerFile("");
    dialogs.answerSelection({"Sums"});
    dialogs.cancelSelection();

    DialogService &service = DialogService::instance();
    EXPECT_EQ(service.messageBox("Overwrite?", "Overwrite shortcut?", MsgIcon::Question,
                                 MsgButtons::YesNo, 0),
              MsgAnswer::No);
    QString text = "My Query";
    // text is both input and output: its value going in is recorded as the prompt's default
    // (p[1].items), and a confirmed answer replaces it.
    EXPECT_TRUE(service.inputBox("Enter Shortcut Name:", "Enter the name:", text));
    EXPECT_EQ(text, "Weekly");
    // A cancelled input returns false and leaves text untouched, so it still holds the previous
    // answer.
    EXPECT_FALSE(service.inputBox("Again", "Enter the name:", text));
    EXPECT_EQ(text, "Weekly");
    // openFileName and saveFileName both use answerFile entries, but they are recorded as
    // different kinds (p[4] is SaveFile).
    EXPECT_EQ(service.openFileName("Import", "CSV Files (*.csv)|*.csv||", "csv", true), "/tmp/a.csv");
    EXPECT_EQ(service.saveFileName("Export", "CSV Files (*.csv)|*.csv||", "csv"), "");
    QStringList chosen{"Orders"};
    // The selection replaces chosen whole rather than merging with it: {"Orders"} becomes
    // {"Sums"}.
    EXPECT_TRUE(service.selectItemsWithPrompt("Export", "Select the queries to export.",
                                              {"Orders", "Sums"}, chosen));
    EXPECT_EQ(chosen, QStringList{"Sums"});
    EXPECT_FALSE(service.selectItems("Export", {"Orders", "Sums"}, chosen));
    EXPECT_EQ(chosen, QStringList{"Sums"});
    // Zero pending answers after seven prompts shows that each queued answer, cancels included,
    // was used exactly once.
    EXPECT_EQ(dialogs.pendingAnswers(), 0);

    const QList<ScriptedDialogService::Prompt> &p = dialogs.prompts();
    // One Prompt is recorded per call, in call order: message, input, input, open, save, selection
    // with prompt, selection.
    ASSERT_EQ(p.size(), 7);
    EXPECT_EQ(p[0].kind, Kind::Message);
    EXPECT_EQ(p[0].icon, MsgIcon::Question);
    EXPECT_EQ(p[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(p[1].kind, Kind::Input);
    EXPECT_EQ(p[1].text, "Enter the name:");
    EXPECT_EQ(p[1].items, QStringList{"My Query"}) << "the default text is kept";
    EXPECT_EQ(p[3].filter, "CSV Files (*.csv)|*.csv||");
    EXPECT_EQ(p[4].kind, Kind::SaveFile);
    EXPECT_EQ(p[5].text, "Select the queries to export.");
    EXPECT_EQ(p[5].items, (QStringList{"Orders", "Sums"}));
    // messages() holds only message boxes, each as its text and title joined by '|'.
    EXPECT_EQ(dialogs.messages(), QStringList{"Overwrite shortcut?|Overwrite?"});
}

TEST(ScriptedDialogService, WaitWindowsNeedNoAnswerAndKeepEveryText)
{
    // Wait windows take no queued answer, so nothing is queued and the destructor's leftover check
    // stays quiet.
    ScriptedDialogService dialogs;
    {
        auto wait = DialogService::instance().showWait("Please wait...", "Importing data");
        wait->setText("Importing data\n50.0% complete.");
        wait->setText("Importing data\n100.0% complete.");
        EXPECT_EQ(wait->text(), "Importing data\n100.0% complete.");
        // clear() drops the recorded prompts while the handle returned by showWait still exists,
        // and later setText calls must still update the handle's own text.
        dialogs.clear(); // a wait window outliving its prompt must not break
        wait->setText("after clear");
        EXPECT_EQ(wait->text(), "after clear");
    }
    // The earlier prompts were cleared, so this second wait window is the only recorded prompt.
    auto wait = DialogService::instance().showWait("Please wait...", "Exporting data");
    wait->setCaption("Please Wait");
    ASSERT_EQ(dialogs.prompts().size(), 1);
    EXPECT_EQ(dialogs.prompts()[0].kind, Kind::Wait);
    // setCaption after showing updates the recorded title. waitTexts still holds only the first
    // text because no setText follows.
    EXPECT_EQ(dialogs.prompts()[0].title, "Please Wait");
    EXPECT_EQ(dialogs.prompts()[0].waitTexts, QStringList{"Exporting data"});
}

TEST(ScriptedDialogService, UnexpectedOrMismatchedPromptsFailTheTest)
{
    // EXPECT_NONFATAL_FAILURE needs exactly one nonfatal failure raised inside the block whose
    // message contains the given text.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogService dialogs;
            dialogs.messageBox("Table does not exist!", "Shortcut Error!", MsgIcon::Exclamation,
                               MsgButtons::Ok, 0);
        },
        "unexpected message box titled \"Shortcut Error!\" saying \"Table does not exist!\"");
    // The mismatch is reported and the input box returns false. clear() is called before the
    // service is destroyed so that only this one failure is raised, because
    // EXPECT_NONFATAL_FAILURE rejects more than one.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogService dialogs;
            dialogs.answerMessage(MsgAnswer::Yes);
            QString text;
            EXPECT_FALSE(dialogs.inputBox("Name", "Enter a name:", text));
            dialogs.clear();
        },
        "expected a message box but got input box titled \"Name\"");
    // The leftover check runs when the service is destroyed at the end of the block, and its
    // message reports the number of unused answers.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogService dialogs;
            dialogs.answerFile("/tmp/x.cdb");
        },
        "1 queued dialog answer(s) were never asked for");
}

TEST(ScriptedDialogService, UnansweredPromptsGetTheSafeAnswer)
{
    // A failed prompt answers as if the user backed out, so the code under test stops.
    struct Case { MsgButtons buttons; MsgAnswer answer; };
    // An Ok-only box answers Ok, while any box offering Yes and No answers Cancel, even YesNo,
    // which shows no Cancel button.
    const Case cases[] = {{MsgButtons::Ok, MsgAnswer::Ok}, {MsgButtons::YesNo, MsgAnswer::Cancel},
                          {MsgButtons::YesNoCancel, MsgAnswer::Cancel}};
    for (const Case &c : cases) {
        // The statement inside EXPECT_NONFATAL_FAILURE cannot refer to non-static locals, so the
        // buttons and the result pass through statics.
        static MsgAnswer answer;
        static MsgButtons buttons;
        buttons = c.buttons;
        EXPECT_NONFATAL_FAILURE(
            {
                ScriptedDialogService dialogs;
                answer = dialogs.messageBox("t", "x", MsgIcon::None, buttons, 0);
            },
            "unexpected");
        EXPECT_EQ(answer, c.answer);
    }
}

TEST(ScriptedDialogService, NestedServicesRestoreThePreviousOne)
{
    ScriptedDialogService outer;
    {
        ScriptedDialogService inner;
        // Services stack: the newest one is the instance, and destroying it hands the instance
        // back to the one before it.
        EXPECT_EQ(&DialogService::instance(), &inner);
    }
    EXPECT_EQ(&DialogService::instance(), &outer);
}

TEST(ScriptedDialogService, PasswordAndChoiceAnswersAreRecorded)
{
    ScriptedDialogService dialogs;
    // The arguments are entry, confirmation and remember. In Set mode the queued remember flag of
    // true comes back as false.
    dialogs.answerPassword("abc", "abc", true);
    // Verify mode has no confirmation, which the empty second argument reflects.
    dialogs.answerPassword("pw", "", true);
    dialogs.cancelPassword();
    // answerInputWithChoice fills both the text and the choice. The plain answerInput after it
    // also satisfies inputBoxWithChoice, and that prompt is recorded as Kind::Input.
    dialogs.answerInputWithChoice("25", "or");
    dialogs.answerInput("30");

    DialogService &service = DialogService::instance();
    QString entry, confirmation;
    bool remember = false;
    EXPECT_TRUE(service.passwordBox("Password", "Set", PasswordMode::Set, entry, confirmation, remember));
    EXPECT_EQ(entry, "abc");
    EXPECT_EQ(confirmation, "abc");
    EXPECT_FALSE(remember) << "set mode has no remember box";
    EXPECT_TRUE(service.passwordBox("Password", "Enter the password.", PasswordMode::Verify, entry,
                                    confirmation, remember));
    EXPECT_EQ(entry, "pw");
    EXPECT_TRUE(remember);
    // The queued cancel makes passwordBox return false.
    EXPECT_FALSE(service.passwordBox("Password", "Again", PasswordMode::Verify, entry, confirmation, remember));

    QString text = "10";
    QString choice = "and";
    EXPECT_TRUE(service.inputBoxWithChoice("Filter", "Value:", text, {"and", "or"}, choice));
    EXPECT_EQ(text, "25");
    EXPECT_EQ(choice, "or");
    EXPECT_TRUE(service.inputBoxWithChoice("Filter", "Value:", text, {"and", "or"}, choice));
    EXPECT_EQ(text, "30");
    EXPECT_EQ(choice, "or") << "a plain input answer keeps the choice";

    const auto &p = dialogs.prompts();
    ASSERT_EQ(p.size(), 5);
    EXPECT_EQ(p[0].kind, Kind::Password);
    EXPECT_EQ(p[0].passwordMode, PasswordMode::Set);
    EXPECT_EQ(p[1].passwordMode, PasswordMode::Verify);
    EXPECT_EQ(p[1].text, "Enter the password.");
    EXPECT_EQ(p[3].kind, Kind::Input);
    // The default recorded is "10", the value text held before the answer "25" replaced it.
    EXPECT_EQ(p[3].items, QStringList{"10"});
    EXPECT_EQ(p[3].choices, (QStringList{"and", "or"}));

    // A fresh inner service with nothing queued fails on the password box, and the message names
    // the window kind and title.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogService inner;
            QString e;
            QString c;
            bool r = false;
            inner.passwordBox("Password", "Enter the password.", PasswordMode::Verify, e, c, r);
        },
        "unexpected password window titled \"Password\"");
}
