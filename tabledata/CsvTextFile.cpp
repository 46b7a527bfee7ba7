#include "CsvTextFile.h"

#include <QFileInfo>
#include <QVarLengthArray>

namespace {

constexpr qint64 kChunkSize = 1 << 20;
const char kUnicodeMark[] = "\xFF\xFE";
const QByteArray kUtf16Name = QByteArrayLiteral("UTF-16LE");
const QByteArray kUtf8Name = QByteArrayLiteral("UTF-8");
// Our own name for the system's 8-bit encoding, which has no fixed name.
const QByteArray kSystemName = QByteArrayLiteral("System");

#ifdef Q_OS_WIN
const QString kTextLineEnding = QStringLiteral("\r\n");
#else
const QString kTextLineEnding = QStringLiteral("\n");
#endif

QStringDecoder makeDecoder(const QByteArray &codec)
{
    if (codec == kSystemName)
        return QStringDecoder(QStringConverter::System);
    return QStringDecoder(codec.constData());
}

QStringEncoder makeEncoder(const QByteArray &codec)
{
    if (codec == kSystemName)
        return QStringEncoder(QStringConverter::System);
    return QStringEncoder(codec.constData());
}

bool systemIsUtf8()
{
    QStringEncoder encoder(QStringConverter::System);
    const QByteArray bytes = encoder.encode(QStringView(u"\u00e9"));
    return bytes == QByteArrayLiteral("\xC3\xA9");
}

} // namespace

CsvTextFile::~CsvTextFile()
{
    close();
}

CsvTextFile::Form CsvTextFile::detectForm(const QByteArray &head)
{
    return head.startsWith(kUnicodeMark) ? Form::Unicode : Form::EightBit;
}

QByteArray CsvTextFile::legacyCodec()
{
    if (!systemIsUtf8())
        return kSystemName;
    static const bool haveWindows1252 = QStringDecoder("windows-1252").isValid();
    return haveWindows1252 ? QByteArrayLiteral("windows-1252") : QByteArrayLiteral("ISO-8859-1");
}

QByteArray CsvTextFile::eightBitCodec(QFile &file)
{
    file.seek(0);
    QStringDecoder decoder(QStringConverter::Utf8);
    QVarLengthArray<QChar, 1> scratch;
    while (!decoder.hasError()) {
        const QByteArray chunk = file.read(kChunkSize);
        if (chunk.isEmpty())
            break;
        scratch.resize(decoder.requiredSpace(chunk.size()));
        decoder.appendToBuffer(scratch.data(), chunk);
    }
    file.seek(0);
    return decoder.hasError() ? legacyCodec() : kUtf8Name;
}

bool CsvTextFile::openForReading(const QString &path)
{
    close();
    if (QFileInfo(path).isDir())
        return false;
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::ReadOnly))
        return false;
    m_size = m_file.size();
    m_form = detectForm(m_file.peek(2));
    if (m_form == Form::Unicode) {
        m_codec = kUtf16Name;
        m_file.seek(2);
        m_startOffset = 2;
    } else {
        m_codec = eightBitCodec(m_file);
        m_startOffset = 0;
    }
    m_bytesRead = m_startOffset;
    m_decoder.emplace(makeDecoder(m_codec));
    return true;
}

bool CsvTextFile::fillBuffer()
{
    if (m_atEnd || !m_decoder)
        return false;
    m_buffer.remove(0, m_pos);
    m_pos = 0;
    const QByteArray chunk = m_file.read(kChunkSize);
    if (chunk.isEmpty()) {
        m_atEnd = true;
        return false;
    }
    m_bytesRead += chunk.size();
    const QString text = m_decoder->decode(chunk);
    m_charsDecoded += text.size();
    m_buffer += text;
    return true;
}

bool CsvTextFile::readLine(QString &line)
{
    for (;;) {
        const qsizetype feed = m_buffer.indexOf(QLatin1Char('\n'), m_pos);
        if (feed >= 0 || (!fillBuffer() && m_pos < m_buffer.size())) {
            const qsizetype next = feed >= 0 ? feed + 1 : m_buffer.size();
            qsizetype end = feed >= 0 ? feed : m_buffer.size();
            if (!m_keepCarriageReturns && end > m_pos && m_buffer.at(end - 1) == QLatin1Char('\r'))
                --end;
            line = m_buffer.mid(m_pos, end - m_pos);
            m_charsTaken += next - m_pos;
            m_pos = next;
            return true;
        }
        if (m_atEnd)
            return false;
    }
}

qint64 CsvTextFile::position() const
{
    if (m_form == Form::Unicode)
        return qMin(m_size, m_startOffset + 2 * m_charsTaken);
    if (m_charsDecoded == 0)
        return m_startOffset;
    const double share = double(m_charsTaken) / double(m_charsDecoded);
    return qMin(m_size, qint64(double(m_bytesRead) * share));
}

void CsvTextFile::startNewFile()
{
    m_form = Form::Unicode;
    m_codec = kUtf16Name;
    m_out.append(kUnicodeMark, 2);
}

// Reads the form, encoding and last bytes of the existing file; true when it has text.
bool CsvTextFile::prepareAppend()
{
    QFile existing(m_file.fileName());
    if (!existing.open(QIODevice::ReadOnly) || existing.size() == 0)
        return false;
    m_form = detectForm(existing.peek(2));
    m_codec = m_form == Form::Unicode ? kUtf16Name : eightBitCodec(existing);
    // A last line without its ending would run into the first appended one.
    const qint64 tail = m_form == Form::Unicode ? 2 : 1;
    existing.seek(existing.size() - tail);
    const QByteArray last = existing.read(tail);
    const bool ended = m_form == Form::Unicode ? last == QByteArray("\n\0", 2)
                                               : last == QByteArrayLiteral("\n");
    const bool onlyMark = m_form == Form::Unicode && existing.size() == 2;
    m_needsLineEnding = !ended && !onlyMark;
    return true;
}

bool CsvTextFile::openForWriting(const QString &path, WriteMode mode)
{
    close();
    m_failed = false;
    m_needsLineEnding = false;
    if (QFileInfo(path).isDir())
        return false;
    m_file.setFileName(path);
    m_out.clear();
    m_out.reserve(kChunkSize + 4096);
    const bool append = mode == WriteMode::Append && prepareAppend();
    if (!append)
        startNewFile();
    const QIODevice::OpenMode openMode =
        append ? QIODevice::WriteOnly | QIODevice::Append : QIODevice::WriteOnly | QIODevice::Truncate;
    if (!m_file.open(openMode)) {
        m_out.clear();
        return false;
    }
    m_encoder.emplace(makeEncoder(m_codec));
    m_lineEnding = m_encoder->encode(m_form == Form::Unicode ? QStringLiteral("\n")
                                                             : kTextLineEnding);
    if (m_needsLineEnding)
        m_out += m_lineEnding;
    return true;
}

bool CsvTextFile::writeLine(const QString &line)
{
    if (m_failed || !m_encoder)
        return false;
    const qsizetype old = m_out.size();
    m_out.resize(old + m_encoder->requiredSpace(line.size()));
    char *end = m_encoder->appendToBuffer(m_out.data() + old, line);
    m_out.resize(end - m_out.constData());
    m_out += m_lineEnding;
    if (m_out.size() >= kChunkSize)
        return flushOutput();
    return true;
}

bool CsvTextFile::flushOutput()
{
    if (!m_out.isEmpty() && !m_failed) {
        if (m_file.write(m_out) != m_out.size() || !m_file.flush())
            m_failed = true;
    }
    m_out.resize(0);
    return !m_failed;
}

bool CsvTextFile::close()
{
    if (m_encoder) {
        flushOutput();
        m_encoder.reset();
    }
    if (m_file.isOpen())
        m_file.close();
    m_decoder.reset();
    m_buffer.clear();
    m_pos = 0;
    m_bytesRead = 0;
    m_charsDecoded = 0;
    m_charsTaken = 0;
    m_atEnd = false;
    return !m_failed;
}
