#pragma once

#include "CodeHighlighter.h"

#include <QPlainTextEdit>

#include <memory>

class CodeCompletion;
class FunctionCatalogue;
class QCompleter;
class QStringListModel;

// The text area of the code editors: line numbers in a margin (error messages name lines),
// highlighting of its language and, for event code, completion of built-in names (typing
// two letters of one, or Ctrl+Space) with the call pattern and help of the call the caret
// is in.
class CodeEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit CodeEdit(CodeHighlighter::Language language, QWidget *parent = nullptr,
                      const FunctionCatalogue *catalogue = nullptr);
    ~CodeEdit() override;

    CodeHighlighter *highlighter() const { return m_highlighter; }
    QCompleter *completer() const { return m_completer; }
    // The help of the call at the caret ("" outside a known call).
    QString callTip() const { return m_callTip; }

    // Opens the completion list for the word before the caret (Ctrl+Space).
    void complete();

    int lineNumberWidth() const;

signals:
    void callTipChanged(const QString &tip);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    class LineNumbers;
    void insertCompletion(const QString &name);
    QString wordBeforeCaret() const;
    void updateCallTip();
    void paintLineNumbers(QPaintEvent *event);

    CodeHighlighter *m_highlighter = nullptr;
    const FunctionCatalogue *m_catalogue = nullptr;
    std::unique_ptr<CodeCompletion> m_completion;
    QCompleter *m_completer = nullptr;
    QStringListModel *m_candidates = nullptr;
    QWidget *m_lineNumbers = nullptr;
    QString m_callTip;
};
