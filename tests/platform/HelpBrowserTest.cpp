/*
 * Checks the help file and the single HelpBrowser window that shows it. scanHelp loads the file
 * into a QTextDocument and collects the anchor names and links from its character formats, so an
 * anchor counts only if the browser's text engine sees it. The first test requires every name in
 * kAnchors and requires every link to point to an existing anchor in the same file. The other
 * tests use showHelp and current() to check that the window is reused, scrolls to the requested
 * section, and moves to the modal dialog it is opened from. TearDown deletes that window so each
 * test starts without one.
 */
#include "HelpBrowser.h"

#include <QDialog>
#include <QFile>
#include <QScrollBar>
#include <QSet>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include <gtest/gtest.h>

namespace {

const char *const kAnchors[] = {
    "Main_Contents", "DBTAB_TABLESTAB", "DBTAB_FIELDSTAB", "RESULTTAB", "RESULTTAB_FINDREPLACE",
    "QUERYTAB", "FORMTAB", "QUERY_BUILDER", "QUERY_EDITOR", "VARIABLES", "ASSIGNVARIABLES",
    "FORM_DESIGNER", "FORM_VIEWER", "FORM_PROPERTIES", "DESIGNER_PROPS", "FRMEVENTCODEBUILDER",
    "DATE_LARGECELL_SCREEN"};

// The anchors and links as the help window's own text engine reads them.
void scanHelp(QSet<QString> &names, QStringList &links)
{
    QFile file(HelpBrowser::helpFilePath());
    // A failed open ends the helper early with empty results, so the caller's checks fail as well.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    QTextDocument document;
    document.setHtml(QString::fromUtf8(file.readAll()));
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            for (const QString &name : format.anchorNames())
                names.insert(name);
            // Only anchor fragments that have a target count as links; anchors that only carry a
            // name are gathered above.
            if (format.isAnchor() && !format.anchorHref().isEmpty())
                links << format.anchorHref();
        }
}

class HelpBrowserTest : public ::testing::Test {
protected:
    void TearDown() override { delete HelpBrowser::current(); }
};

} // namespace

TEST_F(HelpBrowserTest, HelpFileHasEverySectionAndNoDeadLinks)
{
    QSet<QString> names;
    QStringList links;
    scanHelp(names, links);
    for (const char *anchor : kAnchors)
        EXPECT_TRUE(names.contains(QString::fromLatin1(anchor))) << anchor;
    EXPECT_FALSE(links.isEmpty());
    for (const QString &link : links) {
        // Every link must be a fragment within the file, so "#QUERYTAB" is checked against the
        // name "QUERYTAB".
        ASSERT_TRUE(link.startsWith('#')) << link.toStdString();
        EXPECT_TRUE(names.contains(link.mid(1))) << "dead link " << link.toStdString();
    }
}

TEST_F(HelpBrowserTest, OpensOneWindowAndScrollsToTheAnchor)
{
    HelpBrowser::showHelp("FRMEVENTCODEBUILDER");
    HelpBrowser *window = HelpBrowser::current();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->source().toLocalFile(), HelpBrowser::helpFilePath());
    // A small window makes the document taller than the view, so sections sit at different scroll
    // positions; showHelp is called again so the position matches the new size.
    window->resize(400, 200);
    HelpBrowser::showHelp("FRMEVENTCODEBUILDER");
    const int last = window->verticalScrollBar()->value();

    HelpBrowser::showHelp("QUERYTAB");
    EXPECT_EQ(HelpBrowser::current(), window) << "the window is reused";
    const int middle = window->verticalScrollBar()->value();
    EXPECT_GT(middle, 0);
    EXPECT_GT(last, middle) << "a later section lies further down";

    // An empty anchor scrolls back to the top, where the contents are.
    HelpBrowser::showHelp(QString());
    EXPECT_EQ(window->verticalScrollBar()->value(), 0) << "no anchor means the contents";
}

TEST_F(HelpBrowserTest, WindowFollowsTheModalWindowSoItIsNotBlocked)
{
    QDialog first;
    HelpBrowser::showHelp("RESULTTAB", &first);
    ASSERT_NE(HelpBrowser::current(), nullptr);
    // The window is parented to the dialog it was opened from, yet stays a separate top-level
    // window.
    EXPECT_EQ(HelpBrowser::current()->parentWidget(), &first);
    EXPECT_TRUE(HelpBrowser::current()->isWindow());

    QDialog second(&first);
    HelpBrowser::showHelp("RESULTTAB_FINDREPLACE", &second);
    EXPECT_EQ(HelpBrowser::current()->parentWidget(), &second);
    EXPECT_TRUE(HelpBrowser::current()->isVisible());

    // Help asked from inside the help window keeps it where it is.
    HelpBrowser::showHelp("QUERYTAB", HelpBrowser::current());
    EXPECT_EQ(HelpBrowser::current()->parentWidget(), &second);
}
