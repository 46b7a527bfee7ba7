#pragma once

#include "TrackingAllocator.h"

#include <QWidget>

// A page whose real content another part of the program supplies: it says what the tab
// will hold and brings an empty first menu, so Help and Exit are still reachable.
class PlaceholderPage : public QWidget, public Tracked<PlaceholderPage> {
    Q_OBJECT
public:
    PlaceholderPage(const QString &text, const QString &menuTitle, const QString &helpAnchor,
                    QWidget *parent = nullptr);
    QString text() const { return m_text; }

private:
    QString m_text;
};
