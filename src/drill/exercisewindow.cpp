#include "drill/exercisewindow.h"

#include "drill/fallinglabel.h"
#include "platform/windows/centre.h"
#include "platform/system/clocktext.h"
#include "platform/widgets/colours.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/fonts.h"
#include "platform/input/keyboard.h"
#include "platform/widgets/messagebox.h"
#include "platform/widgets/picture.h"
#include "platform/system/randomsource.h"
#include "platform/widgets/twips.h"

#include <QDateTime>
#include <QEvent>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QShowEvent>
#include <QTimer>

// The look that the addition and the subtraction windows each share.
struct ExerciseWindow::Scheme
{
    QColor window;
    QColor picture;
    QString startPicture;
    QString instruction;
};

namespace {

ExerciseWindow::Scheme schemeOf(kinds::Operation operation)
{
    if (operation == kinds::Operation::Addition)
        return {colours::apricot, colours::maroon, QStringLiteral("start_addition.svg"),
                QStringLiteral("Terwijl de optellingen naar beneden vallen moet je ze oplossen.")};
    return {colours::mint, colours::darkGreen, QStringLiteral("start_subtraction.svg"),
            QStringLiteral("Terwijl de aftrekkingen naar beneden vallen, moet je ze oplossen.")};
}

// Where the countdown stands, in twips of the reference layout. Three digits (a drill with
// extra time) need more room than the design's two, and only then get it.
struct CountdownBox
{
    int left = 7440, top = 4080, width = 480, height = 555;
    int threeDigitWidth = 600;
};
constexpr CountdownBox countdownBox;

QTimer *makeTimer(QObject *parent, const QString &name, int interval)
{
    auto *timer = new QTimer(parent);
    timer->setObjectName(name);
    timer->setInterval(interval);
    // Coarse timers drift by a tenth of a second over a drill when several run side by side.
    timer->setTimerType(Qt::PreciseTimer);
    return timer;
}

} // namespace

ExerciseWindow *ExerciseWindow::create(const forms::FormId &name, const QString &title)
{
    const kinds::ExerciseKind *kind = kinds::findByWindow(name);
    return kind ? new ExerciseWindow(*kind, kind->settings, title) : nullptr;
}

ExerciseWindow::ExerciseWindow(const kinds::ExerciseKind &kind, const WindowSettings &settings,
                               const QString &title)
    : FormWindow(kind.window, title, QSize(10185, settings.height), schemeOf(kind.operation).window),
      m_kind(kind), m_settings(settings), m_drill(new DrillModel(kind, settings, this))
{
    buildControls();
    m_drill->setArea(pictureInnerWidth(), pictureInnerHeight(), qRound(twips::fromPixels(c.lblvalprobleem->height())));
    connect(m_drill, &DrillModel::problemDrawn, this, &ExerciseWindow::showProblem);
    connect(m_drill, &DrillModel::problemMoved, this, &ExerciseWindow::moveProblemLabel);
    connect(m_drill, &DrillModel::secondsChanged, this,
            [this](qint16 seconds) { c.Lblchrono->setText(QString::number(seconds)); });
    connect(m_drill, &DrillModel::correctChanged, this,
            [this](qint16 correct) { c.Lbltotaal->setText(QString::number(correct)); });
    connect(m_drill, &DrillModel::ended, this, &ExerciseWindow::endDrill);

    connect(c.cmdStart, &QAbstractButton::clicked, this, &ExerciseWindow::cmdStart_Click);
    connect(c.Cmdstop, &QAbstractButton::clicked, this, &ExerciseWindow::Cmdstop_Click);
    connect(c.cmdoeifout, &QAbstractButton::clicked, this, &ExerciseWindow::cmdoeifout_Click);
    connect(c.txtAntwoord, &QLineEdit::textChanged, this, &ExerciseWindow::txtAntwoord_Change);
    connect(c.Timer1, &QTimer::timeout, this, &ExerciseWindow::Timer1_Timer);
    connect(c.Tmrchrono, &QTimer::timeout, this, &ExerciseWindow::Tmrchrono_Timer);
    connect(c.tmrval, &QTimer::timeout, this, &ExerciseWindow::tmrval_Timer);
    c.cmdStart->installEventFilter(this);
    c.cmdoeifout->installEventFilter(this);
    c.txtAntwoord->installEventFilter(this);

    c.Timer1->start();
}

// A clock is seen only while its window is: a hidden window's clock rests and catches up the
// moment the window is shown again. Two dozen hidden clocks would otherwise wake the program
// every second for nothing.
void ExerciseWindow::showEvent(QShowEvent *event)
{
    FormWindow::showEvent(event);
    if (!c.Timer1->isActive()) {
        Timer1_Timer();
        c.Timer1->start();
    }
}

void ExerciseWindow::hideEvent(QHideEvent *event)
{
    FormWindow::hideEvent(event);
    c.Timer1->stop();
}

// Built in stacking order, bottom first: each step's controls lie above the previous steps'.
void ExerciseWindow::buildControls()
{
    const Scheme scheme = schemeOf(m_kind.operation);
    buildFrames();
    buildPictureArea(scheme);
    buildRightColumn(scheme);
    buildClockPanel(scheme);
    buildAnswerAndButtons(scheme);
    buildTimers();
}

// The rounded frames, beneath every other control, and the tip beside the answer box.
void ExerciseWindow::buildFrames()
{
    const QPoint right = m_settings.rightColumnOffset();
    const struct { int index; int left, top, width, height; bool rightColumn; } tips[] = {
        {0, 6360, 3960, 3615, 735, true},
        {2, 6360, 480, 3615, 1095, true},
        {3, 6360, 1680, 2175, 1455, true},
        {1, 120, 4920, 1815, 855, false},
    };
    for (const auto &tip : tips) {
        const bool isTip = tip.index == 1;
        auto *shape = new Shape(client(), QStringLiteral("shpTip(%1)").arg(tip.index), Shape::RoundedRectangle,
                                isTip ? std::optional<QColor>(colours::white) : std::nullopt, colours::navy, 1);
        const QPoint offset = tip.rightColumn ? right : QPoint();
        controls::place(shape, tip.left + offset.x(), tip.top + offset.y(), tip.width, tip.height);
        c.shpTip[size_t(tip.index)] = shape;
    }
    c.shpTip[1]->hide();
    c.lblTip[1] = controls::label(client(), QStringLiteral("lblTip(1)"), 360, 5040, 1245, 615,
                                    QStringLiteral("Vul hier zo snel mogelijk de oplossing in"),
                                    fonts::make(fonts::sansSerif, 8.25), colours::black, colours::white,
                                    Qt::AlignLeft | Qt::AlignTop);
    c.lblTip[1]->hide();
}

// A sunken box whose inner area holds the falling problem and, above it, the start picture.
void ExerciseWindow::buildPictureArea(const Scheme &scheme)
{
    using controls::place;
    c.Picture1 = new QFrame(client());
    c.Picture1->setObjectName(QStringLiteral("Picture1"));
    c.Picture1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    c.Picture1->setLineWidth(2);
    place(c.Picture1, 120, 480, 5775, 4335);
    c.pictureArea = new QWidget(c.Picture1);
    c.pictureArea->setObjectName(QStringLiteral("Picture1_area"));
    c.pictureArea->setGeometry(c.Picture1->contentsRect());
    controls::setColours(c.pictureArea, colours::white, scheme.picture);

    c.lblvalprobleem = new FallingLabel(QStringLiteral(" "), c.pictureArea);
    c.lblvalprobleem->setObjectName(QStringLiteral("lblvalprobleem"));
    c.lblvalprobleem->setFont(fonts::make(fonts::comic, 18));
    c.lblvalprobleem->setTextFormat(Qt::PlainText);
    controls::setColours(c.lblvalprobleem, colours::white, std::nullopt);
    place(c.lblvalprobleem, 480, 240, m_settings.labelWidth, 495);
    c.lblvalprobleem->hide();

    c.Picpaddestoel = new Picture(scheme.startPicture, c.pictureArea);
    c.Picpaddestoel->setObjectName(QStringLiteral("Picpaddestoel"));
    place(c.Picpaddestoel, 0, 0, m_settings.startPictureWidth.value_or(5775), 4335);
    c.Picpaddestoel->setAutoFillBackground(true);
    controls::setColours(c.Picpaddestoel, colours::black, colours::white);
    c.Picpaddestoel->raise();
}

// The instruction, the count, the owl, the pencils with the rating and the countdown line;
// the layout group moves them together.
void ExerciseWindow::buildRightColumn(const Scheme &scheme)
{
    QWidget *parent = client();
    const QPoint right = m_settings.rightColumnOffset();
    const QFont bold135 = fonts::make(fonts::sansSerif, 13.5, true);
    auto rightLabel = [&](const QString &name, int left, int top, int width, int height, const QString &text,
                          const QFont &font, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop) {
        return controls::label(parent, name, left + right.x(), top + right.y(), width, height, text, font,
                               colours::black, colours::white, alignment);
    };
    c.Label2 = rightLabel(QStringLiteral("Label2"), 6480, 720, 3375, 615, scheme.instruction,
                            fonts::make(fonts::sansSerif, 9.75));
    c.Lbltotaal = rightLabel(QStringLiteral("Lbltotaal"), 6600, 1920, 735, 495, QStringLiteral("0"), bold135,
                               Qt::AlignHCenter | Qt::AlignTop);
    c.Label1 = rightLabel(QStringLiteral("Label1"), 6600, 2520, 1815, 495, QStringLiteral("oefeningen juist"),
                            fonts::make(fonts::sansSerif, 12));
    c.Image1 = new Picture(QStringLiteral("owl.svg"), parent);
    c.Image1->setObjectName(QStringLiteral("Image1"));
    controls::place(c.Image1, 8760 + right.x(), 1800 + right.y(), 1200, 1275);

    // Pencils from the bottom of the pile up: blue, yellow, green, red; the message on top.
    auto makePencil = [&](const QString &name, const QString &file) {
        auto *picture = new Picture(file, parent);
        picture->setObjectName(name);
        controls::place(picture, 6600 + right.x(), 3240 + right.y(), 3300, 615);
        picture->hide();
        return picture;
    };
    c.Imgpotloodblauw = makePencil(QStringLiteral("Imgpotloodblauw"), QStringLiteral("pencil_blue.svg"));
    c.Imgpotloodgeel = makePencil(QStringLiteral("Imgpotloodgeel"), QStringLiteral("pencil_yellow.svg"));
    c.Imgpotloodgroen = makePencil(QStringLiteral("Imgpotloodgroen"), QStringLiteral("pencil_green.svg"));
    c.Imgpotloodrood = makePencil(QStringLiteral("Imgpotloodrood"), QStringLiteral("pencil_red.svg"));
    c.lblmemo = controls::label(parent, QStringLiteral("lblmemo"), 7320 + right.x(), 3420 + right.y(), 2415, 255,
                                  QString(), fonts::make(fonts::sansSerif, 9.75, true), colours::black, std::nullopt,
                                  Qt::AlignCenter);
    c.lblmemo->setWordWrap(false);
    c.lblmemo->hide();

    c.Label6 = rightLabel(QStringLiteral("Label6"), 6600, 4080, 615, 495, QStringLiteral("nog"), bold135);
    c.Lblchrono = rightLabel(QStringLiteral("Lblchrono"), countdownBox.left, countdownBox.top, countdownBox.width,
                             countdownBox.height, QStringLiteral("60"), bold135);
    c.Label8 = rightLabel(QStringLiteral("Label8"), 8040, 4080, 1575, 495, QStringLiteral("seconden"), bold135);
}

// The date and the time in a frame of the window's colour.
void ExerciseWindow::buildClockPanel(const Scheme &scheme)
{
    using controls::label;
    const bool groupD = m_settings.layout == WindowSettings::Layout::D;
    const QFont small = fonts::make(fonts::sansSerif, 8.25);
    c.Frame1 = controls::frame(client(), QStringLiteral("Frame1"), groupD ? 6480 : 6960, 4800, 3060, 960,
                                 scheme.window);
    c.LblVandaag = label(c.Frame1, QStringLiteral("LblVandaag"), 135, 270, 1275, 195, QStringLiteral("Vandaag :"),
                           small, colours::black, scheme.window);
    c.Lblmoment = label(c.Frame1, QStringLiteral("Lblmoment"), groupD ? 1560 : 960, 240, groupD ? 1230 : 1830, 195,
                          QStringLiteral("#"), small, colours::black, scheme.window);
    c.Lbltijd = label(c.Frame1, QStringLiteral("Lbltijd"), 135, 585, 1320, 195, QStringLiteral("Tijdstip :"), small,
                        colours::black, scheme.window);
    c.Lblnu = label(c.Frame1, QStringLiteral("Lblnu"), 1560, 600, 1230, 195, QStringLiteral("#"), small,
                      colours::black, scheme.window);
    for (QLabel *clockLabel : {c.LblVandaag, c.Lblmoment, c.Lbltijd, c.Lblnu})
        clockLabel->setWordWrap(false);
}

// The answer box and the buttons, in tab order: start first, so it has the focus.
void ExerciseWindow::buildAnswerAndButtons(const Scheme &scheme)
{
    using controls::place;
    QWidget *parent = client();
    const QFont buttonFont = fonts::make(fonts::sansSerif, 8.25);
    c.cmdStart = new PictureButton(parent, QStringLiteral("cmdStart"), QString(), QStringLiteral("shuttle.svg"),
                                     m_settings.startBackground.value_or(QColor(192, 0, 192)), buttonFont);
    place(c.cmdStart, m_settings.startLeft.value_or(4800), 4920, 975, 855);
    c.cmdStart->setToolTipText(QStringLiteral("start"));

    c.txtAntwoord = new QLineEdit(parent);
    c.txtAntwoord->setObjectName(QStringLiteral("txtAntwoord"));
    c.txtAntwoord->setFont(fonts::make(fonts::sansSerif, 24, true));
    c.txtAntwoord->setAlignment(Qt::AlignCenter);
    c.txtAntwoord->setMaxLength(32767);
    c.txtAntwoord->setAccessibleName(QStringLiteral("antwoord"));
    controls::setColours(c.txtAntwoord, colours::white, scheme.picture);
    QPalette answerPalette = c.txtAntwoord->palette();
    answerPalette.setColor(QPalette::Disabled, QPalette::Text, colours::silver);
    answerPalette.setColor(QPalette::Disabled, QPalette::Base, scheme.picture);
    c.txtAntwoord->setPalette(answerPalette);
    place(c.txtAntwoord, 2040, m_settings.answerTop, 1575, m_settings.answerHeight);

    c.Cmdstop = new PictureButton(parent, QStringLiteral("Cmdstop"), QString(), QStringLiteral("stop.svg"),
                                    colours::maroon, buttonFont);
    place(c.Cmdstop, 3720, 4920, 975, 855);
    c.Cmdstop->setToolTipText(QStringLiteral("stop"));
    c.Cmdstop->hide();

    c.cmdoeifout = new PictureButton(parent, QStringLiteral("cmdoeifout"), QString(), QStringLiteral("oldman.svg"),
                                       QColor(128, 128, 255), buttonFont);
    const QPoint oops = m_settings.oopsPosition.value_or(QPoint(3720, 4920));
    place(c.cmdoeifout, oops.x(), oops.y(), 975, 855);
    c.cmdoeifout->setToolTipText(QStringLiteral("Oei een fout !"));
    c.cmdoeifout->hide();

    setTabOrder(c.cmdStart, c.txtAntwoord);
    setTabOrder(c.txtAntwoord, c.cmdoeifout);
    setTabOrder(c.cmdoeifout, c.Cmdstop);
}

void ExerciseWindow::buildTimers()
{
    c.Timer1 = makeTimer(this, QStringLiteral("Timer1"), 1000);
    c.Tmrchrono = makeTimer(this, QStringLiteral("Tmrchrono"), 1000);
    c.tmrval = makeTimer(this, QStringLiteral("tmrval"), 100);
}

void ExerciseWindow::setPace(qint16 seconds, int fallPercent)
{
    m_drill->setPace(seconds, fallPercent);
    const qint16 first = m_drill->firstSecond();
    if (!m_drill->running())
        c.Lblchrono->setText(QString::number(first));
    if (first >= 100) {
        const QPoint right = m_settings.rightColumnOffset();
        controls::place(c.Lblchrono, countdownBox.left + right.x(), countdownBox.top + right.y(),
                        countdownBox.threeDigitWidth, countdownBox.height);
    }
}

void ExerciseWindow::setRandomSource(RandomSource *source)
{
    m_drill->setRandomSource(source);
}

int ExerciseWindow::pictureInnerWidth() const
{
    return qRound(twips::fromPixels(c.pictureArea->width()));
}

int ExerciseWindow::pictureInnerHeight() const
{
    return qRound(twips::fromPixels(c.pictureArea->height()));
}

Picture *ExerciseWindow::pencil(Pencil which) const
{
    switch (which) {
    case Pencil::Red: return c.Imgpotloodrood;
    case Pencil::Green: return c.Imgpotloodgroen;
    case Pencil::Yellow: return c.Imgpotloodgeel;
    case Pencil::Blue: return c.Imgpotloodblauw;
    }
    return nullptr;
}

bool ExerciseWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::HoverMove) {
        if (watched == c.cmdStart)
            cmdStart_MouseMove();
        else if (watched == c.cmdoeifout)
            cmdoeifout_MouseMove();
    }
    // A digit key typed on its unshifted level (AZERTY) or on the keypad with Num Lock off
    // is the digit the child means.
    if (watched == c.txtAntwoord && event->type() == QEvent::KeyPress) {
        if (const auto digit = keyboard::digitOfKey(*static_cast<QKeyEvent *>(event))) {
            c.txtAntwoord->insert(QString(*digit));
            return true;
        }
    }
    return FormWindow::eventFilter(watched, event);
}

// ---- Opening ------------------------------------------------------------------------------

void ExerciseWindow::open(bool activation)
{
    if (m_settings.emptiesAnswerOnOpen)
        emptyAnswerBox();
    if (activation && m_settings.activateShowsStart)
        c.cmdStart->show();
    else
        c.Cmdstop->hide();
    m_drill->opened();
    CentreerVenster(this);
}

void ExerciseWindow::Form_Load()
{
    open(false);
    c.cmdStart->setFocus();
}

void ExerciseWindow::Form_Activate()
{
    open(true);
}

// ---- The drill ----------------------------------------------------------------------------

void ExerciseWindow::cmdStart_Click()
{
    c.cmdoeifout->show();
    c.txtAntwoord->setEnabled(true);
    c.txtAntwoord->setFocus();
    c.lblvalprobleem->show();
    if (!c.tmrval->isActive())
        c.tmrval->start();
    c.Cmdstop->hide();
    c.Picpaddestoel->hide();
    c.cmdStart->hide();
    c.Tmrchrono->setInterval(1000);
    c.Tmrchrono->start();
    m_drill->start();
    c.lblmemo->clear();
    for (Picture *picture : {c.Imgpotloodrood, c.Imgpotloodgroen, c.Imgpotloodgeel, c.Imgpotloodblauw})
        picture->hide();
    c.lblmemo->hide();
}

void ExerciseWindow::Tmrchrono_Timer()
{
    m_drill->tick();
}

void ExerciseWindow::Timer1_Timer()
{
    const QDateTime now = QDateTime::currentDateTime();
    c.Lblnu->setText(clocktext::longTime(now.time()));
    c.Lblmoment->setText(clocktext::longDate(now.date()));
}

void ExerciseWindow::Cmdstop_Click()
{
    c.Lbltotaal->setText(QStringLiteral("0"));
    emit stopped(m_drill->sinceOpening());
}

void ExerciseWindow::cmdStart_MouseMove()
{
    c.shpTip[1]->show();
    c.lblTip[1]->show();
}

void ExerciseWindow::cmdoeifout_MouseMove()
{
    if (m_settings.oopsHoverTip)
        c.lblTip[1]->setText(QStringLiteral("Met een klik wis je een fout antwoord "));
}

// ---- The falling problem and the answer ---------------------------------------------------

void ExerciseWindow::drawProblem()
{
    m_drill->drawProblem();
}

void ExerciseWindow::showProblem()
{
    if (m_kind.switchesFallTimerOn && !c.tmrval->isActive())
        c.tmrval->start();
    c.lblvalprobleem->show();
    c.lblvalprobleem->setText(m_drill->problem().displayText);
    moveProblemLabel();
    emptyAnswerBox();
}

// setText rather than clear(): clear() keeps every answer in the box's undo history, which
// would grow for as long as the program runs.
void ExerciseWindow::emptyAnswerBox()
{
    c.txtAntwoord->setText(QString());
}

// The falling problem keeps its place in twips; the area it falls in is the frame's inside.
void ExerciseWindow::layOutAgain()
{
    FormWindow::layOutAgain();
    c.pictureArea->setGeometry(c.Picture1->contentsRect());
    moveProblemLabel();
}

void ExerciseWindow::moveProblemLabel()
{
    c.lblvalprobleem->move(twips::edge(m_drill->problemLeft()), twips::edge(m_drill->problemTop()));
}

void ExerciseWindow::tmrval_Timer()
{
    m_drill->fall();
}

void ExerciseWindow::txtAntwoord_Change()
{
    // A refused text is never counted.
    if (!m_drill->answer(c.txtAntwoord->text()).refuse || m_refusalQueued)
        return;
    // The message runs an event loop of its own, in which the drill goes on and may end; it
    // opens once the answer box has finished its change, never inside it. Keys typed before
    // it opens do not bring a second one.
    m_refusalQueued = true;
    QMetaObject::invokeMethod(this, &ExerciseWindow::refuseNonDigits, Qt::QueuedConnection);
}

void ExerciseWindow::refuseNonDigits()
{
    QPointer<ExerciseWindow> self(this);
    messagebox::information(this, QStringLiteral("Let eens op !!"), QStringLiteral("Je mag alleen cijfers invoegen"));
    if (!self)
        return;
    m_refusalQueued = false;
    emptyAnswerBox();
    if (drillRunning() && c.txtAntwoord->isEnabled() && isVisible())
        c.txtAntwoord->setFocus();
    // Read again: the drill went on while the message was open.
    m_drill->answer(c.txtAntwoord->text());
}

void ExerciseWindow::cmdoeifout_Click()
{
    emptyAnswerBox();
    c.txtAntwoord->setFocus();
}

// ---- The end of the drill -----------------------------------------------------------------

void ExerciseWindow::endDrill()
{
    // The focus rests on the window itself, where Enter and Space do nothing: a key pressed
    // out of habit as the drill ends must not leave or restart it. Start and Stop are one
    // Tab away. Without this, disabling the answer box hands the focus to Stop.
    setFocus(Qt::OtherFocusReason);
    c.cmdoeifout->hide();
    c.Picpaddestoel->show();
    c.lblvalprobleem->hide();
    c.cmdStart->show();
    c.Tmrchrono->stop();
    c.tmrval->stop();
    c.Cmdstop->show();
    c.txtAntwoord->setEnabled(false);
    rate();
    emit drillFinished(windowTitle(), m_drill->correct(), c.lblmemo->text(), m_drill->lengthSeconds(),
                       m_drill->fallPercent());
}

void ExerciseWindow::rate()
{
    for (const RatingBand &band : m_drill->rating()) {
        pencil(band.pencil)->show();
        c.lblmemo->show();
        c.lblmemo->setText(band.message);
        controls::setColours(c.lblmemo, pencilText(band.pencil), pencilBackground(band.pencil));
    }
}
