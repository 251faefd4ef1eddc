#pragma once

#include "overview/overview.h"
#include "overview/overviewclass.h"
#include "overview/overviewread.h"

#include <QString>

class QDialog;
#include <QStringList>

// The teacher's overview from the desktop's menu: the page of the school's configured folder
// opened in the desktop's own browser; without a browser, a window with who needs help and the
// class as text; or a small Dutch message window saying what is wrong.
namespace teacheroverview {

// What the launcher does, decided without any window: the page to write and open, or the
// message to show.
struct Plan
{
    QString html;    // the page; empty when there is a message
    QString message; // Dutch, for the message window
    QByteArray csv;  // the class for a spreadsheet, beside the page
    QString text;    // who needs help and the class as text, for a desktop without a browser
};

// The kinds as the page names them: captions in menu order and their example sums.
struct Kinds
{
    QStringList captions;
    QStringList examples;
};

// The plan for the configured folder (empty: none configured), counting the period given or
// else the menu's default (this school year; in September the last one with it), for the
// members of the group (empty: every child of the folder), with extra time where the school
// gives it (empty: no one). The CSV file of the class is written beside the page.
Plan plan(const QString &folder, const Kinds &kinds, const overview::Period &period, const QDate &today,
          const QString &group, const school::Accounts &accounts, const overview::ExtraTimeGiven &given = {});

// How the page reaches a browser: the desktop's opener, given a while to fail. An opener that
// is still running after settleMs is the browser showing the page (xdg-open waits for it).
struct Opener
{
    QString program = QStringLiteral("xdg-open");
    int settleMs = 4000;
    // Asked which program opens a spreadsheet: "xdg-mime query default text/csv".
    QString mimeQuery = QStringLiteral("xdg-mime");
};

// Whether the desktop names a program that opens the CSV file.
bool hasSpreadsheet(const Opener &opener = {});

// Opens the file with the opener; false when the opener cannot be started, or ends within
// settleMs having failed (no browser for the page, or the browser failed).
bool openPage(const QString &file, const Opener &opener = {});

// The window for a desktop without a browser: that the page could not be shown and where it
// and the CSV file are, who needs help and the class as text in a scrolling view, and a button
// that opens the CSV file where the desktop has a spreadsheet program. Needs a QApplication.
QDialog *classWindow(const Plan &plan, const QString &page, const QString &csvFile, const Opener &opener = {});

// Writes the page to the user's cache folder (only the user may read it) and opens it in the
// browser, or shows the class's window or the message window. Needs a QApplication. Returns
// the exit status: 0 only when a browser shows the page.
int show(const Plan &plan, const Opener &opener = {});

} // namespace teacheroverview
