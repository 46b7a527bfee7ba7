#pragma once

#include "FormFunctionFamily.h"
#include "WaitWindow.h"

#include <memory>

// What the user sees and hears while code works: msgwaitshow (a small window with a
// message and no buttons, closed again by the code or when the code fails),
// showwaitcursor, showsip (a desktop has a keyboard: accepted and ignored) and _playsound
// (a sound file; the option words async and loop).
class WaitAndSoundFunctions : public FormFunctionFamily {
public:
    using FormFunctionFamily::FormFunctionFamily;
    ~WaitAndSoundFunctions() override;
    void addTo(FormFunctionTable &table) override;
    void runFailed() override;

private:
    void setWaitCursor(bool on);

    std::unique_ptr<WaitWindow> m_wait;
    bool m_waitCursor = false;
};
