#pragma once

#include <QByteArrayList>
#include <QString>

// One child's file in the record folder: lines are only ever appended, each whole or not at
// all, under a lock file beside it, so that the same child logged on at two computers cannot
// mix two writes. The folder is never created, and nothing outside it is written: the file
// itself is not followed when it is a link.
namespace record {

inline constexpr char header[] = "datum;tijd;computer;oefening;juist;beoordeling";

class RecordFile
{
public:
    RecordFile(const QString &folder, const QString &baseName);

    QString path() const { return m_path; }

    // How long to wait for the lock that another program holds.
    void setLockTimeout(int milliseconds) { m_lockTimeout = milliseconds; }

    // Appends the lines (without line ends) in one write, with the header first when the file
    // is new. Returns an empty string when they are written, else why not; then the file is
    // as it was before.
    QString append(const QByteArrayList &lines);

private:
    QString m_folder;
    QString m_path;
    int m_lockTimeout = 1000;
};

} // namespace record
