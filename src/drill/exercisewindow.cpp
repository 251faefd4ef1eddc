#include "drill/exercisewindow.h"

#include "drill/answercheck.h"
#include "drill/exercisecounter.h"
#include "platform/centre.h"
#include "platform/clocktext.h"
#include "platform/controls.h"
#include "platform/fonts.h"
#include "platform/formregistry.h"
#include "platform/messagebox.h"
#include "platform/numberparse.h"
#include "platform/picture.h"
#include "platform/randomsource.h"
#include "platform/twips.h"

#include <QDateTime>
#include <QEvent>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QTimer>

namespace {

const QColor navy(0, 0, 128);
const QColor white(255, 255, 255);

struct Scheme
{
    QColor window;
    QColor picture;
    QString startPicture;
    QString instruction;
};

Scheme schemeOf(kinds::Operation operation)
{
    if (operation == kinds::Operation::Addition)
        return {QColor(255, 192, 128), QColor(128, 0, 0), QStringLiteral("start_addition.svg"),
                QStringLiteral("Terwijl de optellingen naar beneden vallen moet je ze oplossen.")};
    return {QColor(192, 255, 192), QColor(0, 64, 0), QStringLiteral("start_subtraction.svg"),
            QStringLiteral("Terwijl de aftrekkingen naar beneden vallen, moet je ze oplossen.")};
}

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

ExerciseWindow *ExerciseWindow::create(const QString &name)
{
    const kinds::ExerciseKind *kind = kinds::findByWindow(name);
    const WindowSettings *settings = findWindowSettings(name);
    if (!kind || !settings)
        return nullptr;
    return new ExerciseWindow(*kind, *settings);
}

ExerciseWindow::ExerciseWindow(const kinds::ExerciseKind &kind, const WindowSettings &settings)
    : FormWindow(kind.window, kind.title(), QSize(10185, settings.height), schemeOf(kind.operation).window),
      m_kind(kind), m_settings(settings), m_random(&RandomSource::shared())
{
    buildControls();

    connect(cmdStart, &QAbstractButton::clicked, this, &ExerciseWindow::cmdStart_Click);
    connect(Cmdstop, &QAbstractButton::clicked, this, &ExerciseWindow::Cmdstop_Click);
    connect(cmdoeifout, &QAbstractButton::clicked, this, &ExerciseWindow::cmdoeifout_Click);
    connect(txtAntwoord, &QLineEdit::textChanged, this, &ExerciseWindow::txtAntwoord_Change);
    connect(Timer1, &QTimer::timeout, this, &ExerciseWindow::Timer1_Timer);
    connect(Tmrchrono, &QTimer::timeout, this, &ExerciseWindow::Tmrchrono_Timer);
    connect(tmrval, &QTimer::timeout, this, &ExerciseWindow::tmrval_Timer);
    cmdStart->installEventFilter(this);
    cmdoeifout->installEventFilter(this);

    Timer1->start();
}

// A clock is seen only while its window is: a hidden window's clock rests and catches up the
// moment the window is shown again. Two dozen hidden clocks would otherwise wake the program
// every second for nothing.
void ExerciseWindow::showEvent(QShowEvent *event)
{
    FormWindow::showEvent(event);
    if (!Timer1->isActive()) {
        Timer1_Timer();
        Timer1->start();
    }
}

void ExerciseWindow::hideEvent(QHideEvent *event)
{
    FormWindow::hideEvent(event);
    Timer1->stop();
}

void ExerciseWindow::buildControls()
{
    using controls::label;
    using controls::place;
    QWidget *c = client();
    const Scheme scheme = schemeOf(m_kind.operation);
    const QPoint right = m_settings.rightColumnOffset();
    const bool groupD = m_settings.layout == WindowSettings::Layout::D;
    const QFont bold135 = fonts::make(fonts::sansSerif, 13.5, true);
    const QFont small = fonts::make(fonts::sansSerif, 8.25);

    // Shapes first: they lie beneath every other control.
    const struct { int index; int left, top, width, height; bool rightColumn; } tips[] = {
        {0, 6360, 3960, 3615, 735, true},
        {2, 6360, 480, 3615, 1095, true},
        {3, 6360, 1680, 2175, 1455, true},
        {1, 120, 4920, 1815, 855, false},
    };
    for (const auto &tip : tips) {
        const bool isTip = tip.index == 1;
        auto *shape = new Shape(c, QStringLiteral("shpTip(%1)").arg(tip.index), Shape::RoundedRectangle,
                                isTip ? std::optional<QColor>(white) : std::nullopt, navy, 1);
        const QPoint offset = tip.rightColumn ? right : QPoint();
        place(shape, tip.left + offset.x(), tip.top + offset.y(), tip.width, tip.height);
        shpTip[size_t(tip.index)] = shape;
    }
    shpTip[1]->hide();
    lblTip[1] = label(c, QStringLiteral("lblTip(1)"), 360, 5040, 1245, 615,
                      QStringLiteral("Vul hier zo snel mogelijk de oplossing in"), small, Qt::black, white,
                      Qt::AlignLeft | Qt::AlignTop);
    lblTip[1]->hide();

    // The picture area: a sunken box whose inner area holds the start picture and the problem.
    Picture1 = new QFrame(c);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Picture1->setLineWidth(2);
    place(Picture1, 120, 480, 5775, 4335);
    pictureArea = new QWidget(Picture1);
    pictureArea->setObjectName(QStringLiteral("Picture1_area"));
    pictureArea->setGeometry(Picture1->contentsRect());
    controls::setColours(pictureArea, white, scheme.picture);

    lblvalprobleem = new QLabel(QStringLiteral(" "), pictureArea);
    lblvalprobleem->setObjectName(QStringLiteral("lblvalprobleem"));
    lblvalprobleem->setFont(fonts::make(fonts::comic, 18));
    lblvalprobleem->setTextFormat(Qt::PlainText);
    controls::setColours(lblvalprobleem, white, std::nullopt);
    place(lblvalprobleem, m_problemLeft, m_problemTop, m_settings.labelWidth, 495);
    lblvalprobleem->hide();

    Picpaddestoel = new Picture(scheme.startPicture, pictureArea);
    Picpaddestoel->setObjectName(QStringLiteral("Picpaddestoel"));
    place(Picpaddestoel, 0, 0, m_settings.startPictureWidth.value_or(5775), 4335);
    Picpaddestoel->setAutoFillBackground(true);
    controls::setColours(Picpaddestoel, Qt::black, white);
    Picpaddestoel->raise();

    // The right-hand column.
    auto rightLabel = [&](const QString &name, int left, int top, int width, int height, const QString &text,
                          const QFont &font, Qt::Alignment alignment) {
        return label(c, name, left + right.x(), top + right.y(), width, height, text, font, Qt::black, white,
                     alignment);
    };
    Label2 = rightLabel(QStringLiteral("Label2"), 6480, 720, 3375, 615, scheme.instruction,
                        fonts::make(fonts::sansSerif, 9.75), Qt::AlignLeft | Qt::AlignTop);
    Lbltotaal = rightLabel(QStringLiteral("Lbltotaal"), 6600, 1920, 735, 495, QStringLiteral("0"), bold135,
                           Qt::AlignHCenter | Qt::AlignTop);
    Label1 = rightLabel(QStringLiteral("Label1"), 6600, 2520, 1815, 495, QStringLiteral("oefeningen juist"),
                        fonts::make(fonts::sansSerif, 12), Qt::AlignLeft | Qt::AlignTop);
    Image1 = new Picture(QStringLiteral("owl.svg"), c);
    Image1->setObjectName(QStringLiteral("Image1"));
    place(Image1, 8760 + right.x(), 1800 + right.y(), 1200, 1275);

    // Pencils from the bottom of the pile up: blue, yellow, green, red; the message on top.
    auto makePencil = [&](const QString &name, const QString &file) {
        auto *picture = new Picture(file, c);
        picture->setObjectName(name);
        place(picture, 6600 + right.x(), 3240 + right.y(), 3300, 615);
        picture->hide();
        return picture;
    };
    Imgpotloodblauw = makePencil(QStringLiteral("Imgpotloodblauw"), QStringLiteral("pencil_blue.svg"));
    Imgpotloodgeel = makePencil(QStringLiteral("Imgpotloodgeel"), QStringLiteral("pencil_yellow.svg"));
    Imgpotloodgroen = makePencil(QStringLiteral("Imgpotloodgroen"), QStringLiteral("pencil_green.svg"));
    Imgpotloodrood = makePencil(QStringLiteral("Imgpotloodrood"), QStringLiteral("pencil_red.svg"));
    lblmemo = label(c, QStringLiteral("lblmemo"), 7320 + right.x(), 3420 + right.y(), 2415, 255, QString(),
                    fonts::make(fonts::sansSerif, 9.75, true), Qt::black, std::nullopt, Qt::AlignCenter);
    lblmemo->setWordWrap(false);
    lblmemo->hide();

    Label6 = rightLabel(QStringLiteral("Label6"), 6600, 4080, 615, 495, QStringLiteral("nog"), bold135,
                        Qt::AlignLeft | Qt::AlignTop);
    Lblchrono = rightLabel(QStringLiteral("Lblchrono"), 7440, 4080, 480, 555, QStringLiteral("60"), bold135,
                           Qt::AlignLeft | Qt::AlignTop);
    Label8 = rightLabel(QStringLiteral("Label8"), 8040, 4080, 1575, 495, QStringLiteral("seconden"), bold135,
                        Qt::AlignLeft | Qt::AlignTop);

    // The clock panel.
    Frame1 = controls::frame(c, QStringLiteral("Frame1"), groupD ? 6480 : 6960, 4800, 3060, 960, scheme.window);
    LblVandaag = label(Frame1, QStringLiteral("LblVandaag"), 135, 270, 1275, 195, QStringLiteral("Vandaag :"), small,
                       Qt::black, scheme.window);
    Lblmoment = label(Frame1, QStringLiteral("Lblmoment"), groupD ? 1560 : 960, 240, groupD ? 1230 : 1830, 195,
                      QStringLiteral("#"), small, Qt::black, scheme.window);
    Lbltijd = label(Frame1, QStringLiteral("Lbltijd"), 135, 585, 1320, 195, QStringLiteral("Tijdstip :"), small,
                    Qt::black, scheme.window);
    Lblnu = label(Frame1, QStringLiteral("Lblnu"), 1560, 600, 1230, 195, QStringLiteral("#"), small, Qt::black,
                  scheme.window);
    for (QLabel *clockLabel : {LblVandaag, Lblmoment, Lbltijd, Lblnu})
        clockLabel->setWordWrap(false);

    // The answer box and the buttons, in tab order: start first, so it has the focus.
    const QFont buttonFont = fonts::make(fonts::sansSerif, 8.25);
    cmdStart = new PictureButton(c, QStringLiteral("cmdStart"), QString(), QStringLiteral("shuttle.svg"),
                                 m_settings.startBackground.value_or(QColor(192, 0, 192)), buttonFont);
    place(cmdStart, m_settings.startLeft.value_or(4800), 4920, 975, 855);
    cmdStart->setToolTipText(QStringLiteral("start"));

    txtAntwoord = new QLineEdit(c);
    txtAntwoord->setObjectName(QStringLiteral("txtAntwoord"));
    txtAntwoord->setFont(fonts::make(fonts::sansSerif, 24, true));
    txtAntwoord->setAlignment(Qt::AlignCenter);
    txtAntwoord->setMaxLength(32767);
    txtAntwoord->setAccessibleName(QStringLiteral("antwoord"));
    controls::setColours(txtAntwoord, white, scheme.picture);
    QPalette answerPalette = txtAntwoord->palette();
    answerPalette.setColor(QPalette::Disabled, QPalette::Text, QColor(224, 224, 224));
    answerPalette.setColor(QPalette::Disabled, QPalette::Base, scheme.picture);
    txtAntwoord->setPalette(answerPalette);
    place(txtAntwoord, 2040, m_settings.answerTop, 1575, m_settings.answerHeight);

    Cmdstop = new PictureButton(c, QStringLiteral("Cmdstop"), QString(), QStringLiteral("stop.svg"),
                                QColor(128, 0, 0), buttonFont);
    place(Cmdstop, 3720, 4920, 975, 855);
    Cmdstop->setToolTipText(QStringLiteral("stop"));
    Cmdstop->hide();

    cmdoeifout = new PictureButton(c, QStringLiteral("cmdoeifout"), QString(), QStringLiteral("oldman.svg"),
                                   QColor(128, 128, 255), buttonFont);
    const QPoint oops = m_settings.oopsPosition.value_or(QPoint(3720, 4920));
    place(cmdoeifout, oops.x(), oops.y(), 975, 855);
    cmdoeifout->setToolTipText(QStringLiteral("Oei een fout !"));
    cmdoeifout->hide();

    setTabOrder(cmdStart, txtAntwoord);
    setTabOrder(txtAntwoord, cmdoeifout);
    setTabOrder(cmdoeifout, Cmdstop);

    Timer1 = makeTimer(this, QStringLiteral("Timer1"), 1000);
    Tmrchrono = makeTimer(this, QStringLiteral("Tmrchrono"), 1000);
    tmrval = makeTimer(this, QStringLiteral("tmrval"), 100);
}

void ExerciseWindow::setRandomSource(RandomSource *source)
{
    m_random = source ? source : &RandomSource::shared();
}

bool ExerciseWindow::drillRunning() const
{
    return Tmrchrono->isActive();
}

int ExerciseWindow::pictureInnerWidth() const
{
    return pictureArea->width() * twips::perPixel;
}

int ExerciseWindow::pictureInnerHeight() const
{
    return pictureArea->height() * twips::perPixel;
}

Picture *ExerciseWindow::pencil(Pencil which) const
{
    switch (which) {
    case Pencil::Red: return Imgpotloodrood;
    case Pencil::Green: return Imgpotloodgroen;
    case Pencil::Yellow: return Imgpotloodgeel;
    case Pencil::Blue: return Imgpotloodblauw;
    }
    return nullptr;
}

bool ExerciseWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::HoverMove) {
        if (watched == cmdStart)
            cmdStart_MouseMove();
        else if (watched == cmdoeifout)
            cmdoeifout_MouseMove();
    }
    return FormWindow::eventFilter(watched, event);
}

// ---- Opening ------------------------------------------------------------------------------

void ExerciseWindow::open(bool activation)
{
    if (m_settings.emptiesAnswerOnOpen)
        emptyAnswerBox();
    if (activation && m_settings.activateShowsStart)
        cmdStart->show();
    else
        Cmdstop->hide();
    gemaakt = ExerciseCounter::read();
    CentreerVenster(this);
}

void ExerciseWindow::Form_Load()
{
    open(false);
    cmdStart->setFocus();
}

void ExerciseWindow::Form_Activate()
{
    open(true);
}

// ---- The drill ----------------------------------------------------------------------------

void ExerciseWindow::cmdStart_Click()
{
    cmdoeifout->show();
    txtAntwoord->setEnabled(true);
    txtAntwoord->setFocus();
    lblvalprobleem->show();
    if (!tmrval->isActive())
        tmrval->start();
    Cmdstop->hide();
    Picpaddestoel->hide();
    drawProblem();
    cmdStart->hide();
    Tmrchrono->setInterval(1000);
    Tmrchrono->start();
    seconden = 60;
    juist = 0;
    Lbltotaal->setText(QStringLiteral("0"));
    lblmemo->clear();
    for (Picture *picture : {Imgpotloodrood, Imgpotloodgroen, Imgpotloodgeel, Imgpotloodblauw})
        picture->hide();
    lblmemo->hide();
}

void ExerciseWindow::Tmrchrono_Timer()
{
    if (seconden != 0) {
        --seconden;
        Lblchrono->setText(QString::number(seconden));
    } else {
        endDrill();
    }
}

void ExerciseWindow::Timer1_Timer()
{
    const QDateTime now = QDateTime::currentDateTime();
    Lblnu->setText(clocktext::longTime(now.time()));
    Lblmoment->setText(clocktext::longDate(now.date()));
}

void ExerciseWindow::Cmdstop_Click()
{
    Lbltotaal->setText(QStringLiteral("0"));
    FormRegistry &registry = FormRegistry::instance();
    if (registry.isRegistered(m_kind.menuWindow)) {
        registry.show(m_kind.menuWindow);
        registry.setEnabled(m_kind.menuWindow, true);
    }
    registry.hide(objectName());
    ExerciseCounter::write(gemaakt);
}

void ExerciseWindow::cmdStart_MouseMove()
{
    shpTip[1]->show();
    lblTip[1]->show();
}

void ExerciseWindow::cmdoeifout_MouseMove()
{
    if (m_settings.oopsHoverTip)
        lblTip[1]->setText(QStringLiteral("Met een klik wis je een fout antwoord "));
}

// ---- The falling problem and the answer ---------------------------------------------------

void ExerciseWindow::drawProblem()
{
    if (m_kind.switchesFallTimerOn && !tmrval->isActive())
        tmrval->start();
    lblvalprobleem->show();
    const kinds::Draw draw = kinds::drawProblem(m_kind, *m_random);
    m_problem = draw.problem;
    lblvalprobleem->setText(m_problem.displayText);
    const float room = float(pictureInnerWidth()) - float(m_settings.labelWidth);
    m_problemLeft = room * float(draw.placement);
    m_problemTop = 0.0f;
    moveProblemLabel();
    emptyAnswerBox();
}

// setText rather than clear(): clear() keeps every answer in the box's undo history, which
// would grow for as long as the program runs.
void ExerciseWindow::emptyAnswerBox()
{
    txtAntwoord->setText(QString());
}

void ExerciseWindow::moveProblemLabel()
{
    lblvalprobleem->move(twips::edge(m_problemLeft), twips::edge(m_problemTop));
}

void ExerciseWindow::tmrval_Timer()
{
    m_problemTop += float(m_settings.fallStep);
    moveProblemLabel();
    const float bottom = m_problemTop + float(lblvalprobleem->height() * twips::perPixel);
    if (bottom > float(pictureInnerHeight()))
        drawProblem();
}

void ExerciseWindow::txtAntwoord_Change()
{
    if (checkAnswer(txtAntwoord->text(), m_problem.answer, drillRunning()).refuse) {
        messagebox::information(this, QStringLiteral("Let eens op !!"),
                                QStringLiteral("Je mag alleen cijfers invoegen"));
        emptyAnswerBox();
        if (drillRunning() && txtAntwoord->isEnabled() && isVisible())
            txtAntwoord->setFocus();
    }
    // Read again: the box was emptied, or the drill went on while the message was open.
    // Only a running drill counts answers: before the first start the expected answer is 0.
    if (checkAnswer(txtAntwoord->text(), m_problem.answer, drillRunning()).correct) {
        gemaakt = ExerciseCounter::increment(gemaakt);
        drawProblem();
        juist = ExerciseCounter::increment(juist);
        Lbltotaal->setText(QString::number(juist));
    }
}

void ExerciseWindow::cmdoeifout_Click()
{
    emptyAnswerBox();
    txtAntwoord->setFocus();
}

// ---- The end of the drill -----------------------------------------------------------------

void ExerciseWindow::endDrill()
{
    cmdoeifout->hide();
    Picpaddestoel->show();
    lblvalprobleem->hide();
    cmdStart->show();
    Tmrchrono->stop();
    tmrval->stop();
    Cmdstop->show();
    txtAntwoord->setEnabled(false);
    rate();
    emit drillFinished(m_kind.title(), juist, lblmemo->text());
}

void ExerciseWindow::rate()
{
    const auto n = numberparse::parse(Lbltotaal->text());
    if (!n)
        return;
    for (const RatingBand &band : ratingTable(m_settings.rating, m_settings.superAtThreshold)) {
        if (!band.holds(int(*n)))
            continue;
        pencil(band.pencil)->show();
        lblmemo->show();
        lblmemo->setText(band.message);
        controls::setColours(lblmemo, pencilText(band.pencil), pencilBackground(band.pencil));
    }
}
