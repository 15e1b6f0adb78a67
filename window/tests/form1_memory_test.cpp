// Failure after failure, the window keeps one message box and the memory it holds stays put.
// Also run on an X server, where every new top-level window would cost memory that is never
// given back.
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "form1_suite.h"

namespace {

// The memory the program holds: with the GNU C library, the bytes its allocator has handed out
// and not had back, in every arena and in blocks of their own (mallinfo2), which is what a box
// or window made for each failure would leave behind. The process's resident size would also
// count what the allocator keeps after a free, and under qemu-user it is the emulator's own:
// there its translated code grows it by megabytes as the program first runs a path.
// Elsewhere on Linux, the resident size is what there is.
qint64 HeldBytes() {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    const struct mallinfo2 info = mallinfo2();
    return static_cast<qint64>(info.uordblks + info.hblkhd);
#else
    QFile statm("/proc/self/statm");
    if (!statm.open(QIODevice::ReadOnly)) return -1;
    return statm.readAll().split(' ').value(1).toLongLong() * 4096;
#endif
}

}  // namespace

class Form1MemoryTest : public QObject, Form1Suite {
    Q_OBJECT

private slots:
    void initTestCase() { PrepareAsTheProgram(); }
    void init() { QVERIFY(OpenForm()); }
    void cleanup() { form_.reset(); }

    void oneMessageBoxServesEveryFailure();
};

void Form1MemoryTest::oneMessageBoxServesEveryFailure() {
    Type("Y2_txt", "0");
    const auto fail = [this] {
        Find<QPushButton>("Delta")->click();
        QVERIFY(Message()->isVisible());
        QTest::keyClick(Message(), Qt::Key_Return);
        QVERIFY(!Message()->isVisible());
        // What the windowing system sends back is handled, as the event loop would.
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    fail();
    const auto windows = QApplication::topLevelWidgets().size();
    const qint64 after_first = HeldBytes();
    // The memory held is read on Linux; elsewhere a few rounds show that the box is reused.
#ifdef Q_OS_LINUX
    constexpr int kRounds = 2000;
#else
    constexpr int kRounds = 20;
#endif
    for (int k = 0; k < kRounds; ++k) fail();
    QCOMPARE(form_->findChildren<QMessageBox*>().size(), 1);
    QCOMPARE(QApplication::topLevelWidgets().size(), windows);
#ifdef __SANITIZE_ADDRESS__
    QSKIP("AddressSanitizer has an allocator of its own, which holds freed memory back");
#endif
#ifndef Q_OS_LINUX
    QSKIP("the memory held is read on Linux alone");
#endif
    // Qt's own bookkeeping of each window activation (under 200 bytes a round) stays far below.
    const qint64 grown = HeldBytes() - after_first;
    QVERIFY2(grown < 1024 * 1024, qPrintable(QString("grew by %1 bytes").arg(grown)));
}

QTEST_MAIN(Form1MemoryTest)
#include "form1_memory_test.moc"
