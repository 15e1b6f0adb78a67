#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPicture>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <set>
#include <vector>

#include "form1.h"
#include "schematics.h"

namespace {

const QColor kBlue(0, 0, 204);

QImage Render(const QPicture& picture, QSize size, int ratio) {
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.drawPicture(0, 0, picture);
    painter.end();
    return image;
}

bool IsBlue(QColor c) { return c.red() == 0 && c.green() == 0 && c.blue() == 204 && c.alpha() == 255; }

/// A set of device pixels of a rendering, with the shape figures the checks use: its bounds,
/// its centre, and the direction and elongation of its spread.
struct Region {
    std::vector<QPoint> pixels;
    QRect bounds;
    QPointF centre;
    double elongation = 1;  // square root of the ratio of the two principal spreads
    double angle = 0;       // of the long axis, degrees in (-90, 90]; y grows downwards, so 45 is "\"
};

Region Describe(std::vector<QPoint> pixels) {
    Region r;
    r.pixels = std::move(pixels);
    double sx = 0, sy = 0;
    for (const QPoint& p : r.pixels) {
        r.bounds = r.bounds.united(QRect(p, QSize(1, 1)));
        sx += p.x();
        sy += p.y();
    }
    const double n = r.pixels.size();
    r.centre = {sx / n + 0.5, sy / n + 0.5};
    double xx = 0, yy = 0, xy = 0;
    for (const QPoint& p : r.pixels) {
        const double dx = p.x() + 0.5 - r.centre.x(), dy = p.y() + 0.5 - r.centre.y();
        xx += dx * dx;
        yy += dy * dy;
        xy += dx * dy;
    }
    const double mean = (xx + yy) / 2, spread = std::hypot((xx - yy) / 2, xy);
    const double major = mean + spread, minor = std::max(mean - spread, 1e-9);
    r.elongation = std::sqrt(major / minor);
    r.angle = std::atan2(2 * xy, xx - yy) / 2 * 180 / std::numbers::pi;
    if (r.angle <= -90) r.angle += 180;
    return r;
}

/// A mask of the image's pixels, indexed [y][x].
using Mask = std::vector<std::vector<bool>>;

std::vector<std::vector<QPoint>> Components(const Mask& mask, bool eight_connected) {
    const int h = mask.size(), w = mask[0].size();
    Mask seen(h, std::vector<bool>(w, false));
    std::vector<std::vector<QPoint>> components;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!mask[y][x] || seen[y][x]) continue;
            std::vector<QPoint> component{{x, y}};
            seen[y][x] = true;
            for (std::size_t k = 0; k < component.size(); ++k) {
                const QPoint p = component[k];
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        if ((dx == 0 && dy == 0) || (!eight_connected && dx != 0 && dy != 0)) continue;
                        const int qx = p.x() + dx, qy = p.y() + dy;
                        if (qx < 0 || qy < 0 || qx >= w || qy >= h || !mask[qy][qx] || seen[qy][qx]) continue;
                        seen[qy][qx] = true;
                        component.push_back({qx, qy});
                    }
            }
            components.push_back(std::move(component));
        }
    return components;
}

/// What a schematic rendering shows, found without knowing where anything is drawn. Ink is a
/// pixel at least a quarter covered; holes are the clear areas that ink closes in (rings and
/// boxes); dots are the places where ink covers four fifths of a square three pixels a side
/// (at a device pixel ratio of 1), which no one-pixel stroke or crossing of strokes does.
struct Features {
    QImage image;
    int ratio = 1;
    Mask ink;
    std::vector<Region> rings, boxes, loops, dots, digits, bars;
    QString problem;  // why the features could not all be found
};

Features Find(const QImage& image, int ratio) {
    Features f;
    f.image = image;
    f.ratio = ratio;
    const int w = image.width(), h = image.height();
    f.ink.assign(h, std::vector<bool>(w, false));
    Mask clear(h, std::vector<bool>(w, false));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            f.ink[y][x] = qAlpha(image.pixel(x, y)) >= 64;
            clear[y][x] = !f.ink[y][x];
        }

    for (auto& pixels : Components(clear, false)) {
        const Region hole = Describe(std::move(pixels));
        if (hole.bounds.left() == 0 || hole.bounds.top() == 0 || hole.bounds.right() == w - 1 ||
            hole.bounds.bottom() == h - 1)
            continue;  // the picture's open background
        const double area = double(hole.pixels.size()) / (ratio * ratio);
        if (area <= 40 && hole.elongation < 1.5)
            f.rings.push_back(hole);
        else if (area <= 400 && hole.elongation >= 2)
            f.boxes.push_back(hole);
        else
            f.loops.push_back(hole);
    }

    const int reach = ratio;
    Mask solid(h, std::vector<bool>(w, false));
    for (int y = reach; y < h - reach; ++y)
        for (int x = reach; x < w - reach; ++x) {
            int sum = 0;
            for (int dy = -reach; dy <= reach; ++dy)
                for (int dx = -reach; dx <= reach; ++dx) sum += qAlpha(image.pixel(x + dx, y + dy));
            solid[y][x] = sum >= 0.8 * 255 * (2 * reach + 1) * (2 * reach + 1);
        }
    for (auto& pixels : Components(solid, true)) f.dots.push_back(Describe(std::move(pixels)));

    std::vector<Region> pieces;
    for (auto& pixels : Components(f.ink, true)) pieces.push_back(Describe(std::move(pixels)));
    std::sort(pieces.begin(), pieces.end(),
              [](const Region& a, const Region& b) { return a.pixels.size() > b.pixels.size(); });
    if (pieces.empty()) {
        f.problem = "no ink";
        return f;
    }
    // Besides the drawing itself, the largest piece, the small pieces taller than a stroke are
    // the numbers; the ground's lower bars, one stroke high, are not.
    for (std::size_t k = 1; k < pieces.size(); ++k) {
        const QRect b = pieces[k].bounds;
        if (b.width() <= 12 * ratio && b.height() <= 12 * ratio && b.height() > 2 * ratio)
            f.digits.push_back(pieces[k]);
    }

    // The ground: runs of opaque ink at least three pixels long, in the rows below every box
    // and dot, joined into bars where they touch from one row to the next.
    int from = 0;
    for (const auto* list : {&f.boxes, &f.dots})
        for (const Region& r : *list) from = std::max(from, r.bounds.bottom() + 2 * ratio + 1);
    struct Bar {
        int top, bottom, left, right;
    };
    std::vector<Bar> bars;
    for (int y = from; y < h; ++y)
        for (int x = 0; x < w;) {
            if (qAlpha(image.pixel(x, y)) < 128) {
                ++x;
                continue;
            }
            int end = x;
            while (end < w && qAlpha(image.pixel(end, y)) >= 128) ++end;
            if (end - x >= 3 * ratio) {
                auto joined = std::find_if(bars.begin(), bars.end(), [&](const Bar& b) {
                    return b.bottom == y - 1 && b.left < end && x <= b.right;
                });
                if (joined != bars.end()) {
                    joined->bottom = y;
                    joined->left = std::min(joined->left, x);
                    joined->right = std::max(joined->right, end - 1);
                } else {
                    bars.push_back({y, y, x, end - 1});
                }
            }
            x = end;
        }
    for (const Bar& b : bars) {
        std::vector<QPoint> pixels;
        for (int y = b.top; y <= b.bottom; ++y)
            for (int x = b.left; x <= b.right; ++x)
                if (qAlpha(image.pixel(x, y)) >= 128) pixels.push_back({x, y});
        f.bars.push_back(Describe(std::move(pixels)));
    }
    return f;
}

/// Which number a piece of ink reads as: a 1 is narrow; a 2 has the ink of its lower half on
/// the left, a 3 on the right. Zero when it is none of them.
int ReadDigit(const Features& f, const Region& digit) {
    const QRect b = digit.bounds;
    if (b.width() * 3 <= b.height()) return 1;
    double mass = 0, moment = 0;
    for (int y = b.top() + int(std::ceil(0.55 * b.height())); y < b.top() + 0.85 * b.height(); ++y)
        for (int x = b.left(); x <= b.right(); ++x) {
            const int a = qAlpha(f.image.pixel(x, y));
            mass += a;
            moment += a * (x + 0.5 - b.center().x() - 0.5);
        }
    if (mass == 0) return 0;
    const double lean = moment / mass / b.width();
    return lean < -0.2 ? 2 : lean > 0.2 ? 3 : 0;
}

double Distance(QPointF a, QPointF b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); }

/// The ink pixels within `reach` of a region: the ring around a hole, the outline of a box.
std::vector<QPoint> InkAround(const Region& region, int reach, const Mask& ink) {
    const int h = ink.size(), w = ink[0].size();
    std::set<std::pair<int, int>> seen;
    std::vector<QPoint> out;
    for (const QPoint& p : region.pixels)
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx) {
                const int x = p.x() + dx, y = p.y() + dy;
                if (x < 0 || y < 0 || x >= w || y >= h || !ink[y][x] || !seen.insert({x, y}).second) continue;
                out.push_back({x, y});
            }
    return out;
}

/// The ink with a box taken out: everything within three pixels of its hole cleared.
void Cut(Mask& ink, const Region& box, int ratio) {
    const int h = ink.size(), w = ink[0].size(), reach = 3 * ratio;
    for (const QPoint& p : box.pixels)
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx) {
                const int x = p.x() + dx, y = p.y() + dy;
                if (x >= 0 && y >= 0 && x < w && y < h) ink[y][x] = false;
            }
}

/// Whether some path of ink leads from a pixel of `from` to a pixel of `to`.
bool Joined(const Mask& ink, const std::vector<QPoint>& from, const std::vector<QPoint>& to) {
    const int h = ink.size(), w = ink[0].size();
    Mask seen(h, std::vector<bool>(w, false));
    std::vector<QPoint> queue;
    for (const QPoint& p : from)
        if (ink[p.y()][p.x()] && !seen[p.y()][p.x()]) {
            seen[p.y()][p.x()] = true;
            queue.push_back(p);
        }
    for (std::size_t k = 0; k < queue.size(); ++k)
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int x = queue[k].x() + dx, y = queue[k].y() + dy;
                if (x < 0 || y < 0 || x >= w || y >= h || !ink[y][x] || seen[y][x]) continue;
                seen[y][x] = true;
                queue.push_back({x, y});
            }
    return std::any_of(to.begin(), to.end(), [&](QPoint p) { return seen[p.y()][p.x()]; });
}

}  // namespace

class AssetsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setStyle("Fusion"); }
    void size_data();
    void size();
    void colourAndTransparency_data() { pictures(); }
    void colourAndTransparency();
    void terminals_data() { pictures(); }
    void terminals();
    void boxes_data() { pictures(); }
    void boxes();
    void connections_data();
    void connections();
    void ground_data() { pictures(); }
    void ground();
    void numbers_data() { pictures(); }
    void numbers();
    void sharpAtTwiceThePixelRatio_data();
    void sharpAtTwiceThePixelRatio();
    void windowShowsThePictures();
    void icon();

private:
    /// Rows of each picture at device pixel ratios 1 and 2: what a picture shows must not
    /// depend on the screen.
    static void pictures();
    static QPicture Picture(const QString& name) { return name == "Image2" ? DeltaSchematic() : YSchematic(); }
    static QSize Size(const QString& name) { return name == "Image2" ? QSize(115, 76) : QSize(99, 88); }

    /// The parts of a schematic, named: terminals 1 and 2 by their rings, the boxes by their
    /// slant (1 "\", 2 "/", 3 level on the delta and upright on the Y), the dots left to right.
    struct Parts {
        Features f;
        Region ring1, ring2;
        std::map<int, Region> box;
        std::vector<Region> dots;
        QString problem;
    };
    static Parts Identify(const QString& name, int ratio);
};

void AssetsTest::pictures() {
    QTest::addColumn<QString>("picture");
    QTest::addColumn<int>("ratio");
    for (const char* picture : {"Image2", "Image3"})
        for (int ratio : {1, 2}) QTest::addRow("%s at %dx", picture, ratio) << QString(picture) << ratio;
}

AssetsTest::Parts AssetsTest::Identify(const QString& name, int ratio) {
    Parts parts;
    parts.f = Find(Render(Picture(name), Size(name), ratio), ratio);
    Features& f = parts.f;
    if (!f.problem.isEmpty()) {
        parts.problem = f.problem;
        return parts;
    }
    QStringList problems;
    if (f.rings.size() != 2) problems << QString("%1 rings, not 2").arg(f.rings.size());
    if (f.boxes.size() != 3) problems << QString("%1 boxes, not 3").arg(f.boxes.size());
    const bool delta = name == "Image2";
    const std::size_t dots = delta ? 3 : 1;
    if (f.dots.size() != dots) problems << QString("%1 dots, not %2").arg(f.dots.size()).arg(dots);
    // The delta's three sides close one more area; the Y closes none.
    const std::size_t loops = delta ? 1 : 0;
    if (f.loops.size() != loops) problems << QString("%1 other closed areas, not %2").arg(f.loops.size()).arg(loops);
    if (!problems.isEmpty()) {
        parts.problem = problems.join("; ");
        return parts;
    }
    std::sort(f.rings.begin(), f.rings.end(),
              [](const Region& a, const Region& b) { return a.centre.x() < b.centre.x(); });
    parts.ring1 = f.rings[0];
    parts.ring2 = f.rings[1];
    parts.dots = f.dots;
    std::sort(parts.dots.begin(), parts.dots.end(),
              [](const Region& a, const Region& b) { return a.centre.x() < b.centre.x(); });
    for (const Region& b : f.boxes) {
        int number = 0;
        if (b.angle > 20 && b.angle < 70) number = 1;
        if (b.angle < -20 && b.angle > -70) number = 2;
        if (delta ? std::abs(b.angle) < 10 : std::abs(b.angle) > 80) number = 3;
        if (number == 0 || parts.box.count(number)) {
            parts.problem = QString("a box slanting at %1 degrees").arg(b.angle);
            return parts;
        }
        parts.box[number] = b;
    }
    return parts;
}

void AssetsTest::size_data() {
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QSize>("size");
    QTest::newRow("delta") << "Image2" << QSize(115, 76);
    QTest::newRow("Y") << "Image3" << QSize(99, 88);
}

void AssetsTest::size() {
    QFETCH(QString, picture);
    QFETCH(QSize, size);
    const QPicture drawing = Picture(picture);
    QCOMPARE(drawing.boundingRect(), QRect(QPoint(), size));
    // Nothing is drawn outside that rectangle, and ink reaches each quarter of it.
    QImage image(size + QSize(40, 40), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.drawPicture(20, 20, drawing);
    painter.end();
    const QRect inside(QPoint(20, 20), size);
    int quarters[2][2] = {};
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) == 0) continue;
            QVERIFY2(inside.contains(x, y), qPrintable(QString("ink at %1,%2 outside").arg(x - 20).arg(y - 20)));
            ++quarters[(y - 20) * 2 / size.height()][(x - 20) * 2 / size.width()];
        }
    for (const auto& row : quarters)
        for (int count : row) QVERIFY(count > 0);
}

void AssetsTest::colourAndTransparency() {
    QFETCH(QString, picture);
    QFETCH(int, ratio);
    const QImage image = Render(Picture(picture), Size(picture), ratio);
    // One blue, its edges only more or less covered; everything else clear, so that the
    // window shows through.
    int clear = 0, opaque = 0, exact = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);  // premultiplied
            const int a = qAlpha(p);
            if (a == 0) {
                ++clear;
                continue;
            }
            if (a == 255) ++opaque;
            exact += p == qRgba(0, 0, 204, 255);
            // Overlapping antialiased edges round a little in premultiplied form.
            QVERIFY2(qRed(p) == 0 && qGreen(p) == 0 && std::abs(qBlue(p) - 204 * a / 255.0) <= 3,
                     qPrintable(QString("%1,%2 is %3").arg(x).arg(y).arg(QColor::fromRgba(p).name(QColor::HexArgb))));
        }
    QVERIFY2(exact * 10 >= opaque * 9, qPrintable(QString("%1 of %2 full pixels exactly blue").arg(exact).arg(opaque)));
    const int area = image.width() * image.height();
    QVERIFY2(clear >= area * 3 / 4, qPrintable(QString("%1 of %2 clear").arg(clear).arg(area)));
    QVERIFY2(opaque >= 100 * ratio * ratio, qPrintable(QString("%1 fully inked").arg(opaque)));
}

void AssetsTest::terminals() {
    QFETCH(QString, picture);
    QFETCH(int, ratio);
    const Parts parts = Identify(picture, ratio);
    QVERIFY2(parts.problem.isEmpty(), qPrintable(parts.problem));
    const double w = parts.f.image.width(), h = parts.f.image.height();
    // Open rings in the top corners: ink around a hole through which the window shows.
    const struct {
        const char* name;
        const Region& ring;
        bool left;
    } rings[] = {{"terminal 1", parts.ring1, true}, {"terminal 2", parts.ring2, false}};
    for (const auto& [name, ring, left] : rings) {
        const QPointF c = ring.centre;
        QVERIFY2(left ? c.x() < w / 4 : c.x() > w * 3 / 4, name);
        QVERIFY2(c.y() < h / 4, name);
        QVERIFY2(ring.bounds.width() <= 8 * ratio && ring.bounds.height() <= 8 * ratio, name);
        QVERIFY2(std::any_of(ring.pixels.begin(), ring.pixels.end(),
                             [&](QPoint p) { return qAlpha(parts.f.image.pixel(p)) == 0; }),
                 name);
        const auto around = InkAround(ring, 2 * ratio, parts.f.ink);
        int sides[4] = {};  // ink left, right, above and below the hole
        for (const QPoint& p : around) {
            if (p.x() + 0.5 < c.x() - ratio) ++sides[0];
            if (p.x() + 0.5 > c.x() + ratio) ++sides[1];
            if (p.y() + 0.5 < c.y() - ratio) ++sides[2];
            if (p.y() + 0.5 > c.y() + ratio) ++sides[3];
        }
        for (int count : sides) QVERIFY2(count >= 3 * ratio, name);
    }
    if (picture == "Image2") {
        // Each ring on a short lead to a junction dot at its height, further in; terminal 3 a
        // dot at the bottom centre.
        const Region &left = parts.dots[0], &bottom = parts.dots[1], &right = parts.dots[2];
        QVERIFY(std::abs(left.centre.y() - parts.ring1.centre.y()) <= ratio);
        QVERIFY(std::abs(right.centre.y() - parts.ring2.centre.y()) <= ratio);
        QVERIFY(left.centre.x() > parts.ring1.bounds.right() && left.centre.x() < w / 4);
        QVERIFY(right.centre.x() < parts.ring2.bounds.left() && right.centre.x() > w * 3 / 4);
        QVERIFY(std::abs(bottom.centre.x() - w / 2) <= w / 20);
        QVERIFY(bottom.centre.y() > h / 2 && bottom.centre.y() < h * 3 / 4);
    } else {
        // The centre node: a dot in the middle, below the rings.
        const Region& centre = parts.dots[0];
        QVERIFY(std::abs(centre.centre.x() - w / 2) <= w / 20);
        QVERIFY(centre.centre.y() > h / 3 && centre.centre.y() < h * 2 / 3);
    }
}

void AssetsTest::boxes() {
    QFETCH(QString, picture);
    QFETCH(int, ratio);
    const Parts parts = Identify(picture, ratio);
    QVERIFY2(parts.problem.isEmpty(), qPrintable(parts.problem));
    const double w = parts.f.image.width();
    // Each box lies between the two points its element joins, along the line from one to the
    // other; the slants themselves named the boxes.
    const auto between = [](const Region& box, QPointF a, QPointF b) {
        const QPointF c = box.centre, mid = (a + b) / 2;
        const bool inside = c.x() >= std::min(a.x(), b.x()) && c.x() <= std::max(a.x(), b.x()) &&
                            c.y() >= std::min(a.y(), b.y()) - 1 && c.y() <= std::max(a.y(), b.y()) + 1;
        return inside && Distance(c, mid) <= Distance(a, b) / 4;
    };
    const Region& one = parts.box.at(1);
    const Region& two = parts.box.at(2);
    const Region& three = parts.box.at(3);
    for (const Region* box : {&one, &two, &three}) {
        QVERIFY(box->elongation >= 2);
        QVERIFY(std::any_of(box->pixels.begin(), box->pixels.end(),
                            [&](QPoint p) { return qAlpha(parts.f.image.pixel(p)) == 0; }));
    }
    if (picture == "Image2") {
        const QPointF left = parts.dots[0].centre, bottom = parts.dots[1].centre, right = parts.dots[2].centre;
        QVERIFY2(between(three, left, right), "box 3 on the line between the junctions");
        QVERIFY2(std::abs(three.centre.x() - w / 2) <= w / 20, "box 3 in the middle of that line");
        QVERIFY2(between(one, left, bottom), "box 1 from the left junction to terminal 3");
        QVERIFY2(between(two, right, bottom), "box 2 from the right junction to terminal 3");
        QVERIFY(one.centre.x() < three.centre.x() && three.centre.x() < two.centre.x());
    } else {
        const QPointF centre = parts.dots[0].centre;
        QVERIFY2(between(one, parts.ring1.centre, centre), "box 1 from terminal 1 to the centre");
        QVERIFY2(between(two, parts.ring2.centre, centre), "box 2 from terminal 2 to the centre");
        QVERIFY2(std::abs(three.centre.x() - centre.x()) <= ratio, "box 3 straight under the centre");
        QVERIFY2(three.bounds.top() > parts.dots[0].bounds.bottom(), "box 3 below the centre");
        QVERIFY(one.centre.x() < centre.x() && centre.x() < two.centre.x());
    }
}

void AssetsTest::connections_data() {
    QTest::addColumn<QString>("picture");
    QTest::addColumn<int>("ratio");
    QTest::addColumn<int>("kept");            // the one box left in, 0 for none
    QTest::addColumn<QStringList>("joined");  // what it joins, or what nothing else joins
    // With every other box taken out, a box's ink is the only path between the two points its
    // element joins; with all three out, the points are apart.
    // clang-format off
    const struct { const char* name; const char* picture; int kept; QStringList joined; } rows[] = {
        {"delta without boxes", "Image2", 0, {}},
        {"delta box 1 joins terminals 1 and 3", "Image2", 1, {"terminal 1", "terminal 3"}},
        {"delta box 2 joins terminals 2 and 3", "Image2", 2, {"terminal 2", "terminal 3"}},
        {"delta box 3 joins terminals 1 and 2", "Image2", 3, {"terminal 1", "terminal 2"}},
        {"Y without boxes", "Image3", 0, {}},
        {"Y box 1 joins terminal 1 and the centre", "Image3", 1, {"terminal 1", "centre"}},
        {"Y box 2 joins terminal 2 and the centre", "Image3", 2, {"terminal 2", "centre"}},
        {"Y box 3 joins the centre and the ground", "Image3", 3, {"centre", "ground"}},
    };
    // clang-format on
    for (const auto& r : rows)
        for (int ratio : {1, 2})
            QTest::addRow("%s at %dx", r.name, ratio) << QString(r.picture) << ratio << r.kept << r.joined;
}

void AssetsTest::connections() {
    QFETCH(QString, picture);
    QFETCH(int, ratio);
    QFETCH(int, kept);
    QFETCH(QStringList, joined);
    const Parts parts = Identify(picture, ratio);
    QVERIFY2(parts.problem.isEmpty(), qPrintable(parts.problem));
    QVERIFY2(!parts.f.bars.empty(), "no ground");
    const Features& f = parts.f;
    Mask ink = f.ink;
    for (const auto& [number, box] : parts.box)
        if (number != kept) Cut(ink, box, ratio);
    // Terminals 1 and 2 are their rings; on the delta, each reaches its junction dot on its own
    // lead. Terminal 3 is the delta's bottom dot, the Y's ground is its top bar.
    std::map<QString, std::vector<QPoint>> points;
    points["terminal 1"] = InkAround(parts.ring1, 2 * ratio, f.ink);
    points["terminal 2"] = InkAround(parts.ring2, 2 * ratio, f.ink);
    if (picture == "Image2") {
        QVERIFY2(Joined(ink, points["terminal 1"], parts.dots[0].pixels), "terminal 1's lead");
        QVERIFY2(Joined(ink, points["terminal 2"], parts.dots[2].pixels), "terminal 2's lead");
        points["terminal 3"] = parts.dots[1].pixels;
        QVERIFY2(Joined(ink, points["terminal 3"], f.bars.front().pixels), "the lead to the ground");
    } else {
        points["centre"] = parts.dots[0].pixels;
        points["ground"] = f.bars.front().pixels;
    }
    for (auto a = points.begin(); a != points.end(); ++a)
        for (auto b = std::next(a); b != points.end(); ++b) {
            const bool expected = joined.contains(a->first) && joined.contains(b->first);
            QVERIFY2(Joined(ink, a->second, b->second) == expected,
                     qPrintable(QString("%1 and %2 %3").arg(a->first, b->first, expected ? "apart" : "joined")));
        }
    if (kept != 0) {
        const auto outline = InkAround(parts.box.at(kept), 2 * ratio, ink);
        QVERIFY2(Joined(ink, points[joined[0]], outline), "the path runs through the box");
    }
}

void AssetsTest::ground() {
    QFETCH(QString, picture);
    QFETCH(int, ratio);
    const Parts parts = Identify(picture, ratio);
    QVERIFY2(parts.problem.isEmpty(), qPrintable(parts.problem));
    // Three level bars below everything else, one under the other, each narrower than the one
    // above, centred under terminal 3 (the delta) or box 3 (the Y).
    const std::vector<Region>& bars = parts.f.bars;
    QCOMPARE(bars.size(), std::size_t(3));
    const double x = picture == "Image2" ? parts.dots[1].centre.x() : parts.box.at(3).centre.x();
    for (std::size_t k = 0; k < bars.size(); ++k) {
        QVERIFY(bars[k].bounds.height() <= ratio + 1);
        QVERIFY(std::abs(bars[k].centre.x() - x) <= ratio);
        if (k > 0) {
            QVERIFY(bars[k].bounds.top() > bars[k - 1].bounds.bottom() + 1);
            QVERIFY(bars[k].bounds.width() < bars[k - 1].bounds.width());
        }
    }
    QVERIFY(bars[0].bounds.width() >= 2 * bars[2].bounds.width());
    QVERIFY(bars[0].bounds.width() >= 10 * ratio);
}

void AssetsTest::numbers() {
    QFETCH(QString, picture);
    QFETCH(int, ratio);
    const Parts parts = Identify(picture, ratio);
    QVERIFY2(parts.problem.isEmpty(), qPrintable(parts.problem));
    // Three numbers standing free, one beside each box: the nearest box to each number is the
    // box of that number, and it is nearer to it than to any other number.
    QCOMPARE(parts.f.digits.size(), std::size_t(3));
    std::set<int> read;
    for (const Region& digit : parts.f.digits) {
        const int number = ReadDigit(parts.f, digit);
        QVERIFY2(number != 0, "a mark that reads as no number");
        read.insert(number);
        int nearest = 0;
        for (const auto& [n, box] : parts.box)
            if (nearest == 0 ||
                Distance(digit.centre, box.centre) < Distance(digit.centre, parts.box.at(nearest).centre))
                nearest = n;
        QVERIFY2(nearest == number, qPrintable(QString("%1 is nearest box %2").arg(number).arg(nearest)));
        const double gap = Distance(digit.centre, parts.box.at(number).centre);
        QVERIFY2(gap <= 16 * ratio, qPrintable(QString("%1 is %2 px from its box").arg(number).arg(gap)));
        QVERIFY(digit.bounds.height() >= 5 * ratio);
    }
    QCOMPARE(read, (std::set<int>{1, 2, 3}));
}

void AssetsTest::sharpAtTwiceThePixelRatio_data() {
    QTest::addColumn<QString>("picture");
    QTest::newRow("delta") << "Image2";
    QTest::newRow("Y") << "Image3";
}

void AssetsTest::sharpAtTwiceThePixelRatio() {
    QFETCH(QString, picture);
    const QSize size = Size(picture);
    const QImage once = Render(Picture(picture), size, 1);
    const QImage twice = Render(Picture(picture), size, 2);
    QCOMPARE(twice.size(), size * 2);

    // The ground's top bar, a level stroke one pixel thick: one opaque row at 1x and two at 2x,
    // with clear rows above and below, as a picture drawn afresh at each scale has.
    for (const QImage* image : {&once, &twice}) {
        const int ratio = image == &once ? 1 : 2;
        const Features f = Find(*image, ratio);
        QVERIFY(!f.bars.empty());
        const QRect bar = f.bars.front().bounds;
        const int x = bar.left() + ratio;
        int opaque = 0;
        for (int y = bar.top() - 2 * ratio; y <= bar.bottom() + 2 * ratio; ++y)
            opaque += qAlpha(image->pixel(x, y)) == 255;
        QCOMPARE(opaque, ratio);
        QCOMPARE(qAlpha(image->pixel(x, bar.top() - 1)), 0);
        QCOMPARE(qAlpha(image->pixel(x, bar.bottom() + 1)), 0);
    }

    // Not the 1x picture blown up: pixel doubling leaves every 2 x 2 block of one shade, so
    // curves and slants stay as coarse as at 1x; smoothing blurs every edge into part-covered
    // pixels.
    const QImage doubled = once.scaled(size * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    const QImage smoothed = once.scaled(size * 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    int inked_blocks = 0, mixed_blocks = 0;
    for (int y = 0; y < twice.height(); y += 2)
        for (int x = 0; x < twice.width(); x += 2) {
            const QRgb a = twice.pixel(x, y);
            const bool uniform =
                twice.pixel(x + 1, y) == a && twice.pixel(x, y + 1) == a && twice.pixel(x + 1, y + 1) == a;
            const bool inked = qAlpha(a) || qAlpha(twice.pixel(x + 1, y)) || qAlpha(twice.pixel(x, y + 1)) ||
                               qAlpha(twice.pixel(x + 1, y + 1));
            inked_blocks += inked;
            mixed_blocks += inked && !uniform;
        }
    QVERIFY2(mixed_blocks * 5 >= inked_blocks,
             qPrintable(QString("%1 of %2 blocks mixed").arg(mixed_blocks).arg(inked_blocks)));
    const auto part_covered = [](const QImage& image) {
        int part = 0, inked = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const int a = qAlpha(image.pixel(x, y));
                inked += a > 0;
                part += a > 0 && a < 255;
            }
        return double(part) / inked;
    };
    const double sharp = part_covered(twice);
    QVERIFY2(sharp <= part_covered(once) + 0.02, qPrintable(QString::number(sharp)));
    QVERIFY2(sharp + 0.1 < part_covered(smoothed), qPrintable(QString::number(sharp)));
    QVERIFY(twice != doubled.convertToFormat(twice.format()));
}

void AssetsTest::windowShowsThePictures() {
    Form1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QImage shot = form.grab().toImage();
    const QColor window = form.palette().color(QPalette::Window);
    // Each label shows its picture at its natural size from its top left: blue wherever the
    // picture is fully inked, the window's own surface wherever it is clear. Where another
    // control lies over a label, that control shows.
    for (const char* name : {"Image2", "Image3"}) {
        auto* label = form.findChild<QLabel*>(name);
        QVERIFY2(label, name);
        QVERIFY(!label->autoFillBackground());
        QCOMPARE(label->size(), Size(name));
        const QImage picture = Render(Picture(name), Size(name), 1);
        int inked = 0, exact = 0, clear = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QPoint at = label->pos() + QPoint(x, y);
                if (form.childAt(at) != label) continue;
                const int a = qAlpha(picture.pixel(x, y));
                const QColor shown = shot.pixelColor(at);
                if (a == 255) {
                    ++inked;
                    exact += IsBlue(shown);
                    QVERIFY2(shown.red() == 0 && shown.green() == 0 && std::abs(shown.blue() - 204) <= 3,
                             qPrintable(QString("%1 at %2,%3").arg(name).arg(x).arg(y)));
                } else if (a == 0) {
                    ++clear;
                    QVERIFY2(shown == window, qPrintable(QString("%1 at %2,%3").arg(name).arg(x).arg(y)));
                }
            }
        QVERIFY(exact * 10 >= inked * 9);
        QVERIFY(inked >= 100 && clear >= picture.width() * picture.height() / 2);
    }
    // The element-type frame, later in the stacking order, is opaque where it overlaps them.
    QVERIFY(form.findChild<QWidget*>("Frame3")->autoFillBackground());
}

void AssetsTest::icon() {
    const QImage icon(":/delta-y.xpm");
    QCOMPARE(icon.size(), QSize(32, 32));
    std::set<QRgb> colours;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            QCOMPARE(qAlpha(icon.pixel(x, y)), 255);
            colours.insert(icon.pixel(x, y));
        }
    QVERIFY(colours.size() <= 256);
    const struct {
        const char* name;
        QPoint at;
        QColor colour;
    } probes[] = {
        {"outline corner", {0, 0}, Qt::black},
        {"outline bottom", {14, 28}, Qt::black},
        {"tile", {2, 2}, QColor(196, 196, 196)},
        {"tile under the letters", {14, 20}, QColor(196, 196, 196)},
        {"right shadow", {30, 15}, QColor(128, 128, 128)},
        {"bottom shadow", {15, 30}, QColor(128, 128, 128)},
        {"white corner by the shadow's top", {30, 0}, Qt::white},
        {"white corner by the shadow's left", {0, 30}, Qt::white},
        {"margin beyond the right shadow", {31, 15}, QColor(196, 196, 196)},
        {"margin beyond the bottom shadow", {15, 31}, QColor(196, 196, 196)},
        {"triangle", {8, 6}, QColor(0, 0, 255)},
        {"triangle's edge", {3, 3}, QColor(0, 128, 255)},
        {"triangle's point", {8, 12}, QColor(0, 128, 255)},
        {"T", {18, 8}, QColor(0, 0, 255)},
        {"O", {23, 7}, QColor(0, 0, 255)},
        {"O's hole", {24, 7}, QColor(196, 196, 196)},
        {"Y stem", {19, 25}, QColor(0, 0, 255)},
        {"Y arm", {14, 15}, QColor(0, 0, 255)},
    };
    for (const auto& p : probes) QVERIFY2(icon.pixelColor(p.at) == p.colour, p.name);

    Form1 form;
    QVERIFY(form.windowIcon().availableSizes().contains(QSize(32, 32)));
}

QTEST_MAIN(AssetsTest)
#include "assets_test.moc"
