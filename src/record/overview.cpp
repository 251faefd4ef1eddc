#include "record/overview.h"

#include "record/csv.h"
#include "record/login.h"
#include "record/recordfile.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextStream>
#include <QXmlStreamWriter>

#include <algorithm>
#include <vector>

#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace record {

namespace {

// Every child may write to the record's folder, so a file's name reaches the teacher's
// terminal and page only without control characters (escape sequences, characters XML
// forbids).
QString printable(const QString &text)
{
    QString result = text;
    for (QChar &c : result)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format
            || c.category() == QChar::Other_Surrogate || c.isNonCharacter())
            c = u'?';
    return result;
}

// Longer lines are not ours; reading stops at this many bytes per line.
constexpr qint64 maxLineBytes = 4096;

// A child's file on one computer grows by some 50 bytes a drill: this is decades of drills.
// A larger file (a sparse one costs its owner nothing) is read this far, the rest counted as
// one damaged line, so one pupil cannot make the overview run for minutes.
constexpr qint64 maxFileBytes = 4 * 1024 * 1024;

// Warnings name this many files and count the rest: a pupil who makes thousands of files
// must not bury the page under them.
constexpr qsizetype maxNamedFiles = 20;

// What a line must be to count as a drill: one of the kinds (caption -> menu position), and
// a day the computer's clock could have given. Drills are dated by that clock: nothing before
// the program existed, nothing later than tomorrow (a computer whose clock runs a little
// ahead). A forged date far away would stretch the page's one time axis until every child's
// line is a dot. Made once per read, not once per line.
struct LineRules
{
    QHash<QString, int> kinds;
    QDate firstDay = QDate(2020, 1, 1);
    QDate lastDay = QDate::currentDate().addDays(1);

    bool plausibleDay(const QDate &day) const { return day >= firstDay && day <= lastDay; }
};

struct Drill
{
    QDateTime when;
    QString caption;
    int correct = 0;
};

std::optional<Drill> parseDrill(QStringView text, const LineRules &rules)
{
    const QHash<QString, int> &kinds = rules.kinds;
    static const QRegularExpression datePattern(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    static const QRegularExpression timePattern(QStringLiteral("^\\d{2}:\\d{2}:\\d{2}$"));
    static const QRegularExpression countPattern(QStringLiteral("^\\d{1,5}$"));
    const std::optional<QStringList> fields = csv::parse(text);
    if (!fields || fields->size() != 6)
        return std::nullopt;
    const QString &date = fields->at(0);
    const QString &time = fields->at(1);
    const QString caption = fields->at(3).trimmed();
    const QString &count = fields->at(4);
    if (!datePattern.match(date).hasMatch() || !timePattern.match(time).hasMatch()
        || !countPattern.match(count).hasMatch() || !kinds.contains(caption))
        return std::nullopt;
    const QDateTime when(QDate::fromString(date, Qt::ISODate), QTime::fromString(time, QStringLiteral("HH:mm:ss")));
    const int correct = count.toInt();
    if (!when.isValid() || correct > maxCorrect || !rules.plausibleDay(when.date()))
        return std::nullopt;
    return Drill{when, caption, correct};
}

// Reads one line of at most maxLineBytes; a longer one is read to its end and reported.
QByteArray readLine(QFile &file, bool *tooLong)
{
    QByteArray line = file.readLine(maxLineBytes);
    *tooLong = false;
    while (!line.endsWith('\n') && !file.atEnd()) {
        *tooLong = true;
        line = file.readLine(maxLineBytes);
    }
    return line;
}

bool namesBefore(const QString &a, const QString &b)
{
    const int folded = QString::compare(a, b, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : a < b;
}

QString dateText(const QDate &date)
{
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

QString periodText(const Period &period);

QString childrenText(qsizetype count)
{
    return count == 1 ? QStringLiteral("1 kind") : QStringLiteral("%1 kinderen").arg(count);
}

// The column headings of a child's table.
const QString headCaption = QStringLiteral("oefening");
const QString headDrills = QStringLiteral("keren");
const QString headBest = QStringLiteral("beste");
const QString headLast = QStringLiteral("laatste");
const QString headDate = QStringLiteral("laatst op");
const QString nothingYet = QStringLiteral("nog geen afgewerkte oefeningen");

} // namespace

void summarise(KindRecord &kind)
{
    std::stable_sort(kind.history.begin(), kind.history.end(),
                     [](const DrillResult &a, const DrillResult &b) { return a.when < b.when; });
    kind.drills = int(kind.history.size());
    kind.best = 0;
    for (const DrillResult &drill : std::as_const(kind.history))
        kind.best = std::max(kind.best, drill.correct);
    kind.last = kind.history.isEmpty() ? 0 : kind.history.constLast().correct;
    kind.lastWhen = kind.history.isEmpty() ? QDateTime() : kind.history.constLast().when;
}

bool Period::contains(const QDate &day) const
{
    return (!from.isValid() || day >= from) && (!to.isValid() || day <= to);
}

Period schoolYear(const QDate &day)
{
    const int startYear = day.month() >= 9 ? day.year() : day.year() - 1;
    return Period{QDate(startYear, 9, 1), QDate(startYear + 1, 8, 31)};
}

Overview limitedTo(const Overview &overview, const Period &period)
{
    Overview result = overview;
    result.period = period;
    for (ChildRecord &child : result.children) {
        QList<KindRecord> kept;
        for (KindRecord kind : std::as_const(child.kinds)) {
            kind.history.removeIf([&](const DrillResult &drill) { return !period.contains(drill.when.date()); });
            summarise(kind);
            if (kind.drills > 0)
                kept << kind;
        }
        child.kinds = kept;
    }
    return result;
}


namespace {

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
    bool hasHeader = false;
    int skipped = 0;
    QList<KindRecord> perKind;
};

// The login part of a file's name: "<login>", "<login>@<computer>" or
// "<login>@<computer>~<tag>", each part escaped by safeFileName().
QString loginOfFileName(const QString &baseName)
{
    const qsizetype at = baseName.lastIndexOf(u'@');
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

void readLines(QFile &file, const LineRules &rules, FileRead *read)
{
    const QHash<QString, int> &kinds = rules.kinds;
    bool first = true;
    while (!file.atEnd()) {
        if (file.pos() >= maxFileBytes) {
            ++read->skipped;
            break;
        }
        bool tooLong = false;
        QByteArray bytes = readLine(file, &tooLong);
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
        if (bytes == header) {
            read->hasHeader = true;
            continue;
        }
        const std::optional<Drill> drill = parseDrill(QString::fromUtf8(bytes), rules);
        if (!drill) {
            ++read->skipped;
            continue;
        }
        // A file's kinds are made with its first drill: an empty file costs nothing.
        if (read->perKind.isEmpty())
            read->perKind.resize(kinds.size());
        KindRecord &kind = read->perKind[kinds.value(drill->caption)];
        kind.caption = drill->caption;
        kind.history << DrillResult{drill->when, drill->correct};
    }
    for (KindRecord &kind : read->perKind)
        summarise(kind);
}

void merge(QList<KindRecord> &into, const QList<KindRecord> &from)
{
    for (qsizetype i = 0; i < from.size(); ++i) {
        const KindRecord &add = from.at(i);
        if (add.drills == 0)
            continue;
        KindRecord &kind = into[i];
        kind.caption = add.caption;
        kind.history += add.history;
        summarise(kind);
    }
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

FileRead readEntry(const QDir &dir, const QString &name, const LineRules &rules)
{
    FileRead read;
    read.fileName = name;
    read.nameLogin = loginOfFileName(name.chopped(4));
    read.wholeNameLogin = loginFromFileName(name.chopped(4));
    const int fd = openPlainFile(QFile::encodeName(dir.filePath(name)), read);
    if (fd < 0)
        return read;
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        read.unreadable = true;
        return read;
    }
    readLines(file, rules, &read);
    return read;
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

bool hasDrills(const FileRead &read)
{
    for (const KindRecord &kind : read.perKind)
        if (kind.drills > 0)
            return true;
    return false;
}

ChildRecord &childNamed(Overview &overview, QHash<QString, qsizetype> &childIndex, const QString &name)
{
    auto found = childIndex.constFind(name);
    if (found == childIndex.constEnd()) {
        found = childIndex.insert(name, overview.children.size());
        ChildRecord record;
        record.name = name;
        record.kinds.resize(overview.kindOrder.size());
        overview.children << record;
    }
    return overview.children[*found];
}

// Files the overview as unreadable, flagged or skipped where it is, and its drills under the
// child who could write them.
void addFile(Overview &overview, const FileRead &read, QHash<QString, qsizetype> &childIndex,
             QHash<uint, QString> &logins)
{
    const QString shownName = printable(read.fileName);
    if (read.unreadable) {
        overview.skipped << SkippedFile{shownName, 0, true};
        return;
    }
    const QString owner = printable(loginOfUser(read.owner, logins));
    if (!read.plain) {
        overview.flagged << FlaggedFile{shownName, owner, QStringLiteral("%1, niet gelezen").arg(read.notPlain)};
        return;
    }
    const QString child = overview.ownersKept ? owner : printable(read.nameLogin);
    const QString &ownerLogin = loginOfUser(read.owner, logins);
    if (overview.ownersKept && read.nameLogin != ownerLogin && read.wholeNameLogin != ownerLogin)
        overview.flagged << FlaggedFile{shownName, owner,
                                        QStringLiteral("heet naar %1 maar is van %2; de regels staan bij %2")
                                            .arg(printable(read.nameLogin), owner)};
    if (read.skipped > 0)
        overview.skipped << SkippedFile{shownName, read.skipped, false};
    if (!read.hasHeader && !hasDrills(read))
        return;
    merge(childNamed(overview, childIndex, child).kinds, read.perKind);
}

} // namespace

std::optional<Overview> readOverview(const QString &folder, const QStringList &kindsInMenuOrder)
{
    const QDir dir(folder);
    struct stat folderInfo {};
    if (!dir.exists() || !dir.isReadable() || ::stat(QFile::encodeName(folder).constData(), &folderInfo) != 0)
        return std::nullopt;
    LineRules rules;
    for (qsizetype i = 0; i < kindsInMenuOrder.size(); ++i)
        rules.kinds.insert(kindsInMenuOrder.at(i).trimmed(), int(i));

    // Every entry named *.csv: a link or a pipe planted under a child's name is told, not
    // followed.
    const QStringList names = dir.entryList({QStringLiteral("*.csv")}, QDir::AllEntries | QDir::Hidden | QDir::System
                                                | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    QList<FileRead> reads;
    for (const QString &name : names)
        reads << readEntry(dir, name, rules);

    Overview overview;
    overview.folder = folder;
    overview.kindOrder = kindsInMenuOrder;
    QHash<uint, QString> logins;
    overview.ownersKept = keepsOwners(folder, folderInfo.st_uid, reads, logins);
    QHash<QString, qsizetype> childIndex;
    for (const FileRead &read : std::as_const(reads))
        addFile(overview, read, childIndex, logins);

    for (ChildRecord &child : overview.children)
        child.kinds.removeIf([](const KindRecord &kind) { return kind.drills == 0; });
    std::stable_sort(overview.children.begin(), overview.children.end(),
                     [](const ChildRecord &a, const ChildRecord &b) { return namesBefore(a.name, b.name); });
    return overview;
}

QStringList flagWarnings(const Overview &overview)
{
    QStringList lines;
    if (!overview.ownersKept)
        lines << QStringLiteral("rekenregen: deze map houdt geen eigenaars bij (alle bestanden zijn van dezelfde "
                                "gebruiker): elk verslag heet naar zijn bestandsnaam");
    for (const FlaggedFile &file : overview.flagged.first(std::min<qsizetype>(overview.flagged.size(), maxNamedFiles)))
        lines << QStringLiteral("rekenregen: let op: %1 (van %2): %3").arg(file.fileName, file.owner, file.reason);
    if (overview.flagged.size() > maxNamedFiles)
        lines << QStringLiteral("rekenregen: let op: en nog %1 bestanden zoals deze")
                     .arg(overview.flagged.size() - maxNamedFiles);
    return lines;
}

namespace {

// What was skipped, in one sentence without the program's name.
QString skippedSummary(const Overview &overview)
{
    if (overview.skipped.isEmpty())
        return QString();
    int lines = 0;
    QStringList parts;
    for (const SkippedFile &file : overview.skipped) {
        lines += file.lines;
        if (parts.size() < maxNamedFiles)
            parts << (file.unreadable ? QStringLiteral("%1 (onleesbaar)").arg(file.fileName)
                                      : QStringLiteral("%1 (%2)").arg(file.fileName).arg(file.lines));
    }
    if (overview.skipped.size() > maxNamedFiles)
        parts << QStringLiteral("en nog %1 bestanden").arg(overview.skipped.size() - maxNamedFiles);
    const QString what = lines == 1 ? QStringLiteral("1 beschadigde of vreemde regel overgeslagen")
                                    : QStringLiteral("%1 beschadigde of vreemde regels overgeslagen").arg(lines);
    return QStringLiteral("%1: %2").arg(what, parts.join(QStringLiteral(", ")));
}

} // namespace

QString skippedWarning(const Overview &overview)
{
    const QString summary = skippedSummary(overview);
    return summary.isEmpty() ? summary : QStringLiteral("rekenregen: ") + summary;
}

QString overviewText(const Overview &overview)
{
    QString text;
    QTextStream out(&text);
    out << "Rekenregen: overzicht van " << overview.folder << " (" << childrenText(overview.children.size())
        << ")\n";
    if (!overview.period.isOpen())
        out << "Oefeningen " << periodText(overview.period) << '\n';
    if (overview.children.isEmpty()) {
        out << "\nNog geen verslagen.\n";
        return text;
    }
    // One width for the kinds' column in every table, so the tables line up.
    qsizetype captionWidth = headCaption.size();
    for (const ChildRecord &child : overview.children)
        for (const KindRecord &kind : child.kinds)
            captionWidth = std::max(captionWidth, kind.caption.size());
    for (const ChildRecord &child : overview.children) {
        out << '\n' << child.name << '\n';
        if (child.kinds.isEmpty()) {
            out << "  " << nothingYet << '\n';
            continue;
        }
        out << "  " << headCaption.leftJustified(captionWidth) << "  " << headDrills << "  " << headBest << "  "
            << headLast << "  " << headDate << '\n';
        for (const KindRecord &kind : child.kinds) {
            out << "  " << kind.caption.leftJustified(captionWidth) << "  "
                << QString::number(kind.drills).rightJustified(headDrills.size()) << "  "
                << QString::number(kind.best).rightJustified(headBest.size()) << "  "
                << QString::number(kind.last).rightJustified(headLast.size()) << "  "
                << dateText(kind.lastWhen.date()) << '\n';
        }
    }
    return text;
}

namespace {

// The top of the charts' scale, far above what a class does in a minute; a count above it
// (possible, but rare: the reader refuses only what no child can type, maxCorrect) is drawn
// at the top and shown as "!" in the class table, so one such line can neither flatten the
// class's charts nor burst a cell.
constexpr int largestScale = 100;

// One time axis and one count scale for every chart and colour of the page, so lines and
// cells compare across children and kinds.
struct Axes
{
    QDate first;    // the left edge: midnight at its start
    QDate last;     // the right edge: midnight at its end
    int scale = 10; // the top of every chart, a multiple of 10
    QDate today;    // "not practised this week" counts back from here
};

Axes axesFor(const Overview &overview, const QDate &madeOn)
{
    Axes axes;
    int top = 0;
    for (const ChildRecord &child : overview.children)
        for (const KindRecord &kind : child.kinds)
            for (const DrillResult &drill : kind.history) {
                const QDate day = drill.when.date();
                if (!axes.first.isValid() || day < axes.first)
                    axes.first = day;
                if (!axes.last.isValid() || day > axes.last)
                    axes.last = day;
                if (drill.correct <= largestScale)
                    top = std::max(top, drill.correct);
            }
    if (overview.period.from.isValid())
        axes.first = overview.period.from;
    if (overview.period.to.isValid())
        axes.last = overview.period.to;
    if (!axes.last.isValid())
        axes.last = madeOn;
    if (!axes.first.isValid() || axes.first > axes.last)
        axes.first = axes.last;
    if (axes.first.daysTo(axes.last) < 6)
        axes.last = axes.first.addDays(6);
    axes.scale = std::clamp((top + 9) / 10 * 10, 10, largestScale);
    axes.today = overview.period.to.isValid() ? std::min(madeOn, overview.period.to) : madeOn;
    return axes;
}

// Five shades for a count, from light (few right) to dark (many right).
constexpr int shades = 5;

int shadeOf(int count, int scale)
{
    return std::clamp(count * shades / (scale + 1), 0, shades - 1);
}

QString number(double n)
{
    return QString::number(n, 'f', n == std::floor(n) ? 0 : 1);
}

const QString monthNames[] = {QStringLiteral("jan"), QStringLiteral("feb"), QStringLiteral("mrt"),
                              QStringLiteral("apr"), QStringLiteral("mei"), QStringLiteral("jun"),
                              QStringLiteral("jul"), QStringLiteral("aug"), QStringLiteral("sep"),
                              QStringLiteral("okt"), QStringLiteral("nov"), QStringLiteral("dec")};

QString monthText(const QDate &day)
{
    return QStringLiteral("%1 %2").arg(monthNames[day.month() - 1]).arg(day.year());
}

// The start of every month (or, over more than two years, of every year) inside the axis:
// at most 24 lines whatever the dates.
QList<QDate> axisTicks(const Axes &axes)
{
    QList<QDate> months;
    for (QDate day(axes.first.year(), axes.first.month(), 1); day <= axes.last && months.size() <= 24;
         day = day.addMonths(1))
        if (day > axes.first)
            months << day;
    if (months.size() <= 24)
        return months;
    QList<QDate> years;
    for (int year = axes.first.year() + 1; year <= axes.last.year() && years.size() <= 24; ++year)
        years << QDate(year, 1, 1);
    return years.size() <= 24 ? years : QList<QDate>();
}

// A kind's counts in date order as a line over the page's time axis: one dot per drill,
// the last one larger and orange.
void writeLineChart(QXmlStreamWriter &xml, const QString &child, const KindRecord &kind, const Axes &axes)
{
    // Units of 0.25 mm: 98 mm by 9 mm on paper.
    const double width = 392, height = 36;
    const double left = 22, right = width - 4, top = 4, bottom = height - 4;
    const qint64 span = QDateTime(axes.first, QTime(0, 0)).secsTo(QDateTime(axes.last.addDays(1), QTime(0, 0)));
    const QDateTime start(axes.first, QTime(0, 0));
    auto x = [&](const QDateTime &when) {
        const double share = std::clamp(double(start.secsTo(when)) / double(span), 0.0, 1.0);
        return left + share * (right - left);
    };
    auto y = [&](int count) {
        return bottom - double(std::clamp(count, 0, axes.scale)) * (bottom - top) / axes.scale;
    };

    xml.writeStartElement(QStringLiteral("svg"));
    xml.writeDefaultNamespace(QStringLiteral("http://www.w3.org/2000/svg"));
    xml.writeAttribute(QStringLiteral("class"), QStringLiteral("verloop"));
    xml.writeAttribute(QStringLiteral("viewBox"), QStringLiteral("0 0 %1 %2").arg(number(width), number(height)));
    xml.writeAttribute(QStringLiteral("width"), QStringLiteral("%1mm").arg(number(width / 4)));
    xml.writeAttribute(QStringLiteral("height"), QStringLiteral("%1mm").arg(number(height / 4)));
    xml.writeAttribute(QStringLiteral("role"), QStringLiteral("img"));
    xml.writeAttribute(QStringLiteral("font-family"), QStringLiteral("Liberation Sans, Arial, sans-serif"));
    xml.writeAttribute(QStringLiteral("font-size"), QStringLiteral("9"));
    const QString times = kind.drills == 1 ? QStringLiteral("1 keer") : QStringLiteral("%1 keer").arg(kind.drills);
    xml.writeTextElement(QStringLiteral("title"), QStringLiteral("%1, %2: %3, eerst %4 en laatst %5 juist")
                                                      .arg(child, kind.caption, times)
                                                      .arg(kind.history.constFirst().correct)
                                                      .arg(kind.last));

    const auto line = [&](double x1, double y1, double x2, double y2, const char *colour) {
        xml.writeEmptyElement(QStringLiteral("line"));
        xml.writeAttribute(QStringLiteral("x1"), number(x1));
        xml.writeAttribute(QStringLiteral("y1"), number(y1));
        xml.writeAttribute(QStringLiteral("x2"), number(x2));
        xml.writeAttribute(QStringLiteral("y2"), number(y2));
        xml.writeAttribute(QStringLiteral("stroke"), QString::fromLatin1(colour));
        xml.writeAttribute(QStringLiteral("stroke-width"), QStringLiteral("0.8"));
    };
    for (const QDate &tick : axisTicks(axes))
        line(x(QDateTime(tick, QTime(0, 0))), top, x(QDateTime(tick, QTime(0, 0))), bottom, "#dddddd");
    line(left, y(axes.scale / 2), right, y(axes.scale / 2), "#e4e4e4");
    line(left, bottom, right, bottom, "#888888");
    line(left, top, left, bottom, "#888888");
    // The scale's two numbers, their glyphs kept inside the chart: the top one hangs from the
    // top line, the bottom one stands on the base line.
    for (const int count : {0, axes.scale}) {
        xml.writeStartElement(QStringLiteral("text"));
        xml.writeAttribute(QStringLiteral("x"), number(left - 3));
        xml.writeAttribute(QStringLiteral("y"), number(count == 0 ? bottom : top + 7));
        xml.writeAttribute(QStringLiteral("text-anchor"), QStringLiteral("end"));
        xml.writeAttribute(QStringLiteral("fill"), QStringLiteral("#444444"));
        xml.writeCharacters(QString::number(count));
        xml.writeEndElement();
    }

    // One point a day, the day's last drill: a day is narrower than a dot on the page anyway,
    // and so no chart holds more points than its axis has days, however many lines a file has.
    QList<DrillResult> days;
    for (const DrillResult &drill : kind.history) {
        if (!days.isEmpty() && days.constLast().when.date() == drill.when.date())
            days.last() = drill;
        else
            days << drill;
    }
    QStringList points;
    for (const DrillResult &drill : std::as_const(days))
        points << QStringLiteral("%1,%2").arg(number(x(drill.when)), number(y(drill.correct)));
    xml.writeEmptyElement(QStringLiteral("polyline"));
    xml.writeAttribute(QStringLiteral("points"), points.join(u' '));
    xml.writeAttribute(QStringLiteral("fill"), QStringLiteral("none"));
    xml.writeAttribute(QStringLiteral("stroke"), QStringLiteral("#1f4e8c"));
    xml.writeAttribute(QStringLiteral("stroke-width"), QStringLiteral("1.2"));
    xml.writeAttribute(QStringLiteral("stroke-linejoin"), QStringLiteral("round"));
    for (qsizetype i = 0; i < days.size(); ++i) {
        const bool lastOne = i == days.size() - 1;
        xml.writeEmptyElement(QStringLiteral("circle"));
        xml.writeAttribute(QStringLiteral("cx"), number(x(days.at(i).when)));
        xml.writeAttribute(QStringLiteral("cy"), number(y(days.at(i).correct)));
        xml.writeAttribute(QStringLiteral("r"), lastOne ? QStringLiteral("2.6") : QStringLiteral("1.4"));
        xml.writeAttribute(QStringLiteral("fill"), lastOne ? QStringLiteral("#e08a1e") : QStringLiteral("#1f4e8c"));
    }
    xml.writeEndElement(); // svg
}

// A4 portrait with 15 mm margins leaves 180 mm. The style is raw text in an HTML page, so it
// holds no character that XML escapes (quotes, '<', '&'). The class table turns its kinds' headings
// upright so 24 columns fit; a child's section is never split over two pages.
const char *const pageStyle = R"(
@page { size: A4; margin: 15mm; }
* { box-sizing: border-box; }
body { font-family: Liberation Sans, Arial, sans-serif; font-size: 9pt; color: #000; width: 180mm; margin: 8mm auto; }
h1 { font-size: 16pt; margin: 0 0 1mm; }
h2 { font-size: 12pt; margin: 0 0 1.5mm; overflow-wrap: anywhere; }
p { margin: 0 0 2mm; overflow-wrap: anywhere; }
p.bron { color: #444; margin-bottom: 4mm; }
table { border-collapse: collapse; table-layout: fixed; width: 180mm; }
th, td { padding: 0 1mm; text-align: right; border-bottom: 0.2mm solid #bbb; overflow-wrap: anywhere; }
thead th { border-bottom: 0.3mm solid #444; vertical-align: bottom; }
th.naam, td.naam { text-align: left; }
section.klas { margin-bottom: 5mm; }
table.klas { font-size: 7.5pt; }
table.klas td, table.klas th { height: 4.6mm; }
table.klas th.soort { height: 20mm; padding: 0.5mm 0; text-align: center; }
table.klas th.soort span { writing-mode: vertical-rl; transform: rotate(180deg); white-space: nowrap; }
table.klas td.tel { text-align: center; padding: 0; font-variant-numeric: tabular-nums; }
td.oud { font-weight: bold; background: #f6d5d5; }
.b0 { background: #eff3ff; } .b1 { background: #bdd7e7; } .b2 { background: #6baed6; }
.b3 { background: #3182bd; color: #fff; } .b4 { background: #08519c; color: #fff; }
p.legende span { display: inline-block; min-width: 11mm; padding: 0 1mm; margin-right: 1mm; text-align: center; }
section.leerling { border-top: 0.4mm solid #444; padding: 2mm 0 3mm; break-inside: avoid; page-break-inside: avoid; }
table.kind td { height: 9.6mm; }
table.kind td.verloop { padding: 0.3mm 1mm 0; }
svg.verloop { display: block; }
p.waarschuwing { margin-top: 4mm; color: #7a0000; }
@media print { body { margin: 0; } section.klas { break-after: page; } }
)";

void writeClassTable(QXmlStreamWriter &xml, const Overview &overview, const Axes &axes,
                     const QStringList &kindsDone)
{
    xml.writeStartElement(QStringLiteral("section"));
    xml.writeAttribute(QStringLiteral("class"), QStringLiteral("klas"));
    xml.writeTextElement(QStringLiteral("h2"), QStringLiteral("De klas"));
    xml.writeTextElement(QStringLiteral("p"),
                         QStringLiteral("Per kind en oefening: hoeveel juist bij de laatste keer (hoe donkerder, hoe "
                                        "meer). Vet op rood: niet geoefend in de week tot %1.")
                             .arg(dateText(axes.today)));

    // Name and date columns take 26 and 17 mm; the kinds share what is left.
    const double kindWidth = kindsDone.isEmpty() ? 0 : std::min(14.0, (180.0 - 26 - 17) / kindsDone.size());
    xml.writeStartElement(QStringLiteral("table"));
    xml.writeAttribute(QStringLiteral("class"), QStringLiteral("klas"));
    xml.writeStartElement(QStringLiteral("colgroup"));
    const auto col = [&](double mm) {
        xml.writeEmptyElement(QStringLiteral("col"));
        xml.writeAttribute(QStringLiteral("style"), QStringLiteral("width: %1mm").arg(mm, 0, 'f', 2));
    };
    col(180.0 - 17 - kindWidth * kindsDone.size());
    for (qsizetype i = 0; i < kindsDone.size(); ++i)
        col(kindWidth);
    col(17);
    xml.writeEndElement(); // colgroup
    xml.writeStartElement(QStringLiteral("thead"));
    xml.writeStartElement(QStringLiteral("tr"));
    xml.writeStartElement(QStringLiteral("th"));
    xml.writeAttribute(QStringLiteral("class"), QStringLiteral("naam"));
    xml.writeCharacters(QStringLiteral("kind"));
    xml.writeEndElement();
    for (const QString &caption : kindsDone) {
        xml.writeStartElement(QStringLiteral("th"));
        xml.writeAttribute(QStringLiteral("class"), QStringLiteral("soort"));
        xml.writeTextElement(QStringLiteral("span"), caption);
        xml.writeEndElement();
    }
    xml.writeTextElement(QStringLiteral("th"), QStringLiteral("laatst geoefend"));
    xml.writeEndElement(); // tr
    xml.writeEndElement(); // thead

    bool impossible = false;
    xml.writeStartElement(QStringLiteral("tbody"));
    for (const ChildRecord &child : overview.children) {
        xml.writeStartElement(QStringLiteral("tr"));
        xml.writeStartElement(QStringLiteral("th"));
        xml.writeAttribute(QStringLiteral("class"), QStringLiteral("naam"));
        xml.writeAttribute(QStringLiteral("scope"), QStringLiteral("row"));
        xml.writeCharacters(child.name);
        xml.writeEndElement();
        QDateTime latest;
        for (const QString &caption : kindsDone) {
            const auto kind = std::find_if(child.kinds.cbegin(), child.kinds.cend(),
                                           [&](const KindRecord &k) { return k.caption == caption; });
            xml.writeStartElement(QStringLiteral("td"));
            if (kind == child.kinds.cend()) {
                xml.writeAttribute(QStringLiteral("class"), QStringLiteral("tel"));
                xml.writeCharacters(QStringLiteral("\u2013"));
            } else {
                xml.writeAttribute(QStringLiteral("class"),
                                   QStringLiteral("tel b%1").arg(shadeOf(kind->last, axes.scale)));
                impossible = impossible || kind->last > largestScale;
                xml.writeCharacters(kind->last > largestScale ? QStringLiteral("!") : QString::number(kind->last));
                if (!latest.isValid() || kind->lastWhen > latest)
                    latest = kind->lastWhen;
            }
            xml.writeEndElement();
        }
        xml.writeStartElement(QStringLiteral("td"));
        if (!latest.isValid() || latest.date() < axes.today.addDays(-6))
            xml.writeAttribute(QStringLiteral("class"), QStringLiteral("oud"));
        xml.writeCharacters(latest.isValid() ? dateText(latest.date()) : QStringLiteral("nooit"));
        xml.writeEndElement();
        xml.writeEndElement(); // tr
    }
    xml.writeEndElement(); // tbody
    xml.writeEndElement(); // table

    // The legend: each shade with the counts it stands for.
    xml.writeStartElement(QStringLiteral("p"));
    xml.writeAttribute(QStringLiteral("class"), QStringLiteral("legende"));
    xml.writeCharacters(QStringLiteral("Juist: "));
    int from = 0;
    for (int shade = 0; shade < shades; ++shade) {
        int to = from;
        while (to < axes.scale && shadeOf(to + 1, axes.scale) == shade)
            ++to;
        xml.writeStartElement(QStringLiteral("span"));
        xml.writeAttribute(QStringLiteral("class"), QStringLiteral("b%1").arg(shade));
        xml.writeCharacters(shade == shades - 1 ? QStringLiteral("%1+").arg(from)
                                                : QStringLiteral("%1\u2013%2").arg(from).arg(to));
        xml.writeEndElement();
        from = to + 1;
    }
    if (impossible)
        xml.writeCharacters(QStringLiteral(" ! meer dan %1 juist").arg(largestScale));
    xml.writeEndElement(); // p
    xml.writeEndElement(); // section
}

void writeChildSection(QXmlStreamWriter &xml, const ChildRecord &child, const Axes &axes)
{
    xml.writeStartElement(QStringLiteral("section"));
    xml.writeAttribute(QStringLiteral("class"), QStringLiteral("leerling"));
    xml.writeTextElement(QStringLiteral("h2"), child.name);
    if (child.kinds.isEmpty()) {
        xml.writeTextElement(QStringLiteral("p"), nothingYet);
        xml.writeEndElement();
        return;
    }
    xml.writeStartElement(QStringLiteral("table"));
    xml.writeAttribute(QStringLiteral("class"), QStringLiteral("kind"));
    xml.writeStartElement(QStringLiteral("colgroup"));
    for (const char *mm : {"24", "12", "12", "14", "18", "100"}) {
        xml.writeEmptyElement(QStringLiteral("col"));
        xml.writeAttribute(QStringLiteral("style"), QStringLiteral("width: %1mm").arg(QString::fromLatin1(mm)));
    }
    xml.writeEndElement(); // colgroup
    xml.writeStartElement(QStringLiteral("thead"));
    xml.writeStartElement(QStringLiteral("tr"));
    xml.writeStartElement(QStringLiteral("th"));
    xml.writeAttribute(QStringLiteral("class"), QStringLiteral("naam"));
    xml.writeCharacters(headCaption);
    xml.writeEndElement();
    for (const QString &head : {headDrills, headBest, headLast, headDate})
        xml.writeTextElement(QStringLiteral("th"), head);
    xml.writeStartElement(QStringLiteral("th"));
    xml.writeAttribute(QStringLiteral("class"), QStringLiteral("naam"));
    xml.writeCharacters(QStringLiteral("verloop, %1 \u2013 %2").arg(monthText(axes.first), monthText(axes.last)));
    xml.writeEndElement();
    xml.writeEndElement(); // tr
    xml.writeEndElement(); // thead
    xml.writeStartElement(QStringLiteral("tbody"));
    for (const KindRecord &kind : child.kinds) {
        xml.writeStartElement(QStringLiteral("tr"));
        xml.writeStartElement(QStringLiteral("td"));
        xml.writeAttribute(QStringLiteral("class"), QStringLiteral("naam"));
        xml.writeCharacters(kind.caption);
        xml.writeEndElement();
        xml.writeTextElement(QStringLiteral("td"), QString::number(kind.drills));
        xml.writeTextElement(QStringLiteral("td"), QString::number(kind.best));
        xml.writeTextElement(QStringLiteral("td"), QString::number(kind.last));
        xml.writeTextElement(QStringLiteral("td"), dateText(kind.lastWhen.date()));
        xml.writeStartElement(QStringLiteral("td"));
        xml.writeAttribute(QStringLiteral("class"), QStringLiteral("verloop"));
        writeLineChart(xml, child.name, kind, axes);
        xml.writeEndElement(); // td
        xml.writeEndElement(); // tr
    }
    xml.writeEndElement(); // tbody
    xml.writeEndElement(); // table
    xml.writeEndElement(); // section
}

QString periodText(const Period &period)
{
    if (period.isOpen())
        return QString();
    if (!period.to.isValid())
        return QStringLiteral("vanaf %1").arg(dateText(period.from));
    if (!period.from.isValid())
        return QStringLiteral("tot en met %1").arg(dateText(period.to));
    return QStringLiteral("van %1 tot en met %2").arg(dateText(period.from), dateText(period.to));
}

} // namespace

QString overviewHtml(const Overview &overview, const QDate &madeOn)
{
    return QString::fromUtf8(overviewPage(overview, madeOn));
}

QByteArray overviewPage(const Overview &overview, const QDate &madeOn)
{
    const Axes axes = axesFor(overview, madeOn);
    // The kinds anyone did, in menu order (or as met, when the order is not known).
    QStringList kindsDone;
    for (const ChildRecord &child : overview.children)
        for (const KindRecord &kind : child.kinds)
            if (!kindsDone.contains(kind.caption))
                kindsDone << kind.caption;
    std::stable_sort(kindsDone.begin(), kindsDone.end(), [&](const QString &a, const QString &b) {
        return overview.kindOrder.indexOf(a) < overview.kindOrder.indexOf(b);
    });

    // Written as UTF-8 at once: a class of hundreds of children makes a page of many
    // megabytes, and a second copy in UTF-16 would double it.
    QByteArray html;
    QXmlStreamWriter xml(&html);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(1);
    xml.writeDTD(QStringLiteral("<!DOCTYPE html>"));
    xml.writeStartElement(QStringLiteral("html"));
    xml.writeDefaultNamespace(QStringLiteral("http://www.w3.org/1999/xhtml"));
    xml.writeAttribute(QStringLiteral("lang"), QStringLiteral("nl"));
    xml.writeStartElement(QStringLiteral("head"));
    xml.writeEmptyElement(QStringLiteral("meta"));
    xml.writeAttribute(QStringLiteral("charset"), QStringLiteral("utf-8"));
    xml.writeTextElement(QStringLiteral("title"), QStringLiteral("Rekenregen: overzicht"));
    xml.writeTextElement(QStringLiteral("style"), QString::fromLatin1(pageStyle));
    xml.writeEndElement(); // head

    xml.writeStartElement(QStringLiteral("body"));
    xml.writeTextElement(QStringLiteral("h1"), QStringLiteral("Rekenregen: overzicht"));
    xml.writeStartElement(QStringLiteral("p"));
    xml.writeAttribute(QStringLiteral("class"), QStringLiteral("bron"));
    QStringList about{overview.folder, childrenText(overview.children.size())};
    if (!overview.period.isOpen())
        about << periodText(overview.period);
    about << QStringLiteral("gemaakt op %1").arg(dateText(madeOn));
    xml.writeCharacters(about.join(QStringLiteral(" \u00b7 ")));
    xml.writeEndElement();
    if (overview.children.isEmpty())
        xml.writeTextElement(QStringLiteral("p"), QStringLiteral("Nog geen verslagen."));
    else
        writeClassTable(xml, overview, axes, kindsDone);

    for (const ChildRecord &child : overview.children)
        writeChildSection(xml, child, axes);

    QStringList warnings = flagWarnings(overview);
    for (QString &warning : warnings)
        warning.remove(0, qsizetype(sizeof "rekenregen: ") - 1);
    warnings << skippedSummary(overview);
    for (const QString &warning : std::as_const(warnings)) {
        if (warning.isEmpty())
            continue;
        xml.writeStartElement(QStringLiteral("p"));
        xml.writeAttribute(QStringLiteral("class"), QStringLiteral("waarschuwing"));
        xml.writeCharacters(warning);
        xml.writeEndElement();
    }
    xml.writeEndElement(); // body
    xml.writeEndElement(); // html
    xml.writeEndDocument();
    return html.trimmed() + '\n';
}

QString writePrivateFile(const QString &fileName, const QByteArray &contents)
{
    QSaveFile file(fileName);
    // QSaveFile gives the new file the old one's permissions, or the umask's: set them.
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(contents);
    if (!file.commit())
        return file.errorString();
    return QString();
}

int printOverview(const QString &folder, const QString &htmlFile, QTextStream &out, QTextStream &err,
                  const QStringList &kindsInMenuOrder, const Period &period)
{
    std::optional<Overview> overview = readOverview(folder, kindsInMenuOrder);
    if (!overview) {
        err << "rekenregen: de map " << folder << " bestaat niet of kan niet gelezen worden\n";
        err.flush();
        return 1;
    }
    if (!period.isOpen())
        overview = limitedTo(*overview, period);
    int status = 0;
    if (htmlFile.isEmpty()) {
        out << overviewText(*overview);
    } else {
        const QString problem = writePrivateFile(htmlFile, overviewPage(*overview, QDate::currentDate()));
        if (!problem.isEmpty()) {
            err << "rekenregen: " << htmlFile << " niet geschreven: " << problem << '\n';
            status = 1;
        } else {
            out << "Overzicht geschreven naar " << htmlFile << '\n';
        }
    }
    out.flush();
    for (const QString &line : flagWarnings(*overview))
        err << line << '\n';
    const QString warning = skippedWarning(*overview);
    if (!warning.isEmpty())
        err << warning << '\n';
    err.flush();
    return status;
}

} // namespace record
