#include "CsvTextFile.h"

#include <QFileInfo>
#include <QSysInfo>

#include <algorithm>
#include <cstring>

namespace {

constexpr qint64 kChunkSize = 1 << 20;
const char kLittleMark[] = "\xFF\xFE";
const char kBigMark[] = "\xFE\xFF";
const QByteArray kUtf16Name = QByteArrayLiteral("UTF-16LE");
const QByteArray kUtf16BigName = QByteArrayLiteral("UTF-16BE");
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

// Counts the UTF-8 sequences of more than one byte and the bytes that belong to no
// valid sequence. Fed in chunks; an incomplete sequence at a chunk's end waits for the
// next chunk.
class Utf8Census {
public:
    qint64 sequences = 0;
    qint64 invalid = 0;

    void feed(const QByteArray &chunk)
    {
        m_pending += chunk;
        const auto *p = reinterpret_cast<const unsigned char *>(m_pending.constData());
        const qsizetype size = m_pending.size();
        qsizetype i = 0;
        while (i < size) {
            // ASCII runs are skipped eight bytes at a time.
            if (i + 8 <= size) {
                quint64 word;
                std::memcpy(&word, p + i, 8);
                if ((word & 0x8080808080808080ULL) == 0) {
                    i += 8;
                    continue;
                }
            }
            const unsigned char c = p[i];
            if (c < 0x80) {
                ++i;
                continue;
            }
            int length = 0;
            unsigned char low = 0x80, high = 0xBF;
            if (c >= 0xC2 && c <= 0xDF) {
                length = 2;
            } else if (c >= 0xE0 && c <= 0xEF) {
                length = 3;
                if (c == 0xE0)
                    low = 0xA0;
                else if (c == 0xED)
                    high = 0x9F;
            } else if (c >= 0xF0 && c <= 0xF4) {
                length = 4;
                if (c == 0xF0)
                    low = 0x90;
                else if (c == 0xF4)
                    high = 0x8F;
            }
            if (length == 0) {
                ++invalid;
                ++i;
                continue;
            }
            if (i + length > size) {
                if (!m_final)
                    break; // completed by the next chunk
            }
            int good = 1;
            while (good < length && i + good < size) {
                const unsigned char next = p[i + good];
                const unsigned char min = good == 1 ? low : 0x80;
                const unsigned char max = good == 1 ? high : 0xBF;
                if (next < min || next > max)
                    break;
                ++good;
            }
            if (good == length) {
                ++sequences;
                i += length;
            } else {
                ++invalid;
                ++i;
            }
        }
        m_pending.remove(0, i);
    }

    void finish()
    {
        m_final = true;
        feed(QByteArray());
    }

private:
    QByteArray m_pending;
    bool m_final = false;
};

} // namespace

CsvTextFile::~CsvTextFile()
{
    close();
}

CsvTextFile::Form CsvTextFile::detectForm(const QByteArray &head)
{
    return head.startsWith(kLittleMark) || head.startsWith(kBigMark) ? Form::Unicode : Form::EightBit;
}

QByteArray CsvTextFile::legacyCodec()
{
    if (!systemIsUtf8())
        return kSystemName;
    static const bool haveWindows1252 = QStringDecoder("windows-1252").isValid();
    return haveWindows1252 ? QByteArrayLiteral("windows-1252") : QByteArrayLiteral("ISO-8859-1");
}

// A file is UTF-8 unless its bytes that are not UTF-8 outnumber its UTF-8 sequences: a
// few damaged bytes in a UTF-8 file must not turn every other accent into mojibake,
// while a file written in an older 8-bit encoding is mostly bytes that are not UTF-8.
QByteArray CsvTextFile::eightBitCodec(QFile &file, qint64 *invalidBytes)
{
    file.seek(0);
    Utf8Census census;
    for (;;) {
        const QByteArray chunk = file.read(kChunkSize);
        if (chunk.isEmpty())
            break;
        census.feed(chunk);
    }
    census.finish();
    file.seek(0);
    const bool utf8 = census.invalid == 0 || census.sequences >= census.invalid;
    if (invalidBytes)
        *invalidBytes = utf8 ? census.invalid : 0;
    return utf8 ? kUtf8Name : legacyCodec();
}

bool CsvTextFile::isOpen() const
{
    return m_file.isOpen() || (m_save && m_save->isOpen());
}

bool CsvTextFile::openForReading(const QString &path)
{
    close();
    m_invalidBytes = 0;
    if (QFileInfo(path).isDir())
        return false;
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::ReadOnly))
        return false;
    m_size = m_file.size();
    const QByteArray head = m_file.peek(2);
    m_form = detectForm(head);
    if (m_form == Form::Unicode) {
        m_codec = head.startsWith(kBigMark) ? kUtf16BigName : kUtf16Name;
        m_file.seek(2);
        m_startOffset = 2;
    } else {
        m_codec = eightBitCodec(m_file, &m_invalidBytes);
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
    // The chunk and the text stay in the same memory from chunk to chunk: a new block of a
    // few megabytes each time costs its pages anew.
    m_chunk.resize(kChunkSize);
    const qint64 read = m_file.read(m_chunk.data(), kChunkSize);
    if (read <= 0) {
        m_atEnd = true;
        return false;
    }
    m_bytesRead += read;
    const qsizetype kept = m_buffer.size() - m_pos;
    const qsizetype needed = kept + m_decoder->requiredSpace(read);
    if (m_buffer.capacity() < needed || !m_buffer.isDetached()) {
        QString grown;
        grown.reserve(qMax(needed, 2 * kChunkSize));
        grown.append(QStringView(m_buffer).mid(m_pos));
        m_buffer.swap(grown);
    } else {
        std::copy(m_buffer.constData() + m_pos, m_buffer.constData() + m_buffer.size(), m_buffer.data());
        m_buffer.truncate(kept);
    }
    m_pos = 0;
    // Decoded straight into the buffer.
    const qsizetype old = m_buffer.size();
    m_buffer.resize(needed);
    QChar *end = m_decoder->appendToBuffer(m_buffer.data() + old, QByteArrayView(m_chunk.constData(), read));
    m_buffer.truncate(end - m_buffer.constData());
    m_charsDecoded += m_buffer.size() - old;
    return true;
}

qsizetype CsvTextFile::findLineEnd(qsizetype from) const
{
    if (m_keepCarriageReturns)
        return m_buffer.indexOf(QLatin1Char('\n'), from);
    const char16_t *data = reinterpret_cast<const char16_t *>(m_buffer.constData());
    const qsizetype size = m_buffer.size();
    for (qsizetype i = from; i < size; ++i) {
        const char16_t c = data[i];
        if (c <= u'\r' && (c == u'\n' || c == u'\r'))
            return i;
    }
    return -1;
}

// A line's text into a string the caller owns alone keeps that string's memory.
void CsvTextFile::takeText(QString &line, qsizetype length) const
{
    if (!line.isDetached() || line.capacity() < length) {
        line = m_buffer.mid(m_pos, length);
        return;
    }
    line.resize(length);
    std::copy_n(m_buffer.constData() + m_pos, length, line.data());
}

bool CsvTextFile::readLine(QString &line, QString *ending)
{
    qsizetype scanFrom = m_pos;
    for (;;) {
        const qsizetype end = findLineEnd(scanFrom);
        if (end >= 0) {
            qsizetype length = 1;
            if (m_buffer.at(end) == QLatin1Char('\r')) {
                // A carriage return at the end of the text read so far may be followed by
                // the line feed of the same ending in the next chunk.
                if (end + 1 == m_buffer.size() && !m_atEnd) {
                    const qsizetype offset = end - m_pos;
                    fillBuffer();
                    scanFrom = m_pos + offset;
                    continue;
                }
                if (end + 1 < m_buffer.size() && m_buffer.at(end + 1) == QLatin1Char('\n'))
                    length = 2;
            }
            takeText(line, end - m_pos);
            // Most lines end as the one before: the ending is made only on a change.
            if (const QStringView found = QStringView(m_buffer).mid(end, length); ending && *ending != found)
                *ending = found.toString();
            m_charsTaken += end + length - m_pos;
            m_pos = end + length;
            return true;
        }
        const qsizetype scanned = m_buffer.size() - m_pos;
        if (fillBuffer()) {
            scanFrom = m_pos + scanned;
            continue;
        }
        if (m_pos >= m_buffer.size())
            return false;
        line = m_buffer.mid(m_pos);
        if (ending)
            ending->clear();
        m_charsTaken += m_buffer.size() - m_pos;
        m_pos = m_buffer.size();
        return true;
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
    m_out.append(kLittleMark, 2);
}

// Reads the form, encoding and last bytes of the existing file; true when it has text.
bool CsvTextFile::prepareAppend()
{
    QFile existing(m_file.fileName());
    if (!existing.open(QIODevice::ReadOnly) || existing.size() == 0)
        return false;
    const QByteArray head = existing.peek(2);
    m_form = detectForm(head);
    const bool big = head.startsWith(kBigMark);
    m_codec = m_form == Form::EightBit ? eightBitCodec(existing) : big ? kUtf16BigName : kUtf16Name;
    // A last line without its ending would run into the first appended one.
    const qint64 tail = m_form == Form::Unicode ? 2 : 1;
    existing.seek(existing.size() - tail);
    const QByteArray last = existing.read(tail);
    const bool ended = m_form == Form::EightBit ? last == QByteArrayLiteral("\n")
                       : big                    ? last == QByteArray("\0\n", 2)
                                                : last == QByteArray("\n\0", 2);
    const bool onlyMark = m_form == Form::Unicode && existing.size() == 2;
    m_needsLineEnding = !ended && !onlyMark;
    return true;
}

QFileDevice *CsvTextFile::output()
{
    if (m_save)
        return &*m_save;
    return &m_file;
}

bool CsvTextFile::openForWriting(const QString &path, WriteMode mode)
{
    close();
    m_failed = false;
    m_needsLineEnding = false;
    m_appendFrom = -1;
    const QFileInfo info(path);
    if (info.isDir())
        return false;
    m_file.setFileName(path);
    m_out.clear();
    m_out.reserve(kChunkSize + 4096);
    const bool append = mode == WriteMode::Append && prepareAppend();
    if (!append)
        startNewFile();
    bool opened = false;
    if (append) {
        opened = m_file.open(QIODevice::WriteOnly | QIODevice::Append);
        m_appendFrom = opened ? m_file.size() : -1;
    } else if (info.exists() && !info.isFile()) {
        // A device or pipe is written in place: there is no file to replace.
        opened = m_file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    } else {
        m_save.emplace(path);
        // Where no new file can be made beside it, the file is written in place.
        m_save->setDirectWriteFallback(true);
        opened = m_save->open(QIODevice::WriteOnly);
        if (!opened)
            m_save.reset();
    }
    if (!opened) {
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
    if (m_codec == kUtf16Name && QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
        // The text's own bytes are the file's: no conversion.
        m_out.append(reinterpret_cast<const char *>(line.utf16()), line.size() * 2);
    } else {
        const qsizetype old = m_out.size();
        m_out.resize(old + m_encoder->requiredSpace(line.size()));
        char *end = m_encoder->appendToBuffer(m_out.data() + old, line);
        m_out.resize(end - m_out.constData());
    }
    m_out += m_lineEnding;
    if (m_out.size() >= kChunkSize)
        return flushOutput();
    return true;
}

bool CsvTextFile::flushOutput()
{
    QFileDevice *device = output();
    if (!m_out.isEmpty() && !m_failed) {
        if (device->write(m_out) != m_out.size() || !device->flush())
            m_failed = true;
    }
    m_out.resize(0);
    return !m_failed;
}

void CsvTextFile::resetReading()
{
    m_decoder.reset();
    m_buffer.clear();
    m_chunk.clear();
    m_pos = 0;
    m_bytesRead = 0;
    m_charsDecoded = 0;
    m_charsTaken = 0;
    m_atEnd = false;
}

bool CsvTextFile::close()
{
    if (m_encoder) {
        flushOutput();
        m_encoder.reset();
        if (m_save) {
            if (m_failed)
                m_save->cancelWriting();
            if (!m_save->commit())
                m_failed = true;
            m_save.reset();
        } else if (m_file.isOpen() && m_file.error() != QFileDevice::NoError) {
            m_failed = true;
        }
        if (m_failed && m_appendFrom >= 0)
            m_file.resize(m_appendFrom);
        m_appendFrom = -1;
    }
    if (m_file.isOpen())
        m_file.close();
    resetReading();
    return !m_failed;
}

void CsvTextFile::discard()
{
    if (m_encoder)
        m_failed = true;
    close();
}
