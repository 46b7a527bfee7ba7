#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringConverter>

#include <optional>

// The text files of CSV import and export. A new file is Unicode: the mark U+FEFF,
// then UTF-16 little-endian text, each line ended by a lone line feed. An existing file
// is Unicode when it starts with that mark and 8-bit text otherwise; 8-bit text is read
// as UTF-8 when the whole file is valid UTF-8 and in the system's 8-bit encoding when it
// is not. Appending keeps the form and encoding of the file.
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
    // Flushes pending output; false when any write failed.
    bool close();
    bool isOpen() const { return m_file.isOpen(); }

    Form form() const { return m_form; }
    // The encoding in use: "UTF-16LE" for Unicode files; for 8-bit files "UTF-8", or the
    // system's 8-bit encoding when the text is not UTF-8.
    QByteArray codecName() const { return m_codec; }

    // The next line without its line ending ("\n" or "\r\n"); false at the end.
    bool readLine(QString &line);
    // Keep the carriage return of a "\r\n" ending on the lines read: files whose values
    // span lines (quoted texts holding line breaks) then read back exactly.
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
    // The encoding of an existing 8-bit file; the file is read from its start and left
    // at its start.
    static QByteArray eightBitCodec(QFile &file);
    // The 8-bit encoding for text that is not UTF-8: the system's, or Windows-1252 where
    // the system's is UTF-8 (as on Unix), since such files come from Windows programs.
    static QByteArray legacyCodec();

private:
    bool fillBuffer();
    bool flushOutput();
    bool prepareAppend();
    void startNewFile();

    QFile m_file;
    Form m_form = Form::Unicode;
    QByteArray m_codec = "UTF-16LE";
    qint64 m_size = 0;

    // Reading: decoded text not yet handed out starts at m_pos.
    std::optional<QStringDecoder> m_decoder;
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
};
