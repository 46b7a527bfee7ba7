/*
 * Keeps a ledger of heap blocks handed out through allocate, keyed by address. Each entry holds
 * the block's size, its source place and a serial number, and one mutex guards the entries
 * together with the running and peak byte totals. release takes a block out of the ledger and
 * frees it, but refuses any address the ledger lacks. A delete site can be noted per thread just
 * before a delete, so releaseTracked can name it. reportText lists what is still in the ledger in
 * allocation order, and reportAtExit can schedule that report for process exit.
 */
#include "TrackingAllocator.h"

#include <QDebug>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#if defined(__GNUG__)
#include <cxxabi.h>
#endif

namespace {

// The delete site noted by DORVANE_DELETE, for the one delete that follows.
thread_local const char *t_deleteFile = nullptr;
// Reset by each releaseTracked, so a note applies to a single delete on its own thread.
thread_local int t_deleteLine = 0;

// Up to 16 bytes of a block: as characters, then as hexadecimal numbers.
QByteArray dataLine(const void *block, std::size_t size)
{
    const auto *bytes = static_cast<const unsigned char *>(block);
    const std::size_t shown = std::min<std::size_t>(size, 16);
    QByteArray text;
    QByteArray hex;
    for (std::size_t i = 0; i < shown; ++i) {
        // Example: the bytes 'H', 'i' and 0 give "Hi  > 48 69 00"; a byte that cannot be printed
        // shows as a blank.
        text += std::isprint(bytes[i]) ? char(bytes[i]) : ' ';
        char number[4];
        std::snprintf(number, sizeof number, "%02X ", bytes[i]);
        hex += number;
    }
    return text + "> " + hex.trimmed() + '\n';
}

} // namespace

const char *trackedTypeName(const char *mangled)
{
    // Never destroyed: the exit report reads these names after static destructors ran.
    static auto *mutex = new std::mutex;
    static auto *names = new std::map<std::string, std::string>;
    std::lock_guard<std::mutex> lock(*mutex);
    auto it = names->find(mangled);
    // Each mangled name is demangled once and cached, so later calls return the same pointer.
    if (it == names->end()) {
        std::string name = mangled;
#if defined(__GNUG__)
        int status = 0;
        if (char *demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status)) {
            name = demangled;
            std::free(demangled);
        }
#endif
        it = names->emplace(mangled, name).first; // map nodes never move: c_str() stays valid
    }
    return it->second.c_str();
}

TrackingAllocator &TrackingAllocator::global()
{
    // Never destroyed, like the name cache, so a report run at exit still finds the ledger.
    static TrackingAllocator *tracker = new TrackingAllocator;
    return *tracker;
}

void *TrackingAllocator::allocate(std::size_t size, const char *file, int line)
{
    // A zero-byte request still gets a distinct one-byte block, while the ledger records size 0.
    void *block = std::malloc(size ? size : 1);
    if (!block)
        throw std::bad_alloc();
    std::lock_guard<std::mutex> lock(m_mutex);
    // The serial number rises with every allocation, which gives the report its order.
    m_blocks[block] = Block{size, file ? file : "?", line, ++m_serial};
    m_current += size;
    // Example: allocating 100 then 50 bytes and releasing the 100 leaves current at 50 and maximum
    // at 150.
    m_maximum = std::max(m_maximum, m_current);
    return block;
}

bool TrackingAllocator::release(void *block, const char *file, int line)
{
    if (!block)
        return true; // deleting a null pointer does nothing, as with plain delete
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_blocks.find(block);
        if (it != m_blocks.end()) {
            m_current -= it->second.size;
            m_blocks.erase(it);
            std::free(block);
            return true;
        }
    }
    // Not ours (or freed twice): freeing it here could only corrupt the heap.
    char message[512];
    std::snprintf(message, sizeof message,
                  "%s(%i) : Warning : deletes memory pointer not allocated with new!\n",
                  file ? file : "?", line);
    // The block stays allocated, the warning goes to the debug output, and false tells the caller.
    debugOutput(message);
    return false;
}

void TrackingAllocator::noteDeleteSite(const char *file, int line)
{
    t_deleteFile = file;
    t_deleteLine = line;
}

void TrackingAllocator::releaseTracked(void *block) noexcept
{
    const char *file = t_deleteFile ? t_deleteFile : "unknown";
    const int line = t_deleteLine;
    t_deleteFile = nullptr;
    t_deleteLine = 0;
    global().release(block, file, line);
}

std::size_t TrackingAllocator::currentBytes() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_current;
}

std::size_t TrackingAllocator::maximumBytes() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_maximum;
}

std::size_t TrackingAllocator::blockCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_blocks.size();
}

QByteArray TrackingAllocator::reportText() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    QByteArray text;
    if (m_blocks.empty()) {
        text += "No memory leaks detected!\n";
    } else {
        text += "Detected memory leaks!\nDumping objects ->\n";
        // Copied and sorted by serial, because the container's order is not the order in which
        // blocks were made.
        std::vector<std::pair<void *, Block>> blocks(m_blocks.begin(), m_blocks.end());
        std::sort(blocks.begin(), blocks.end(),
                  [](const auto &a, const auto &b) { return a.second.serial < b.second.serial; });
        for (const auto &[address, block] : blocks) {
            char line[512];
            // Each leak reads "file(line) : normal block at 0x..., N bytes long", followed by a
            // Data line showing up to 16 of its bytes.
            std::snprintf(line, sizeof line, "%s(%i) : normal block at 0x%08llX, %i bytes long\n Data <",
                          block.file, block.line,
                          static_cast<unsigned long long>(reinterpret_cast<quintptr>(address)),
                          static_cast<int>(block.size));
            text += line;
            text += dataLine(address, block.size);
        }
    }
    char maximum[128];
    // The peak is printed even when nothing leaked.
    std::snprintf(maximum, sizeof maximum, "Maximum free store memory allocated at a time: %lu!\n",
                  static_cast<unsigned long>(m_maximum));
    text += maximum;
    return text;
}

void TrackingAllocator::report() const
{
    debugOutput(reportText());
}

void TrackingAllocator::debugOutput(const QByteArray &text)
{
    QByteArray message = text;
    if (message.endsWith('\n'))
        message.chop(1); // the debug output ends each message with its own line break
    qDebug().noquote() << QString::fromUtf8(message);
}

void TrackingAllocator::reportAtExit()
{
#ifdef DORVANE_TRACK_ALLOCATIONS
    static std::once_flag once;
    // call_once registers the exit handler only once, however many times this is called; without
    // DORVANE_TRACK_ALLOCATIONS nothing is registered.
    std::call_once(once, [] { std::atexit([] { global().report(); }); });
#endif
}
