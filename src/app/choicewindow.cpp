#include "app/choicewindow.h"

#include "app/flow.h"
#include "drill/exercisecounter.h"
#include "forms/formnames.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/fonts.h"
#include "platform/widgets/picture.h"

#include <QLabel>

ChoiceWindow::ChoiceWindow()
    : FormWindow(forms::choice, QStringLiteral("kies hier"), QSize(8085, 4695), QColor(0, 0, 192))
{
    using controls::label;
    Frame1 = controls::frame(client(), QStringLiteral("Frame1"), 360, 240, 7320, 4170, Qt::white);

    imgLogo = new Picture(QStringLiteral("choice.svg"), Frame1);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setStretch(false);
    controls::place(imgLogo, 120, 120, 6975, 3825);

    lblProductName = label(Frame1, QStringLiteral("lblProductName"), 360, 480, 4095, 765, QStringLiteral("kies hier"),
                           fonts::make(fonts::arial, 32.25, true), Qt::white, QColor(255, 0, 0), Qt::AlignCenter);

    const QFont buttonFont = fonts::make(fonts::sansSerif, 24, true);
    cmdplus = new PictureButton(Frame1, QStringLiteral("cmdplus"), QStringLiteral("plus"), QStringLiteral("plus16.svg"),
                                QColor(255, 192, 128), buttonFont);
    controls::place(cmdplus, 600, 1440, 1215, 1215);
    cmdplus->setToolTipText(QStringLiteral("alle optellingen"));
    cmdmin = new PictureButton(Frame1, QStringLiteral("cmdmin"), QStringLiteral("min"), QStringLiteral("min16.svg"),
                               QColor(255, 128, 0), buttonFont);
    controls::place(cmdmin, 1920, 1440, 1215, 1215);
    cmdmin->setToolTipText(QStringLiteral("alle aftrekkingen"));
    Command1 = new PictureButton(Frame1, QStringLiteral("Command1"), QString(), QStringLiteral("exit.svg"),
                                 QColor(128, 0, 0), buttonFont);
    controls::place(Command1, 3240, 1440, 1215, 1215);
    Command1->setToolTipText(QStringLiteral("tot de volgende keer"));

    const QFont counterFont = fonts::make(fonts::sansSerif, 13.5);
    Label1 = label(Frame1, QStringLiteral("Label1"), 240, 3000, 4455, 375, ExerciseCounter::caption(),
                   counterFont, QColor(0, 0, 255), QColor(192, 192, 255), Qt::AlignCenter);
    lblgemaakt = label(Frame1, QStringLiteral("lblgemaakt"), 240, 3360, 4455, 375, QString(), counterFont,
                       QColor(0, 0, 255), QColor(192, 192, 255), Qt::AlignCenter);
    lblgemaakt->setAccessibleName(ExerciseCounter::caption());

    connect(cmdplus, &QAbstractButton::clicked, this, &ChoiceWindow::cmdplus_Click);
    connect(cmdmin, &QAbstractButton::clicked, this, &ChoiceWindow::cmdmin_Click);
    connect(Command1, &QAbstractButton::clicked, this, &ChoiceWindow::Command1_Click);
    setTabOrder(cmdplus, cmdmin);
    setTabOrder(cmdmin, Command1);
    connect(&Flow::instance().count(), &ExerciseCounter::changed, this, &ChoiceWindow::showCount);
}

void ChoiceWindow::Form_Load()
{
    FormWindow::Form_Load();
    ExerciseCounter &count = Flow::instance().count();
    count.set(0);
    showCount(count.value());
    cmdplus->setFocus();
}

void ChoiceWindow::showCount(qint16 count)
{
    lblgemaakt->setText(QString::number(count));
    // A screen reader reads the label by its name; the name carries the count, so it is
    // announced whenever the count changes.
    lblgemaakt->setAccessibleName(ExerciseCounter::accessibleName(count));
}

void ChoiceWindow::cmdplus_Click()
{
    Flow::instance().openMenu(forms::additionMenu);
}

void ChoiceWindow::cmdmin_Click()
{
    Flow::instance().openMenu(forms::subtractionMenu);
}

void ChoiceWindow::Command1_Click()
{
    Flow::instance().toFarewell();
}
