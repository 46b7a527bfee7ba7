#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;

// Two lists side by side: the available items and the chosen ones, with Add, Add All,
// Remove and Remove All between them. An item is never chosen twice; Add inserts after
// the chosen item that is selected, or appends; Add All chooses everything in the order
// of the available list; a removed item goes back to its place in the available list.
class SelectionDialog : public QDialog {
    Q_OBJECT
public:
    SelectionDialog(const QString &title, const QString &prompt, const QStringList &available,
                    const QStringList &selected, QWidget *parent = nullptr);

    QStringList selected() const;

    QListWidget *availableList() const { return m_available; }
    QListWidget *selectedList() const { return m_selected; }
    QPushButton *addButton() const { return m_add; }
    QPushButton *addAllButton() const { return m_addAll; }
    QPushButton *removeButton() const { return m_remove; }
    QPushButton *removeAllButton() const { return m_removeAll; }

private:
    void add();
    void addAll();
    void remove();
    void removeAll();
    void fillAvailable();
    void updateButtons();

    QStringList m_items;
    QListWidget *m_available = nullptr;
    QListWidget *m_selected = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_addAll = nullptr;
    QPushButton *m_remove = nullptr;
    QPushButton *m_removeAll = nullptr;
};
