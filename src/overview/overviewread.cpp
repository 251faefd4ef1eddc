#include "overview/overviewread.h"

#include "school/accommodation.h"
#include "record/csv.h"
#include "record/login.h"
#include "record/misses.h"
#include "record/recordfile.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <algorithm>
#include <array>
#include <vector>

#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace overview {

namespace csv = record::csv;
using record::DrillMisses;
using record::Miss;
using record::header;
using record::headerBefore;
using record::headerBeforeMisses;
using record::keepsNoOwners;
using record::loginFromFileName;
using record::parseMissesColumn;
using school::fallPercentError;
using school::Pace;
using school::secondsError;

namespace {

// Longer lines are not ours; a line is read this far and the rest passed over.
constexpr qint64 maxLineBytes = 4096;

// The columns of a record line. Later versions may add columns at the end; they are not read
// here, so an older overview still reads a newer line. The drill's length and fall came
// after the first six: a line without them is a drill as designed; what went wrong came
// after those.
enum Column { ColDate, ColTime, ColComputer, ColKind, ColCorrect, ColRating, KnownColumns, ColSeconds = KnownColumns,
              ColFallPercent, PacedColumns, ColMisses = PacedColumns, MissesColumns };

// What a line must be to count as a drill: one of the kinds (caption -> menu position), and
// a moment the computer's clock could have given: nothing before the program existed,
// nothing later than tomorrow (a clock that runs a little ahead). Made once per read.
struct LineRules
{
    QHash<QString, int> kinds;
    QDate firstDay = QDate(2020, 1, 1);
    QDate lastDay;

    bool plausibleDay(const QDate &day) const { return day >= firstDay && day <= lastDay; }
};

struct Drill
{
    QDateTime when;
    int kind = 0;
    int correct = 0;
    Pace pace;
    std::optional<DrillMisses> misses;
};

// Digits only, exactly so many of them; -1 otherwise.
int fixedNumber(QStringView text, qsizetype digits)
{
    if (text.size() != digits)
        return -1;
    int value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

// Three numbers of fixed widths joined by one separator, as "2026-03-02" (4, 2, 2 and '-')
// or "09:15:04" (2, 2, 2 and ':'); nothing when the text is not exactly that.
std::optional<std::array<int, 3>> threeNumbers(QStringView text, int firstWidth, char16_t separator)
{
    if (text.size() != firstWidth + 6 || text.at(firstWidth) != separator || text.at(firstWidth + 3) != separator)
        return std::nullopt;
    const std::array<int, 3> numbers{fixedNumber(text.mid(0, firstWidth), firstWidth),
                                     fixedNumber(text.mid(firstWidth + 1, 2), 2), fixedNumber(text.mid(firstWidth + 4, 2), 2)};
    if (numbers[0] < 0 || numbers[1] < 0 || numbers[2] < 0)
        return std::nullopt;
    return numbers;
}

// "yyyy-MM-dd", a day of the calendar.
QDate parseDay(QStringView text)
{
    const auto n = threeNumbers(text, 4, u'-');
    return n ? QDate((*n)[0], (*n)[1], (*n)[2]) : QDate();
}

// "HH:mm:ss" as a clock shows it: 00:00:00 to 23:59:59.
QTime parseTime(QStringView text)
{
    const auto n = threeNumbers(text, 2, u':');
    if (!n || (*n)[0] > 23 || (*n)[1] > 59 || (*n)[2] > 59)
        return {};
    return QTime((*n)[0], (*n)[1], (*n)[2]);
}

// One to five digits; -1 otherwise.
int parseCount(QStringView text)
{
    if (text.isEmpty() || text.size() > 5)
        return -1;
    return fixedNumber(text, text.size());
}

// The drill's length and fall where the line gives them, the design's where it is older;
// nothing when they are no pace a school may set.
std::optional<Pace> parsePaceColumns(const QStringList &fields)
{
    if (fields.size() < PacedColumns)
        return Pace();
    const Pace pace{fixedNumber(fields.at(ColSeconds), fields.at(ColSeconds).size()),
                    fixedNumber(fields.at(ColFallPercent), fields.at(ColFallPercent).size())};
    if (!secondsError(pace.seconds).isEmpty() || !fallPercentError(pace.fallPercent).isEmpty())
        return std::nullopt;
    return pace;
}

// What went wrong where the line tells it (an older line tells nothing); false for a column
// that is damaged or tells of more than a drill of that length holds: a problem falls once a
// second at the very most, and a wrong answer undone takes at least as many keys as a right one.
bool parseMissesColumns(const QStringList &fields, const Pace &pace, std::optional<DrillMisses> *misses)
{
    if (fields.size() < MissesColumns)
        return true;
    const std::optional<DrillMisses> read = parseMissesColumn(fields.at(ColMisses));
    if (!read)
        return false;
    const int fell = read->count(Miss::FellEmpty) + read->count(Miss::FellTyping) + read->count(Miss::FellWrong);
    if (fell > pace.seconds || read->count(Miss::Undone) > maxCorrect * pace.seconds / Pace::designSeconds)
        return false;
    *misses = read;
    return true;
}

std::optional<Drill> parseDrill(QStringView text, const LineRules &rules)
{
    const std::optional<QStringList> fields = csv::parse(text);
    if (!fields || fields->size() < KnownColumns)
        return std::nullopt;
    const auto kind = rules.kinds.constFind(fields->at(ColKind).trimmed());
    const QDate day = parseDay(fields->at(ColDate));
    const QTime time = parseTime(fields->at(ColTime));
    const int correct = parseCount(fields->at(ColCorrect));
    const std::optional<Pace> pace = parsePaceColumns(*fields);
    if (kind == rules.kinds.constEnd() || !day.isValid() || !time.isValid() || correct < 0 || !pace
        || correct > maxCorrect * pace->seconds / Pace::designSeconds || !rules.plausibleDay(day))
        return std::nullopt;
    Drill drill{QDateTime(day, time), *kind, correct, *pace, std::nullopt};
    if (!parseMissesColumns(*fields, *pace, &drill.misses))
        return std::nullopt;
    return drill;
}

// One entry of the folder, as read.
struct FileRead
{
    QString fileName;
    QString nameLogin;      // the login its name gives
    QString wholeNameLogin; // the same without cutting at '@': an earlier version's name of a
                            // login that holds an '@' itself ("jan@school.lan.csv")
    uint owner = 0;
    bool plain = false;
    QString notPlain;  // why it was not read
    bool unreadable = false;
    bool tooMany = false; // its child had more files than a read takes
    bool hasHeader = false;
    int skipped = 0;
    QList<Drill> drills; // in file order
};

// Reads lines until the file ends or its byte budget is spent, inside a line too: a file
// without a single line end (a sparse one costs its owner nothing) is read no further than
// any other.
class BoundedLines
{
public:
    BoundedLines(QFile &file, qint64 budget) : m_file(file), m_budget(budget) {}

    // The next line without its end; false at the end. *tooLong: the line was longer than a
    // record's line and only its start is given.
    bool next(QByteArray *line, bool *tooLong)
    {
        *tooLong = false;
        if (m_budget <= 0 || m_file.atEnd())
            return false;
        *line = take(maxLineBytes);
        if (line->isEmpty())
            return false;
        if (line->endsWith('\n'))
            return true;
        // Pass over the rest of a long line, within the budget.
        while (!m_file.atEnd() && m_budget > 0) {
            *tooLong = true;
            if (take(maxLineBytes).endsWith('\n'))
                break;
        }
        return true;
    }

    // Whether the file went on beyond the budget.
    bool cutOff() const { return m_budget <= 0 && !m_file.atEnd(); }

private:
    QByteArray take(qint64 most)
    {
        const QByteArray bytes = m_file.readLine(std::min(most, m_budget) + 1);
        m_budget -= bytes.size();
        return bytes;
    }

    QFile &m_file;
    qint64 m_budget;
};

// The header of this version or of an earlier one.
bool isHeader(const QByteArray &line)
{
    return line == header || line == headerBeforeMisses || line == headerBefore;
}

void readLines(QFile &file, qint64 budget, const LineRules &rules, FileRead *read)
{
    BoundedLines lines(file, budget);
    QByteArray bytes;
    bool tooLong = false;
    bool first = true;
    while (lines.next(&bytes, &tooLong)) {
        if (first && bytes.startsWith("\xEF\xBB\xBF")) // a spreadsheet's byte order mark
            bytes.remove(0, 3);
        first = false;
        if (tooLong) {
            ++read->skipped;
            continue;
        }
        while (bytes.endsWith('\n') || bytes.endsWith('\r'))
            bytes.chop(1);
        if (bytes.trimmed().isEmpty())
            continue;
        if (isHeader(bytes)) {
            read->hasHeader = true;
            continue;
        }
        const std::optional<Drill> drill = parseDrill(QString::fromUtf8(bytes), rules);
        if (drill)
            read->drills << *drill;
        else
            ++read->skipped;
    }
    if (lines.cutOff())
        ++read->skipped;
}

// The login part of a file's name: "<login>", "<login>@<computer>" or
// "<login>@<computer>~<tag>", each part escaped by safeFileName(). A share that shows '@' as
// "%40" (smbnetfs) names the same file: a login's own '@' is escaped, so a name without a
// bare '@' is split at its last "%40".
QString loginOfFileName(const QString &baseName)
{
    qsizetype at = baseName.lastIndexOf(u'@');
    if (at < 0)
        at = baseName.lastIndexOf(QLatin1String("%40"), -1, Qt::CaseInsensitive);
    return loginFromFileName(at < 0 ? baseName : baseName.left(at));
}

QString loginOfUser(uint uid, QHash<uint, QString> &known)
{
    const auto found = known.constFind(uid);
    if (found != known.constEnd())
        return *found;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd *result = nullptr;
    QString login;
    if (getpwuid_r(uid_t(uid), &entry, buffer.data(), buffer.size(), &result) == 0 && result && result->pw_name)
        login = QString::fromLocal8Bit(result->pw_name);
    else
        login = QStringLiteral("gebruiker %1").arg(uid);
    known.insert(uid, login);
    return login;
}

// Opens an entry without following a link and tells what it is; -1 when it is not a plain
// file that can be read.
int openPlainFile(const QByteArray &path, FileRead &read)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat info {};
    if (fd < 0) {
        if (errno == ELOOP) {
            read.notPlain = QStringLiteral("een koppeling");
            if (::lstat(path.constData(), &info) == 0)
                read.owner = info.st_uid;
        } else {
            read.unreadable = true;
        }
        return -1;
    }
    if (::fstat(fd, &info) != 0) {
        ::close(fd);
        read.unreadable = true;
        return -1;
    }
    read.owner = info.st_uid;
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        read.notPlain = S_ISDIR(info.st_mode) ? QStringLiteral("een map") : QStringLiteral("geen gewoon bestand");
        return -1;
    }
    read.plain = true;
    return fd;
}

// An entry as the folder lists it, before a byte of it is read: its name's login, its owner,
// whether it is a plain file.
FileRead lookAt(const QDir &dir, const QString &name)
{
    FileRead read;
    read.fileName = name;
    read.nameLogin = loginOfFileName(name.chopped(4));
    read.wholeNameLogin = loginFromFileName(name.chopped(4));
    struct stat info {};
    if (::lstat(QFile::encodeName(dir.filePath(name)).constData(), &info) == 0) {
        read.owner = info.st_uid;
        read.plain = S_ISREG(info.st_mode);
    }
    return read;
}

// Whose files an entry counts among for the bounds: its owner's where the folder keeps owners,
// else the child its name gives, so that one pupil's many files never push a classmate's out.
QString boundKey(const FileRead &read, bool ownersKept)
{
    return ownersKept ? QString::number(read.owner) : read.nameLogin;
}

void readEntry(const QDir &dir, FileRead &read, const LineRules &rules, const ReadBounds &bounds,
               QHash<QString, int> &filesRead, bool ownersKept)
{
    if (read.plain && ++filesRead[boundKey(read, ownersKept)] > bounds.filesPerChild) {
        read.tooMany = true;
        return;
    }
    read.plain = false;
    const int fd = openPlainFile(QFile::encodeName(dir.filePath(read.fileName)), read);
    if (fd < 0)
        return;
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        read.unreadable = true;
        return;
    }
    readLines(file, bounds.fileBytes, rules, &read);
}

// A share that shows every file as one user (a CIFS mount), or a folder copied as a whole,
// keeps no owners: every file then has the folder's owner, who is none of the children.
bool keepsOwners(const QString &folder, uint folderOwner, const QList<FileRead> &reads, QHash<uint, QString> &logins)
{
    if (keepsNoOwners(folder))
        return false;
    bool any = false;
    bool allFolders = true;
    for (const FileRead &read : reads) {
        if (!read.plain)
            continue;
        any = true;
        if (read.owner != folderOwner || read.nameLogin == loginOfUser(read.owner, logins))
            allFolders = false;
    }
    return !(any && allFolders);
}

// The children as the files are added: each child's kinds in menu order, every history
// gathered unsorted and put in order once at the end, so one owner's many files cost no
// more than their lines.
class ChildrenBuilder
{
public:
    explicit ChildrenBuilder(Overview &overview) : m_overview(overview) {}

    void add(const QString &login, const QList<Drill> &drills)
    {
        auto found = m_index.constFind(login);
        if (found == m_index.constEnd()) {
            found = m_index.insert(login, m_overview.children.size());
            ChildRecord record;
            record.name = login;
            record.login = login;
            m_overview.children << record;
        }
        ChildRecord &child = m_overview.children[*found];
        for (const Drill &drill : drills) {
            const qsizetype at = kindAt(drill);
            if (child.kinds.size() <= at)
                child.kinds.resize(m_overview.kindOrder.size());
            child.kinds[at].history << DrillResult{drill.when, drill.correct, drill.misses};
        }
    }

    void finish()
    {
        for (ChildRecord &child : m_overview.children) {
            for (qsizetype i = 0; i < child.kinds.size(); ++i) {
                child.kinds[i].caption = m_overview.kindOrder.at(i);
                summarise(child.kinds[i]);
            }
            child.kinds.removeIf([](const KindRecord &kind) { return kind.drills == 0; });
            // A kind played with extra time right after the same kind as designed.
            std::stable_sort(child.kinds.begin(), child.kinds.end(), [&](const KindRecord &a, const KindRecord &b) {
                return m_overview.kindBase.at(m_overview.kindOrder.indexOf(a.caption))
                       < m_overview.kindBase.at(m_overview.kindOrder.indexOf(b.caption));
            });
            for (const KindRecord &kind : std::as_const(child.kinds))
                child.lastEver = std::max(child.lastEver, kind.lastWhen.date());
        }
        std::stable_sort(m_overview.children.begin(), m_overview.children.end(),
                         [](const ChildRecord &a, const ChildRecord &b) { return namesBefore(a.name, b.name); });
    }

private:
    // The drill's place in the kinds: its kind's own, or one more kind for its extra time.
    qsizetype kindAt(const Drill &drill)
    {
        if (drill.pace.isDesign())
            return drill.kind;
        const QString caption =
            paceCaption(m_overview.kindOrder.at(drill.kind), drill.pace.seconds, drill.pace.fallPercent);
        qsizetype at = m_overview.kindOrder.indexOf(caption);
        if (at < 0) {
            at = m_overview.kindOrder.size();
            m_overview.kindOrder << caption;
            m_overview.kindBase << drill.kind;
        }
        return at;
    }

    Overview &m_overview;
    QHash<QString, qsizetype> m_index;
};

// Whether the school gives the child extra time, asked once per child.
class GivenTime
{
public:
    explicit GivenTime(const ExtraTimeGiven &given) : m_given(given) {}

    bool operator()(const QString &login)
    {
        const auto found = m_known.constFind(login);
        if (found != m_known.constEnd())
            return *found;
        const bool given = m_given && m_given(login);
        m_known.insert(login, given);
        return given;
    }

private:
    const ExtraTimeGiven &m_given;
    QHash<QString, bool> m_known;
};

// Drills that say they had extra time the school does not give the child are ordinary drills,
// held to an ordinary drill's count; returns how many said so.
int withoutUngivenTime(QList<Drill> &drills, int *skipped)
{
    int claimed = 0;
    for (qsizetype i = drills.size() - 1; i >= 0; --i) {
        if (drills.at(i).pace.isDesign())
            continue;
        ++claimed;
        drills[i].pace = Pace();
        if (drills.at(i).correct > maxCorrect) {
            drills.removeAt(i);
            ++*skipped;
        }
    }
    return claimed;
}

// Says in words that a file's drills claimed extra time that the school does not give the
// child (file.reason: the child's name).
void flagUngivenTime(Overview &overview, FlaggedFile file, int claimed)
{
    if (claimed == 0)
        return;
    file.reason = QStringLiteral("%1 met extra tijd, maar de school geeft %2 geen extra tijd; ze tellen als "
                                 "gewone oefeningen")
                      .arg(claimed == 1 ? QStringLiteral("1 oefening") : QStringLiteral("%1 oefeningen").arg(claimed),
                           file.reason);
    overview.flagged << file;
}

// Files the overview as unreadable, flagged or skipped where it is, and its drills under the
// child who could write them.
// A file that is not read: unreadable, no plain file, or one too many of its child's; told.
bool leftUnread(Overview &overview, const FileRead &read, const QString &shownName, const QString &owner,
                const QString &child)
{
    if (read.unreadable)
        overview.skipped << SkippedFile{shownName, 0, true};
    else if (!read.plain)
        overview.flagged << FlaggedFile{shownName, owner, QStringLiteral("%1, niet gelezen").arg(read.notPlain)};
    else if (read.tooMany)
        overview.flagged << FlaggedFile{shownName, owner, QStringLiteral("te veel bestanden van %1, niet gelezen").arg(child)};
    return read.unreadable || !read.plain || read.tooMany;
}

void addFile(Overview &overview, const FileRead &read, ChildrenBuilder &children, QHash<uint, QString> &logins,
             GivenTime &givenTime)
{
    const QString shownName = printable(read.fileName);
    const QString &ownerLogin = loginOfUser(read.owner, logins);
    const QString owner = printable(ownerLogin);
    const QString child = overview.ownersKept ? owner : printable(read.nameLogin);
    if (leftUnread(overview, read, shownName, owner, child))
        return;
    if (overview.ownersKept && read.nameLogin != ownerLogin && read.wholeNameLogin != ownerLogin)
        overview.flagged << FlaggedFile{shownName, owner,
                                        QStringLiteral("heet naar %1 maar is van %2; de regels staan bij %2")
                                            .arg(printable(read.nameLogin), owner)};
    QList<Drill> drills = read.drills;
    int skipped = read.skipped;
    const QString login = overview.ownersKept ? ownerLogin : read.nameLogin;
    if (!givenTime(login))
        flagUngivenTime(overview, FlaggedFile{shownName, owner, child}, withoutUngivenTime(drills, &skipped));
    if (skipped > 0)
        overview.skipped << SkippedFile{shownName, skipped, false};
    if (!read.hasHeader && drills.isEmpty())
        return;
    children.add(child, drills);
}

} // namespace

std::optional<Overview> readOverview(const QString &folder, const QStringList &kindsInMenuOrder, const QDate &today,
                                     const ReadBounds &bounds, const ExtraTimeGiven &given)
{
    const QDir dir(folder);
    struct stat folderInfo {};
    if (!dir.exists() || !dir.isReadable() || ::stat(QFile::encodeName(folder).constData(), &folderInfo) != 0)
        return std::nullopt;
    LineRules rules;
    rules.lastDay = today.addDays(1);
    for (qsizetype i = 0; i < kindsInMenuOrder.size(); ++i)
        rules.kinds.insert(kindsInMenuOrder.at(i).trimmed(), int(i));

    // Every entry named *.csv: a link or a pipe planted under a child's name is told, not
    // followed.
    const QStringList names = dir.entryList({QStringLiteral("*.csv")}, QDir::AllEntries | QDir::Hidden | QDir::System
                                                | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    QList<FileRead> reads;
    reads.reserve(names.size());
    for (const QString &name : names)
        reads << lookAt(dir, name);
    QHash<uint, QString> logins;
    const bool ownersKept = keepsOwners(folder, folderInfo.st_uid, reads, logins);
    QHash<QString, int> filesRead;
    for (FileRead &read : reads)
        readEntry(dir, read, rules, bounds, filesRead, ownersKept);

    Overview overview;
    overview.folder = folder;
    overview.kindOrder = kindsInMenuOrder;
    for (qsizetype i = 0; i < kindsInMenuOrder.size(); ++i)
        overview.kindBase << i;
    overview.ownersKept = ownersKept;
    ChildrenBuilder children(overview);
    GivenTime givenTime(given);
    for (const FileRead &read : std::as_const(reads))
        addFile(overview, read, children, logins, givenTime);
    children.finish();
    return overview;
}

} // namespace overview
