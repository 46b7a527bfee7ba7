#pragma once

#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QString>
#include <QStringConverter>

#include <optional>

// The text files of CSV import and export. A new file is Unicode: the mark U+FEFF,
// then UTF-16 little-endian text, each line ended by a lone line feed. An existing file
// is Unicode when it starts with a UTF-16 mark (either byte order) and 8-bit text
// otherwise; 8-bit text is read as UTF-8 unless most of its non-ASCII bytes are not
// UTF-8, when it is read in the legacy 8-bit encoding. Bytes of a UTF-8 file that are
// not UTF-8 are read as U+FFFD and counted, so that the caller can say so. Appending
// keeps the form and encoding of the file.
//
// Writing never damages what was there: an overwritten file is written beside the old
// one and takes its place only when close() finds every write done; a failed append is
// cut back to the file's old length.
class CsvTextFile {
public:
    enum class Form { Unicode, EightBit };
    enum class WriteMode { Overwrite, Append };

    CsvTextFile() = default;
    ~CsvTextFile();
    CsvTextFile(const CsvTextFile &) = delete;
    CsvTextFile &operator=(const CsvTextFile &) = delete;

    bool openForReading(const QString &path);
    // Overwrite (or append to a missing or empty file) starts a new Unicode file.
    bool openForWriting(const QString &path, WriteMode mode);
    // Ends reading or writing; false when any write failed (then the file is as it was).
    bool close();
    // Ends writing and drops what was written: the file stays as it was.
    void discard();
    bool isOpen() const;

    Form form() const { return m_form; }
    // The encoding in use: "UTF-16LE" or "UTF-16BE" for Unicode files; for 8-bit files
    // "UTF-8", or the legacy 8-bit encoding.
    QByteArray codecName() const { return m_codec; }
    // Bytes of a UTF-8 file that are not UTF-8 (each read as U+FFFD).
    qint64 invalidBytes() const { return m_invalidBytes; }

    // The next line without its ending; a line ends at "\r\n", "\n" or a lone "\r", and
    // *ending receives the ending ("" for a last line without one). False at the end.
    bool readLine(QString &line, QString *ending = nullptr);
    // Only "\n" ends a line and a carriage return stays in it: files written by the
    // program itself (the exchange files) whose values hold "\r" or "\r\n" read back exactly.
    void setKeepCarriageReturns(bool keep) { m_keepCarriageReturns = keep; }
    // Bytes of the file taken by the lines read so far (exact for Unicode files,
    // estimated for 8-bit ones) and the file's size: the progress of a long read.
    qint64 position() const;
    qint64 size() const { return m_size; }

    // Writes the text and a line ending; false once a write has failed.
    bool writeLine(const QString &line);
    bool failed() const { return m_failed; }

    // The form a file starting with these bytes has.
    static Form detectForm(const QByteArray &head);
    // The encoding of an existing 8-bit file and the number of its bytes that are not
    // UTF-8 when it is read as UTF-8; the file is read from its start and left there.
    static QByteArray eightBitCodec(QFile &file, qint64 *invalidBytes = nullptr);
    // The 8-bit encoding for text that is not UTF-8: the system's, or Windows-1252 where
    // the system's is UTF-8 (as on Unix), since such files come from Windows programs.
    static QByteArray legacyCodec();

private:
    bool fillBuffer();
    qsizetype findLineEnd(qsizetype from) const;
    void takeText(QString &line, qsizetype length) const;
    bool flushOutput();
    bool prepareAppend();
    void startNewFile();
    QFileDevice *output();
    void resetReading();

    QFile m_file;
    // An overwrite goes to a new file that replaces the old one when complete.
    std::optional<QSaveFile> m_save;
    Form m_form = Form::Unicode;
    QByteArray m_codec = "UTF-16LE";
    qint64 m_size = 0;
    qint64 m_invalidBytes = 0;

    // Reading: decoded text not yet handed out starts at m_pos.
    std::optional<QStringDecoder> m_decoder;
    QByteArray m_chunk;
    QString m_buffer;
    qsizetype m_pos = 0;
    qint64 m_bytesRead = 0;
    qint64 m_charsDecoded = 0;
    qint64 m_charsTaken = 0;
    qint64 m_startOffset = 0;
    bool m_atEnd = false;
    bool m_keepCarriageReturns = false;

    // Writing: encoded bytes wait in m_out until a flush.
    std::optional<QStringEncoder> m_encoder;
    QByteArray m_out;
    QByteArray m_lineEnding;
    bool m_needsLineEnding = false;
    bool m_failed = false;
    qint64 m_appendFrom = -1; // the old length of a file appended to
};
