/*
 * Implements the console DialogService by writing each dialog to one text stream. Only messageBox
 * takes its result from the queued answers. The other dialogs print their title and return a
 * cancel result. Wait windows print their caption and text once, when they are created, and only
 * if showWaits is set.
 */
#include "ConsoleDialogService.h"

#include "WaitWindow.h"

namespace {
// Turns a button set into the answers it offers. The first entry is the answer used when no usable
// queued answer is left.
QList<MsgAnswer> buttonsOf(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::Ok: return {MsgAnswer::Ok};
    case MsgButtons::OkCancel: return {MsgAnswer::Ok, MsgAnswer::Cancel};
    case MsgButtons::YesNo: return {MsgAnswer::Yes, MsgAnswer::No};
    case MsgButtons::YesNoCancel: return {MsgAnswer::Yes, MsgAnswer::No, MsgAnswer::Cancel};
    }
    // Reached only for a value outside the four listed cases, which then behaves like a plain Ok
    // box.
    return {MsgAnswer::Ok};
}

// Writes to the service's stream, so the window must not outlive that stream. Later setCaption or
// setText calls only store the new value and print nothing.
class ConsoleWaitWindow : public WaitWindow {
public:
    ConsoleWaitWindow(QTextStream &out, const QString &caption, const QString &text, bool show)
        : m_out(out), m_caption(caption), m_text(text)
    {
        if (show)
            m_out << "[" << m_caption << "] " << m_text << Qt::endl;
    }
    void setCaption(const QString &caption) override { m_caption = caption; }
    void setText(const QString &text) override { m_text = text; }
    QString text() const override { return m_text; }

private:
    QTextStream &m_out;
    QString m_caption;
    QString m_text;
};
}

ConsoleDialogService::ConsoleDialogService(QTextStream &out, bool showWaits)
    : m_out(out), m_showWaits(showWaits)
{
}

MsgAnswer ConsoleDialogService::messageBox(const QString &text, const QString &title, MsgIcon,
                                           MsgButtons buttons, int)
{
    m_out << "[" << title << "] " << text << Qt::endl;
    const QList<MsgAnswer> offered = buttonsOf(buttons);
    // A queued answer is used up even when this box does not offer it. In that case the box falls
    // back to its first button, and the next queued answer goes to the next box.
    if (!m_answers.isEmpty()) {
        const MsgAnswer answer = m_answers.takeFirst();
        if (offered.contains(answer))
            return answer;
    }
    return offered.first();
}

// The text argument is left untouched and false reports a cancel, so callers keep their own
// default.
bool ConsoleDialogService::inputBox(const QString &title, const QString &prompt, QString &)
{
    m_out << "[" << title << "] " << prompt << Qt::endl;
    return false;
}

QString ConsoleDialogService::openFileName(const QString &title, const QString &, const QString &, bool)
{
    m_out << "[" << title << "]" << Qt::endl;
    return QString();
}

QString ConsoleDialogService::saveFileName(const QString &title, const QString &, const QString &)
{
    m_out << "[" << title << "]" << Qt::endl;
    return QString();
}

std::unique_ptr<WaitWindow> ConsoleDialogService::showWait(const QString &caption, const QString &text)
{
    return std::make_unique<ConsoleWaitWindow>(m_out, caption, text, m_showWaits);
}

bool ConsoleDialogService::selectItems(const QString &title, const QStringList &, QStringList &)
{
    m_out << "[" << title << "]" << Qt::endl;
    return false;
}
