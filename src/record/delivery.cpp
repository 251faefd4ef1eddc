#include "record/delivery.h"

#include "record/posixio.h"

#include <QCryptographicHash>
#include <QDir>

#include <cerrno>

namespace record {

Result<Found> lookUp(const UnconfirmedWrite &write, FolderKind kind)
{
    const QString path = QDir(write.folder).filePath(write.fileName);
    RecordFile earlier(write.folder, QString(), kind);
    const Result<bool> opened = earlier.openExisting(write.fileName);
    if (!opened.ok())
        return Step::failed(QStringLiteral("niet na te gaan of %1 de vorige regels heeft: %2").arg(path, opened.reason()));
    // The file is gone from the folder (the teacher cleared it): the lines are not there. Only
    // a folder that opened (the school's, where it must be) can tell so.
    if (!opened.value())
        return Found::Absent;
    if (earlier.holds(write.offset, write.length, write.sha256))
        return Found::Whole;
    const qint64 size = earlier.size();
    if (size < 0)
        return Step::failed(QStringLiteral("de grootte van %1 is niet te lezen").arg(path));
    // Bytes after the write's own end came from a write that was confirmed: cutting back to
    // the write's offset would take them too. Nothing is cut, and the outcome stays unknown.
    if (size > write.offset + write.length)
        return Step::failed(QStringLiteral("niet na te gaan of %1 de vorige regels heeft: na dat schrijven staan "
                                           "nog regels in het bestand; niets wordt weggeknipt en niets meer "
                                           "geschreven tot dat uitgezocht is")
                                .arg(path));
    if (size > write.offset && !earlier.truncate(write.offset))
        return Step::failed(QStringLiteral("een half geschreven stuk in %1 kan niet weg: %2")
                                .arg(path, posixio::systemError(errno)));
    return Found::Absent;
}

Step writeNoted(RecordFile &file, const QByteArray &data, qint64 covers,
                const std::function<Step(const UnconfirmedWrite &)> &note)
{
    const qint64 offset = file.size();
    if (offset < 0)
        return Step::failed(QStringLiteral("de grootte van %1 is niet te lezen").arg(file.path()));
    const Step noted = note({file.folder(), file.fileName(), offset, data.size(),
                             QCryptographicHash::hash(data, QCryptographicHash::Sha256), covers});
    if (!noted.ok())
        return noted;
    return file.write(data);
}

} // namespace record
