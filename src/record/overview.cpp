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

struct Drill
{
    QDateTime when;
    QString caption;
    int correct = 0;
};

std::optional<Drill> parseDrill(QStringView text, const QHash<QString, int> &kinds)
{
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
    if (!when.isValid() || correct > maxCorrect)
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

namespace {

// One entry of the folder, as read.
struct FileRead
{
    QString fileName;
    QString nameLogin; // the login its name gives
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

void readLines(QFile &file, const QHash<QString, int> &kinds, FileRead *read)
{
    bool first = true;
    while (!file.atEnd()) {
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
        const std::optional<Drill> drill = parseDrill(QString::fromUtf8(bytes), kinds);
        if (!drill) {
            ++read->skipped;
            continue;
        }
        KindRecord &kind = read->perKind[kinds.value(drill->caption)];
        kind.caption = drill->caption;
        ++kind.drills;
        kind.best = std::max(kind.best, drill->correct);
        // The latest drill by its date and time; of two at the same second, the later line.
        if (kind.drills == 1 || drill->when >= kind.lastWhen) {
            kind.last = drill->correct;
            kind.lastWhen = drill->when;
        }
    }
}

void merge(QList<KindRecord> &into, const QList<KindRecord> &from)
{
    for (qsizetype i = 0; i < into.size(); ++i) {
        const KindRecord &add = from.at(i);
        if (add.drills == 0)
            continue;
        KindRecord &kind = into[i];
        if (kind.drills == 0) {
            kind = add;
            continue;
        }
        kind.drills += add.drills;
        kind.best = std::max(kind.best, add.best);
        if (add.lastWhen > kind.lastWhen) {
            kind.last = add.last;
            kind.lastWhen = add.lastWhen;
        }
    }
}

} // namespace

std::optional<Overview> readOverview(const QString &folder, const QStringList &kindsInMenuOrder)
{
    const QDir dir(folder);
    struct stat folderInfo {};
    if (!dir.exists() || !dir.isReadable() || ::stat(QFile::encodeName(folder).constData(), &folderInfo) != 0)
        return std::nullopt;
    QHash<QString, int> kinds;
    for (qsizetype i = 0; i < kindsInMenuOrder.size(); ++i)
        kinds.insert(kindsInMenuOrder.at(i).trimmed(), int(i));

    Overview overview;
    overview.folder = folder;
    QHash<uint, QString> logins;
    QList<FileRead> reads;
    // Every entry named *.csv: a link or a pipe planted under a child's name is told, not
    // followed.
    const QStringList names = dir.entryList({QStringLiteral("*.csv")}, QDir::AllEntries | QDir::Hidden | QDir::System
                                                | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString &name : names) {
        FileRead read;
        read.fileName = name;
        read.nameLogin = loginOfFileName(name.chopped(4));
        read.perKind.resize(kindsInMenuOrder.size());
        const QByteArray path = QFile::encodeName(dir.filePath(name));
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
            reads << read;
            continue;
        }
        if (::fstat(fd, &info) != 0) {
            ::close(fd);
            read.unreadable = true;
            reads << read;
            continue;
        }
        read.owner = info.st_uid;
        if (!S_ISREG(info.st_mode)) {
            ::close(fd);
            read.notPlain = S_ISDIR(info.st_mode) ? QStringLiteral("een map") : QStringLiteral("geen gewoon bestand");
            reads << read;
            continue;
        }
        read.plain = true;
        QFile file;
        if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            read.unreadable = true;
            reads << read;
            continue;
        }
        readLines(file, kinds, &read);
        reads << read;
    }

    // A share that shows every file as one user (a CIFS mount), or a folder copied as a
    // whole, keeps no owners: every file then has the folder's owner, who is none of the
    // children.
    bool oneOwner = keepsNoOwners(folder);
    if (!oneOwner) {
        bool any = false;
        bool allFolders = true;
        for (const FileRead &read : std::as_const(reads)) {
            if (!read.plain)
                continue;
            any = true;
            if (read.owner != folderInfo.st_uid || read.nameLogin == loginOfUser(read.owner, logins))
                allFolders = false;
        }
        oneOwner = any && allFolders;
    }
    overview.ownersKept = !oneOwner;

    QHash<QString, qsizetype> childIndex;
    for (const FileRead &read : std::as_const(reads)) {
        const QString shownName = printable(read.fileName);
        if (read.unreadable) {
            overview.skipped << SkippedFile{shownName, 0, true};
            continue;
        }
        const QString owner = printable(loginOfUser(read.owner, logins));
        if (!read.plain) {
            overview.flagged << FlaggedFile{shownName, owner, QStringLiteral("%1, niet gelezen").arg(read.notPlain)};
            continue;
        }
        // The lines belong to the one who could write them.
        const QString child = overview.ownersKept ? owner : printable(read.nameLogin);
        if (overview.ownersKept && read.nameLogin != loginOfUser(read.owner, logins))
            overview.flagged << FlaggedFile{shownName, owner,
                                            QStringLiteral("heet naar %1 maar is van %2; de regels staan bij %2")
                                                .arg(printable(read.nameLogin), owner)};
        if (read.skipped > 0)
            overview.skipped << SkippedFile{shownName, read.skipped, false};
        bool any = false;
        for (const KindRecord &kind : read.perKind)
            any = any || kind.drills > 0;
        if (!read.hasHeader && !any)
            continue;
        auto found = childIndex.constFind(child);
        if (found == childIndex.constEnd()) {
            found = childIndex.insert(child, overview.children.size());
            ChildRecord record;
            record.name = child;
            record.kinds.resize(kindsInMenuOrder.size());
            overview.children << record;
        }
        merge(overview.children[*found].kinds, read.perKind);
    }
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
    for (const FlaggedFile &file : overview.flagged)
        lines << QStringLiteral("rekenregen: let op: %1 (van %2): %3").arg(file.fileName, file.owner, file.reason);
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
        parts << (file.unreadable ? QStringLiteral("%1 (onleesbaar)").arg(file.fileName)
                                  : QStringLiteral("%1 (%2)").arg(file.fileName).arg(file.lines));
    }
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

// The bar chart of one child: per kind the best count as a dark bar and the last one as a
// light bar under it, against one scale for the whole class.
void writeChart(QXmlStreamWriter &xml, const ChildRecord &child, int scale, int step)
{
    const int labelWidth = 64;
    const int barWidth = 190;
    const int right = 24;
    const int top = 16;
    const int rowHeight = 16;
    const int legend = 18;
    const int width = labelWidth + barWidth + right;
    const int height = top + int(child.kinds.size()) * rowHeight + legend;
    auto x = [&](int count) { return labelWidth + count * barWidth / scale; };
    auto number = [](int n) { return QString::number(n); };

    xml.writeStartElement(QStringLiteral("svg"));
    xml.writeDefaultNamespace(QStringLiteral("http://www.w3.org/2000/svg"));
    xml.writeAttribute(QStringLiteral("class"), QStringLiteral("grafiek"));
    xml.writeAttribute(QStringLiteral("viewBox"), QStringLiteral("0 0 %1 %2").arg(width).arg(height));
    // 0.3 mm per unit: 84 mm wide on paper, text of about 8 pt.
    xml.writeAttribute(QStringLiteral("width"), QStringLiteral("%1mm").arg(width * 0.3, 0, 'f', 1));
    xml.writeAttribute(QStringLiteral("height"), QStringLiteral("%1mm").arg(height * 0.3, 0, 'f', 1));
    xml.writeAttribute(QStringLiteral("role"), QStringLiteral("img"));
    xml.writeAttribute(QStringLiteral("font-family"), QStringLiteral("Liberation Sans, Arial, sans-serif"));
    xml.writeAttribute(QStringLiteral("font-size"), QStringLiteral("9"));
    xml.writeTextElement(QStringLiteral("title"), QStringLiteral("Beste en laatste score van %1").arg(child.name));

    // The scale: a line and a number every step.
    for (int n = 0; n <= scale; n += step) {
        xml.writeEmptyElement(QStringLiteral("line"));
        xml.writeAttribute(QStringLiteral("x1"), number(x(n)));
        xml.writeAttribute(QStringLiteral("x2"), number(x(n)));
        xml.writeAttribute(QStringLiteral("y1"), number(top - 3));
        xml.writeAttribute(QStringLiteral("y2"), number(top + int(child.kinds.size()) * rowHeight));
        xml.writeAttribute(QStringLiteral("stroke"), n == 0 ? QStringLiteral("#444444") : QStringLiteral("#cccccc"));
        xml.writeAttribute(QStringLiteral("stroke-width"), QStringLiteral("0.6"));
        xml.writeStartElement(QStringLiteral("text"));
        xml.writeAttribute(QStringLiteral("x"), number(x(n)));
        xml.writeAttribute(QStringLiteral("y"), number(top - 6));
        xml.writeAttribute(QStringLiteral("text-anchor"), QStringLiteral("middle"));
        xml.writeAttribute(QStringLiteral("fill"), QStringLiteral("#444444"));
        xml.writeCharacters(number(n));
        xml.writeEndElement();
    }

    for (qsizetype row = 0; row < child.kinds.size(); ++row) {
        const KindRecord &kind = child.kinds.at(row);
        const int y = top + int(row) * rowHeight;
        xml.writeStartElement(QStringLiteral("text"));
        xml.writeAttribute(QStringLiteral("x"), number(labelWidth - 4));
        xml.writeAttribute(QStringLiteral("y"), number(y + 10));
        xml.writeAttribute(QStringLiteral("text-anchor"), QStringLiteral("end"));
        xml.writeCharacters(kind.caption);
        xml.writeEndElement();

        // The best count as a dark bar, the last one as a thin orange bar under it.
        const auto bar = [&](const QString &name, int top, int count, int height, const QString &fill) {
            xml.writeEmptyElement(QStringLiteral("rect"));
            xml.writeAttribute(QStringLiteral("class"), name);
            xml.writeAttribute(QStringLiteral("x"), number(labelWidth));
            xml.writeAttribute(QStringLiteral("y"), number(top));
            xml.writeAttribute(QStringLiteral("width"), number(x(count) - labelWidth));
            xml.writeAttribute(QStringLiteral("height"), number(height));
            xml.writeAttribute(QStringLiteral("fill"), fill);
        };
        bar(QStringLiteral("beste"), y + 2, kind.best, 7, QStringLiteral("#1f4e8c"));
        bar(QStringLiteral("laatste"), y + 10, kind.last, 4, QStringLiteral("#e08a1e"));

        xml.writeStartElement(QStringLiteral("text"));
        xml.writeAttribute(QStringLiteral("x"), number(x(kind.best) + 3));
        xml.writeAttribute(QStringLiteral("y"), number(y + 9));
        xml.writeCharacters(number(kind.best));
        xml.writeEndElement();
    }

    // The legend under the bars.
    const int y = top + int(child.kinds.size()) * rowHeight + 6;
    const struct { const char *name; const char *colour; int left; } keys[] = {
        {"beste", "#1f4e8c", labelWidth}, {"laatste", "#e08a1e", labelWidth + 60}};
    for (const auto &key : keys) {
        xml.writeEmptyElement(QStringLiteral("rect"));
        xml.writeAttribute(QStringLiteral("x"), number(key.left));
        xml.writeAttribute(QStringLiteral("y"), number(y));
        xml.writeAttribute(QStringLiteral("width"), QStringLiteral("9"));
        xml.writeAttribute(QStringLiteral("height"), QStringLiteral("7"));
        xml.writeAttribute(QStringLiteral("fill"), QString::fromLatin1(key.colour));
        xml.writeStartElement(QStringLiteral("text"));
        xml.writeAttribute(QStringLiteral("x"), number(key.left + 12));
        xml.writeAttribute(QStringLiteral("y"), number(y + 7));
        xml.writeCharacters(QString::fromLatin1(key.name));
        xml.writeEndElement();
    }
    xml.writeEndElement(); // svg
}

// A4 portrait with 15 mm margins leaves 180 mm: the table and the chart side by side, each
// chart row as high as a table row, so a bar stands beside its line.
const char *const pageStyle = R"(
@page { size: A4; margin: 15mm; }
body { font-family: Liberation Sans, Arial, sans-serif; font-size: 10pt; color: #000; width: 180mm; margin: 8mm auto; }
h1 { font-size: 16pt; margin: 0 0 1mm; }
p.bron { margin: 0 0 4mm; color: #444; }
section.leerling { border-top: 0.4mm solid #444; padding: 2mm 0 3mm; break-inside: avoid; page-break-inside: avoid; }
section.leerling h2 { font-size: 13pt; margin: 0 0 2mm; }
div.samen { display: flex; gap: 6mm; align-items: flex-start; }
table { border-collapse: collapse; width: 88mm; flex: none; }
th, td { height: 4.8mm; padding: 0 1.5mm; line-height: 1; text-align: right; border-bottom: 0.2mm solid #bbb; box-sizing: border-box; }
th { font-weight: bold; border-bottom: 0.3mm solid #444; }
th:first-child, td:first-child { text-align: left; padding-left: 0; white-space: nowrap; }
svg.grafiek { flex: none; }
p.waarschuwing { margin-top: 4mm; color: #7a0000; }
@media print { body { margin: 0; } }
)";

} // namespace

QString overviewHtml(const Overview &overview, const QDate &madeOn)
{
    int scale = 25;
    for (const ChildRecord &child : overview.children)
        for (const KindRecord &kind : child.kinds)
            scale = std::max(scale, kind.best);
    // At most ten steps of the scale, whatever the counts: every 5 up to 50, then 10, 20, 25…
    int step = 5;
    for (const int candidate : {5, 10, 20, 25, 50, 100, 200, 250, 500, 1000, 2000, 2500, 5000, 10000}) {
        step = candidate;
        if ((scale + candidate - 1) / candidate <= 10)
            break;
    }
    scale = (scale + step - 1) / step * step;

    QString html;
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
    xml.writeCharacters(QStringLiteral("%1 \u00b7 %2 \u00b7 gemaakt op %3")
                            .arg(overview.folder, childrenText(overview.children.size()), dateText(madeOn)));
    xml.writeEndElement();
    if (overview.children.isEmpty())
        xml.writeTextElement(QStringLiteral("p"), QStringLiteral("Nog geen verslagen."));

    for (const ChildRecord &child : overview.children) {
        xml.writeStartElement(QStringLiteral("section"));
        xml.writeAttribute(QStringLiteral("class"), QStringLiteral("leerling"));
        xml.writeTextElement(QStringLiteral("h2"), child.name);
        if (child.kinds.isEmpty()) {
            xml.writeTextElement(QStringLiteral("p"), nothingYet);
            xml.writeEndElement();
            continue;
        }
        xml.writeStartElement(QStringLiteral("div"));
        xml.writeAttribute(QStringLiteral("class"), QStringLiteral("samen"));
        xml.writeStartElement(QStringLiteral("table"));
        xml.writeStartElement(QStringLiteral("thead"));
        xml.writeStartElement(QStringLiteral("tr"));
        for (const QString &head : {headCaption, headDrills, headBest, headLast, headDate})
            xml.writeTextElement(QStringLiteral("th"), head);
        xml.writeEndElement(); // tr
        xml.writeEndElement(); // thead
        xml.writeStartElement(QStringLiteral("tbody"));
        for (const KindRecord &kind : child.kinds) {
            xml.writeStartElement(QStringLiteral("tr"));
            xml.writeTextElement(QStringLiteral("td"), kind.caption);
            xml.writeTextElement(QStringLiteral("td"), QString::number(kind.drills));
            xml.writeTextElement(QStringLiteral("td"), QString::number(kind.best));
            xml.writeTextElement(QStringLiteral("td"), QString::number(kind.last));
            xml.writeTextElement(QStringLiteral("td"), dateText(kind.lastWhen.date()));
            xml.writeEndElement();
        }
        xml.writeEndElement(); // tbody
        xml.writeEndElement(); // table
        writeChart(xml, child, scale, step);
        xml.writeEndElement(); // div
        xml.writeEndElement(); // section
    }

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
    return html.trimmed() + u'\n';
}

int printOverview(const QString &folder, const QString &htmlFile, QTextStream &out, QTextStream &err,
                  const QStringList &kindsInMenuOrder)
{
    const std::optional<Overview> overview = readOverview(folder, kindsInMenuOrder);
    if (!overview) {
        err << "rekenregen: de map " << folder << " bestaat niet of kan niet gelezen worden\n";
        err.flush();
        return 1;
    }
    int status = 0;
    if (htmlFile.isEmpty()) {
        out << overviewText(*overview);
    } else {
        QSaveFile file(htmlFile);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(overviewHtml(*overview, QDate::currentDate()).toUtf8());
        }
        if (!file.commit()) {
            err << "rekenregen: " << htmlFile << " niet geschreven: " << file.errorString() << '\n';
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
