/*
 * Builds the hub window: a white frame holding a picture, a title, two drill buttons, an exit
 * button and a two-line counter of exercises made. Each button's slot only emits a signal, so
 * whatever listens decides what follows. The counter comes later through setCounter, which
 * subscribes to its changed signal. Form_Load shows the current count again, or 0 when no counter
 * is attached yet, and puts focus on the plus button.
 */
#include "app/choicewindow.h"

#include "drill/exercisecounter.h"
#include "forms/formnames.h"
#include "platform/widgets/colours.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/fonts.h"
#include "platform/widgets/picture.h"

#include <QLabel>

ChoiceWindow::ChoiceWindow()
    : FormWindow(forms::choice, QStringLiteral("kies hier"), QSize(8085, 4695), QColor(0, 0, 192))
{
    using controls::label;
    // Every later control is made as a child of this frame, so they are placed inside it, not in
    // the client area.
    c.Frame1 = controls::frame(client(), QStringLiteral("Frame1"), 360, 240, 7320, 4170, colours::white);

    c.imgLogo = new Picture(QStringLiteral("choice.svg"), c.Frame1);
    c.imgLogo->setObjectName(QStringLiteral("imgLogo"));
    c.imgLogo->setStretch(false);
    controls::place(c.imgLogo, 120, 120, 6975, 3825);

    c.lblProductName = label(c.Frame1, QStringLiteral("lblProductName"), 360, 480, 4095, 765, QStringLiteral("kies hier"),
                             fonts::make(fonts::arial, 32.25, true), colours::white, colours::red, Qt::AlignCenter);

    const QFont buttonFont = fonts::make(fonts::sansSerif, 24, true);
    c.cmdplus = new PictureButton(c.Frame1, QStringLiteral("cmdplus"), QStringLiteral("plus"), QStringLiteral("plus16.svg"),
                                  colours::apricot, buttonFont);
    controls::place(c.cmdplus, 600, 1440, 1215, 1215);
    c.cmdplus->setToolTipText(QStringLiteral("alle optellingen"));
    c.cmdmin = new PictureButton(c.Frame1, QStringLiteral("cmdmin"), QStringLiteral("min"), QStringLiteral("min16.svg"),
                                 QColor(255, 128, 0), buttonFont);
    controls::place(c.cmdmin, 1920, 1440, 1215, 1215);
    c.cmdmin->setToolTipText(QStringLiteral("alle aftrekkingen"));
    c.Command1 = new PictureButton(c.Frame1, QStringLiteral("Command1"), QString(), QStringLiteral("exit.svg"),
                                   colours::maroon, buttonFont);
    controls::place(c.Command1, 3240, 1440, 1215, 1215);
    c.Command1->setToolTipText(QStringLiteral("tot de volgende keer"));

    const QFont counterFont = fonts::make(fonts::sansSerif, 13.5);
    // Label1 holds the fixed caption; lblgemaakt below it holds only the number and stays empty
    // until showCount fills it.
    c.Label1 = label(c.Frame1, QStringLiteral("Label1"), 240, 3000, 4455, 375, ExerciseCounter::caption(),
                     counterFont, colours::blue, colours::lavender, Qt::AlignCenter);
    c.lblgemaakt = label(c.Frame1, QStringLiteral("lblgemaakt"), 240, 3360, 4455, 375, QString(), counterFont,
                         colours::blue, colours::lavender, Qt::AlignCenter);
    // Until the first showCount the number label is announced by the bare caption; showCount
    // replaces that name with one that carries the count.
    c.lblgemaakt->setAccessibleName(ExerciseCounter::caption());

    connect(c.cmdplus, &QAbstractButton::clicked, this, &ChoiceWindow::cmdplus_Click);
    connect(c.cmdmin, &QAbstractButton::clicked, this, &ChoiceWindow::cmdmin_Click);
    connect(c.Command1, &QAbstractButton::clicked, this, &ChoiceWindow::Command1_Click);
    // Keyboard focus runs plus, then min, then exit.
    setTabOrder(c.cmdplus, c.cmdmin);
    setTabOrder(c.cmdmin, c.Command1);
}

// The counter must not be null: it is read at once to show its value.
void ChoiceWindow::setCounter(const ExerciseCounter *counter)
{
    m_counter = counter;
    connect(counter, &ExerciseCounter::changed, this, &ChoiceWindow::showCount);
    showCount(counter->value());
}

void ChoiceWindow::Form_Load()
{
    FormWindow::Form_Load();
    // Form_Load can run before setCounter; the label then shows 0 rather than staying empty.
    showCount(m_counter ? m_counter->value() : qint16(0));
    c.cmdplus->setFocus();
}

void ChoiceWindow::showCount(qint16 count)
{
    c.lblgemaakt->setText(QString::number(count));
    // A screen reader reads the label by its name; the name carries the count, so it is
    // announced whenever the count changes.
    c.lblgemaakt->setAccessibleName(ExerciseCounter::accessibleName(count));
}

void ChoiceWindow::cmdplus_Click()
{
    emit plusChosen();
}

void ChoiceWindow::cmdmin_Click()
{
    emit minChosen();
}

void ChoiceWindow::Command1_Click()
{
    emit exitChosen();
}
