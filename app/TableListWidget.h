#pragma once

#include <QTreeWidget>

// The one-column table list of the Dbase page; shows "No Tables" when it is empty.
class TableListWidget : public QTreeWidget {
    Q_OBJECT
public:
    explicit TableListWidget(QWidget *parent = nullptr);
    QString emptyText() const { return m_emptyText; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_emptyText;
};
