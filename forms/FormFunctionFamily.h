#pragma once

#include "FormFunctionTable.h"

class FormSession;

// One family of form-level built-ins. A family lives as long as its form session and may
// keep state of its own (open recordsets, say); its functions reach the form through the
// session.
class FormFunctionFamily {
public:
    explicit FormFunctionFamily(FormSession &session) : m_session(session) {}
    virtual ~FormFunctionFamily() = default;
    FormFunctionFamily(const FormFunctionFamily &) = delete;
    FormFunctionFamily &operator=(const FormFunctionFamily &) = delete;

    virtual void addTo(FormFunctionTable &table) = 0;
    // A run of event code failed: what the code left open (a wait message) closes.
    virtual void runFailed() {}

protected:
    FormSession &m_session;
};
