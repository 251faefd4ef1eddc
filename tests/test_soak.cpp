// A long afternoon in one process: 10 000 drills through every exercise window, played through
// the object tree, with the heap and the resident memory read before and after. Set
// REKENREGEN_SOAK_DRILLS to play another number.

#include "testsupport.h"

#include "drill/exercisecounter.h"
#include "drill/exercisewindow.h"
#include "kinds/catalogue.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>

#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's own count of the bytes it has handed out and not taken back.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

FormRegistry &registry()
{
    return testsupport::registry();
}

qint64 residentKb()
{
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : file.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// The bytes the program holds on the heap. Under AddressSanitizer malloc's own statistics
// stay at zero, since the sanitizer's allocator serves every request; ask that one.
qint64 heapInUseKb()
{
#if defined(__SANITIZE_ADDRESS__)
    return qint64(__sanitizer_get_current_allocated_bytes()) / 1024;
#else
    return qint64(mallinfo2().uordblks) / 1024;
#endif
}

// One drill as the child plays it: start, three answers typed, the minute ticked away, stop.
void playDrill(const QString &name)
{
    ExerciseWindow *w = testsupport::openExercise(testsupport::windowNamed(name));
    testsupport::invoke(w, "cmdStart_Click");
    for (int answer = 0; answer < 3; ++answer) {
        for (int fall = 0; fall < 5; ++fall)
            testsupport::invoke(w, "tmrval_Timer");
        QTest::keyClicks(w->controls().txtAntwoord, QString::number(w->problem().answer));
    }
    for (int second = 0; second < 61; ++second)
        testsupport::invoke(w, "Tmrchrono_Timer");
    testsupport::invoke(w, "Timer1_Timer");
    testsupport::invoke(w, "Cmdstop_Click");
    QCoreApplication::processEvents();
}

} // namespace

class TestSoak : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { testsupport::startProgram(); }
    void cleanupTestCase() { testsupport::endProgram(); }

    void thousandsOfDrillsDoNotGrowMemory()
    {
        bool ok = false;
        int drills = qEnvironmentVariableIntValue("REKENREGEN_SOAK_DRILLS", &ok);
        if (!ok || drills <= 0)
            drills = 10000;
        testsupport::invoke(testsupport::form(forms::mainWindow), "aftrek2_Click");
        QStringList windows;
        for (const kinds::ExerciseKind &kind : kinds::catalogue())
            windows << kind.window.name();

        // Every window once, so that what is loaded once is loaded before the first reading.
        for (const QString &name : windows)
            playDrill(name);
        const qint64 heapBefore = heapInUseKb();
        const qint64 residentBefore = residentKb();

        for (int i = 0; i < drills; ++i)
            playDrill(windows.at(i % windows.size()));
        malloc_trim(0);
        const qint64 heapAfter = heapInUseKb();
        const qint64 residentAfter = residentKb();
        qInfo("soak: %d drills; heap in use %lld kB before, %lld kB after; resident %lld kB before, %lld kB after",
              drills, heapBefore, heapAfter, residentBefore, residentAfter);

        QCOMPARE(testsupport::form(forms::choice)->findChild<QLabel *>(QStringLiteral("lblgemaakt"))->text(), QString::number(qMin(32767, 3 * (drills + int(windows.size())))));
        QVERIFY2(heapBefore > 0, "the heap reading measures nothing");
        // A leak of even 100 bytes a drill would show as a megabyte here; the rest is noise.
        QVERIFY2(heapAfter - heapBefore < 1024, "the heap grew over the drills");
    }
};

QTEST_MAIN(TestSoak)
#include "test_soak.moc"
