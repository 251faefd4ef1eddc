#include "record/recorder.h"

#include "record/csv.h"
#include "record/folder.h"
#include "record/login.h"
#include "record/recordfile.h"

#include <QCoreApplication>
#include <QSysInfo>
#include <QThread>

#include <cstdio>

namespace record {

// Lives on the recorder's thread: holds the lines not yet written and tries them all again
// with every new one.
class RecordWriter : public QObject
{
    Q_OBJECT

public:
    RecordWriter(const QString &folder, const QString &baseName) : m_file(folder, baseName) {}

    void setLockTimeout(int milliseconds) { m_file.setLockTimeout(milliseconds); }

    void add(const QByteArray &line)
    {
        m_waiting << line;
        tryWaiting();
    }

    void tryWaiting()
    {
        if (m_waiting.isEmpty())
            return;
        const QString error = m_file.append(m_waiting);
        if (error.isEmpty())
            m_waiting.clear();
        emit attempted(error.isEmpty(), int(m_waiting.size()), error);
    }

signals:
    void attempted(bool written, int waiting, const QString &error);

private:
    RecordFile m_file;
    QByteArrayList m_waiting;
};

Recorder::Recorder(const QString &folder, const QString &login, QObject *parent)
    : QObject(parent), m_folder(folder), m_host(QSysInfo::machineHostName()),
      m_clock([] { return QDateTime::currentDateTime(); }),
      m_errorSink([](const QString &message) {
          std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
          std::fflush(stderr);
      }),
      m_thread(new QThread)
{
    const QString baseName = safeFileName(login.isEmpty() ? currentLogin() : login);
    m_writer = new RecordWriter(folder, baseName);
    m_filePath = RecordFile(folder, baseName).path();
    m_thread->setObjectName(QStringLiteral("verslag"));
    m_writer->moveToThread(m_thread);
    connect(m_writer, &RecordWriter::attempted, this, &Recorder::reportAttempt);
    m_thread->start(QThread::LowPriority);
}

Recorder::~Recorder()
{
    // Behind the lines already handed over, so each gets its try; lines still waiting from
    // earlier failures get a last one.
    QMetaObject::invokeMethod(
        m_writer,
        [writer = m_writer, thread = m_thread] {
            writer->tryWaiting();
            thread->quit();
        },
        Qt::QueuedConnection);
    if (m_thread->wait(3000)) {
        // The writer's last reports are still on their way to this thread: a last try that
        // failed must still say so.
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
        delete m_writer;
        delete m_thread;
        return;
    }
    // A hung share holds the thread; it must not hold up the end of the program, and a
    // running thread may not be destroyed, so both are left to the end of the process.
    if (m_errorSink)
        m_errorSink(QStringLiteral("rekenregen: verslag niet bewaard in %1: de map antwoordt niet; "
                                   "wachtende regels gaan verloren").arg(m_filePath));
}

std::unique_ptr<Recorder> Recorder::fromOption(const QString &folderOption)
{
    const QString folder = recordFolder(folderOption);
    if (folder.isEmpty())
        return nullptr;
    return std::make_unique<Recorder>(folder);
}

void Recorder::setClock(std::function<QDateTime()> clock)
{
    m_clock = std::move(clock);
}

void Recorder::setErrorSink(std::function<void(const QString &)> sink)
{
    m_errorSink = std::move(sink);
}

void Recorder::setLockTimeout(int milliseconds)
{
    QMetaObject::invokeMethod(m_writer, [writer = m_writer, milliseconds] { writer->setLockTimeout(milliseconds); },
                              Qt::QueuedConnection);
}

QByteArray Recorder::line(const QDateTime &when, const QString &caption, int correct, const QString &rating) const
{
    return csv::line({when.date().toString(Qt::ISODate), when.time().toString(QStringLiteral("HH:mm:ss")), m_host,
                      caption.trimmed(), QString::number(correct), rating.trimmed()})
        .toUtf8();
}

void Recorder::drillFinished(const QString &caption, int correct, const QString &rating)
{
    const QByteArray text = line(m_clock(), caption, correct, rating);
    QMetaObject::invokeMethod(m_writer, [writer = m_writer, text] { writer->add(text); }, Qt::QueuedConnection);
}

void Recorder::reportAttempt(bool written, int waiting, const QString &error)
{
    if (!written && m_errorSink) {
        const QString waitingText = waiting == 1
            ? QStringLiteral("de regel wacht op de volgende oefening")
            : QStringLiteral("%1 regels wachten op de volgende oefening").arg(waiting);
        m_errorSink(QStringLiteral("rekenregen: verslag niet bewaard in %1: %2; %3").arg(m_filePath, error, waitingText));
    }
    emit attempted(written, waiting);
}

} // namespace record

#include "recorder.moc"
