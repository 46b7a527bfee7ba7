#pragma once

#include <QString>
#include <QtGlobal>

// A "Please wait..." window shown while long work runs. Closing happens in the destructor.
class WaitWindow {
public:
    virtual ~WaitWindow() = default;
    virtual void setCaption(const QString &caption) = 0;
    virtual void setText(const QString &text) = 0;
    virtual QString text() const = 0;

    // Long work that can stop part way shows a Cancel button; the work asks now and then
    // whether it was pressed (the window stays modal, so nothing else takes input).
    virtual void setCancellable(bool cancellable) { Q_UNUSED(cancellable); }
    virtual bool cancelRequested() { return false; }
};
