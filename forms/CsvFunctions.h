#pragma once

#include "FormFunctionFamily.h"

// CSV files through the table view's own import and export:
//   _exporttocsv(SQL, file, showMessages, ifFileExists, exportFieldNames, separator, quote)
//   _importfromcsv(SQL or table, file, showSuccessMessage, logImportErrors, hasFieldNames)
//   _importnewfromcsv(new table, file, showSuccessMessage, logImportErrors, hasFieldNames)
// Each returns "1" when it succeeded, "0" when not. Writing a file is reaching outside the
// database: the user is asked first (CodePermission).
class CsvFunctions : public FormFunctionFamily {
public:
    using FormFunctionFamily::FormFunctionFamily;
    void addTo(FormFunctionTable &table) override;

private:
    void exportFile(const ScriptArgs &args, QString &result, QString &error);
    void importFile(const ScriptArgs &args, bool newTable, QString &result, QString &error);
};
