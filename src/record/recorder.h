#pragma once

#include <QByteArrayList>
#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QThread;

namespace record {

class RecordWriter;

// Keeps the teacher's record: one line per drill that ran to its end, in the child's file in
// the record folder. Writing happens on a thread of its own, so that a slow or vanished
// network share never holds up a window. A line that cannot be written is reported in one
// line on standard error, kept, and written together with the next drill's line.
class Recorder : public QObject
{
    Q_OBJECT

public:
    explicit Recorder(const QString &folder, const QString &login = QString(), QObject *parent = nullptr);
    // Tries the lines still waiting once more, giving the writing thread a moment for it.
    ~Recorder() override;

    // A recorder for the folder that the option or the settings name; none when there is none.
    static std::unique_ptr<Recorder> fromOption(const QString &folderOption);

    QString folder() const { return m_folder; }
    QString filePath() const { return m_filePath; }

    // For tests: the clock that dates the lines, where failures are told, the lock's wait.
    void setClock(std::function<QDateTime()> clock);
    void setErrorSink(std::function<void(const QString &)> sink);
    void setLockTimeout(int milliseconds);

    // The line as it is written, without its line end.
    QByteArray line(const QDateTime &when, const QString &caption, int correct, const QString &rating) const;

public slots:
    // A drill ran to its end: the exercise window's caption, the count and the rating's text.
    void drillFinished(const QString &caption, int correct, const QString &rating);

signals:
    // After every try to write: whether all lines are written, and how many still wait.
    void attempted(bool written, int waiting);

private:
    void reportAttempt(bool written, int waiting, const QString &error);

    QString m_folder;
    QString m_filePath;
    QString m_host;
    std::function<QDateTime()> m_clock;
    std::function<void(const QString &)> m_errorSink;
    QThread *m_thread;
    RecordWriter *m_writer;
};

} // namespace record
