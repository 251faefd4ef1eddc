/*
 * Builds the welcome window's single cream frame and its shapes, labels, pictures and one picture
 * button, and stores each control under its design name in the controls struct that tests read.
 * The labels' texts come from credits by key. The button gets the focus, and its click only emits
 * goOn.
 */
#include "app/welcomewindow.h"

#include "forms/formnames.h"
#include "platform/widgets/colours.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/credits.h"
#include "platform/widgets/fonts.h"
#include "platform/widgets/picture.h"

#include <QLabel>

WelcomeWindow::WelcomeWindow()
    : FormWindow(forms::welcome, QStringLiteral("Welkom"), QSize(11160, 6720), QColor(112, 101, 109))
{
    using controls::label;
    const QColor &navy = colours::navy;

    QFrame *frame = controls::frame(client(), QStringLiteral("Frame1(1)"), 0, 0, 11520, 19530, colours::cream);
    // Only slot 1 of Frame1 is filled; slot 0 stays null.
    c.Frame1[1] = frame;

    // Created before the label and the button so that those sibling widgets are drawn above the
    // yellow rectangle.
    c.Shape3 = new Shape(frame, QStringLiteral("Shape3"), Shape::Rectangle, colours::lemon, colours::lemon);
    controls::place(c.Shape3, 1920, 720, 7455, 4215);

    c.Label11 = label(frame, QStringLiteral("Label11"), 1320, 360, 8415, 255, credits::text(QStringLiteral("welcome.Label11")),
                      fonts::make(fonts::arial, 11.25, true), colours::black, colours::cream, Qt::AlignHCenter | Qt::AlignTop);

    c.cmdkombinnen = new PictureButton(frame, QStringLiteral("cmdkombinnen"), QStringLiteral("Klik hier en start !"),
                                       QStringLiteral("welcome.svg"), colours::white, fonts::make(fonts::sansSerif, 18, true));
    controls::place(c.cmdkombinnen, 3600, 1080, 3855, 3495);
    connect(c.cmdkombinnen, &QAbstractButton::clicked, this, &WelcomeWindow::cmdkombinnen_Click);

    // Each entry keeps its own array slot, which is not the table order: Image1[3] is the small
    // logo at the left edge (0) and Image1[2] the one at the right (10560).
    const struct { int index; int left, top, width, height; const char *file; } pictures[] = {
        {0, 120, 3960, 1635, 1710, "kid.svg"},
        {1, 9480, 3960, 1635, 1710, "kid.svg"},
        {3, 0, 5640, 480, 420, "logo_small.svg"},
        {2, 10560, 5640, 480, 420, "logo_small.svg"},
    };
    for (const auto &p : pictures) {
        auto *picture = new Picture(QString::fromLatin1(p.file), frame);
        picture->setObjectName(QStringLiteral("Image1(%1)").arg(p.index));
        controls::place(picture, p.left, p.top, p.width, p.height);
        c.Image1[size_t(p.index)] = picture;
    }

    const QFont large = fonts::make(fonts::sansSerif, 24);
    const QFont medium = fonts::make(fonts::sansSerif, 13.5);
    c.lblpartner2 = label(frame, QStringLiteral("lblpartner2"), 1920, 4920, 7455, 615,
                          credits::text(QStringLiteral("welcome.lblpartner2")), large, colours::white, navy, Qt::AlignCenter);
    c.Label4 = label(frame, QStringLiteral("Label4"), 1920, 5520, 7455, 495, credits::text(QStringLiteral("welcome.Label4")),
                     medium, colours::white, navy, Qt::AlignCenter);
    c.Label5 = label(frame, QStringLiteral("Label5"), 0, 6120, 11415, 375, credits::text(QStringLiteral("welcome.Label5")),
                     medium, colours::white, navy, Qt::AlignCenter);

    // The focus starts on the button, so keyboard input goes to it from the start.
    c.cmdkombinnen->setFocus();
}

void WelcomeWindow::cmdkombinnen_Click()
{
    emit goOn();
}
