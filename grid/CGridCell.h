#pragma once

#include <QString>

// What the grid shows in one cell: its text, whether it is bold, and whether it is
// drawn as a check box (then checked tells its state and the text is not drawn).
class CGridCell {
public:
    CGridCell() = default;
    explicit CGridCell(const QString &text, bool bold = false)
        : m_text(text), m_bold(bold) {}

    static CGridCell checkBox(bool checked, const QString &text = QString())
    {
        CGridCell cell(text);
        cell.m_checkBox = true;
        cell.m_checked = checked;
        return cell;
    }

    QString text() const { return m_text; }
    void setText(const QString &text) { m_text = text; }
    bool isBold() const { return m_bold; }
    void setBold(bool bold) { m_bold = bold; }
    bool isCheckBox() const { return m_checkBox; }
    bool isChecked() const { return m_checked; }
    void setCheckBox(bool on, bool checked = false)
    {
        m_checkBox = on;
        m_checked = checked;
    }

private:
    QString m_text;
    bool m_bold = false;
    bool m_checkBox = false;
    bool m_checked = false;
};
