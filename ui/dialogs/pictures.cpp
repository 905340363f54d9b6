/*
 * Draws the logo and icons with QPainter from two shared shapes, a page and a lens. Both take
 * their measures from the rectangle or radius passed in, so the same code serves the logo and
 * three icon sizes. The two 16 x 16 toolbar pictures are drawn on each call, but serve only as
 * fallbacks for the desktop theme's icons.
 */
#include "ui/dialogs/pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace lexoscope::ui {

namespace {

// A page with lines of text of varied length, the word counts' source.
void DrawPage(QPainter& painter, const QRectF& page) {
    // The top right corner is cut off by a quarter of the width: the logo's page, 50 wide from x =
    // 10, is cut from (47.5, 8) to (60, 20.5).
    const qreal fold = page.width() / 4;
    QPainterPath outline;
    outline.moveTo(page.topLeft());
    outline.lineTo(page.right() - fold, page.top());
    outline.lineTo(page.right(), page.top() + fold);
    outline.lineTo(page.bottomRight());
    outline.lineTo(page.bottomLeft());
    outline.closeSubpath();
    painter.setPen(QPen(QColor(60, 60, 60), 1));
    painter.setBrush(Qt::white);
    painter.drawPath(outline);

    painter.setPen(QPen(QColor(120, 130, 150), page.height() / 30));
    // Six lines, one step apart, start 1.5 steps down and end at 6.5 of 8, which leaves a margin
    // below. On the logo's page the step is 7.75, so they run from y = 19.625 to 58.375.
    const qreal step = page.height() / 8;
    const qreal lengths[] = {0.55, 0.8, 0.7, 0.8, 0.45, 0.75};
    qreal y = page.top() + step * 1.5;
    for (qreal length : lengths) {
        const qreal left = page.left() + page.width() * 0.12;
        painter.drawLine(QPointF(left, y), QPointF(left + page.width() * 0.76 * length, y));
        y += step;
    }
}

// A magnifying glass whose lens is centred on centre.
void DrawLens(QPainter& painter, const QPointF& centre, qreal radius) {
    // At 45 degrees, 0.7 of the radius both ways is about 0.99 of it, so the handle begins at the
    // rim. It is drawn first, and the ring then covers its round end.
    const QPointF handleStart = centre + QPointF(radius * 0.7, radius * 0.7);
    painter.setPen(QPen(QColor(90, 60, 30), radius * 0.45, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(handleStart, handleStart + QPointF(radius * 0.9, radius * 0.9));
    painter.setPen(QPen(QColor(40, 40, 40), radius * 0.22));
    // Partly transparent, so the page's lines show through the glass.
    painter.setBrush(QColor(170, 210, 255, 150));
    painter.drawEllipse(centre, radius, radius);
}

QPixmap TransparentPixmap(int width, int height) {
    QPixmap pixmap(width, height);
    // A new QPixmap holds undefined pixels until it is filled.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

}  // namespace

QPixmap LogoPicture() {
    QPixmap pixmap(75, 105);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 105);
    sky.setColorAt(0, QColor(30, 90, 140));
    sky.setColorAt(1, QColor(10, 40, 70));
    painter.fillRect(pixmap.rect(), sky);

    DrawPage(painter, QRectF(10, 8, 50, 62));
    DrawLens(painter, QPointF(44, 56), 13);

    // Three bars of falling height: the frequency table.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(250, 200, 60));
    // Each bar's top and height add up to 98, so the three stand on the line drawn below.
    painter.drawRect(QRectF(12, 84, 8, 14));
    painter.drawRect(QRectF(24, 89, 8, 9));
    painter.drawRect(QRectF(36, 93, 8, 5));
    painter.setPen(QPen(QColor(250, 200, 60), 1));
    painter.drawLine(QPointF(8, 98.5), QPointF(67, 98.5));
    return pixmap;
}

QIcon ProgramIcon() {
    QIcon icon;
    // Each size is drawn afresh from fractions of its side, which spares Qt scaling one picture
    // for all three.
    for (int size : {16, 32, 48}) {
        QPixmap pixmap = TransparentPixmap(size, size);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal s = size;
        DrawPage(painter, QRectF(s * 0.12, s * 0.04, s * 0.62, s * 0.8));
        DrawLens(painter, QPointF(s * 0.6, s * 0.58), s * 0.2);
        icon.addPixmap(pixmap);
    }
    return icon;
}

QIcon FolderOpenIcon() {
    QPixmap pixmap = TransparentPixmap(16, 16);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(120, 90, 20), 1));
    painter.setBrush(QColor(230, 190, 80));
    // With a one-pixel pen, coordinates ending in .5 fall on pixel centres, so straight edges stay
    // sharp despite antialiasing.
    painter.drawPolygon(
        QPolygonF({{1.5, 4.5}, {5.5, 4.5}, {6.5, 5.5}, {12.5, 5.5}, {12.5, 14.5}, {1.5, 14.5}}));
    painter.setBrush(QColor(250, 220, 120));
    painter.drawPolygon(QPolygonF({{1.5, 14.5}, {4.5, 8.5}, {15.5, 8.5}, {12.5, 14.5}}));
    // The arrow: up and to the right, out of the folder.
    painter.setPen(QPen(QColor(20, 110, 30), 1.5));
    painter.drawLine(QPointF(9, 6), QPointF(13, 2));
    painter.drawLine(QPointF(13, 2), QPointF(10, 2));
    painter.drawLine(QPointF(13, 2), QPointF(13, 5));
    painter.end();
    return QIcon::fromTheme(QStringLiteral("folder-open"), QIcon(pixmap));
}

QIcon RefreshIcon() {
    QPixmap pixmap = TransparentPixmap(16, 16);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(20, 110, 30), 2));
    painter.setBrush(Qt::NoBrush);
    // Angles are in sixteenths of a degree, counter-clockwise from three o'clock. The arc runs
    // from 90 degrees through 280 to 10, leaving a gap at the upper right.
    painter.drawArc(QRectF(3, 3, 10, 10), 90 * 16, 280 * 16);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(20, 110, 30));
    // The arrowhead's base is centred on the arc's start, (8, 3), and its tip points into the gap.
    painter.drawPolygon(QPolygonF({{8, 0.5}, {12, 3}, {8, 5.5}}));
    painter.end();
    return QIcon::fromTheme(QStringLiteral("view-refresh"), QIcon(pixmap));
}

}  // namespace lexoscope::ui
