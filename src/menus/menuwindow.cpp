/*
 * Builds one exercise menu window from a MenuTable and turns mouse moves into texts in the
 * information box. create() finds the table by form name, and the constructor builds every control
 * from it, bottom layer first. Each control registered with hoverWith() gets mouse tracking and
 * the window as its event filter; eventFilter() looks the control up in m_hover and runs its
 * handler, which sets txtinfo. Controls without a hover text keep their moves from their parents.
 * Clicks emit exerciseChosen or exitChosen for the flow to act on. The window keeps a reference to
 * its table, so the table must outlive it.
 */
#include "menus/menuwindow.h"

#include "menus/menucontrols.h"
#include "menus/menutables.h"
#include "platform/widgets/colours.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/credits.h"
#include "platform/widgets/fonts.h"
#include "platform/widgets/picture.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

// Passed to the outline and to all four panels, so they are drawn alike.
const int shapeBorder = 2;

// The table's Area, in twips relative to the parent, goes to controls::place unchanged.
void place(QWidget *widget, const menus::Area &area)
{
    controls::place(widget, area.left, area.top, area.width, area.height);
}

QFont fontOf(const menus::FontStyle &style)
{
    return fonts::make(style.family, style.points, style.bold, style.italic);
}

// A control without a hover text keeps mouse moves to itself. A move it ignores (a drag with
// the button held, or any move once it tracks the mouse) would otherwise travel on to the frame
// or the window and overwrite or empty the information box.
void keepMouseMoves(QWidget *control)
{
    // This is set on the control and on each child widget it has at this moment, so it must run
    // after the control is fully built.
    control->setAttribute(Qt::WA_NoMousePropagation);
    for (QWidget *inner : control->findChildren<QWidget *>())
        inner->setAttribute(Qt::WA_NoMousePropagation);
}

Shape *panel(QWidget *parent, const QString &name, const menus::PanelLook &look)
{
    // A panel with no border of its own takes the palette's WindowText colour when it is built; a
    // later palette change does not reach it.
    const QColor border = look.border.value_or(QApplication::palette().color(QPalette::WindowText));
    auto *shape = new Shape(parent, name, Shape::RoundedRectangle, look.fill, border, shapeBorder);
    place(shape, look.area);
    return shape;
}

Picture *picture(QWidget *parent, const QString &name, const QString &file, const menus::Area &area)
{
    // Every picture keeps its moves to itself; buildCredits() then adds a hover handler to two of
    // them.
    auto *result = new Picture(file, parent);
    result->setObjectName(name);
    place(result, area);
    keepMouseMoves(result);
    return result;
}

} // namespace

MenuWindow *MenuWindow::create(const forms::FormId &name)
{
    // The caller gets nullptr for a name with no table and must check for it.
    const menus::MenuTable *table = menus::findMenu(name.name());
    return table ? new MenuWindow(*table) : nullptr;
}

MenuWindow::MenuWindow(const menus::MenuTable &table)
    : FormWindow(table.name, table.caption, table.client, table.colour, true), m_table(table)
{
    // The controls exist before Form_Load(), which gives the first exercise button the focus.
    buildControls();
}

// Built in stacking order, bottom first: each step's controls lie above the previous steps'.
void MenuWindow::buildControls()
{
    buildShapes();
    buildHeading();
    buildFrame();
    buildExerciseButtons();
    buildInfoBox();
    buildExitButton();
    buildCredits();
    // The window's free area: over the shapes too, since they do not take the mouse.
    hoverWith(client(), [this] { Form_MouseMove(); });
    // This comes last because it links the exercise buttons to the exit button, and both must
    // exist by then.
    buildTabOrder();
}

// The outline and the rounded panels beneath every other control.
void MenuWindow::buildShapes()
{
    QWidget *area = client();
    // The outline has no fill (std::nullopt), so it only draws a border.
    c.shptel = new Shape(area, QStringLiteral("shptel"), Shape::Rectangle, std::nullopt, m_table.shptelBorder,
                         shapeBorder);
    place(c.shptel, m_table.shptel);
    // These are made after the outline, so each panel is stacked above it.
    c.shpinfo = panel(area, QStringLiteral("shpinfo"), m_table.shpinfo);
    c.shprozazoda = panel(area, QStringLiteral("shprozazoda"), m_table.shprozazoda);
    c.shpkwop = panel(area, QStringLiteral("shpkwop"), m_table.shpkwop);
    c.shptamu = panel(area, QStringLiteral("shptamu"), m_table.shptamu);
}

// The title and the goal sentence.
void MenuWindow::buildHeading()
{
    const menus::MenuTable &t = m_table;
    c.Lblinfo = controls::label(client(), QStringLiteral("Lblinfo"), t.Lblinfo.area.left, t.Lblinfo.area.top,
                                t.Lblinfo.area.width, t.Lblinfo.area.height, t.Lblinfo.text, fontOf(t.Lblinfo.font),
                                t.Lblinfo.textColour, t.Lblinfo.background, Qt::AlignCenter);
    keepMouseMoves(c.Lblinfo);

    // The goal sentence is read-only and never takes focus, so neither Tab nor a click puts a
    // cursor in it.
    c.txtdoel = new QLineEdit(t.txtdoel.text, client());
    c.txtdoel->setObjectName(QStringLiteral("txtdoel"));
    c.txtdoel->setReadOnly(true);
    c.txtdoel->setFocusPolicy(Qt::NoFocus);
    c.txtdoel->setFont(fontOf(t.txtdoel.font));
    c.txtdoel->setTextMargins(0, 0, 0, 0);
    controls::setColours(c.txtdoel, t.txtdoel.textColour, t.txtdoel.background);
    place(c.txtdoel, t.txtdoel.area);
    // The cursor moves to the start after the text is set, so a sentence longer than the box shows
    // its beginning, not its end.
    c.txtdoel->setCursorPosition(0);
    keepMouseMoves(c.txtdoel);
}

// c.frameTE with the footprints climbing its edges.
void MenuWindow::buildFrame()
{
    // The caption is always bold white sans text; frameColour is only the starting background, and
    // exerciseClick() may change it.
    c.frameTE = new CaptionFrame(client(), QStringLiteral("frameTE"), m_table.frameCaption,
                                 fonts::make(fonts::sansSerif, 8.25, true), colours::white, m_table.frameColour);
    place(c.frameTE, m_table.frameTE);
    // Moves over parts of the frame not covered by a child show frameHover; footprints and buttons
    // inside it take their own moves.
    hoverWith(c.frameTE, [this] { frameTE_MouseMove(); });

    // The 18 footprints are children of the frame, each 405 by 405 twips, at positions relative to
    // the frame. They are built before the buttons, so buttons placed in the frame lie above them.
    for (size_t i = 0; i < c.imgvoet.size(); ++i) {
        const QPoint at = m_table.imgvoet[i];
        c.imgvoet[i] = picture(c.frameTE, QStringLiteral("imgvoet(%1)").arg(i), QStringLiteral("footprint.svg"),
                               {at.x(), at.y(), 405, 405});
    }
}

// The twelve buttons, from this menu's rows of the kinds table.
void MenuWindow::buildExerciseButtons()
{
    const QFont buttonFont = fonts::make(fonts::sansSerif, 12, true);
    for (size_t i = 0; i < c.buttons.size(); ++i) {
        // One table row is read for each of the twelve slots, so the menu's list must hold at
        // least twelve rows.
        const menus::ButtonEntry &entry = m_table.buttons.at(qsizetype(i));
        // A row marked insideFrame is parented to frameTE, so its left and top are measured from
        // the frame, not from the window.
        auto *button = new PictureButton(entry.insideFrame ? static_cast<QWidget *>(c.frameTE) : client(), entry.name,
                                         entry.caption, QString(), colours::buttonFace, buttonFont);
        controls::setColours(button, colours::black, std::nullopt);
        button->setToolTipText(entry.tooltip);
        // All buttons share the table's buttonSize; only the position comes from the row.
        controls::place(button, entry.left, entry.top, m_table.buttonSize.width(), m_table.buttonSize.height());
        c.buttons[i] = button;
        // i is captured by value, so each button's lambdas keep their own row index.
        connect(button, &QAbstractButton::clicked, this, [this, i] { exerciseClick(i); });
        hoverWith(button, [this, i] { exerciseMouseMove(i); });
    }
}

void MenuWindow::buildInfoBox()
{
    c.txtinfo = new InfoBox(client());
    c.txtinfo->setObjectName(QStringLiteral("txtinfo"));
    c.txtinfo->setFont(fonts::make(fonts::sansSerif, 8.25, true));
    c.txtinfo->setFocusPolicy(Qt::NoFocus);
    controls::setColours(c.txtinfo, m_table.infoText, m_table.infoBackground);
    place(c.txtinfo, m_table.txtinfo);
    // With its moves kept to itself, hovering the box leaves its current text in place instead of
    // letting the window empty it.
    keepMouseMoves(c.txtinfo);
}

void MenuWindow::buildExitButton()
{
    // The exit button has a picture and no caption.
    c.Cmdeinde = new PictureButton(client(), QStringLiteral("Cmdeinde"), QString(), QStringLiteral("exit.svg"),
                                   colours::maroon, fonts::make(fonts::sansSerif, 12, true));
    c.Cmdeinde->setToolTipText(m_table.exitTooltip);
    place(c.Cmdeinde, m_table.Cmdeinde);
    connect(c.Cmdeinde, &QAbstractButton::clicked, this, &MenuWindow::Cmdeinde_Click);
    hoverWith(c.Cmdeinde, [this] { Cmdeinde_MouseMove(); });
}

// The logos, the author's picture and its label.
void MenuWindow::buildCredits()
{
    const menus::MenuTable &t = m_table;
    // picture() already stops the moves from spreading; hoverWith() adds tracking so these two
    // logos show their credits text. Image8 has only a tooltip, so hovering it leaves the box
    // unchanged.
    c.imgkwop = picture(client(), QStringLiteral("imgkwop"), QStringLiteral("logo_large.svg"), t.imgkwop);
    hoverWith(c.imgkwop, [this] { imgkwop_MouseMove(); });
    c.imgtamu = picture(client(), QStringLiteral("imgtamu"), QStringLiteral("author.svg"), t.imgtamu);
    hoverWith(c.imgtamu, [this] { imgtamu_MouseMove(); });

    c.Lblidee = controls::label(client(), QStringLiteral("Lblidee"), t.Lblidee.area.left, t.Lblidee.area.top,
                                t.Lblidee.area.width, t.Lblidee.area.height, t.Lblidee.text, fontOf(t.Lblidee.font),
                                t.Lblidee.textColour, t.Lblidee.background, Qt::AlignCenter);
    keepMouseMoves(c.Lblidee);

    c.Image8 = picture(client(), QStringLiteral("Image8"), QStringLiteral("logo_small.svg"), t.Image8);
    c.Image8->setToolTip(credits::text(QStringLiteral("web")));
}

// The exercise buttons in table order, then the exit button.
void MenuWindow::buildTabOrder()
{
    // The chain runs first button, second, up to the twelfth, then exit. The check skips linking
    // the first button to itself.
    QWidget *previous = c.buttons.front();
    for (QWidget *next : c.buttons) {
        if (next != previous)
            setTabOrder(previous, next);
        previous = next;
    }
    setTabOrder(previous, c.Cmdeinde);
}

void MenuWindow::hoverWith(QWidget *control, std::function<void()> onMove)
{
    // Moves over the control come to the handler; the control keeps them from its parents.
    control->setMouseTracking(true);
    control->setAttribute(Qt::WA_NoMousePropagation);
    // QHash::insert replaces an existing entry, so registering a control again swaps its handler.
    control->installEventFilter(this);
    m_hover.insert(control, std::move(onMove));
}

bool MenuWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove) {
        const auto found = m_hover.constFind(watched);
        // Only registered controls run a handler, and the event still goes to the base filter, so
        // it is not used up here.
        if (found != m_hover.cend())
            found.value()();
    }
    return FormWindow::eventFilter(watched, event);
}

// ---- Handlers ------------------------------------------------------------------------------

void MenuWindow::Form_Load()
{
    FormWindow::Form_Load();
    // inFront is sent on load and again on every activation.
    emit inFront();
    // The first exercise button takes the focus, because txtdoel and txtinfo never accept it.
    c.buttons.front()->setFocus();
}

void MenuWindow::Form_Activate()
{
    FormWindow::Form_Activate();
    emit inFront();
}

void MenuWindow::Form_MouseMove()
{
    c.txtinfo->setText(QString());
}

void MenuWindow::frameTE_MouseMove()
{
    // joinLines puts CR LF between the lines and none after the last.
    c.txtinfo->setText(menus::joinLines(m_table.frameHover));
}

void MenuWindow::imgkwop_MouseMove()
{
    c.txtinfo->setText(credits::text(QStringLiteral("menu.imgkwop")));
}

void MenuWindow::imgtamu_MouseMove()
{
    c.txtinfo->setText(credits::text(QStringLiteral("menu.imgtamu")));
}

void MenuWindow::Cmdeinde_MouseMove()
{
    c.txtinfo->setText(menus::joinLines(m_table.exitHover));
}

void MenuWindow::Cmdeinde_Click()
{
    emit exitChosen();
}

void MenuWindow::exerciseClick(size_t index)
{
    const menus::ButtonEntry &entry = m_table.buttons[index];
    // The chosen form is signalled before the frame is recoloured.
    emit exerciseChosen(entry.opens);
    // The frame remembers the last kind chosen, except where a kind has no colour of its own.
    if (entry.frameColour)
        c.frameTE->setBackground(*entry.frameColour);
}

void MenuWindow::exerciseMouseMove(size_t index)
{
    // index comes from a button lambda, so it is always in the range 0 to 11.
    c.txtinfo->setText(menus::joinLines(m_table.buttons[index].hover));
}
