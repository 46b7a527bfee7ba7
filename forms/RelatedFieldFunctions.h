#pragma once

#include "FormFunctionFamily.h"

class Recordset;

// Records of a related table selected by a key: _getrelfld(field, key value, key field,
// SQL), setrelfld(value, field, key value, key field, SQL), delrelfld(key value, key
// field, SQL) and addrelfld(value, field, key value, key field, SQL), which adds a record
// holding the value and the key. Changes to several records happen whole or not at all.
class RelatedFieldFunctions : public FormFunctionFamily {
public:
    using FormFunctionFamily::FormFunctionFamily;
    void addTo(FormFunctionTable &table) override;

private:
    enum class Mode { Get, Set, Delete };
    // The shared routine: opens the records of sql whose key field holds the key value.
    void related(Mode mode, const QString &value, const QString &field, const QString &keyValue,
                 const QString &keyField, const QString &sql, QString &result, QString &error);
    void add(const ScriptArgs &args, QString &error);
};
