/*
 * Tests TrackingAllocator. It records each block with its size, file and line, keeps current and
 * peak byte totals, warns when asked to release a pointer it does not hold, and produces a leak
 * report. Local instances are tested directly. In builds with DORVANE_TRACK_ALLOCATIONS defined,
 * classes deriving from Tracked<T> and the DORVANE_NEW, DORVANE_DELETE, DORVANE_ALLOC and
 * DORVANE_FREE macros go through the global tracker, and reportAtExit prints the report when the
 * process ends. Debug output is checked by swapping in a Qt message handler.
 */
#include "TrackingAllocator.h"

#include <QWidget>

#include <cstring>

#include <gtest/gtest.h>

namespace {

// Collects what goes to the debug output while it lives.
class DebugCapture {
public:
    // s_lines is static and outlives each capture, so it is emptied before the handler is
    // installed.
    DebugCapture() { s_lines.clear(); m_previous = qInstallMessageHandler(&DebugCapture::handle); }
    // Restoring the previous handler stops capturing when the object goes out of scope.
    ~DebugCapture() { qInstallMessageHandler(m_previous); }
    static QStringList lines() { return s_lines; }

private:
    static void handle(QtMsgType, const QMessageLogContext &, const QString &text) { s_lines << text; }
    // Static, because a Qt message handler is a plain function pointer with no object to hold the
    // lines.
    static inline QStringList s_lines;
    QtMessageHandler m_previous = nullptr;
};

class Probe : public Tracked<Probe> {
public:
    // The payload gives Probe a known size. The exit report below expects 40 bytes for one Probe.
    char payload[40] = {};
};

// Derives from both classes so that Qt's deletion of child widgets goes through Tracked's
// operators.
class TrackedWidget : public QWidget, public Tracked<TrackedWidget> {
public:
    using QWidget::QWidget;
};

bool trackingActive()
{
#ifdef DORVANE_TRACK_ALLOCATIONS
    return true;
#else
    return false;
#endif
}

} // namespace

TEST(TrackingAllocator, CountsCurrentAndHighestTotals)
{
    TrackingAllocator tracker;
    void *a = tracker.allocate(100, "a.cpp", 1);
    void *b = tracker.allocate(50, "b.cpp", 2);
    // 100 + 50 = 150 bytes are live.
    EXPECT_EQ(tracker.currentBytes(), 150u);
    EXPECT_TRUE(tracker.release(a, "a.cpp", 3));
    void *c = tracker.allocate(30, "c.cpp", 4);
    // After releasing a, 150 - 100 + 30 = 80 bytes are live, while the peak stays at 150.
    EXPECT_EQ(tracker.currentBytes(), 80u);
    EXPECT_EQ(tracker.maximumBytes(), 150u) << "the highest total stays";
    EXPECT_EQ(tracker.blockCount(), 2u);
    tracker.release(b, "b.cpp", 5);
    tracker.release(c, "c.cpp", 6);
    EXPECT_EQ(tracker.currentBytes(), 0u);
    EXPECT_EQ(tracker.reportText(),
              "No memory leaks detected!\nMaximum free store memory allocated at a time: 150!\n");
}

TEST(TrackingAllocator, ReportDumpsEveryLeakedBlockInOrder)
{
    TrackingAllocator tracker;
    char *first = static_cast<char *>(tracker.allocate(6, "forms/FormView.cpp", 120));
    std::memcpy(first, "Hello", 6);
    void *freed = tracker.allocate(1000, "x.cpp", 1);
    char *second = static_cast<char *>(tracker.allocate(20, "db/Recordset.cpp", 77));
    for (int i = 0; i < 20; ++i)
        second[i] = char('A' + i);
    tracker.release(freed, "x.cpp", 2);

    char firstAddress[32], secondAddress[32];
    std::snprintf(firstAddress, sizeof firstAddress, "0x%08llX", static_cast<unsigned long long>(quintptr(first)));
    std::snprintf(secondAddress, sizeof secondAddress, "0x%08llX", static_cast<unsigned long long>(quintptr(second)));
    // Each leak gives file(line), the address as 0x plus at least eight upper-case hex digits, and
    // the size. A Data line then shows up to 16 bytes, first as characters with the final zero
    // shown as a space, then in hex. The peak of 1026 is 6 + 1000 + 20, all live at once before
    // freed was released.
    const QByteArray expected = QByteArray("Detected memory leaks!\nDumping objects ->\n")
        + "forms/FormView.cpp(120) : normal block at " + firstAddress + ", 6 bytes long\n"
        + " Data <Hello > 48 65 6C 6C 6F 00\n"
        + "db/Recordset.cpp(77) : normal block at " + secondAddress + ", 20 bytes long\n"
        + " Data <ABCDEFGHIJKLMNOP> 41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50\n"
        + "Maximum free store memory allocated at a time: 1026!\n";
    EXPECT_EQ(tracker.reportText(), expected);

    DebugCapture capture;
    tracker.report();
    // report() sends the whole text as one debug message without its final newline.
    EXPECT_EQ(DebugCapture::lines(), QStringList{QString::fromLatin1(expected.chopped(1))});
    tracker.release(first, "", 0);
    tracker.release(second, "", 0);
}

TEST(TrackingAllocator, ForeignOrTwiceFreedPointerIsWarnedAboutAndLeftAlone)
{
    TrackingAllocator tracker;
    int onTheStack = 0;
    void *block = tracker.allocate(8, "a.cpp", 1);
    ASSERT_TRUE(tracker.release(block, "a.cpp", 2));
    DebugCapture capture;
    // A stack address was never allocated, so release returns false and warns with the caller's
    // file and line.
    EXPECT_FALSE(tracker.release(&onTheStack, "grid/CGridCtrl.cpp", 415));
    // The second release of the same block gets the same warning and does not subtract its size
    // again, so currentBytes stays 0.
    EXPECT_FALSE(tracker.release(block, "a.cpp", 3));
    // A null pointer counts as a success and produces no warning.
    EXPECT_TRUE(tracker.release(nullptr, "a.cpp", 4)) << "null is fine, as with delete";
    EXPECT_EQ(DebugCapture::lines(),
              (QStringList{"grid/CGridCtrl.cpp(415) : Warning : deletes memory pointer not allocated with new!",
                           "a.cpp(3) : Warning : deletes memory pointer not allocated with new!"}));
    EXPECT_EQ(tracker.currentBytes(), 0u);
    EXPECT_EQ(tracker.maximumBytes(), 8u);
}

TEST(TrackingAllocator, TrackedClassesGoThroughTheGlobalTracker)
{
    if (!trackingActive())
        GTEST_SKIP() << "tracking is compiled in debug builds only";
    TrackingAllocator &tracker = TrackingAllocator::global();
    // A baseline is taken because the global tracker may already hold blocks from other code.
    const std::size_t before = tracker.currentBytes();

    Probe *positioned = DORVANE_NEW Probe;
    Probe *plain = new Probe;
    Probe *array = DORVANE_NEW Probe[3];
    // Five Probes are allocated (1 + 1 + 3). The check uses EXPECT_GE because an array new may
    // request more than its elements' size.
    EXPECT_GE(tracker.currentBytes(), before + 5 * sizeof(Probe));
    const QByteArray report = tracker.reportText();
    EXPECT_TRUE(report.contains("TrackingAllocatorTest.cpp(")) << report.constData();
    EXPECT_TRUE(report.contains("Probe(0) : normal block at")) << "plain new names the class";

    DORVANE_DELETE(positioned);
    delete plain;
    delete[] array;
    EXPECT_EQ(tracker.currentBytes(), before);

    // Qt's own deletion of children goes back through the tracker too.
    auto *parent = DORVANE_NEW TrackedWidget;
    // The children are owned by parent and are not kept in a variable.
    DORVANE_NEW TrackedWidget(parent);
    new TrackedWidget(parent);
    EXPECT_GT(tracker.currentBytes(), before);
    // Deleting parent deletes both tracked children through Qt, so the total returns to the
    // baseline.
    delete parent;
    EXPECT_EQ(tracker.currentBytes(), before);

    void *buffer = DORVANE_ALLOC(64);
    EXPECT_EQ(tracker.currentBytes(), before + 64);
    DORVANE_FREE(buffer);
    EXPECT_EQ(tracker.currentBytes(), before);
}

TEST(TrackingAllocator, DoubleDeleteNamesTheDeleteSite)
{
    if (!trackingActive())
        GTEST_SKIP() << "tracking is compiled in debug builds only";
    void *block = DORVANE_ALLOC(4);
    DORVANE_FREE(block);
    DebugCapture capture;
    // __LINE__ + 1 is the line of the second DORVANE_FREE, so the warning must carry the site of
    // the call.
    const int line = __LINE__ + 1;
    DORVANE_FREE(block);
    ASSERT_EQ(DebugCapture::lines().size(), 1);
    EXPECT_TRUE(DebugCapture::lines()[0].endsWith(
        QString("TrackingAllocatorTest.cpp(%1) : Warning : deletes memory pointer not allocated with new!").arg(line)))
        << DebugCapture::lines()[0].toStdString();
}

TEST(TrackingAllocatorDeathTest, ReportsLeaksWhenTheProgramEnds)
{
    if (!trackingActive())
        GTEST_SKIP() << "tracking is compiled in debug builds only";
    // The threadsafe style runs the death-test child by re-executing the test binary.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child registers the exit report, leaks one Probe and exits normally, and the pattern
    // must match the report on stderr.
    EXPECT_EXIT(
        {
            TrackingAllocator::reportAtExit();
            new Probe; // never deleted
            std::exit(0);
        },
        ::testing::ExitedWithCode(0),
        "Detected memory leaks!\nDumping objects ->\n.*Probe\\(0\\) : normal block at 0x[0-9A-F]+, 40 bytes long\n"
        " Data <.*\nMaximum free store memory allocated at a time: [0-9]+!");
    // The Probe is deleted immediately, so the exit report must say that no leaks were found.
    EXPECT_EXIT(
        {
            TrackingAllocator::reportAtExit();
            delete new Probe;
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "No memory leaks detected!\nMaximum free store memory allocated at a time: [0-9]+!");
}
