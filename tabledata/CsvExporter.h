#pragma once

#include "DialogService.h"

#include <QChar>
#include <QString>

class Recordset;

// Writes the records of a recordset to a CSV file. With a window to report to it asks
// what the options leave open and tells the user how it went; without one it asks
// nothing, shows nothing and only returns success or failure.
class CsvExporter {
public:
    enum HeaderChoice { AskHeader = 0, WriteHeader = 1, NoHeader = 2 };
    enum ExistsChoice { AskIfExists = 0, Overwrite = 1, Append = 2, AskAlways = 3 };

    struct Options {
        QChar separator = QLatin1Char(',');
        QChar quote = QLatin1Char('"');
        bool interactive = true;
        HeaderChoice header = AskHeader;
        // Without a window an existing file is appended to when the choice is to ask,
        // and the header is left out, so that nothing is lost.
        ExistsChoice ifExists = AskIfExists;
    };

    static const QString kReadOnlyText;
    static const QString kExistsQuestion;
    static const QString kHeaderQuestion;
    static const QString kOpenError;
    static const QString kWriteError;
    static const QString kSuccessText;

    explicit CsvExporter(const Options &options);

    // Every record of the recordset, from its first, into the file.
    bool run(const QString &path, Recordset &recordset);
    int rowsWritten() const { return m_rowsWritten; }

private:
    enum class Decision { Overwrite, Append, Cancel };
    Decision decideExisting(const QString &path) const;
    bool decideHeader() const;
    void tell(const QString &text, const QString &title, MsgIcon icon) const;

    Options m_options;
    int m_rowsWritten = 0;
};
