#pragma once

#include "FormFunctionFamily.h"

#include <memory>

class Recordset;

// The code's own recordsets, numbered 1 to 5, open for as long as the form runs:
// _rsopen, rsclose, rsmovenext, rsmoveprev, rsgoto, _rsiseof, _rsrecnum, _rscount,
// _rsgetfld, rssetfld, rsdelrec. Record numbers count from 1.
class CodeRecordsetFunctions : public FormFunctionFamily {
public:
    static constexpr int kSlots = 5;

    explicit CodeRecordsetFunctions(FormSession &session);
    ~CodeRecordsetFunctions() override;
    void addTo(FormFunctionTable &table) override;

private:
    // The slot number of parameter 1 (1 to 5), or false with the message.
    static bool slotOf(const QString &text, int &slot, QString &error);
    // The open recordset of the slot parameter 1 names, or nullptr with the message.
    Recordset *openRecordset(const ScriptArgs &args, QString &error) const;
    // The field of parameter 2, or -1 with the message.
    static int fieldOf(Recordset &records, const QString &name, QString &error);
    // Whether the recordset stands on a record, else the message.
    static bool onRecord(const Recordset &records, const QString &slot, QString &error);

    std::unique_ptr<Recordset> m_slots[kSlots];
};
