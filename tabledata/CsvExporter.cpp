/*
 * Writes a recordset to a CSV file. run first settles overwrite or append, and whether to write a
 * header line, from the options, asking the user only when interactive. It then opens the file and
 * walks the cursor's raw row values through CsvRowFormatter, one line at a time, inside one bulk
 * read transaction. A wait window shows progress. A failed write or read discards the file's
 * changes before a single error message.
 */
#include "CsvExporter.h"

#include "CDBConnection.h"
#include "CsvRowFormatter.h"
#include "CsvTextFile.h"
#include "DialogService.h"
#include "EngineCursor.h"
#include "EngineDatabase.h"
#include "EngineError.h"
#include "Recordset.h"
#include "WaitWindow.h"

#include <QFileInfo>

const QString CsvExporter::kReadOnlyText = QStringLiteral("File is read-only");
const QString CsvExporter::kExistsQuestion = QStringLiteral(
    "Would you like to overwrite, or append to it?\nPress YES to overwrite, NO to append to the "
    "end of the file, or CANCEL to cancel the export operation.");
const QString CsvExporter::kHeaderQuestion = QStringLiteral(
    "The field names of the data being exported can be stored as the first line in the CSV "
    "file.\n\nWould you like the field names to be stored as the first line of the CSV file?");
const QString CsvExporter::kOpenError =
    QStringLiteral("Path invalid, or error creating or opening file.");
const QString CsvExporter::kWriteError =
    QStringLiteral("An error has occured while writing to file.");
const QString CsvExporter::kSuccessText = QStringLiteral("Data successfuly saved to CSV file ");

namespace {

// The progress text is recomputed only every 20 rows written.
constexpr int kProgressStep = 20;

// The read-only attribute: no write permission for the owner, or none for us.
bool isReadOnly(const QFileInfo &info)
{
    return !info.isWritable() || !(info.permissions() & QFileDevice::WriteOwner);
}

QString progressText(int done, int total)
{
    // 40 of 160 rows gives 25.0%; an empty recordset shows 100%.
    const double share = total > 0 ? 100.0 * done / total : 100.0;
    return QString::asprintf("Exporting data\n%.1f%% complete.", share);
}

} // namespace

CsvExporter::CsvExporter(const Options &options) : m_options(options) {}

void CsvExporter::tell(const QString &text, const QString &title, MsgIcon icon) const
{
    // Quiet runs show no messages at all; their failures appear only in the return value.
    if (m_options.interactive)
        DialogService::instance().messageBox(text, title, icon);
}

CsvExporter::Decision CsvExporter::decideExisting(const QString &path) const
{
    switch (m_options.ifExists) {
    case Overwrite:
        return Decision::Overwrite;
    case Append:
        return Decision::Append;
    case AskIfExists:
    case AskAlways:
        break;
    }
    // A quiet run never asks: an existing file is appended to.
    if (!m_options.interactive)
        return Decision::Append;
    const MsgAnswer answer = DialogService::instance().messageBox(
        QStringLiteral("The file ") + path + QStringLiteral(" already exists. ") + kExistsQuestion,
        QStringLiteral("Overwrite or Append?"), MsgIcon::Question, MsgButtons::YesNoCancel);
    if (answer == MsgAnswer::Yes)
        return Decision::Overwrite;
    if (answer == MsgAnswer::No)
        return Decision::Append;
    // Cancel, or any other answer such as closing the box, cancels the export.
    return Decision::Cancel;
}

bool CsvExporter::decideHeader() const
{
    if (m_options.header != AskHeader)
        return m_options.header == WriteHeader;
    // A quiet run set to ask writes no header.
    if (!m_options.interactive)
        return false;
    return DialogService::instance().messageBox(kHeaderQuestion, QStringLiteral("Export Field Names?"),
                                                MsgIcon::Question, MsgButtons::YesNo)
        == MsgAnswer::Yes;
}

bool CsvExporter::run(const QString &path, Recordset &recordset)
{
    m_rowsWritten = 0;
    const QFileInfo info(path);
    CsvTextFile::WriteMode mode = CsvTextFile::WriteMode::Overwrite;
    // Only an existing file that is not a directory raises the read-only check and the overwrite
    // question; decideExisting is never reached for a new file.
    if (info.exists() && !info.isDir()) {
        if (isReadOnly(info)) {
            tell(kReadOnlyText, QStringLiteral("Read-only file"), MsgIcon::Exclamation);
            return false;
        }
        const Decision decision = decideExisting(path);
        if (decision == Decision::Cancel)
            return false;
        if (decision == Decision::Append)
            mode = CsvTextFile::WriteMode::Append;
    }
    const bool header = decideHeader();

    CsvTextFile file;
    if (!recordset.isOpen() || !file.openForWriting(path, mode)) {
        tell(kOpenError, QStringLiteral("Error!"), MsgIcon::Stop);
        return false;
    }

    std::unique_ptr<WaitWindow> wait;
    if (m_options.interactive)
        wait = DialogService::instance().showWait(QStringLiteral("Please wait..."),
                                                  QStringLiteral("Exporting data"));
    const CsvRowFormatter formatter(m_options.separator, m_options.quote);
    const int total = recordset.recordCount();
    QString shown;
    // One read transaction for the whole walk: the rows are read one by one, and each
    // read would otherwise take and drop the database's lock.
    EngineDatabase *engine = recordset.connection() ? recordset.connection()->engine() : nullptr;
    const bool inTransaction = engine && engine->beginBulk() == EngineError::Ok;
    // A failed header write leaves written false, so the row walk below never starts and read is
    // false too.
    bool written = !header || file.writeLine(formatter.headerLine(recordset));
    EngineCursor *cursor = recordset.cursor();
    QVector<int> types;
    // The field types are read once, not per row, for appendRaw.
    for (int i = 0; i < recordset.fieldCount(); ++i)
        types << cursor->field(i).type;
    // One line buffer for every row: its capacity stays.
    QString line;
    const bool read = written && cursor->forEachRow([&](const EngineRawValue *values) {
        line.resize(0);
        for (int i = 0; i < types.size(); ++i) {
            if (i > 0)
                line += m_options.separator;
            formatter.appendRaw(line, values[i], types.at(i));
        }
        written = file.writeLine(line);
        // A failed write returns false from the callback and leaves written false.
        if (!written)
            return false;
        ++m_rowsWritten;
        if (wait && m_rowsWritten % kProgressStep == 0) {
            // Only a changed text is shown: each change repaints the window.
            const QString text = progressText(m_rowsWritten, total);
            // With one decimal, several steps can give the same text: at 100000 rows, 20 and 40
            // rows written both show 0.0%.
            if (text != shown)
                wait->setText(shown = text);
        }
        return true;
    });
    // The transaction ends whether the walk succeeded or not.
    if (inTransaction)
        engine->commitBulk();
    // A failed write or read leaves an overwritten file as it was.
    if (!written || !read)
        file.discard();
    // close() is called first, so the file is closed even after a failure.
    written = file.close() && written && read;
    // The wait window closes before the result message.
    wait.reset();
    if (!written) {
        tell(kWriteError, QStringLiteral("Error!"), MsgIcon::Stop);
        return false;
    }
    tell(kSuccessText + path, QStringLiteral("Success!"), MsgIcon::Information);
    return true;
}
