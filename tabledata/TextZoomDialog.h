#pragma once

#include <QDialog>

class QPlainTextEdit;

// A cell's text enlarged: a large text area for writing a long text at ease. OK gives the
// text back; Cancel leaves the cell as it was. The table view and the form view use it.
class TextZoomDialog : public QDialog {
    Q_OBJECT
public:
    TextZoomDialog(const QString &title, const QString &text, bool readOnly = false, QWidget *parent = nullptr);

    QString text() const;
    QPlainTextEdit *editor() const { return m_editor; }

private:
    QPlainTextEdit *m_editor;
};
