#pragma once

#include <QDialog>

#include <functional>

class QPlainTextEdit;

// The large-text dialog: a text shown big enough to read and edit comfortably (a text box
// of a form, a cell of a grid). OK hands the edited text back.
class TextZoomDialog : public QDialog {
    Q_OBJECT
public:
    // Shows the dialog; tests replace it to edit the text and press OK.
    using Runner = std::function<int(TextZoomDialog &dialog)>;
    static void setRunner(Runner runner);

    // True with the edited text on OK.
    static bool edit(QWidget *parent, const QString &title, QString &text, bool readOnly = false);

    TextZoomDialog(const QString &title, const QString &text, bool readOnly, QWidget *parent = nullptr);
    QString text() const;
    void setText(const QString &text);
    QPlainTextEdit *editor() const { return m_editor; }

private:
    QPlainTextEdit *m_editor;
};
