/*
 * Turns the teacher's report folder into what the teacher sees. plan() decides without any window:
 * a missing folder setting, an unreadable folder or an unknown class gives only a message.
 * Otherwise it gives the page, the CSV and the plain text of the overview, limited to a period.
 * show() writes the page and the CSV to an owner-only cache folder and tries to open the page with
 * the desktop's opener. When no browser takes the page, it falls back to classWindow, and it shows
 * a message box when there is a message or saving fails. openPage spawns the opener and polls it,
 * and hasSpreadsheet asks xdg-mime whether a program opens CSV files.
 */
#include "app/teacheroverview.h"

#include "overview/overviewread.h"
#include "overview/overviewcsv.h"
#include "overview/overviewpage.h"
#include "overview/overviewtext.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QVBoxLayout>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QStandardPaths>
#include <QThread>

#include <memory>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace teacheroverview {

namespace {

// Shared by the class window and the message box.
const QString title = QStringLiteral("Rekenregen: overzicht");

// Added below the message that no folder is configured.
const QString howToConfigure = QStringLiteral(
    "De school stelt de map in, op elke computer in het bestand\n"
    "/etc/xdg/Rekenregen/Rekenregen.conf:\n\n"
    "[verslag]\n"
    "map=\"/srv/rekenregen/verslag\"");

} // namespace

Plan plan(const QString &folder, const Kinds &kinds, const overview::Period &period, const QDate &today,
          const QString &group, const school::Accounts &accounts, const overview::ExtraTimeGiven &given)
{
    // An empty folder setting yields a plan with only the message, so show() goes straight to the
    // message box.
    if (folder.isEmpty())
        return {QString(), QStringLiteral("Er is nog geen map voor het verslag ingesteld, dus er is nog niets "
                                          "te tonen.\n\n")
                               + howToConfigure};
    // When this returns nothing, the message says the folder is missing or cannot be read.
    std::optional<overview::Overview> overview = overview::readOverview(folder, kinds.captions, today, {}, given);
    if (!overview)
        return {QString(), QStringLiteral("De map van het verslag, %1, bestaat niet of u mag ze niet lezen.\n\n"
                                          "Is de netwerkmap verbonden? Anders kan de beheerder van de school u "
                                          "leesrechten op de map geven.")
                               .arg(QDir::toNativeSeparators(folder))};
    overview::setKindExamples(*overview, kinds.examples);
    // A false result means the group was not found, and the message names it.
    if (!overview::shapeClass(*overview, group, accounts))
        return {QString(), QStringLiteral("De klas %1 bestaat niet als groep op deze computer.").arg(group)};
    // An open period is replaced by the default one for today.
    const overview::Period counted = period.isOpen() ? overview::defaultPeriod(today) : period;
    const overview::Overview shown = overview::limitedTo(*overview, counted);
    // The page, CSV and text all come from the same limited overview, and the message stays empty.
    return {overview::overviewHtml(shown, today), QString(), overview::overviewCsv(shown, today),
            overview::overviewText(shown, today)};
}

bool openPage(const QString &file, const Opener &opener)
{
    // encodeName gives the bytes in the local file-name encoding that exec expects.
    const QByteArray program = QFile::encodeName(opener.program);
    const QByteArray argument = QFile::encodeName(file);
    // Program, then file, then the null that ends the list; the byte arrays above keep the strings
    // alive during the call.
    char *const argv[] = {const_cast<char *>(program.constData()), const_cast<char *>(argument.constData()), nullptr};
    pid_t pid = 0;
    // posix_spawnp searches PATH and passes on this process's environment; a nonzero result means
    // the opener could not start.
    if (posix_spawnp(&pid, program.constData(), nullptr, nullptr, argv, environ) != 0)
        return false;
    // Asked every 50 ms: the opener ends within a moment when it fails, and a browser it
    // started may run for hours, so the wait has an end of its own.
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        int status = 0;
        // With WNOHANG this returns 0 while the opener is still running.
        const pid_t done = waitpid(pid, &status, WNOHANG);
        // Success needs a normal exit with status 0; a death by a signal counts as failure.
        if (done == pid)
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (done < 0)
            return false;
        // Still running after settleMs counts as a browser showing the page; with the default 4000
        // ms that is about 80 polls.
        if (waited.elapsed() >= opener.settleMs)
            return true;
        QThread::msleep(50);
    }
}

bool hasSpreadsheet(const Opener &opener)
{
    QProcess query;
    query.start(opener.mimeQuery, {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("text/csv")});
    // After a timeout or a failure, the query is killed and given 1 s to end, so the QProcess is
    // not destroyed while it runs.
    if (!query.waitForFinished(opener.settleMs) || query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0) {
        query.kill();
        query.waitForFinished(1000);
        return false;
    }
    // Any non-blank answer counts as a named program.
    return !query.readAllStandardOutput().trimmed().isEmpty();
}

QDialog *classWindow(const Plan &plan, const QString &page, const QString &csvFile, const Opener &opener)
{
    // The dialog has no parent, so the caller owns it; show() holds it in a unique_ptr.
    auto *window = new QDialog;
    window->setObjectName(QStringLiteral("overzichtVenster"));
    window->setWindowTitle(title);
    auto *layout = new QVBoxLayout(window);
    auto *about = new QLabel(QStringLiteral("Er is geen browser gevonden om het overzicht als pagina te tonen. Hieronder "
                                            "staat wie eerst hulp nodig heeft, en de klas.\n\nDe pagina staat in %1, "
                                            "de klas als rekenblad in %2.")
                                 .arg(QDir::toNativeSeparators(page), QDir::toNativeSeparators(csvFile)),
                             window);
    about->setObjectName(QStringLiteral("uitleg"));
    about->setWordWrap(true);
    // The paths can be selected and copied.
    about->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(about);
    auto *text = new QPlainTextEdit(plan.text, window);
    text->setObjectName(QStringLiteral("klasTekst"));
    text->setReadOnly(true);
    // The class table lines up in columns only in a fixed-width font, and only unwrapped.
    text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    text->setAccessibleName(QStringLiteral("Wie eerst hulp nodig heeft, en de klas"));
    layout->addWidget(text, 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, window);
    // Enter closes the window, as it closes a message.
    buttons->button(QDialogButtonBox::Close)->setDefault(true);
    // The Close button has the reject role, so rejected closes the dialog.
    QObject::connect(buttons, &QDialogButtonBox::rejected, window, &QDialog::reject);
    // This can block for up to settleMs while the window is built.
    if (hasSpreadsheet(opener)) {
        QPushButton *sheet = buttons->addButton(QStringLiteral("Openen als rekenblad"), QDialogButtonBox::ActionRole);
        sheet->setObjectName(QStringLiteral("rekenblad"));
        // The lambda copies the CSV path and the opener; the label belongs to the same window, so
        // it lives as long as the button.
        QObject::connect(sheet, &QPushButton::clicked, window, [=] {
            // Each failed try adds the sentence again.
            if (!openPage(csvFile, opener))
                about->setText(about->text() + QStringLiteral("\n\nHet rekenblad kon niet geopend worden."));
        });
    }
    layout->addWidget(buttons);
    window->resize(960, 640);
    return window;
}

int show(const Plan &plan, const Opener &opener)
{
    QString message = plan.message;
    // An empty message means the plan holds a page to write.
    if (message.isEmpty()) {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        const QString page = QDir(folder).filePath(QStringLiteral("overzicht.html"));
        const QString csvFile = QDir(folder).filePath(QStringLiteral("overzicht.csv"));
        // The page names children: the folder and the file are the user's alone.
        QString problem;
        // mkpath also succeeds when the folder already exists; the permissions below are set
        // either way.
        if (!QDir().mkpath(folder))
            problem = QStringLiteral("de map %1 kan niet gemaakt worden").arg(folder);
        else if (!QFile::setPermissions(folder,
                                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
            problem = QStringLiteral("de rechten van de map %1 kunnen niet op alleen de eigenaar gezet worden").arg(folder);
        else {
            // An empty result means the file was written; the CSV is tried only after the page
            // succeeds.
            problem = overview::writePrivateFile(page, plan.html.toUtf8());
            if (problem.isEmpty())
                problem = overview::writePrivateFile(csvFile, plan.csv);
        }
        if (!problem.isEmpty())
            message = QStringLiteral("Het overzicht kon niet bewaard worden in %1: %2").arg(page, problem);
        else if (openPage(page, opener))
            return 0;
        else {
            // The dialog is deleted after exec returns; the exit status is 1 even so.
            const std::unique_ptr<QDialog> window(classWindow(plan, page, csvFile, opener));
            window->exec();
            return 1;
        }
    }
    // Both a plan's message and a failure to save end here, with exit status 1.
    QMessageBox box(QMessageBox::Information, title, message, QMessageBox::Ok);
    box.setObjectName(QStringLiteral("overzichtMelding"));
    box.exec();
    return 1;
}

} // namespace teacheroverview
