#pragma once

#include <QByteArray>

#include <cstddef>
#include <mutex>
#include <cstdlib>
#include <new>
#include <typeinfo>
#include <unordered_map>

// Keeps account of the program's own heap blocks: size and source position of each, the
// current and the highest total. Freeing a block it did not hand out gives a warning on the
// debug output instead of a crash, and at exit it reports the blocks still allocated.
//
// Classes opt in by deriving from Tracked<T>; such objects are then created with
// DORVANE_NEW (recording the source position) or plain new (recording the class name), and
// deleted however they usually are, Qt's parent-child deletion included. Raw buffers use
// DORVANE_ALLOC and DORVANE_FREE. Tracking is active in debug builds
// (DORVANE_TRACK_ALLOCATIONS); elsewhere the hooks compile to plain new, delete, malloc and
// free, and the exit report is not made.
class TrackingAllocator {
public:
    // The program's tracker. It is never destroyed, so objects deleted late still find it.
    static TrackingAllocator &global();

    // A block of size bytes attributed to file(line); file must outlive the tracker
    // (a string literal). Throws std::bad_alloc when memory is exhausted.
    void *allocate(std::size_t size, const char *file, int line);
    // Frees a block handed out here. Anything else is left alone and warned about:
    // "<file>(<line>) : Warning : deletes memory pointer not allocated with new!".
    bool release(void *block, const char *file, int line);

    std::size_t currentBytes() const;
    std::size_t maximumBytes() const;
    std::size_t blockCount() const;

    // "No memory leaks detected!" or the leak dump, then the highest total.
    QByteArray reportText() const;
    void report() const;

    // Reports the global tracker when the program ends (debug builds only).
    static void reportAtExit();

    // The source position that the next delete of a tracked object is attributed to.
    static void noteDeleteSite(const char *file, int line);
    // Frees a tracked object's block at the noted delete site.
    static void releaseTracked(void *block) noexcept;

    static void debugOutput(const QByteArray &text);

private:
    struct Block {
        std::size_t size;
        const char *file;
        int line;
        unsigned long serial;
    };

    mutable std::mutex m_mutex;
    std::unordered_map<void *, Block> m_blocks;
    std::size_t m_current = 0;
    std::size_t m_maximum = 0;
    unsigned long m_serial = 0;
};

// The name of T as a stable C string, for blocks created without a source position.
const char *trackedTypeName(const char *mangled);

#ifdef DORVANE_TRACK_ALLOCATIONS

template <typename T>
class Tracked {
public:
    static void *operator new(std::size_t size) { return allocate(size, nullptr, 0); }
    static void *operator new[](std::size_t size) { return allocate(size, nullptr, 0); }
    static void *operator new(std::size_t size, const char *file, int line)
    {
        return allocate(size, file, line);
    }
    static void *operator new[](std::size_t size, const char *file, int line)
    {
        return allocate(size, file, line);
    }
    // Constructing in place stays possible.
    static void *operator new(std::size_t, void *where) noexcept { return where; }

    static void operator delete(void *block) noexcept { TrackingAllocator::releaseTracked(block); }
    static void operator delete[](void *block) noexcept { TrackingAllocator::releaseTracked(block); }
    // Used when a constructor throws after a positioned new.
    static void operator delete(void *block, const char *, int) noexcept
    {
        TrackingAllocator::releaseTracked(block);
    }
    static void operator delete[](void *block, const char *, int) noexcept
    {
        TrackingAllocator::releaseTracked(block);
    }
    static void operator delete(void *, void *) noexcept {}

private:
    static void *allocate(std::size_t size, const char *file, int line)
    {
        if (!file)
            file = trackedTypeName(typeid(T).name());
        return TrackingAllocator::global().allocate(size, file, line);
    }
};

#define DORVANE_NEW new (__FILE__, __LINE__)
#define DORVANE_DELETE(p) (TrackingAllocator::noteDeleteSite(__FILE__, __LINE__), delete (p))
#define DORVANE_ALLOC(size) TrackingAllocator::global().allocate((size), __FILE__, __LINE__)
#define DORVANE_FREE(p) TrackingAllocator::global().release((p), __FILE__, __LINE__)

#else

template <typename T>
class Tracked {
};

#define DORVANE_NEW new
#define DORVANE_DELETE(p) (delete (p))
#define DORVANE_ALLOC(size) std::malloc(size)
#define DORVANE_FREE(p) std::free(p)

#endif
