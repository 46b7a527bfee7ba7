#pragma once

#include <QString>

class QDialog;
class QLayout;
class QMenuBar;

// The File menu of the query windows: Help on Current Screen, Help Contents, About
// and Exit (which cancels the window).
class QueryWindowMenu {
public:
    static QMenuBar *install(QDialog *window, QLayout *layout, const QString &helpAnchor);
};
