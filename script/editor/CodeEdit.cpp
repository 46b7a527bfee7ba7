/*
 * A plain-text code editor that paints a line-number strip beside the text. For event code that
 * has a catalogue, it also offers name completion in a popup and reports the call under the caret
 * through callTipChanged. The strip is a child widget that calls back into the editor to size and
 * paint itself, and viewport margins keep the text clear of it. keyPressEvent decides when the
 * popup opens or closes, complete fills it from CodeCompletion, insertCompletion writes the chosen
 * name, and each caret move runs updateCallTip.
 */
#include "CodeEdit.h"

#include "CodeCompletion.h"
#include "FunctionCatalogue.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStringListModel>
#include <QTextBlock>

class CodeEdit::LineNumbers : public QWidget {
public:
    explicit LineNumbers(CodeEdit *editor) : QWidget(editor), m_editor(editor) {}
    // Only the width is used; the height comes from the geometry set in resizeEvent.
    QSize sizeHint() const override { return QSize(m_editor->lineNumberWidth(), 0); }

protected:
    void paintEvent(QPaintEvent *event) override { m_editor->paintLineNumbers(event); }

private:
    CodeEdit *m_editor;
};

CodeEdit::CodeEdit(CodeHighlighter::Language language, QWidget *parent, const FunctionCatalogue *catalogue)
    : QPlainTextEdit(parent)
    , m_catalogue(catalogue)
{
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setTabChangesFocus(false);
    // Event code without a given catalogue loads and uses the shared one; other languages stay
    // without a catalogue and so get no completion.
    if (!m_catalogue && language == CodeHighlighter::Language::EventCode) {
        FunctionCatalogue::loadShared();
        m_catalogue = &FunctionCatalogue::shared();
    }
    m_highlighter = new CodeHighlighter(document(), language, m_catalogue);
    m_lineNumbers = new LineNumbers(this);
    // Runs again whenever the block count changes, since going from 99 to 100 lines needs one more
    // digit of margin.
    const auto margin = [this] { setViewportMargins(lineNumberWidth(), 0, 0, 0); };
    connect(this, &QPlainTextEdit::blockCountChanged, this, margin);
    // A scroll moves the strip by dy along with the text; otherwise only the exposed band is
    // repainted.
    connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect &rect, int dy) {
        if (dy)
            m_lineNumbers->scroll(0, dy);
        else
            m_lineNumbers->update(0, rect.y(), m_lineNumbers->width(), rect.height());
    });
    margin();

    if (language == CodeHighlighter::Language::EventCode && m_catalogue) {
        m_completion = std::make_unique<CodeCompletion>(*m_catalogue);
        m_candidates = new QStringListModel(this);
        m_completer = new QCompleter(m_candidates, this);
        m_completer->setWidget(this);
        // CodeCompletion has already filtered the list, so the completer shows it unfiltered and
        // complete() clears its prefix.
        m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
        m_completer->setCaseSensitivity(Qt::CaseInsensitive);
        m_completer->popup()->setObjectName(QStringLiteral("CompletionList"));
        connect(m_completer, qOverload<const QString &>(&QCompleter::activated), this,
                &CodeEdit::insertCompletion);
        connect(this, &QPlainTextEdit::cursorPositionChanged, this, &CodeEdit::updateCallTip);
    }
}

CodeEdit::~CodeEdit() = default;

int CodeEdit::lineNumberWidth() const
{
    const int digits = QString::number(qMax(1, blockCount())).size();
    // There is room for at least two digits, plus 8 pixels: 150 lines take three widths of '9'.
    return 8 + fontMetrics().horizontalAdvance(QLatin1Char('9')) * qMax(2, digits);
}

void CodeEdit::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    const QRect r = contentsRect();
    // The strip covers the left margin that setViewportMargins reserved.
    m_lineNumbers->setGeometry(QRect(r.left(), r.top(), lineNumberWidth(), r.height()));
}

void CodeEdit::paintLineNumbers(QPaintEvent *event)
{
    QPainter painter(m_lineNumbers);
    painter.fillRect(event->rect(), palette().color(QPalette::AlternateBase));
    painter.setPen(palette().color(QPalette::PlaceholderText));
    QTextBlock block = firstVisibleBlock();
    // Block tops come from the layout, shifted by the scroll offset; painting stops below the
    // exposed rectangle.
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    while (block.isValid() && top <= event->rect().bottom()) {
        const int height = qRound(blockBoundingRect(block).height());
        // Numbers count from 1 and are right-aligned 4 pixels in from the strip's edge.
        if (block.isVisible())
            painter.drawText(0, top, m_lineNumbers->width() - 4, fontMetrics().height(), Qt::AlignRight,
                             QString::number(block.blockNumber() + 1));
        block = block.next();
        top += height;
    }
}

QString CodeEdit::wordBeforeCaret() const
{
    const QTextCursor cursor = textCursor();
    const QString line = cursor.block().text();
    const int pos = cursor.positionInBlock();
    const int start = CodeCompletion::wordStart(line, pos);
    return line.mid(start, pos - start);
}

void CodeEdit::complete()
{
    if (!m_completer)
        return;
    const QString prefix = wordBeforeCaret();
    const QStringList names = m_completion->candidates(prefix);
    // With no matching name, an open popup closes.
    if (names.isEmpty()) {
        m_completer->popup()->hide();
        return;
    }
    m_candidates->setStringList(names);
    m_completer->setCompletionPrefix(QString());
    // The popup is as wide as its widest name plus the scroll bar and 8 pixels, and its first row
    // is selected so Enter takes it at once.
    QRect where = cursorRect();
    where.setWidth(m_completer->popup()->sizeHintForColumn(0)
                   + m_completer->popup()->verticalScrollBar()->sizeHint().width() + 8);
    m_completer->complete(where);
    m_completer->popup()->setCurrentIndex(m_candidates->index(0));
}

void CodeEdit::insertCompletion(const QString &name)
{
    QTextCursor cursor = textCursor();
    const int pos = cursor.positionInBlock();
    const int start = CodeCompletion::wordStart(cursor.block().text(), pos);
    // Selects from the word's start to the caret, so the chosen name replaces the typed prefix:
    // "_le" followed by choosing "_Len" gives "_Len(".
    cursor.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, pos - start);
    const QString rest = cursor.block().text().mid(pos);
    // The call's parenthesis comes with the name, unless it is there already.
    cursor.insertText(rest.startsWith(QLatin1Char('(')) ? name : name + QLatin1Char('('));
    setTextCursor(cursor);
    m_completer->popup()->hide();
    // Shows the tip of the call that was just opened.
    updateCallTip();
}

void CodeEdit::updateCallTip()
{
    if (!m_completion)
        return;
    const QTextCursor cursor = textCursor();
    const QString tip = m_completion->callTip(m_completion->callAt(cursor.block().text(), cursor.positionInBlock()));
    // The signal fires only when the text changes; the tip is empty when the caret is in no known
    // call.
    if (tip == m_callTip)
        return;
    m_callTip = tip;
    emit callTipChanged(tip);
}

void CodeEdit::keyPressEvent(QKeyEvent *event)
{
    const bool popupShown = m_completer && m_completer->popup()->isVisible();
    if (popupShown) {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Tab: {
            const QModelIndex current = m_completer->popup()->currentIndex();
            // With no current row, the key goes on to normal editing.
            if (current.isValid()) {
                insertCompletion(current.data().toString());
                return;
            }
            break;
        }
        case Qt::Key_Escape:
            m_completer->popup()->hide();
            return;
        default:
            break;
        }
    }
    // Ctrl+Space asks for completion at any word length; with an empty word, the popup just
    // closes.
    if (m_completer && event->key() == Qt::Key_Space && (event->modifiers() & Qt::ControlModifier)) {
        complete();
        return;
    }
    // The decisions below see the text after the key has been applied.
    QPlainTextEdit::keyPressEvent(event);
    if (!m_completer)
        return;
    const QString typed = event->text();
    const bool wordKey = !typed.isEmpty() && (typed.at(0).isLetterOrNumber() || typed.at(0) == QLatin1Char('_'));
    const QString word = wordBeforeCaret();
    // Inside a text (an SQL statement, a message) words are not calls.
    const QTextCursor cursor = textCursor();
    // An odd number of double quotes before the caret means it is inside a text.
    const bool inText = cursor.block().text().left(cursor.positionInBlock()).count(QLatin1Char('"')) % 2 == 1;
    // The popup opens by itself only after a letter, digit or underscore key, outside texts, on a
    // word of at least two characters that does not start with a digit. Other keys, or an empty
    // word, close it.
    if (wordKey && !inText && word.size() >= 2 && !word.at(0).isDigit())
        complete();
    else if (popupShown && (word.isEmpty() || !wordKey))
        m_completer->popup()->hide();
}
