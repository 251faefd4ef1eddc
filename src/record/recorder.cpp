#include "record/recorder.h"

#include "record/csv.h"
#include "record/folder.h"
#include "record/login.h"
#include "record/queue.h"
#include "record/recordfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QSysInfo>
#include <QThread>

#include <cstdio>

namespace record {

// Lives on the recorder's thread: hands the queue's lines to the child's file.
class RecordWriter : public QObject
{
    Q_OBJECT

public:
    RecordWriter(const QString &folder, const QString &baseName, const QString &stateFolder, const QString &computer)
        : m_file(folder, baseName), m_queue(stateFolder, computer)
    {
    }

    void deliver()
    {
        const QString error = m_queue.deliver(m_file);
        emit attempted(error.isEmpty(), m_queue.waiting(), error, m_file.path());
    }

signals:
    void attempted(bool written, int waiting, const QString &error, const QString &path);

private:
    RecordFile m_file;
    LocalQueue m_queue;
};

namespace {

QString ownBaseName(const QString &login, const QString &host)
{
    return safeFileName(login.isEmpty() ? currentLogin() : login) + u'@' + safeFileName(host);
}

void toStandardError(const QString &message)
{
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    std::fflush(stderr);
}

} // namespace

QString Recorder::defaultStateFolder()
{
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (!QDir::isAbsolutePath(base))
        base = QDir::home().filePath(QStringLiteral(".local/state"));
    return QDir(base).filePath(QStringLiteral("rekenregen"));
}

Recorder::Recorder(const QString &folder, const QString &login, const QString &stateFolder, QObject *parent)
    : QObject(parent), m_folder(folder), m_host(QSysInfo::machineHostName()),
      m_clock([] { return QDateTime::currentDateTime(); }), m_errorSink(toStandardError), m_thread(new QThread)
{
    const QString baseName = ownBaseName(login, m_host);
    const QString state = stateFolder.isEmpty() ? defaultStateFolder() : stateFolder;
    m_filePath = QDir(folder).filePath(baseName + QStringLiteral(".csv"));
    m_queue = std::make_unique<LocalQueue>(state, safeFileName(m_host));
    m_writer = new RecordWriter(folder, baseName, state, safeFileName(m_host));
    m_thread->setObjectName(QStringLiteral("verslag"));
    m_writer->moveToThread(m_thread);
    connect(m_writer, &RecordWriter::attempted, this, &Recorder::reportAttempt);
    m_thread->start(QThread::LowPriority);
    // Lines of an earlier run that did not reach the folder then (counted here, before this
    // run adds any).
    if (m_queue->waiting() > 0)
        deliverLater();
}

Recorder::~Recorder()
{
    keepUnsaved();
    QMetaObject::invokeMethod(
        m_writer,
        [writer = m_writer, thread = m_thread] {
            writer->deliver();
            thread->quit();
        },
        Qt::QueuedConnection);
    if (m_thread->wait(m_endWait)) {
        // The writer's last reports are still on their way to this thread: a last try that
        // failed must still say so.
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
        delete m_writer;
        delete m_thread;
    } else {
        // A hung share holds the thread; it must not hold up the end of the program, and a
        // running thread may not be destroyed, so both are left to the end of the process.
        m_errorSink(QStringLiteral("rekenregen: verslag niet afgeleverd in %1: de map antwoordt niet; "
                                   "de regels wachten in %2 tot de volgende start")
                        .arg(m_filePath, queuePath()));
    }
    if (!m_unsaved.isEmpty())
        m_errorSink(QStringLiteral("rekenregen: verslag niet bewaard: %1 regels gaan verloren").arg(m_unsaved.size()));
}

std::unique_ptr<Recorder> Recorder::fromOption(const QString &folderOption)
{
    const FolderChoice choice = chooseRecordFolder(folderOption);
    if (choice.optionIgnored)
        toStandardError(QStringLiteral("rekenregen: --verslag %1 genegeerd: de school legt de map vast (%2)")
                            .arg(folderOption, choice.folder));
    if (choice.folder.isEmpty())
        return nullptr;
    return std::make_unique<Recorder>(choice.folder);
}

QString Recorder::queuePath() const
{
    return m_queue->path();
}

void Recorder::setClock(std::function<QDateTime()> clock)
{
    m_clock = std::move(clock);
}

void Recorder::setErrorSink(std::function<void(const QString &)> sink)
{
    m_errorSink = std::move(sink);
}

QByteArray Recorder::line(const QDateTime &when, const QString &caption, int correct, const QString &rating) const
{
    return csv::line({when.date().toString(Qt::ISODate), when.time().toString(QStringLiteral("HH:mm:ss")), m_host,
                      caption.trimmed(), QString::number(correct), rating.trimmed()})
        .toUtf8();
}

void Recorder::keepUnsaved()
{
    while (!m_unsaved.isEmpty()) {
        const QString error = m_queue->add(m_unsaved.first());
        if (!error.isEmpty()) {
            m_errorSink(QStringLiteral("rekenregen: verslag niet bewaard in %1: %2; %3 regels wachten in het geheugen")
                            .arg(queuePath(), error)
                            .arg(m_unsaved.size()));
            return;
        }
        m_unsaved.removeFirst();
    }
}

void Recorder::deliverLater()
{
    QMetaObject::invokeMethod(m_writer, &RecordWriter::deliver, Qt::QueuedConnection);
}

void Recorder::drillFinished(const QString &caption, int correct, const QString &rating)
{
    // On this computer's disk before anything else: the share may be gone, the program may end.
    m_unsaved << line(m_clock(), caption, correct, rating);
    keepUnsaved();
    deliverLater();
}

void Recorder::reportAttempt(bool written, int waiting, const QString &error, const QString &path)
{
    if (!written && m_errorSink) {
        const QString waitingText = waiting == 1
            ? QStringLiteral("1 regel wacht in %1 op de volgende oefening of start").arg(queuePath())
            : QStringLiteral("%1 regels wachten in %2 op de volgende oefening of start").arg(waiting).arg(queuePath());
        m_errorSink(QStringLiteral("rekenregen: verslag niet afgeleverd in %1: %2; %3").arg(path, error, waitingText));
    }
    emit attempted(written, waiting);
}

} // namespace record

#include "recorder.moc"
