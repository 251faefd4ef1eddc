/*
 * Turns the program's arguments into a CommandLine. One table of options feeds Qt's parser and
 * writes the help text, and each row's apply function checks its own value and fills the result.
 * parse lets QCommandLineParser split the arguments and puts its failures in Dutch. It then
 * applies the rows that were set, in table order, keeping only the first error, and --help and
 * --version answer even beside an error. Last, the combination table refuses options that do not
 * belong together, the first refused row giving the message.
 */
#include "app/commandline.h"

#include "school/accommodation.h"
#include "overview/overview.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <functional>
#include <vector>

#ifndef REKENREGEN_VERSION
// Used when the build defines no version; versionText then prints this word in its place.
#define REKENREGEN_VERSION "onbekend"
#endif

namespace commandline {

namespace {

using Action = CommandLine::Action;

const QString program = QStringLiteral("rekenregen");

// Spaces around the number are allowed; text that toInt cannot read, such as "3a", an empty string
// or a number beyond int, gives nullopt.
std::optional<int> parseWhole(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// Both bounds are inclusive: 0.5 and 5 pass, 5.01 is refused.
constexpr double smallestScale = 0.5;
constexpr double largestScale = 5.0;

// One option of the program. `apply` fills the command line from the option's value (empty
// for a switch) and returns a one-line Dutch error, or an empty string when all is well.
struct OptionRow
{
    QStringList names;
    QString valueName; // empty: the option is a switch
    QString description; // lines joined by '\n'
    std::function<QString(CommandLine &, const QString &value)> apply;
};

// The rows' own checks, where a value needs more than a line.
QString applyScale(CommandLine &c, const QString &value)
{
    // parseScale has already divided a percentage, so "150%" arrives as 1.5 and passes, while
    // "600%" arrives as 6.0 and is refused; the message writes the bounds the Dutch way, as "0,5"
    // and "5".
    const std::optional<double> scale = parseScale(value);
    if (!scale || *scale < smallestScale || *scale > largestScale)
        return QStringLiteral("de schaal moet een getal van %1 tot %2 zijn, niet '%3'")
            .arg(QLocale(QLocale::Dutch).toString(smallestScale), QLocale(QLocale::Dutch).toString(largestScale), value);
    c.scale = scale;
    return QString();
}

QString applySeconds(CommandLine &c, const QString &value)
{
    const std::optional<int> seconds = parseWhole(value);
    // school::secondsError decides the allowed range and returns an empty string when the value is
    // fine; on any problem paceSeconds keeps its earlier value.
    const QString problem = seconds ? school::secondsError(*seconds)
                                    : QStringLiteral("'%1' is geen aantal seconden").arg(value);
    if (problem.isEmpty())
        c.paceSeconds = seconds;
    return problem;
}

QString applyFallPercent(CommandLine &c, const QString &value)
{
    // The percent sign is optional: "80%", "80" and " 80 %" all become 80, since the chopped "80 "
    // is trimmed again by parseWhole.
    QString number = value.trimmed();
    if (number.endsWith(QLatin1Char('%')))
        number = number.chopped(1);
    const std::optional<int> percent = parseWhole(number);
    const QString problem = percent ? school::fallPercentError(*percent)
                                    : QStringLiteral("'%1' is geen percentage").arg(value);
    if (problem.isEmpty())
        c.paceFallPercent = percent;
    return problem;
}

const std::vector<OptionRow> &optionTable()
{
    // Built once, on the first call. parse pairs option i with row i and applies rows in this
    // order, so the order decides which row sees which earlier result, as --version and
    // --toon-overzicht rely on.
    static const std::vector<OptionRow> table = {
        {{QStringLiteral("h"), QStringLiteral("help")}, {}, QStringLiteral("toon deze hulp en stop"),
         [](CommandLine &c, const QString &) {
             c.action = Action::Help;
             return QString();
         }},
        {{QStringLiteral("v"), QStringLiteral("version")}, {}, QStringLiteral("toon het versienummer en stop"),
         [](CommandLine &c, const QString &) {
             // The --help row comes first, so --help wins over --version whichever order they were
             // typed in.
             if (c.action != Action::Help)
                 c.action = Action::Version;
             return QString();
         }},
        {{QStringLiteral("schaal")}, QStringLiteral("FACTOR"),
         QStringLiteral("maak alle vensters FACTOR keer zo groot als ontworpen\n"
                        "(bv. 1,5 of 150%; van %1 tot %2); zonder deze optie\n"
                        "past de factor bij de hoogte van het scherm")
             .arg(QLocale(QLocale::Dutch).toString(smallestScale), QLocale(QLocale::Dutch).toString(largestScale)),
         applyScale},
        {{QStringLiteral("verslag")}, QStringLiteral("MAP"),
         QStringLiteral("schrijf elke afgewerkte oefening in MAP/<login>@<computer>.csv\n"
                        "(zonder deze optie: de instelling verslag/map van de\n"
                        "gebruiker); noemt /etc/xdg/Rekenregen/Rekenregen.conf een\n"
                        "map, dan geldt die map en wordt de optie genegeerd"),
         [](CommandLine &c, const QString &value) {
             // A blank or all-space folder is refused.
             if (value.trimmed().isEmpty())
                 return QStringLiteral("de optie '--verslag' verwacht een map");
             c.recordFolder = value;
             return QString();
         }},
        {{QStringLiteral("extra-tijd")}, QStringLiteral("SECONDEN"),
         QStringLiteral("laat elke oefening SECONDEN duren in plaats van %1\n"
                        "(tot %2); geldt niet voor wie de school in\n"
                        "/etc/xdg/Rekenregen/Rekenregen.conf extra tijd geeft")
             .arg(school::Pace::designSeconds)
             .arg(school::Pace::longestSeconds),
         applySeconds},
        {{QStringLiteral("valsnelheid")}, QStringLiteral("PROCENT"),
         QStringLiteral("laat de sommen vallen aan PROCENT van de gewone\n"
                        "snelheid (van %1 tot %2); geldt niet voor wie de\n"
                        "school extra tijd geeft")
             .arg(school::Pace::slowestFallPercent)
             .arg(school::Pace::designFallPercent),
         applyFallPercent},
        {{QStringLiteral("overzicht")}, QStringLiteral("MAP"),
         QStringLiteral("toon het overzicht van de verslagen in MAP en stop"),
         [](CommandLine &c, const QString &value) {
             if (value.trimmed().isEmpty())
                 return QStringLiteral("de optie '--overzicht' verwacht een map");
             c.overviewFolder = value;
             // Only a plain run becomes an overview; Help or Version, set by earlier rows, stay as
             // they are.
             if (c.action == Action::Run)
                 c.action = Action::Overview;
             return QString();
         }},
        {{QStringLiteral("html")}, QStringLiteral("BESTAND"),
         QStringLiteral("schrijf het overzicht als HTML-pagina in BESTAND\n(met --overzicht)"),
         [](CommandLine &c, const QString &value) {
             if (value.trimmed().isEmpty())
                 return QStringLiteral("de optie '--html' verwacht een bestand");
             c.htmlFile = value;
             return QString();
         }},
        {{QStringLiteral("van")}, QStringLiteral("DATUM"),
         QStringLiteral("tel in het overzicht alleen oefeningen vanaf DATUM\n(bv. 1/9/2025 of 2025-09-01)"),
         [](CommandLine &c, const QString &value) {
             // The date is stored even when invalid; the error then stops parse before any
             // combination check reads it.
             c.from = parseDate(value);
             return c.from.isValid() ? QString() : QStringLiteral("'%1' is geen datum (bv. 1/9/2025)").arg(value);
         }},
        {{QStringLiteral("tot")}, QStringLiteral("DATUM"),
         QStringLiteral("tel in het overzicht alleen oefeningen tot en met DATUM"),
         [](CommandLine &c, const QString &value) {
             c.to = parseDate(value);
             return c.to.isValid() ? QString() : QStringLiteral("'%1' is geen datum (bv. 30/6/2026)").arg(value);
         }},
        {{QStringLiteral("periode")}, QStringLiteral("NAAM"),
         QStringLiteral("tel in het overzicht alleen deze periode: vier-weken,\nschooljaar of vorig-schooljaar"),
         [](CommandLine &c, const QString &value) {
             // The name must match exactly, so " schooljaar" with a space is refused.
             if (!overview::periodNames().contains(value))
                 return QStringLiteral("'%1' is geen periode (vier-weken, schooljaar of vorig-schooljaar)").arg(value);
             c.periodName = value;
             return QString();
         }},
        {{QStringLiteral("klas")}, QStringLiteral("GROEP"),
         QStringLiteral("toon in het overzicht de leden van de groep GROEP,\nook wie nog niet oefende"),
         [](CommandLine &c, const QString &value) {
             if (value.trimmed().isEmpty())
                 return QStringLiteral("de optie '--klas' verwacht een groep");
             c.classGroup = value;
             return QString();
         }},
        {{QStringLiteral("csv")}, QStringLiteral("BESTAND"),
         QStringLiteral("schrijf het overzicht ook als tabel voor een rekenblad\nin BESTAND (met --overzicht)"),
         [](CommandLine &c, const QString &value) {
             if (value.trimmed().isEmpty())
                 return QStringLiteral("de optie '--csv' verwacht een bestand");
             c.csvFile = value;
             return QString();
         }},
        {{QStringLiteral("toon-overzicht")}, {},
         QStringLiteral("open het overzicht van de map die de school instelde\n"
                        "in de browser (zonder periode: dit schooljaar)"),
         [](CommandLine &c, const QString &) {
             // Rows are applied in table order: --overzicht has been read already.
             if (!c.overviewFolder.isEmpty())
                 return QStringLiteral("kies '--overzicht MAP' of '--toon-overzicht', niet beide");
             // As with --overzicht, Help and Version set earlier are kept.
             if (c.action == Action::Run)
                 c.action = Action::ShowOverview;
             return QString();
         }},
    };
    return table;
}

// Options that belong together: each row is a combination that the command line may not
// hold, checked in this order once every option has been read, with the one-line error.
struct CombinationRow
{
    // Returns true when the command line must be refused.
    std::function<bool(const CommandLine &)> refused;
    QString error;
};

bool forOverview(const CommandLine &c)
{
    // ShowOverview counts here, so dates, period and class also go with the menu's overview;
    // --html and --csv need the folder itself.
    return c.action == Action::Overview || c.action == Action::ShowOverview;
}

bool hasDates(const CommandLine &c)
{
    return c.from.isValid() || c.to.isValid();
}

const std::vector<CombinationRow> &combinationTable()
{
    // Checked top to bottom and the first refused row wins: --html and --van without any overview
    // report the --html row. The last row needs both dates: --van 1/9/2025 --tot 30/6/2025 is
    // refused.
    static const std::vector<CombinationRow> table = {
        {[](const CommandLine &c) { return !c.htmlFile.isEmpty() && c.overviewFolder.isEmpty(); },
         QStringLiteral("de optie '--html' hoort bij '--overzicht MAP'")},
        {[](const CommandLine &c) { return hasDates(c) && !forOverview(c); },
         QStringLiteral("de opties '--van' en '--tot' horen bij '--overzicht MAP' of '--toon-overzicht'")},
        {[](const CommandLine &c) { return !c.csvFile.isEmpty() && c.overviewFolder.isEmpty(); },
         QStringLiteral("de optie '--csv' hoort bij '--overzicht MAP'")},
        {[](const CommandLine &c) { return (!c.periodName.isEmpty() || !c.classGroup.isEmpty()) && !forOverview(c); },
         QStringLiteral("de opties '--periode' en '--klas' horen bij '--overzicht MAP' of '--toon-overzicht'")},
        {[](const CommandLine &c) { return !c.periodName.isEmpty() && hasDates(c); },
         QStringLiteral("kies '--periode' of '--van' en '--tot', niet beide")},
        {[](const CommandLine &c) { return c.from.isValid() && c.to.isValid() && c.from > c.to; },
         QStringLiteral("'--van' valt na '--tot'")},
    };
    return table;
}

QString seeHelp()
{
    return QStringLiteral("; '%1 --help' toont de opties").arg(program);
}

CommandLine error(const QString &message)
{
    // Only action and text are set; every other field keeps its default.
    CommandLine result;
    result.action = Action::Error;
    // For example: "rekenregen: onbekende optie '--x'; 'rekenregen --help' toont de opties".
    result.text = program + QStringLiteral(": ") + message + seeHelp();
    return result;
}

// The option as the user typed it ("-schaal", "--schaal=2" shows as "--schaal").
QString asTyped(const QString &name, const QStringList &arguments)
{
    // argv[0] is skipped. "--schaal=2" is cut at the '=' to "--schaal", and either one or two
    // dashes match; the first matching argument wins.
    for (const QString &argument : arguments.mid(1)) {
        const QString bare = argument.section(QLatin1Char('='), 0, 0);
        if (bare == QLatin1Char('-') + name || bare == QStringLiteral("--") + name)
            return bare;
    }
    // When no argument matches, one dash is used for a one-letter name and two for longer names.
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

const OptionRow *rowNamed(const QString &name)
{
    for (const OptionRow &row : optionTable())
        if (row.names.contains(name))
            return &row;
    return nullptr;
}

// What Qt's parser could not read, in our words: an unknown option, a missing or a surplus
// value.
CommandLine parserError(const QCommandLineParser &parser, const QStringList &arguments)
{
    // An unknown option is reported before any other complaint; only the first one is named.
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty())
        return error(QStringLiteral("onbekende optie '%1'").arg(asTyped(unknown.first(), arguments)));
    // Qt's other complaints name the option between quotes.
    const QString text = parser.errorText();
    // Takes the text between the first pair of quotes and strips its leading dashes, so a message
    // naming '--schaal' yields "schaal".
    const QString name = text.section(QLatin1Char('\''), 1, 1).remove(QRegularExpression(QStringLiteral("^-+")));
    const OptionRow *row = rowNamed(name);
    // A row with a value name means its value was missing; a switch row means a value was given
    // where none is taken. With no matching row, Qt's own text is passed on.
    if (row && !row->valueName.isEmpty())
        return error(QStringLiteral("de optie '%1' verwacht een waarde (%2)").arg(asTyped(name, arguments), row->valueName));
    if (row)
        return error(QStringLiteral("de optie '%1' neemt geen waarde").arg(asTyped(name, arguments)));
    return error(text);
}

} // namespace

CommandLine parse(const QStringList &arguments)
{
    QCommandLineParser parser;
    // "-schaal" means "--schaal", as Qt's own options are written with one dash.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // The options are kept so isSet and value can be asked with the same objects; index i here is
    // row i of the table.
    std::vector<QCommandLineOption> options;
    for (const OptionRow &row : optionTable()) {
        options.emplace_back(row.names, row.description, row.valueName);
        parser.addOption(options.back());
    }
    if (!parser.parse(arguments))
        return parserError(parser, arguments);
    // The program takes no positional arguments; only the first one is named.
    if (!parser.positionalArguments().isEmpty())
        return error(QStringLiteral("onverwacht argument '%1'").arg(parser.positionalArguments().first()));

    CommandLine result;
    QString firstError;
    // Every set row is applied even after an error, so a --help typed later still takes effect.
    for (std::size_t i = 0; i < options.size(); ++i) {
        if (!parser.isSet(options[i]))
            continue;
        const OptionRow &row = optionTable()[i];
        // A switch gets an empty value.
        const QString problem = row.apply(result, row.valueName.isEmpty() ? QString() : parser.value(options[i]));
        // Only the first non-empty problem is kept; an empty problem leaves firstError empty for
        // the next row.
        if (firstError.isEmpty())
            firstError = problem;
    }
    // --help and --version answer even beside a wrong value.
    if (result.action == Action::Help || result.action == Action::Version) {
        result.text = result.action == Action::Help ? helpText() : versionText();
        return result;
    }
    // Value errors are reported before any combination error.
    if (!firstError.isEmpty())
        return error(firstError);
    for (const CombinationRow &row : combinationTable())
        if (row.refused(result))
            return error(row.error);
    return result;
}

int exitCode(const CommandLine &commandLine)
{
    // 2 for a refused command line, 0 for anything else.
    return commandLine.action == Action::Error ? 2 : 0;
}

QString helpText()
{
    struct Line
    {
        QString names;
        QStringList description;
    };
    std::vector<Line> lines;
    // The widest left column over all rows; "    --schaal FACTOR" has 19 characters, more than
    // "-h, --help" with 10.
    qsizetype width = 0;
    for (const OptionRow &row : optionTable()) {
        QStringList names;
        for (const QString &name : row.names)
            names << (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
        QString joined = names.join(QStringLiteral(", "));
        // A first name longer than one letter means the option has no short name, so four spaces
        // move it under the long names of rows such as "-h, --help".
        if (row.names.first().size() > 1)
            joined.prepend(QStringLiteral("    ")); // long-only options line up with the long names
        if (!row.valueName.isEmpty())
            joined += QLatin1Char(' ') + row.valueName;
        width = qMax(width, joined.size());
        lines.push_back({joined, row.description.split(QLatin1Char('\n'))});
    }
    QString text = QStringLiteral("Gebruik: %1 [OPTIE]...\n"
                                  "Rekenregen: oefen optellen en aftrekken met getallen tot 10 000.\n"
                                  "\n"
                                  "Opties:\n")
                       .arg(program);
    for (const Line &line : lines) {
        for (int i = 0; i < line.description.size(); ++i) {
            // Continuation lines of a description get an empty left column, padded to the same
            // width so they line up under the first line.
            const QString left = i == 0 ? line.names : QString();
            text += QStringLiteral("  ") + left.leftJustified(width) + QStringLiteral("  ") + line.description[i]
                + QLatin1Char('\n');
        }
    }
    text += QStringLiteral("\n"
                           "Het programma heeft een grafisch scherm nodig (X11, of Wayland met XWayland).\n"
                           "QT_SCALE_FACTOR in de omgeving zet de schaal zoals --schaal.\n");
    return text;
}

QString versionText()
{
    return QStringLiteral("Rekenregen %1\n").arg(QStringLiteral(REKENREGEN_VERSION));
}

QDate parseDate(const QString &text)
{
    // Day, month and four-digit year, split by '/', '.' or '-', even mixed, as in "1.9-2025".
    static const QRegularExpression dayFirst(QStringLiteral("^(\\d{1,2})[/.-](\\d{1,2})[/.-](\\d{4})$"));
    // Year first only with dashes, as in "2025-09-01"; "2025/09/01" matches neither pattern.
    static const QRegularExpression yearFirst(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    const QString trimmed = text.trimmed();
    if (const QRegularExpressionMatch m = dayFirst.match(trimmed); m.hasMatch())
        return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    if (const QRegularExpressionMatch m = yearFirst.match(trimmed); m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // An empty string or any other form gives an invalid date.
    return QDate();
}

std::optional<double> parseScale(const QString &text)
{
    QString number = text.trimmed();
    double divisor = 1.0;
    // "150 %" loses its sign and space and is divided by 100, giving 1.5.
    if (number.endsWith(QLatin1Char('%'))) {
        number.chop(1);
        number = number.trimmed();
        divisor = 100.0;
    }
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = number.toDouble(&ok);
    // Text that reads as an infinite or NaN value is refused here; the range itself is checked by
    // applyScale.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value / divisor;
}

} // namespace commandline
