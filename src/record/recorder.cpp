#include "record/recorder.h"

#include "record/apart.h"
#include "record/csv.h"
#include "record/delivery.h"
#include "school/folder.h"
#include "record/login.h"
#include "record/queue.h"
#include "record/recordfile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QStringList>
#include <QSysInfo>
#include <QThread>

#include <atomic>
#include <optional>
#include <cstdio>

namespace record {

// Lives on the recorder's thread: hands the queue's lines to the child's file, and the lines
// that the queue did not take straight to the file. Each try runs in a process of its own, so
// that a share that hangs never holds the program's end; that process takes the writer's
// state with it and gives it back.
class RecordWriter : public QObject
{
    Q_OBJECT

public:
    RecordWriter(const QString &folder, const QString &baseName, FolderKind kind, const QString &stateFolder,
                 const QString &computer)
        : m_file(folder, baseName, kind), m_queue(stateFolder, computer)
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
        Report report;
        const Result<QByteArray> answer =
            apart::run([this] { return stateAfter(deliverHere()); }, {m_queue.descriptor()});
        if (!answer.ok() || !takeState(answer.value(), &report))
            report = {false, m_queue.waiting(), answer.ok() ? QStringLiteral("het afleveren gaf een onleesbaar antwoord")
                                                            : answer.reason()};
        m_inMemory = int(m_memory.size());
        if (m_file.keepsNoOwners() && !m_toldNoOwners) {
            m_toldNoOwners = true;
            emit noOwners(m_file.folder());
        }
        emit attempted(report.written, report.queued, int(m_memory.size()), report.error, m_file.path());
    }

    // Any thread: the lines that only memory holds.
    int inMemory() const { return m_inMemory; }

signals:
    void attempted(bool written, int queued, int inMemory, const QString &error, const QString &path);
    void noOwners(const QString &folder);

private:
    // What one try did.
    struct Report
    {
        bool written = false; // every line is in the record
        int queued = 0;       // lines waiting in the queue
        QString error;
    };

    Report deliverHere()
    {
        // The state folder may take them again (a full disk got room): on the disk first.
        while (!m_memory.isEmpty() && !m_direct && m_queue.isOpen() && m_queue.add(m_memory.first()).ok())
            m_memory.removeFirst();
        // One write to the child's file not yet confirmed, whoever made it: this process's own
        // is settled first, and while it is not, nothing is written.
        const Step settled = settleDirect();
        const Step queued = !settled.ok() ? settled : m_queue.isOpen() ? m_queue.deliver(m_file) : Step::done();
        const Step direct = settled.ok() ? writeMemory() : Step::done();
        return {queued.ok() && direct.ok() && m_memory.isEmpty(), m_queue.waiting(),
                !queued.ok() ? queued.reason() : direct.reason()};
    }

    // The writer's state after a try, and the try's report, as the process apart sends them.
    QByteArray stateAfter(const Report &report) const
    {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        const RecordFile::Learned learned = m_file.learned();
        out << report.written << qint32(report.queued) << report.error << m_memory << m_direct.has_value();
        if (m_direct)
            out << m_direct->folder << m_direct->fileName << m_direct->offset << m_direct->length << m_direct->sha256
                << m_direct->covers;
        out << m_queue.holding() << learned.fileName << learned.noOwners << learned.shownOwner.has_value()
            << quint32(learned.shownOwner.value_or(0));
        return bytes;
    }

    bool takeState(const QByteArray &bytes, Report *report)
    {
        QDataStream in(bytes);
        qint32 queued = 0;
        QByteArrayList memory;
        bool hasDirect = false;
        UnconfirmedWrite direct;
        in >> report->written >> queued >> report->error >> memory >> hasDirect;
        if (hasDirect)
            in >> direct.folder >> direct.fileName >> direct.offset >> direct.length >> direct.sha256 >> direct.covers;
        bool held = false;
        bool ownerKnown = false;
        quint32 owner = 0;
        RecordFile::Learned learned;
        in >> held >> learned.fileName >> learned.noOwners >> ownerKnown >> owner;
        if (in.status() != QDataStream::Ok || !in.atEnd())
            return false;
        report->queued = queued;
        m_memory = memory;
        m_direct = hasDirect ? std::optional<UnconfirmedWrite>(direct) : std::nullopt;
        m_queue.assumeHolding(held);
        if (ownerKnown)
            learned.shownOwner = uid_t(owner);
        m_file.learn(learned);
        return true;
    }

    // A write of lines in memory whose outcome was not seen is looked up, as the queue does
    // with its own, so that none goes twice; until then the child's programs on this computer
    // keep off the file.
    Step settleDirect()
    {
        if (!m_direct)
            return Step::done();
        const Result<Found> found = lookUp(*m_direct, m_file.kind());
        if (!found.ok())
            return found.step();
        if (found.value() == Found::Whole)
            m_memory.remove(0, m_direct->covers);
        m_direct.reset();
        m_queue.release();
        return Step::done();
    }

    // The lines in memory to the file in one write, forgotten only once they are there, and
    // never after a write of the queue that is not settled.
    Step writeMemory()
    {
        if (m_memory.isEmpty())
            return Step::done();
        const Result<bool> queueBusy = m_queue.unsettled();
        if (!queueBusy.ok())
            return queueBusy.step();
        if (queueBusy.value())
            return Step::failed(QStringLiteral("een vorig schrijven uit de wachtrij naar %1 is nog niet bevestigd")
                                    .arg(m_file.path()));
        const Step turn = m_queue.hold();
        if (!turn.ok())
            return turn;
        const Step opened = m_file.open();
        if (!opened.ok()) {
            m_queue.release();
            return opened;
        }
        const Step written = writeNoted(m_file, m_file.bytesFor(m_memory), m_memory.size(),
                                        [this](const UnconfirmedWrite &write) {
                                            m_direct = write;
                                            return Step::done();
                                        });
        m_file.close();
        if (!written.ok()) {
            // A write that was noted may have reached the file: the turn is kept until it is
            // settled. One that was not noted never started.
            if (!m_direct)
                m_queue.release();
            return written;
        }
        m_memory.remove(0, m_direct->covers);
        m_direct.reset();
        m_queue.release();
        return Step::done();
    }

    RecordFile m_file;
    LocalQueue m_queue;
    QByteArrayList m_memory;
    // The last write of lines in memory while its outcome is not known; it covers the first
    // lines of m_memory.
    std::optional<UnconfirmedWrite> m_direct;
    std::atomic<int> m_inMemory{0};
    bool m_toldNoOwners = false;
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

Recorder::Recorder(const QString &folder, const QString &login, const QString &stateFolder, FolderKind kind,
                   QObject *parent)
    : QObject(parent), m_folder(folder), m_host(QSysInfo::machineHostName()),
      m_clock([] { return QDateTime::currentDateTime(); }), m_errorSink(toStandardError), m_thread(new QThread)
{
    const QString baseName = ownBaseName(login, m_host);
    const QString state = stateFolder.isEmpty() ? defaultStateFolder() : stateFolder;
    m_filePath = QDir(folder).filePath(baseName + QStringLiteral(".csv"));
    m_queue = std::make_unique<LocalQueue>(state, safeFileName(m_host));
    m_writer = new RecordWriter(folder, baseName, kind, state, safeFileName(m_host));
    m_thread->setObjectName(QStringLiteral("verslag"));
    m_writer->moveToThread(m_thread);
    connect(m_writer, &RecordWriter::attempted, this, &Recorder::reportAttempt);
    connect(m_writer, &RecordWriter::noOwners, this, [this](const QString &where) {
        m_errorSink(QStringLiteral("rekenregen: de map %1 toont elk bestand als van één account: het programma kan de "
                                   "eigenaars niet nagaan, dus alleen de server beschermt het verslag "
                                   "(elke gebruiker zijn eigen bestanden, de leerlingen zonder leesrecht)")
                        .arg(where));
    });
    m_thread->start(QThread::LowPriority);
    // Lines of an earlier run that did not reach the folder then (counted here, before this
    // run adds any).
    if (m_queue->waiting() != 0)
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
        // running thread may not be destroyed, so both are left to the end of the process, or
        // go once the thread ends while this thread still handles events.
        QObject::connect(m_thread, &QThread::finished, m_thread, [writer = m_writer, thread = m_thread] {
            delete writer;
            thread->deleteLater();
        });
        lost = m_writer->inMemory();
        m_errorSink(QStringLiteral("rekenregen: verslag niet afgeleverd in %1: de map antwoordt niet; "
                                   "de regels wachten in %2 tot de volgende start")
                        .arg(m_filePath, queuePath()));
    }
    if (lost > 0)
        m_errorSink(lost == 1 ? QStringLiteral("rekenregen: verslag niet bewaard: 1 regel gaat verloren")
                              : QStringLiteral("rekenregen: verslag niet bewaard: %1 regels gaan verloren").arg(lost));
}

std::unique_ptr<Recorder> Recorder::fromOption(const QString &folderOption, const school::ConfigPaths &paths)
{
    const school::FolderChoice choice = school::chooseRecordFolder(folderOption, paths);
    if (choice.optionIgnored)
        toStandardError(QStringLiteral("rekenregen: --verslag %1 genegeerd: de school legt de map vast (%2)")
                            .arg(folderOption, choice.folder));
    if (choice.folder.isEmpty())
        return nullptr;
    return std::make_unique<Recorder>(choice.folder, QString(), QString(),
                                      choice.fromSchool ? FolderKind::School : FolderKind::Named);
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

QByteArray Recorder::line(const QDateTime &when, const QString &caption, int correct, const QString &rating,
                          int seconds, int fallPercent, const QList<MissedSum> &misses) const
{
    return csv::line({when.date().toString(Qt::ISODate), when.time().toString(QStringLiteral("HH:mm:ss")), m_host,
                      caption.trimmed(), QString::number(correct), rating.trimmed(), QString::number(seconds),
                      QString::number(fallPercent), missesColumn(misses)})
        .toUtf8();
}

void Recorder::deliverLater()
{
    QMetaObject::invokeMethod(m_writer, &RecordWriter::deliver, Qt::QueuedConnection);
}

void Recorder::drillFinished(const QString &caption, int correct, const QString &rating, int seconds, int fallPercent,
                             const QList<MissedSum> &misses)
{
    // On this computer's disk before anything else: the share may be gone, the program may end.
    const QByteArray drill = line(m_clock(), caption, correct, rating, seconds, fallPercent, misses);
    const Step added = m_queue->add(drill);
    if (!added.ok()) {
        // A full or read-only home folder: the writer takes the line straight to the file.
        m_errorSink(QStringLiteral("rekenregen: verslag niet bewaard in %1: %2; de regel gaat rechtstreeks naar %3")
                        .arg(queuePath(), added.reason(), m_filePath));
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
        if (queued == LocalQueue::unknownCount)
            waiting << QStringLiteral("hoeveel regels in %1 wachten is niet te lezen").arg(queuePath());
        else if (queued > 0 || inMemory == 0)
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
    emit attempted(written, queued == LocalQueue::unknownCount ? queued : queued + inMemory);
}

} // namespace record

#include "recorder.moc"
