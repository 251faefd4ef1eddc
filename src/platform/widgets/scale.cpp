#include "platform/widgets/scale.h"

#include "platform/widgets/fonts.h"
#include "platform/widgets/twips.h"

#include <QApplication>
#include <QMetaObject>
#include <QRectF>
#include <QVariant>
#include <QWidget>

#include <optional>

namespace scale {

namespace {

double present = 1.0;

constexpr const char *twipsProperty = "rekenregen.twips";
// The scale a window's fonts were last made at.
constexpr const char *fontsProperty = "rekenregen.fontScale";

void placeAgain(QWidget *widget, double from)
{
    const QVariant twipsRect = widget->property(twipsProperty);
    if (twipsRect.isValid()) {
        const QRectF r = twipsRect.toRectF();
        widget->setGeometry(twips::rect(r.left(), r.top(), r.width(), r.height()));
    }
    if (widget->testAttribute(Qt::WA_SetFont))
        widget->setFont(fonts::rescaled(widget->font(), from, present));
}

} // namespace

double factor()
{
    return present;
}

bool set(double wanted)
{
    if (wanted <= 0 || qFuzzyCompare(wanted, present))
        return false;
    // Qt's own widgets (the menu bar, the message box) take the application's font: it grows
    // with the scale from the font the application had at the design's scale.
    static std::optional<QFont> designed;
    if (qApp && !designed)
        designed = QApplication::font();
    present = wanted;
    if (designed)
        QApplication::setFont(fonts::rescaled(*designed, 1.0, present));
    return true;
}

void rememberTwips(QWidget *widget, double left, double top, double width, double height)
{
    widget->setProperty(twipsProperty, QRectF(left, top, width, height));
}

void madeNow(QWidget *window)
{
    if (window && !window->property(fontsProperty).isValid())
        window->setProperty(fontsProperty, present);
}

void layOutAgain(QWidget *window)
{
    if (!window)
        return;
    const QVariant made = window->property(fontsProperty);
    const double from = made.isValid() ? made.toDouble() : present;
    window->setProperty(fontsProperty, present);
    QList<QWidget *> widgets{window};
    widgets += window->findChildren<QWidget *>();
    // Children before their parents' own hook, so that the hook sees them in place.
    for (QWidget *widget : std::as_const(widgets))
        placeAgain(widget, from);
    for (auto it = widgets.crbegin(); it != widgets.crend(); ++it) {
        QWidget *widget = *it;
        if (widget->metaObject()->indexOfMethod(QByteArray(layOutAgainHook) + "()") >= 0)
            QMetaObject::invokeMethod(widget, layOutAgainHook, Qt::DirectConnection);
    }
}

} // namespace scale
