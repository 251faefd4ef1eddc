#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

// The program's command line, read before anything else starts (there is no application
// object and no display yet). Every option is one row of the table in commandline.cpp: its
// names, the name of its value, its Dutch description and how it fills CommandLine. To add
// an option, add a field here and a row there; the help text follows from the table.
namespace commandline {

struct CommandLine
{
    enum class Action {
        Run,     // start the program with the settings below
        Help,    // print text on standard output, exit 0
        Version, // print text on standard output, exit 0
        Error,   // print text (one line) on standard error, exit 2
        Overview, // print the teacher's overview of overviewFolder, open no window
        ShowOverview, // open the overview of the school's folder in the desktop's browser
    };
    Action action = Action::Run;
    QString text; // what Help, Version and Error print

    // --schaal: the user's own scale factor for every window (1 = the design's size).
    std::optional<double> scale;

    // --verslag: the folder of the teacher's record (empty: the setting decides).
    QString recordFolder;
    // --extra-tijd and --valsnelheid: a teacher's own try of a longer drill and a slower fall.
    std::optional<int> paceSeconds;
    std::optional<int> paceFallPercent;
    // --overzicht and --html: the record to sum up, and the HTML page to write it to.
    QString overviewFolder;
    QString htmlFile;
    // --van and --tot: the first and last day the overview counts (invalid: open).
    QDate from;
    QDate to;
    // --periode: a period by name, counted back from today (empty: --van and --tot decide).
    QString periodName;
    // --klas: the Unix group whose members are the class (empty: every child in the folder).
    QString classGroup;
    // --csv: the spreadsheet file of the class, with --overzicht.
    QString csvFile;
};

// Reads the arguments (the program's name first, as in argv).
CommandLine parse(const QStringList &arguments);

// The exit status that goes with an action that ends the program at once.
int exitCode(const CommandLine &commandLine);

QString helpText();
QString versionText();

// "31/08/2026", "31-8-2026" and "2026-08-31"; an invalid date when the text is none.
QDate parseDate(const QString &text);

// "1,5", "1.5", "150%" and "150 %" all read as 1.5; nullopt when the text is not a number.
std::optional<double> parseScale(const QString &text);

} // namespace commandline
