#pragma once

#include <QDateTime>
#include <QFrame>
#include <QList>
#include <QStatusBar>
#include <QString>
#include <optional>

class QTimer;

// One panel of a StatusBar: a kind, a width in twips, a text and a free tag for the window's
// own use. Date and time panels show the clock; the bar keeps them current.
class StatusPanel : public QFrame
{
    Q_OBJECT

public:
    enum Kind { Text, Date, Time };

    StatusPanel(Kind kind, double widthTwips, QWidget *parent);

    Kind kind() const { return m_kind; }
    double widthTwips() const { return m_widthTwips; }
    QString text() const { return m_text; }
    void setText(const QString &text);
    QString tag() const { return m_tag; }
    void setTag(const QString &tag) { m_tag = tag; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Kind m_kind;
    double m_widthTwips;
    QString m_text;
    QString m_tag;
};

// A status bar whose panels sit side by side at their own fixed widths from the left edge,
// placed with absolute geometry: panels wider than the bar are cut off at its right edge,
// never squeezed. Other controls can be laid over a panel through panelRect().
class StatusBar : public QStatusBar
{
    Q_OBJECT

public:
    // A rectangle as the platform's get-rectangle request answers it: pixels relative to the
    // bar, right and bottom exclusive.
    struct PixelRect
    {
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
        friend bool operator==(const PixelRect &, const PixelRect &) = default;
    };

    explicit StatusBar(QWidget *parent = nullptr);

    // Adds a panel to the right of the others. Panels are numbered from 0.
    StatusPanel *addPanel(StatusPanel::Kind kind, double widthTwips, const QString &text = QString());
    StatusPanel *panel(int index) const;
    int panelCount() const { return int(m_panels.size()); }

    // The rectangle of panel `index`, or nothing when there is no such panel.
    std::optional<PixelRect> panelRect(int index) const;

    // Writes the given moment into the date and time panels in the system's short formats.
    // The bar's own clock calls it every second.
    void showClock(const QDateTime &now);

    // The panels' edges from their widths in twips, at the windows' present scale.
    void placePanels();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:

    QList<StatusPanel *> m_panels;
    QTimer *m_clock;
};
