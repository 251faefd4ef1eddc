#pragma once

#include "school/accommodation.h"
#include "record/misses.h"
#include "record/recordfile.h"

#include <QByteArrayList>
#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QThread;
namespace school { struct ConfigPaths; }

namespace record {

class LocalQueue;
class RecordWriter;

// Keeps the teacher's record: one line per drill that ran to its end. The line is first put
// on the disk in the child's own state folder, then handed to the child's file in the record
// folder from a thread of its own, each try in a process of its own, so that a slow,
// vanished or hanging network share never holds up a window nor the program's end. What cannot be handed over now waits there for the next drill or the next start,
// and is told in one line on standard error. When the state folder takes no line (a full or
// read-only home folder), the line goes straight to the child's file, and only what that
// cannot take either waits in memory.
class Recorder : public QObject
{
    Q_OBJECT

public:
    // login and computer: the account's and the machine's own when empty; stateFolder:
    // defaultStateFolder() when empty; kind: whether the folder must carry the school's mark.
    explicit Recorder(const QString &folder, const QString &login = QString(), const QString &stateFolder = QString(),
                      FolderKind kind = FolderKind::Named, QObject *parent = nullptr);
    // Hands over what waits, giving the writing thread endWait() milliseconds for it; what is
    // left stays in the state folder, and a try held by a share that hangs is left to finish
    // on its own.
    ~Recorder() override;

    // A recorder for the folder that the settings found through paths or the option name; none
    // when there is none.
    static std::unique_ptr<Recorder> fromOption(const QString &folderOption, const school::ConfigPaths &paths);

    // $XDG_STATE_HOME/rekenregen, or ~/.local/state/rekenregen.
    static QString defaultStateFolder();

    QString folder() const { return m_folder; }
    // The child's own file in the folder (the lines go to another name when it is taken).
    QString filePath() const { return m_filePath; }
    QString queuePath() const;

    // For tests: the clock that dates the lines, where failures are told, the end's wait.
    void setClock(std::function<QDateTime()> clock);
    void setErrorSink(std::function<void(const QString &)> sink);
    void setEndWait(int milliseconds) { m_endWait = milliseconds; }
    int endWait() const { return m_endWait; }

    // The line as it is written, without its line end.
    QByteArray line(const QDateTime &when, const QString &caption, int correct, const QString &rating,
                    int seconds = school::Pace::designSeconds, int fallPercent = school::Pace::designFallPercent,
                    const QList<MissedSum> &misses = {}) const;

public slots:
    // A drill ran to its end: the exercise window's caption, the count and the rating's text,
    // its length and fall, and the sums that fell or went wrong.
    void drillFinished(const QString &caption, int correct, const QString &rating,
                       int seconds = school::Pace::designSeconds, int fallPercent = school::Pace::designFallPercent,
                       const QList<record::MissedSum> &misses = {});

signals:
    // After every try to hand lines over: whether all are in the record, and how many wait
    // (LocalQueue::unknownCount when the queue cannot be read).
    void attempted(bool written, int waiting);

private:
    void deliverLater();
    void reportAttempt(bool written, int queued, int inMemory, const QString &error, const QString &path);
    QString inMemoryText(int lines) const;

    QString m_folder;
    QString m_filePath;
    QString m_host;
    std::function<QDateTime()> m_clock;
    std::function<void(const QString &)> m_errorSink;
    std::unique_ptr<LocalQueue> m_queue;
    int m_endWait = 3000;
    QThread *m_thread;
    RecordWriter *m_writer;
};

} // namespace record
