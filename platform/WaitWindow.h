#pragma once

#include <QString>

// A "Please wait..." window shown while long work runs. Closing happens in the destructor.
class WaitWindow {
public:
    virtual ~WaitWindow() = default;
    virtual void setCaption(const QString &caption) = 0;
    virtual void setText(const QString &text) = 0;
    virtual QString text() const = 0;
};
