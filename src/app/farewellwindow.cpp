/*
 * Builds the farewell window from positions in twips and runs a countdown each time it loads or is
 * activated. Every 75 ms the timer scrolls the first status panel's text one character left and
 * advances the progress bar. After lastTick ticks it stops, hides the bar, resets teller and emits
 * finished. While the countdown runs, the progress bar is a child of the status bar and sits over
 * its second panel; hidden, it goes back to the client area, and only in the first case does
 * layOutAgain move it.
 */
#include "app/farewellwindow.h"

#include "forms/formnames.h"
#include "platform/widgets/colours.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/credits.h"
#include "platform/widgets/fonts.h"
#include "platform/widgets/picture.h"
#include "platform/windows/reparent.h"
#include "platform/widgets/rounding.h"
#include "platform/widgets/statusbar.h"
#include "platform/widgets/twips.h"

#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

namespace {
// 150 ticks of 75 ms each: about 11.25 s from teller 0 to finished.
constexpr int lastTick = 150;
} // namespace

FarewellWindow::FarewellWindow()
    : FormWindow(forms::farewell, QStringLiteral("Tot de volgende keer"), QSize(10185, 5925),
                 QColor(111, 111, 111))
{
    using controls::label;
    const QColor &navy = colours::navy;
    // Every key gets the "farewell." prefix, so credit("lblmemo") reads "farewell.lblmemo".
    auto credit = [](const char *key) { return credits::text(QStringLiteral("farewell.") + QLatin1String(key)); };
    auto picture = [](QWidget *parent, const char *name, const char *file, double l, double t, double w, double h) {
        auto *result = new Picture(QString::fromLatin1(file), parent);
        result->setObjectName(QString::fromLatin1(name));
        controls::place(result, l, t, w, h);
        return result;
    };

    // The labels and pictures below with Frame1 as parent are placed relative to the frame, not
    // the client area.
    c.Frame1 = controls::frame(client(), QStringLiteral("Frame1"), 1560, 360, 7080, 4050, colours::cream);

    // The sun lies behind the dedication, which overlaps it.
    c.Imgzon = picture(c.Frame1, "Imgzon", "sun.svg", 0, 720, 2520, 2610);

    const QFont dedication = fonts::make(fonts::arial, 12, true);
    c.lblmemo = label(c.Frame1, QStringLiteral("lblmemo"), 2355, 720, 3255, 330, credit("lblmemo"), dedication, colours::black,
                      colours::cream, Qt::AlignHCenter | Qt::AlignTop);
    c.lblinstituut = label(c.Frame1, QStringLiteral("lblinstituut"), 2520, 1440, 4245, 660, credit("lblinstituut"),
                           fonts::make(fonts::arial, 27.75, true), navy, colours::cream, Qt::AlignCenter);
    c.lblmening = label(c.Frame1, QStringLiteral("lblmening"), 3480, 2340, 3375, 360, credit("lblmening"),
                        fonts::make(fonts::arial, 9.75, true), colours::black, colours::cream, Qt::AlignLeft | Qt::AlignTop);

    c.imgtamu = picture(c.Frame1, "imgtamu", "author.svg", 240, 3480, 480, 480);
    c.imgtamu->setToolTip(QStringLiteral("tamuidee"));
    c.Lblidee = label(c.Frame1, QStringLiteral("Lblidee"), 840, 3720, 1095, 255, credit("Lblidee"),
                      fonts::make(fonts::arial, 9.75, true), colours::black, colours::cream);
    // The three lines share their right edge.
    const QFont biography = fonts::make(fonts::arial, 8.25);
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignTop;
    c.lbladres1 = label(c.Frame1, QStringLiteral("lbladres1"), 2640, 3240, 4335, 255, credit("lbladres1"), biography,
                        colours::black, colours::cream, right);
    c.Lblwebinfo = label(c.Frame1, QStringLiteral("Lblwebinfo"), 4680, 3480, 2295, 255, credit("Lblwebinfo"), biography,
                         colours::black, colours::cream, right);
    c.lblmail = label(c.Frame1, QStringLiteral("lblmail"), 3840, 3720, 3135, 255, credit("lblmail"), biography, colours::black,
                      colours::cream, right);

    // Both logos share the "web" text, read without the "farewell." prefix.
    const QString web = credits::text(QStringLiteral("web"));
    c.Image4 = picture(client(), "Image4", "logo_small.svg", 120, 4080, 480, 420);
    c.Image3 = picture(client(), "Image3", "logo_small.svg", 8760, 4080, 480, 420);
    c.Image4->setToolTip(web);
    c.Image3->setToolTip(web);

    // Starts empty; Form_Load fills it.
    c.lblgeld = label(client(), QStringLiteral("lblgeld"), 1560, 4440, 7080, 735, QString(),
                      fonts::make(fonts::arial, 14.25), colours::white, navy, Qt::AlignCenter);

    // Created on the client area; ToonVoortgang moves it into the status bar while the countdown
    // runs.
    c.ProgressBar1 = new QProgressBar(client());
    c.ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    c.ProgressBar1->setTextVisible(false);
    controls::place(c.ProgressBar1, 3240, 5280, 2775, 255);

    c.StatusBar1 = new StatusBar(client());
    c.StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    c.StatusBar1->setFont(fonts::make(fonts::sansSerif, 9.75));
    controls::place(c.StatusBar1, 0, 5550, 10185, 375);
    // Panel 0 holds the scrolling text, and panel 1 is where the progress bar is laid over.
    c.StatusBar1->addPanel(StatusPanel::Text, 2000);
    c.StatusBar1->addPanel(StatusPanel::Text, 3500);
    c.StatusBar1->addPanel(StatusPanel::Date, 1200);
    c.StatusBar1->addPanel(StatusPanel::Time, 1000);
    c.StatusBar1->addPanel(StatusPanel::Text, 3000, credit("panel5"));

    c.Timer1 = new QTimer(c.Frame1);
    c.Timer1->setObjectName(QStringLiteral("Timer1"));
    c.Timer1->setInterval(75);
    c.Timer1->setTimerType(Qt::PreciseTimer);
    connect(c.Timer1, &QTimer::timeout, this, &FarewellWindow::Timer1_Timer);
}

void FarewellWindow::Form_Load()
{
    c.lblgeld->setText(credits::text(QStringLiteral("farewell.lblgeld")));
    startProgress();
    StatusPanel *first = c.StatusBar1->panel(0);
    first->setText(credits::text(QStringLiteral("farewell.panel1")));
    // An empty tag makes the first tick rebuild the padded text from the text just set.
    first->setTag(QString());
    FormWindow::Form_Load();
}

// Unlike the other windows, this one stays where the child moved it when it comes back.
void FarewellWindow::Form_Activate()
{
    startProgress();
}

void FarewellWindow::startProgress()
{
    c.ProgressBar1->setRange(0, lastTick);
    ToonVoortgang(true);
    enableTimer();
}

void FarewellWindow::enableTimer()
{
    // Enabling a running timer leaves its rhythm alone; QTimer::start() would restart it.
    if (!c.Timer1->isActive())
        c.Timer1->start();
}

void FarewellWindow::ToonVoortgang(bool tonen)
{
    if (tonen) {
        // The parent changes before placing, so the position applies inside the status bar.
        reparent::setParent(c.ProgressBar1, c.StatusBar1);
        placeProgressBar();
        c.ProgressBar1->show();
        c.ProgressBar1->setValue(0);
    } else {
        // With the client area as parent again, layOutAgain stops repositioning the bar.
        reparent::setParent(c.ProgressBar1, client());
        c.ProgressBar1->hide();
    }
}

// The progress bar over the second panel, measured from where the panel is.
void FarewellWindow::placeProgressBar()
{
    // Without a panel 1, a default-constructed rectangle is used.
    const StatusBar::PixelRect r = c.StatusBar1->panelRect(1).value_or(StatusBar::PixelRect{});
    const qint32 top = rounding::halfEven(twips::fromPixels(r.top));
    const qint32 left = rounding::halfEven(twips::fromPixels(r.left));
    // Height and width are taken from the already rounded top and left, so the bottom and right
    // edges land where the panel's own edges convert to.
    const qint32 height = rounding::halfEven(twips::fromPixels(r.bottom) - top);
    const qint32 width = rounding::halfEven(twips::fromPixels(r.right) - left);
    controls::place(c.ProgressBar1, left, top, width, height);
}

void FarewellWindow::layOutAgain()
{
    FormWindow::layOutAgain();
    c.StatusBar1->placePanels();
    if (c.ProgressBar1->parentWidget() == c.StatusBar1)
        placeProgressBar();
}

void FarewellWindow::Timer1_Timer()
{
    StatusPanel *first = c.StatusBar1->panel(0);
    if (first->tag().isEmpty()) {
        // The width of one blank in twips, used to pad the text with as many spaces as fill the
        // panel, so the text enters from the right. With a 2000-twip panel and a 60-twip blank
        // that is 33 spaces.
        const double blank = twips::fromPixels(QFontMetrics(c.StatusBar1->font()).horizontalAdvance(QLatin1Char(' ')));
        // A zero blank width would divide by zero, so it gives no padding instead.
        const qint32 n = blank > 0 ? rounding::halfEven(first->widthTwips() / blank) : 0;
        first->setTag(QString(qMax(0, n), QLatin1Char(' ')) + first->text());
        first->setText(first->tag());
    }
    // Each tick drops the first character; once the text is empty, the padded tag starts it over,
    // so the line keeps scrolling.
    if (!first->text().isEmpty())
        first->setText(first->text().mid(1));
    else
        first->setText(first->tag());

    // teller is incremented before the check, so the bar reaches 150 and finished comes on the
    // 151st tick.
    teller += 1;
    if (teller > lastTick) {
        c.Timer1->stop();
        ToonVoortgang(false);
        // Reset so that a later countdown counts from 0.
        teller = 0;
        emit finished();
        // Returning skips setting a value on the bar that was just hidden.
        return;
    }
    c.ProgressBar1->setValue(teller);
}
