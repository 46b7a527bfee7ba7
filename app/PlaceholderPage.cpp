/*
 * Shows a centred, word-wrapped text, sets the "helpAnchor" property MainWindow reads, and brings
 * one empty menu so the window has a first menu to put Help and Exit into.
 */
#include "PlaceholderPage.h"

#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

PlaceholderPage::PlaceholderPage(const QString &text, const QString &menuTitle,
                                 const QString &helpAnchor, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
{
    setProperty("helpAnchor", helpAnchor);
    auto *label = new QLabel(text, this);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    auto *menu = new QMenu(menuTitle, this);
    addAction(menu->menuAction());
}
