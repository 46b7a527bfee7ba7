#pragma once

#include "FormFunctionFamily.h"

class Recordset;

// Other data of the database through SQL texts: _fldmax, _fldmin, _fldsum and
// _fldaverage (by the column math of the table view), _count, delrecsql, _getsqlfld,
// _isunique, _recfindrec, _recfindrecsql and _randunique. Each opens a work recordset of
// its own and closes it before it returns.
class SqlDataFunctions : public FormFunctionFamily {
public:
    using FormFunctionFamily::FormFunctionFamily;
    void addTo(FormFunctionTable &table) override;

private:
    void columnMath(const QString &name, const ScriptArgs &args, QString &result, QString &error);
    void deleteRecords(const ScriptArgs &args, QString &error);
    void sqlField(const ScriptArgs &args, QString &result, QString &error);
    void isUnique(const ScriptArgs &args, QString &result, QString &error);
    void findRecord(Recordset &target, const QString &number, int numberPosition, const QString &sql,
                    QString &result, QString &error);
    void randomUnique(const ScriptArgs &args, QString &result, QString &error);
};
