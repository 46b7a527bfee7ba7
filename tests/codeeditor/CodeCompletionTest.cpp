/*
 * Tests completion against a catalogue loaded from text in which each record takes five lines, the
 * first being the signature and the second a lower-case name. The sample repeats _Left to show
 * that each name is offered once. callAt returns an index into the catalogue's records, or -1 when
 * no call is found.
 */
#include "CodeCompletion.h"
#include "FunctionCatalogue.h"

#include <gtest/gtest.h>

namespace {
FunctionCatalogue sample()
{
    FunctionCatalogue c;
    c.loadText(QStringLiteral("msgBox(text, title)\nmsgbox\n1-2\nZ\nShows a message.{n2}Eg. msgBox(\"a\", \"b\")\n"
                              "_Len(text)\n_len\n1\nD\nThe length of a text.\n"
                              "_Left(text, n)\n_left\n2\nD\nThe first n characters.\n"
                              "_Lower(text)\n_lower\n1\nD\nIn small letters.\n"
                              "_Left(text, n)\n_left\n2\nD\nA second record of the same name.\n"
                              "recSave()\nrecsave\n0\nG\nSaves.\n"));
    return c;
}
} // namespace

TEST(CodeCompletion, CandidatesMatchNamesWithOrWithoutTheirUnderscoreOncePerName)
{
    const FunctionCatalogue c = sample();
    CodeCompletion completion(c);
    // "l" matches names with the leading underscore ignored and in any case, and the duplicate
    // _Left record appears only once.
    EXPECT_EQ(completion.candidates("l"), QStringList({"_Len", "_Left", "_Lower"}));
    EXPECT_EQ(completion.candidates("_LE"), QStringList({"_Len", "_Left"}));
    EXPECT_EQ(completion.candidates("rec"), QStringList({"recSave"}));
    EXPECT_EQ(completion.candidates("msg"), QStringList({"msgBox"}));
    EXPECT_TRUE(completion.candidates("zz").isEmpty());
    EXPECT_TRUE(completion.candidates("").isEmpty());
}

TEST(CodeCompletion, TheCallTipIsTheInnermostOpenCall)
{
    const FunctionCatalogue c = sample();
    CodeCompletion completion(c);
    const QString line = QStringLiteral("msgBox(len(\"a(b\") + (2, \"x\")");
    // Inside len(...): its tip; after it closes, back in msgBox; texts and plain brackets skipped.
    EXPECT_EQ(c.records().at(completion.callAt(line, 12)).name, "_len");
    EXPECT_EQ(c.records().at(completion.callAt(line, int(line.size()))).name, "msgbox");
    EXPECT_EQ(completion.callAt(QStringLiteral("unknown(1"), 9), -1);
    EXPECT_EQ(completion.callAt(QStringLiteral("$1 = 2"), 6), -1);
    // The tip is the signature, a newline, then the help, with {n2} turned into a blank line:
    // "Shows a message.{n2}Eg." becomes "Shows a message.\n\nEg.".
    EXPECT_EQ(completion.callTip(completion.callAt(QStringLiteral("msgbox("), 7)),
              "msgBox(text, title)\nShows a message.\n\nEg. msgBox(\"a\", \"b\")");
}

TEST(CodeCompletion, WordStartFindsTheNameBeforeTheCaret)
{
    // In "$1 = _le" the word starts at index 5, so the underscore counts as part of a name. After
    // "x(" the word is empty and starts at the caret, and a caret past the end is treated as the
    // end of the text.
    EXPECT_EQ(CodeCompletion::wordStart(QStringLiteral("$1 = _le"), 8), 5);
    EXPECT_EQ(CodeCompletion::wordStart(QStringLiteral("x("), 2), 2);
    EXPECT_EQ(CodeCompletion::wordStart(QStringLiteral("abc"), 99), 0);
}
