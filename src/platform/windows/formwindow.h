#pragma once

#include "platform/windows/formid.h"

#include <QColor>
#include <QPoint>
#include <QSize>
#include <QWidget>

// A secondary window: frameless, with a border of its own and, for windows that have a
// title bar, a caption strip of our own to drag it by. Controls go into client(), placed
// in twips relative to it. Close requests are ignored: these windows have no close control.
class FormWindow : public QWidget
{
    Q_OBJECT

public:
    // The border and the caption strip, in twips: they grow with the windows' scale.
    static constexpr int borderTwips = 45;
    static constexpr int captionTwips = 330;

    FormWindow(const FormId &name, const QString &title, QSize clientTwips, const QColor &colour,
               bool captionStrip = false);

    QWidget *client() const { return m_client; }
    void setClientColour(const QColor &colour);
    bool hasCaptionStrip() const { return m_captionStrip; }
    QRect captionRect() const;
    int borderWidth() const;
    int captionHeight() const;

    // Places the client area and sizes the window again at the windows' present scale; a
    // window that works more out from its controls' places adds to it.
    Q_INVOKABLE virtual void layOutAgain();

    // Gives the window system's resources of a hidden window back (its native window and its
    // backing store, about a megabyte each for the larger windows); the next show makes
    // them again. Runs from the event loop, never inside the window's own events.
    void releaseWhileHidden();

    // The registry runs Form_Load once, when it creates the window, and Form_Activate each
    // time the window becomes the active form. Both centre the window; a window that does
    // more overrides them, and `override` makes a misspelt handler a compile error.
    virtual void Form_Load();
    virtual void Form_Activate();

protected:
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QWidget *m_client;
    QSize m_clientTwips;
    bool m_captionStrip;
    bool m_dragging = false;
    QPoint m_dragOffset;
};
