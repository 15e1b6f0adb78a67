#include "schematics.h"

#include <QPainter>
#include <QPainterPath>

#include <array>
#include <cmath>

namespace {

const QColor kBlue(0, 0, 204);

// Coordinates are in pixels at a device pixel ratio of 1. Axis-aligned strokes run along pixel
// centres (x.5) so that they stay crisp; slanted ones are antialiased.

/// Seven-segment digits, 4 wide and 7 high from their top-left corner, so that each number
/// reads the same at any size and on any font setup.
void Digit(QPainter& painter, int digit, QPointF at) {
    //                                a  b  c  d  e  f  g
    static constexpr bool kSegments[4][7] = {{}, {0, 1, 1, 0, 0, 0, 0}, {1, 1, 0, 1, 1, 0, 1}, {1, 1, 1, 1, 0, 0, 1}};
    const double l = at.x() + 0.5, r = at.x() + 3.5, t = at.y() + 0.5, m = at.y() + 3.5, b = at.y() + 6.5;
    const std::array<QLineF, 7> lines{QLineF(l, t, r, t), QLineF(r, t, r, m), QLineF(r, m, r, b), QLineF(l, b, r, b),
                                      QLineF(l, m, l, b), QLineF(l, t, l, m), QLineF(l, m, r, m)};
    for (std::size_t k = 0; k < lines.size(); ++k) {
        if (kSegments[digit][k]) painter.drawLine(lines[k]);
    }
}

/// An element box of the given length and width centred on the segment from a to b, with
/// leads from a and b to its ends.
void Element(QPainter& painter, QPointF a, QPointF b, double length, double width) {
    const QLineF line(a, b);
    const QPointF unit = (b - a) / line.length();
    const QPointF normal(-unit.y(), unit.x());
    const QPointF middle = (a + b) / 2;
    const QPointF start = middle - unit * (length / 2);
    const QPointF end = middle + unit * (length / 2);
    painter.drawLine(a, start);
    painter.drawLine(end, b);
    const QPointF half = normal * (width / 2);
    painter.drawPolygon(QPolygonF{start + half, end + half, end - half, start - half});
}

void Terminal(QPainter& painter, QPointF centre) { painter.drawEllipse(centre, 3, 3); }

void Junction(QPainter& painter, QPointF centre, double radius) {
    painter.setBrush(kBlue);
    painter.drawEllipse(centre, radius, radius);
    painter.setBrush(Qt::NoBrush);
}

/// A vertical lead from the top down to three bars, widest on top.
void Ground(QPainter& painter, QPointF top, double lead) {
    const double x = top.x(), y = top.y() + lead;
    painter.drawLine(QPointF(x, top.y()), QPointF(x, y));
    painter.drawLine(QPointF(x - 10, y), QPointF(x + 10, y));
    painter.drawLine(QPointF(x - 6, y + 4), QPointF(x + 6, y + 4));
    painter.drawLine(QPointF(x - 2, y + 8), QPointF(x + 2, y + 8));
}

void Begin(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kBlue, 1.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
}

/// Numbers the elements 1, 2, 3 at the given places and closes the picture at its size.
void Finish(QPainter& painter, QPicture& picture, const std::array<QPointF, 3>& numbers, QSize size) {
    for (int k = 0; k < 3; ++k) Digit(painter, k + 1, numbers[static_cast<std::size_t>(k)]);
    painter.end();
    picture.setBoundingRect(QRect(QPoint(0, 0), size));
}

}  // namespace

QPicture DeltaSchematic() {
    QPicture picture;
    QPainter painter(&picture);
    Begin(painter);
    // Symmetric about x = 57.5; the right terminal stays clear of the element-type frame,
    // which covers the picture's last three columns.
    const QPointF left(21.5, 8.5), right(93.5, 8.5), bottom(57.5, 52.5);
    Terminal(painter, {6.5, 8.5});
    Terminal(painter, {108.5, 8.5});
    painter.drawLine(QPointF(9.5, 8.5), left);
    painter.drawLine(QPointF(105.5, 8.5), right);
    Element(painter, left, right, 22, 8);    // side 3, between terminals 1 and 2
    Element(painter, left, bottom, 22, 8);   // side 1, terminal 1 to terminal 3
    Element(painter, right, bottom, 22, 8);  // side 2, terminal 2 to terminal 3
    Junction(painter, left, 1.5);
    Junction(painter, right, 1.5);
    Junction(painter, bottom, 2);
    Ground(painter, bottom, 10);
    Finish(painter, picture, {QPointF(25, 30), QPointF(86, 30), QPointF(56, 15)}, {115, 76});
    return picture;
}

QPicture YSchematic() {
    QPicture picture;
    QPainter painter(&picture);
    Begin(painter);
    const QPointF one(6.5, 8.5), two(92.5, 8.5), centre(49.5, 44.5);
    Terminal(painter, one);
    Terminal(painter, two);
    const QPointF along_one = (centre - one) / QLineF(one, centre).length() * 3;
    const QPointF along_two = (centre - two) / QLineF(two, centre).length() * 3;
    Element(painter, one + along_one, centre, 22, 8);      // arm 1
    Element(painter, two + along_two, centre, 22, 8);      // arm 2
    Element(painter, centre, QPointF(49.5, 72.5), 16, 8);  // arm 3
    Junction(painter, centre, 2);
    Ground(painter, {49.5, 72.5}, 0);
    Finish(painter, picture, {QPointF(15, 28), QPointF(80, 28), QPointF(58, 55)}, {99, 88});
    return picture;
}
