/*
 * Implements the test dialog service. Each dialog method builds a Prompt and passes it to
 * takeAnswer, which records it and pops the next queued Answer of the matching kind. When no
 * answer matches, the test fails and the method returns a cancel-like result. Wait windows take
 * nothing from the queue: showWait returns a ScriptedWaitWindow that writes caption and text
 * changes back into its recorded prompt by index. Whether it reports Cancel depends on the
 * service's shared m_cancelWaitAfter counter. Services stack through g_current, so a destroyed one
 * puts back the one it replaced.
 */
#include "ScriptedDialogService.h"

#include <gtest/gtest.h>

namespace {

// The most recently installed service. Each new one saves it as m_previous.
DialogService *g_current = nullptr;

// Records the texts of one wait window into its prompt.
class ScriptedWaitWindow : public WaitWindow {
public:
    // Keeps the list and an index, not a reference to the prompt, because appending later prompts
    // can reallocate the QList. m_text is a copy, so text() still works after clear().
    // m_cancelAfter refers to the service's m_cancelWaitAfter.
    ScriptedWaitWindow(QList<ScriptedDialogService::Prompt> &prompts, int index, int &cancelAfter)
        : m_prompts(prompts), m_index(index), m_text(prompts[index].text), m_cancelAfter(cancelAfter) {}
    ~ScriptedWaitWindow() override
    {
        // Marks the prompt closed only if it is still in the list.
        if (alive())
            m_prompts[m_index].closed = true;
    }
    void setCancellable(bool cancellable) override
    {
        m_cancellable = cancellable;
        if (alive())
            m_prompts[m_index].cancellable = cancellable;
    }
    bool cancelRequested() override
    {
        // Cancel needs three things: a cancellable window, a queued request (not -1), and at least
        // that many setText calls. For example, after cancelWaitAfter(2), the first two calls to
        // setText raise m_changes to 2, and the next question returns true.
        if (!m_cancellable || m_cancelAfter < 0 || m_changes < m_cancelAfter)
            return false;
        // Writing -1 through the reference clears the service's request. The destructor then no
        // longer reports it, and later windows never cancel.
        m_cancelAfter = -1; // one window only
        return true;
    }
    void setCaption(const QString &caption) override
    {
        if (alive())
            m_prompts[m_index].title = caption;
    }
    void setText(const QString &text) override
    {
        m_text = text;
        // Changes are counted even once the prompt is gone, so the cancel timing does not depend
        // on clear().
        ++m_changes;
        if (!alive())
            return;
        m_prompts[m_index].text = text;
        // The first entry of waitTexts is the opening text that showWait stored. Each later text
        // is appended in order.
        m_prompts[m_index].waitTexts << text;
    }
    QString text() const override { return m_text; }

private:
    // clear() may drop the prompt while the window still lives.
    bool alive() const
    {
        // Treats the window as dead when its index is past the end or points at a prompt that is
        // not a wait window. Both can happen after clear().
        return m_index < m_prompts.size() && m_prompts[m_index].kind == ScriptedDialogService::Kind::Wait;
    }

    QList<ScriptedDialogService::Prompt> &m_prompts;
    int m_index;
    QString m_text;
    int &m_cancelAfter;
    bool m_cancellable = false;
    int m_changes = 0;
};

// Names used only in failure messages. "?" covers a value outside the enum.
const char *kindName(ScriptedDialogService::Kind kind)
{
    switch (kind) {
    case ScriptedDialogService::Kind::Message: return "message box";
    case ScriptedDialogService::Kind::Input: return "input box";
    case ScriptedDialogService::Kind::OpenFile: return "open-file dialog";
    case ScriptedDialogService::Kind::SaveFile: return "save-file dialog";
    case ScriptedDialogService::Kind::Selection: return "selection dialog";
    case ScriptedDialogService::Kind::Wait: return "wait window";
    case ScriptedDialogService::Kind::Password: return "password window";
    case ScriptedDialogService::Kind::Choice: return "choice box";
    case ScriptedDialogService::Kind::Colour: return "colour chooser";
    case ScriptedDialogService::Kind::Font: return "font chooser";
    }
    return "?";
}

} // namespace

ScriptedDialogService::ScriptedDialogService()
    : m_previous(g_current)
{
    g_current = this;
    DialogService::setInstance(this);
}

// Unused answers and an unused wait cancel each fail the test. The previous service is put back
// unconditionally, so services must be destroyed in reverse order of creation.
ScriptedDialogService::~ScriptedDialogService()
{
    if (!m_answers.isEmpty())
        ADD_FAILURE() << m_answers.size() << " queued dialog answer(s) were never asked for";
    if (m_cancelWaitAfter >= 0)
        ADD_FAILURE() << "a queued Cancel of a wait window was never asked for";
    g_current = m_previous;
    DialogService::setInstance(m_previous);
}

void ScriptedDialogService::answerMessage(MsgAnswer answer)
{
    Answer a{Kind::Message};
    a.message = answer;
    m_answers << a;
}

void ScriptedDialogService::answerInput(const QString &text)
{
    Answer a{Kind::Input};
    a.text = text;
    m_answers << a;
}

void ScriptedDialogService::cancelInput()
{
    Answer a{Kind::Input};
    a.accepted = false;
    m_answers << a;
}

void ScriptedDialogService::answerFile(const QString &path)
{
    Answer a{Kind::OpenFile}; // matches open and save dialogs alike
    a.text = path;
    m_answers << a;
}

void ScriptedDialogService::answerSelection(const QStringList &selected)
{
    Answer a{Kind::Selection};
    a.list = selected;
    m_answers << a;
}

void ScriptedDialogService::cancelSelection()
{
    Answer a{Kind::Selection};
    a.accepted = false;
    m_answers << a;
}

QStringList ScriptedDialogService::messages() const
{
    QStringList out;
    for (const Prompt &p : m_prompts)
        if (p.kind == Kind::Message)
            out << p.title + QLatin1Char('|') + p.text;
    return out;
}

// m_cancelWaitAfter is not reset here. Wait windows still open stop recording because their
// prompts are gone.
void ScriptedDialogService::clear()
{
    m_prompts.clear();
    m_answers.clear();
}

QString ScriptedDialogService::describe(const Prompt &prompt)
{
    return QStringLiteral("%1 titled \"%2\" saying \"%3\"")
        .arg(QLatin1String(kindName(prompt.kind)), prompt.title, prompt.text);
}

// The prompt is recorded before the checks, so prompts() also lists unexpected dialogs. On failure
// the queue is left untouched and answer keeps its defaults.
bool ScriptedDialogService::takeAnswer(Kind kind, const Prompt &prompt, Answer &answer)
{
    m_prompts << prompt;
    // A save dialog accepts the OpenFile answer that answerFile queues.
    const Kind wanted = kind == Kind::SaveFile ? Kind::OpenFile : kind;
    if (m_answers.isEmpty()) {
        ADD_FAILURE() << "unexpected " << describe(prompt).toStdString();
        return false;
    }
    if (m_answers.first().kind != wanted) {
        ADD_FAILURE() << "expected a " << kindName(m_answers.first().kind) << " but got "
                      << describe(prompt).toStdString();
        return false;
    }
    answer = m_answers.takeFirst();
    return true;
}

MsgAnswer ScriptedDialogService::messageBox(const QString &text, const QString &title,
                                            MsgIcon icon, MsgButtons buttons, int defaultButton)
{
    Prompt p{Kind::Message, title, text, icon, buttons, {}, {}, {}};
    p.defaultButton = defaultButton;
    Answer a{Kind::Message};
    // With no matching answer, a box with only an Ok button returns Ok, and any other set of
    // buttons returns Cancel.
    if (!takeAnswer(Kind::Message, p, a))
        return buttons == MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::Cancel;
    return a.message;
}

bool ScriptedDialogService::inputBox(const QString &title, const QString &prompt, QString &text)
{
    // items holds the caller's starting text.
    Prompt p{Kind::Input, title, prompt, MsgIcon::None, MsgButtons::OkCancel, {}, {text}, {}};
    Answer a{Kind::Input};
    if (!takeAnswer(Kind::Input, p, a) || !a.accepted)
        return false;
    // The caller's text changes only on OK; a cancel leaves it as it was.
    text = a.text;
    return true;
}

QString ScriptedDialogService::openFileName(const QString &title, const QString &filter,
                                            const QString &, bool)
{
    Prompt p{Kind::OpenFile, title, {}, MsgIcon::None, MsgButtons::OkCancel, filter, {}, {}};
    Answer a{Kind::OpenFile};
    // A failed match and answerFile("") both give an empty path, read as Cancel.
    return takeAnswer(Kind::OpenFile, p, a) ? a.text : QString();
}

QString ScriptedDialogService::saveFileName(const QString &title, const QString &filter,
                                            const QString &)
{
    Prompt p{Kind::SaveFile, title, {}, MsgIcon::None, MsgButtons::OkCancel, filter, {}, {}};
    Answer a{Kind::OpenFile};
    return takeAnswer(Kind::SaveFile, p, a) ? a.text : QString();
}

std::unique_ptr<WaitWindow> ScriptedDialogService::showWait(const QString &caption,
                                                            const QString &text)
{
    // Wait windows are recorded without consuming an answer.
    m_prompts << Prompt{Kind::Wait, caption, text, MsgIcon::None, MsgButtons::Ok, {}, {}, {text}};
    // The new prompt is the last one, so its index is size minus one.
    return std::make_unique<ScriptedWaitWindow>(m_prompts, int(m_prompts.size()) - 1, m_cancelWaitAfter);
}

bool ScriptedDialogService::selectItems(const QString &title, const QStringList &available,
                                        QStringList &selected)
{
    Prompt p{Kind::Selection, title, {}, MsgIcon::None, MsgButtons::OkCancel, {}, available, {}};
    Answer a{Kind::Selection};
    if (!takeAnswer(Kind::Selection, p, a) || !a.accepted)
        return false;
    selected = a.list;
    return true;
}

bool ScriptedDialogService::selectItemsWithPrompt(const QString &title, const QString &prompt,
                                                  const QStringList &available,
                                                  QStringList &selected)
{
    Prompt p{Kind::Selection, title, prompt, MsgIcon::None, MsgButtons::OkCancel, {}, available, {}};
    Answer a{Kind::Selection};
    if (!takeAnswer(Kind::Selection, p, a) || !a.accepted)
        return false;
    selected = a.list;
    return true;
}

void ScriptedDialogService::answerInputWithChoice(const QString &text, const QString &choice)
{
    Answer a{Kind::Input};
    a.text = text;
    a.choice = choice;
    m_answers << a;
}

void ScriptedDialogService::answerPassword(const QString &entry, const QString &confirmation,
                                           bool remember)
{
    Answer a{Kind::Password};
    a.text = entry;
    a.confirmation = confirmation;
    a.remember = remember;
    m_answers << a;
}

void ScriptedDialogService::cancelWaitAfter(int textChanges)
{
    m_cancelWaitAfter = textChanges;
}

void ScriptedDialogService::cancelPassword()
{
    Answer a{Kind::Password};
    a.accepted = false;
    m_answers << a;
}

bool ScriptedDialogService::inputBoxWithChoice(const QString &title, const QString &prompt,
                                               QString &text, const QStringList &choices,
                                               QString &choice)
{
    Prompt p{Kind::Input, title, prompt, MsgIcon::None, MsgButtons::OkCancel, {}, {text}, {}};
    p.choices = choices;
    Answer a{Kind::Input};
    if (!takeAnswer(Kind::Input, p, a) || !a.accepted)
        return false;
    text = a.text;
    // An empty queued choice keeps the caller's current choice.
    if (!a.choice.isEmpty())
        choice = a.choice;
    return true;
}

bool ScriptedDialogService::passwordBox(const QString &title, const QString &prompt,
                                        PasswordMode mode, QString &entry,
                                        QString &confirmation, bool &remember)
{
    Prompt p{Kind::Password, title, prompt, MsgIcon::None, MsgButtons::OkCancel, {}, {}, {}};
    p.passwordMode = mode;
    Answer a{Kind::Password};
    if (!takeAnswer(Kind::Password, p, a) || !a.accepted)
        return false;
    entry = a.text;
    // Only Set mode passes a confirmation and only Verify mode passes the check box. Every other
    // case gets an empty string or false.
    confirmation = mode == PasswordMode::Set ? a.confirmation : QString();
    remember = mode == PasswordMode::Verify && a.remember;
    return true;
}

void ScriptedDialogService::answerChoice(int index)
{
    Answer a{Kind::Choice};
    a.choiceIndex = index;
    m_answers << a;
}

int ScriptedDialogService::choiceBox(const QString &text, const QString &title, MsgIcon icon,
                                     const QStringList &choices)
{
    Prompt p{Kind::Choice, title, text, icon, MsgButtons::Ok, {}, choices, {}};
    Answer a{Kind::Choice};
    // A failed match gives -1, the same as a box closed without a choice.
    if (!takeAnswer(Kind::Choice, p, a))
        return -1;
    return a.choiceIndex;
}

void ScriptedDialogService::answerColour(const QColor &colour)
{
    Answer a{Kind::Colour};
    a.colour = colour;
    m_answers << a;
}

void ScriptedDialogService::cancelColour()
{
    Answer a{Kind::Colour};
    a.accepted = false;
    m_answers << a;
}

void ScriptedDialogService::answerFont(const QFont &font)
{
    Answer a{Kind::Font};
    a.font = font;
    m_answers << a;
}

void ScriptedDialogService::cancelFont()
{
    Answer a{Kind::Font};
    a.accepted = false;
    m_answers << a;
}

bool ScriptedDialogService::chooseColour(const QString &title, QColor &colour)
{
    // items holds the start colour as colour.name(), for example "#ff0000" for red.
    Prompt p{Kind::Colour, title, {}, MsgIcon::None, MsgButtons::OkCancel, {}, {colour.name()}, {}};
    Answer a{Kind::Colour};
    if (!takeAnswer(Kind::Colour, p, a) || !a.accepted)
        return false;
    colour = a.colour;
    return true;
}

bool ScriptedDialogService::chooseFont(const QString &title, QFont &font)
{
    // items holds the start font as QFont::toString().
    Prompt p{Kind::Font, title, {}, MsgIcon::None, MsgButtons::OkCancel, {}, {font.toString()}, {}};
    Answer a{Kind::Font};
    if (!takeAnswer(Kind::Font, p, a) || !a.accepted)
        return false;
    font = a.font;
    return true;
}
