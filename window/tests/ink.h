#pragma once

// Where text was drawn, read from the pixels of an image: the ink, pixels much darker than the
// white of a box.

#include <QFont>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QRect>
#include <QString>
#include <QtMath>

/// The bounding box of the ink in an area of an image, in the image's own coordinates: on a
/// scaled screen its device pixels are mapped back.
inline QRect InkRect(const QImage& image, QRect area) {
    const qreal ratio = image.devicePixelRatio();
    QRect ink;
    for (int y = qCeil(area.top() * ratio); y < (area.bottom() + 1) * ratio; ++y) {
        for (int x = qCeil(area.left() * ratio); x < (area.right() + 1) * ratio; ++x) {
            if (image.pixelColor(x, y).lightness() < 160) ink |= QRect(x, y, 1, 1);
        }
    }
    if (ink.isNull() || ratio == 1) return ink;
    return QRect(QPoint(qFloor(ink.left() / ratio), qFloor(ink.top() / ratio)),
                 QPoint(qFloor(ink.right() / ratio), qFloor(ink.bottom() / ratio)));
}

/// The bounding box of the text's ink inside a box, inside its frame.
inline QRect InkIn(QLineEdit* box) { return InkRect(box->grab().toImage(), box->rect().adjusted(1, 1, -1, -1)); }

/// How many rows the leftmost column of ink spans: 1 or 2 for a minus sign, more for a digit.
inline int LeftmostInkHeight(QLineEdit* box) {
    const QImage image = box->grab().toImage();
    const QRect field = box->rect().adjusted(1, 1, -1, -1);
    for (int x = field.left(); x <= field.right(); ++x) {
        QRect column;
        for (int y = field.top(); y <= field.bottom(); ++y) {
            if (image.pixelColor(x, y).lightness() < 160) column |= QRect(x, y, 1, 1);
        }
        if (!column.isNull()) return column.height();
    }
    return 0;
}

/// The width of a text's ink when drawn on its own in a font, at a device pixel ratio.
inline int InkWidth(const QString& text, const QFont& font, qreal ratio) {
    QImage image(QSize(200, 40) * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPoint(20, 30), text);
    painter.end();
    return InkRect(image, QRect(0, 0, 200, 40)).width();
}
