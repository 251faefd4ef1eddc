#include "record/recorder.h"

#include "record/csv.h"
#include "record/folder.h"
#include "record/login.h"
#include "record/queue.h"
#include "record/recordfile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QStringList>
#include <QSysInfo>
#include <QThread>

#include <atomic>
#include <cstdio>

namespace record {

// Lives on the recorder's thread: hands the queue's lines to the child's file, and the lines
// that the queue did not take straight to the file.
class RecordWriter : public QObject
{
    Q_OBJECT

public:
    RecordWriter(const QString &folder, const QString &baseName, const QString &stateFolder, const QString &computer)
        : m_file(folder, baseName), m_queue(stateFolder, computer)
    {
    }

    // Lines the state folder did not take: only this thread holds them from now on.
    void keep(const QByteArrayList &lines)
    {
        m_memory += lines;
        m_inMemory = int(m_memory.size());
    }

    void deliver()
    {
        // The state folder may take them again (a full disk got room): on the disk first.
        while (!m_memory.isEmpty() && !m_direct.busy && m_queue.isOpen() && m_queue.add(m_memory.first()).isEmpty())
            m_memory.removeFirst();
        QString error = m_queue.isOpen() ? m_queue.deliver(m_file) : QString();
        const QString memoryError = writeMemory();
        if (error.isEmpty())
            error = memoryError;
        m_inMemory = int(m_memory.size());
        emit attempted(error.isEmpty() && m_memory.isEmpty(), m_queue.waiting(), int(m_memory.size()), error,
                       m_file.path());
    }

    // Any thread: the lines that only memory holds.
    int inMemory() const { return m_inMemory; }

signals:
    void attempted(bool written, int queued, int inMemory, const QString &error, const QString &path);

private:
    // The lines in memory to the file in one write, forgotten only once they are there; a
    // write that failed is looked up first, as the queue does, so that none goes twice.
    QString writeMemory()
    {
        if (m_direct.busy) {
            QString error;
            switch (lookUpWrite(m_direct.folder, m_direct.name, m_direct.offset, m_direct.length, m_direct.hash,
                                &error)) {
            case EarlierWrite::Whole:
                m_memory.remove(0, m_direct.lines);
                break;
            case EarlierWrite::Absent:
                break;
            case EarlierWrite::Unknown:
                return error;
            }
            m_direct.busy = false;
        }
        if (m_memory.isEmpty())
            return QString();
        QString error = m_file.open();
        if (!error.isEmpty())
            return error;
        const QByteArray data = m_file.bytesFor(m_memory);
        const qint64 offset = m_file.size();
        if (offset < 0) {
            m_file.close();
            return QStringLiteral("de grootte van %1 is niet te lezen").arg(m_file.path());
        }
        m_direct = {true,           m_file.folder(), m_file.fileName(), offset, data.size(),
                    QCryptographicHash::hash(data, QCryptographicHash::Sha256), int(m_memory.size())};
        error = m_file.write(data);
        m_file.close();
        if (!error.isEmpty())
            return error;
        m_memory.remove(0, m_direct.lines);
        m_direct.busy = false;
        return QString();
    }

    // The last write of lines in memory, while it is not known whether they are in the file.
    struct DirectWrite
    {
        bool busy = false;
        QString folder;
        QString name;
        qint64 offset = 0;
        qint64 length = 0;
        QByteArray hash;
        qsizetype lines = 0; // the first lines of m_memory
    };

    RecordFile m_file;
    LocalQueue m_queue;
    QByteArrayList m_memory;
    DirectWrite m_direct;
    std::atomic<int> m_inMemory{0};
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
    QMetaObject::invokeMethod(
        m_writer,
        [writer = m_writer, thread = m_thread] {
            writer->deliver();
            thread->quit();
        },
        Qt::QueuedConnection);
    int lost = 0;
    if (m_thread->wait(m_endWait)) {
        // The writer's last reports are still on their way to this thread: a last try that
        // failed must still say so.
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
        lost = m_writer->inMemory();
        delete m_writer;
        delete m_thread;
    } else {
        // A hung share holds the thread; it must not hold up the end of the program, and a
        // running thread may not be destroyed, so both are left to the end of the process.
        lost = m_writer->inMemory();
        m_errorSink(QStringLiteral("rekenregen: verslag niet afgeleverd in %1: de map antwoordt niet; "
                                   "de regels wachten in %2 tot de volgende start")
                        .arg(m_filePath, queuePath()));
    }
    if (lost > 0)
        m_errorSink(lost == 1 ? QStringLiteral("rekenregen: verslag niet bewaard: 1 regel gaat verloren")
                              : QStringLiteral("rekenregen: verslag niet bewaard: %1 regels gaan verloren").arg(lost));
}

std::unique_ptr<Recorder> Recorder::fromOption(const QString &folderOption, const ConfigPaths &paths)
{
    const FolderChoice choice = chooseRecordFolder(folderOption, paths);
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

void Recorder::deliverLater()
{
    QMetaObject::invokeMethod(m_writer, &RecordWriter::deliver, Qt::QueuedConnection);
}

void Recorder::drillFinished(const QString &caption, int correct, const QString &rating)
{
    // On this computer's disk before anything else: the share may be gone, the program may end.
    const QByteArray drill = line(m_clock(), caption, correct, rating);
    const QString error = m_queue->add(drill);
    if (!error.isEmpty()) {
        // A full or read-only home folder: the writer takes the line straight to the file.
        m_errorSink(QStringLiteral("rekenregen: verslag niet bewaard in %1: %2; de regel gaat rechtstreeks naar %3")
                        .arg(queuePath(), error, m_filePath));
        QMetaObject::invokeMethod(
            m_writer, [writer = m_writer, drill] { writer->keep({drill}); }, Qt::QueuedConnection);
    }
    deliverLater();
}

QString Recorder::inMemoryText(int lines) const
{
    return lines == 1 ? QStringLiteral("1 regel wacht in het geheugen op de volgende oefening")
                      : QStringLiteral("%1 regels wachten in het geheugen op de volgende oefening").arg(lines);
}

void Recorder::reportAttempt(bool written, int queued, int inMemory, const QString &error, const QString &path)
{
    if (!written && m_errorSink) {
        QStringList waiting;
        if (queued > 0 || inMemory == 0)
            waiting << (queued == 1
                            ? QStringLiteral("1 regel wacht in %1 op de volgende oefening of start").arg(queuePath())
                            : QStringLiteral("%1 regels wachten in %2 op de volgende oefening of start")
                                  .arg(queued)
                                  .arg(queuePath()));
        if (inMemory > 0)
            waiting << inMemoryText(inMemory);
        m_errorSink(QStringLiteral("rekenregen: verslag niet afgeleverd in %1: %2; %3")
                        .arg(path, error, waiting.join(QStringLiteral(", en "))));
    }
    emit attempted(written, queued + inMemory);
}

} // namespace record

#include "recorder.moc"
