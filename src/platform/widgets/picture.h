#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QWidget>

namespace pictures {

// The resource path of a picture by its file name ("owl.svg" -> ":/owl.svg").
QString path(const QString &fileName);

// The picture rendered for a logical size and device pixel ratio. Rendered once per size
// and ratio and cached; a missing picture gives a null pixmap, never an error.
QPixmap pixmap(const QString &fileName, QSize logicalSize, qreal devicePixelRatio);

// The size the picture is drawn for (its SVG's own width and height); 32 x 32 if missing.
QSize designSize(const QString &fileName);

// The design size at the windows' present scale.
QSize scaledSize(const QString &fileName);

// The window icon: the PNG sizes rendered from the SVG at build time where the resources
// hold them, else the SVG itself. Made once per file.
QIcon icon(const QString &fileName);

} // namespace pictures

// A picture control: draws its SVG scaled to the control, crisp at any screen scale.
class Picture : public QWidget
{
    Q_OBJECT

public:
    explicit Picture(const QString &fileName, QWidget *parent = nullptr);
    // Off: the picture keeps its own size at the top-left corner instead of filling the control.
    void setStretch(bool stretch);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_fileName;
    bool m_stretch = true;
};
