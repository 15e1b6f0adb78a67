#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPicture>
#include <QTest>

#include <set>

#include "form1.h"
#include "schematics.h"

namespace {

const QColor kBlue(0, 0, 204);

QImage Render(const QPicture& picture, QSize size, int ratio) {
    QImage image(size * ratio, QImage::Format_ARGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.drawPicture(0, 0, picture);
    painter.end();
    return image;
}

bool IsBlue(QColor c) { return c.red() == 0 && c.green() == 0 && c.blue() == 204 && c.alpha() == 255; }

/// Blue ink, at least half covering some pixel within a pixel of (x, y): for slanted strokes.
bool InkNear(const QImage& image, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const QColor c = image.pixelColor(x + dx, y + dy);
            if (c.alpha() >= 128 && c.red() == 0 && c.green() == 0 && c.blue() == 204) return true;
        }
    return false;
}

}  // namespace

class AssetsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setStyle("Fusion"); }
    void schematic_data();
    void schematic();
    void sharpAtTwiceThePixelRatio();
    void windowShowsThePictures();
    void icon();

private:
    static QPicture Picture(const QString& name) { return name == "Image2" ? DeltaSchematic() : YSchematic(); }
};

void AssetsTest::schematic_data() {
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QString>("expect");  // "blue" exactly, "ink" nearby, or "clear"
    const struct { const char* name; const char* picture; QPoint at; const char* expect; } rows[] = {
        {"delta terminal 1 ring", "Image2", {6, 5}, "ink"},
        {"delta terminal 1 open", "Image2", {6, 8}, "clear"},
        {"delta terminal 2 ring", "Image2", {108, 5}, "ink"},
        {"delta terminal 2 open", "Image2", {108, 8}, "clear"},
        {"delta lead 1", "Image2", {15, 8}, "blue"},
        {"delta lead 2", "Image2", {100, 8}, "blue"},
        {"delta left junction", "Image2", {21, 8}, "blue"},
        {"delta right junction", "Image2", {93, 8}, "blue"},
        {"delta box 3 top", "Image2", {57, 4}, "blue"},
        {"delta box 3 bottom", "Image2", {57, 12}, "blue"},
        {"delta box 3 open", "Image2", {57, 8}, "clear"},
        {"delta box 1 outer edge", "Image2", {36, 33}, "ink"},
        {"delta box 1 inner edge", "Image2", {43, 28}, "ink"},
        {"delta box 1 open", "Image2", {39, 30}, "clear"},
        {"delta box 2 outer edge", "Image2", {79, 33}, "ink"},
        {"delta box 2 inner edge", "Image2", {72, 28}, "ink"},
        {"delta box 2 open", "Image2", {76, 30}, "clear"},
        {"delta terminal 3 dot", "Image2", {57, 52}, "blue"},
        {"delta ground lead", "Image2", {57, 58}, "blue"},
        {"delta ground bar 1", "Image2", {50, 62}, "blue"},
        {"delta ground bar 1 end", "Image2", {64, 62}, "blue"},
        {"delta ground bar 2", "Image2", {52, 66}, "blue"},
        {"delta ground bar 2 narrower", "Image2", {49, 66}, "clear"},
        {"delta ground bar 3", "Image2", {57, 70}, "blue"},
        {"delta ground bar 3 narrower", "Image2", {54, 70}, "clear"},
        // Seven-segment numbers: a "1" has only its right-hand segments, a "2" its lower left
        // and not its lower right, a "3" its lower right and not its lower left.
        {"delta 1 upper right", "Image2", {28, 32}, "blue"},
        {"delta 1 lower right", "Image2", {28, 35}, "blue"},
        {"delta 1 no top", "Image2", {26, 30}, "clear"},
        {"delta 1 no lower left", "Image2", {25, 35}, "clear"},
        {"delta 2 top", "Image2", {87, 30}, "blue"},
        {"delta 2 lower left", "Image2", {86, 35}, "blue"},
        {"delta 2 no lower right", "Image2", {89, 35}, "clear"},
        {"delta 3 top", "Image2", {57, 15}, "blue"},
        {"delta 3 lower right", "Image2", {59, 20}, "blue"},
        {"delta 3 no lower left", "Image2", {56, 20}, "clear"},
        {"delta inside the triangle", "Image2", {57, 36}, "clear"},
        {"delta bottom left corner", "Image2", {0, 75}, "clear"},
        {"delta bottom right corner", "Image2", {114, 75}, "clear"},
        {"delta under the frame", "Image2", {113, 20}, "clear"},
        {"Y terminal 1 ring", "Image3", {6, 5}, "ink"},
        {"Y terminal 1 open", "Image3", {6, 8}, "clear"},
        {"Y terminal 2 ring", "Image3", {92, 5}, "ink"},
        {"Y terminal 2 open", "Image3", {92, 8}, "clear"},
        {"Y box 1 edge", "Image3", {26, 31}, "ink"},
        {"Y box 1 open", "Image3", {29, 27}, "clear"},
        {"Y box 2 edge", "Image3", {72, 31}, "ink"},
        {"Y box 2 open", "Image3", {69, 27}, "clear"},
        {"Y centre dot", "Image3", {49, 44}, "blue"},
        {"Y lead to box 3", "Image3", {49, 48}, "blue"},
        {"Y box 3 left", "Image3", {45, 58}, "blue"},
        {"Y box 3 right", "Image3", {53, 58}, "blue"},
        {"Y box 3 open", "Image3", {49, 58}, "clear"},
        {"Y lead to ground", "Image3", {49, 69}, "blue"},
        {"Y ground bar 1", "Image3", {41, 72}, "blue"},
        {"Y ground bar 2", "Image3", {49, 76}, "blue"},
        {"Y ground bar 2 narrower", "Image3", {41, 76}, "clear"},
        {"Y ground bar 3", "Image3", {49, 80}, "blue"},
        {"Y 1 upper right", "Image3", {18, 30}, "blue"},
        {"Y 1 lower right", "Image3", {18, 33}, "blue"},
        {"Y 1 no top", "Image3", {16, 28}, "clear"},
        {"Y 2 lower left", "Image3", {80, 33}, "blue"},
        {"Y 2 no lower right", "Image3", {83, 33}, "clear"},
        {"Y 3 top", "Image3", {59, 55}, "blue"},
        {"Y 3 lower right", "Image3", {61, 59}, "blue"},
        {"Y 3 no lower left", "Image3", {58, 59}, "clear"},
        {"Y between the arms", "Image3", {49, 15}, "clear"},
        {"Y bottom corners", "Image3", {0, 87}, "clear"},
        {"Y under the frame", "Image3", {5, 60}, "clear"},
    };
    for (const auto& r : rows) QTest::newRow(r.name) << r.picture << r.at << r.expect;
}

void AssetsTest::schematic() {
    QFETCH(QString, picture);
    QFETCH(QPoint, at);
    QFETCH(QString, expect);
    const QSize size = picture == "Image2" ? QSize(115, 76) : QSize(99, 88);
    const QPicture drawing = Picture(picture);
    QCOMPARE(drawing.boundingRect(), QRect(QPoint(), size));
    const QImage image = Render(drawing, size, 1);
    const QColor c = image.pixelColor(at);
    if (expect == "blue") QVERIFY2(IsBlue(c), qPrintable(c.name(QColor::HexArgb)));
    if (expect == "ink") QVERIFY(InkNear(image, at.x(), at.y()));
    if (expect == "clear") QVERIFY2(c.alpha() == 0, qPrintable(c.name(QColor::HexArgb)));
}

void AssetsTest::sharpAtTwiceThePixelRatio() {
    // A horizontal lead of the delta picture and the vertical lead under the Y picture's centre.
    const struct { const char* name; QSize size; QPoint stroke; QPoint across; } pictures[] = {
        {"Image2", {115, 76}, {30, 16}, {0, 1}},
        {"Image3", {99, 88}, {98, 96}, {1, 0}},
    };
    for (const auto& [name, size, stroke, across] : pictures) {
        const QImage once = Render(Picture(name), size, 1);
        const QImage twice = Render(Picture(name), size, 2);
        QCOMPARE(twice.size(), size * 2);
        const QImage blown_up = once.scaled(size * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        QVERIFY2(twice.convertToFormat(QImage::Format_ARGB32) != blown_up.convertToFormat(QImage::Format_ARGB32), name);
        // The same one-pixel stroke covers two device rows, and the ring of a terminal is a
        // finer curve: more distinct edge shades than the blown-up picture has.
        QVERIFY(IsBlue(twice.pixelColor(stroke)) && IsBlue(twice.pixelColor(stroke + across)));
        QVERIFY(twice.pixelColor(stroke - across).alpha() == 0 && twice.pixelColor(stroke + 2 * across).alpha() == 0);
        std::set<QRgb> fine, coarse;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x) {
                fine.insert(twice.pixel(x, y));
                coarse.insert(blown_up.pixel(x, y));
            }
        QVERIFY2(fine.size() >= coarse.size(), name);
    }
}

void AssetsTest::windowShowsThePictures() {
    Form1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QImage shot = form.grab().toImage();
    const QColor window = form.palette().color(QPalette::Window);
    auto* image2 = form.findChild<QLabel*>("Image2");
    auto* image3 = form.findChild<QLabel*>("Image3");
    QVERIFY(!image2->autoFillBackground() && !image3->autoFillBackground());
    // Ink where the pictures draw, the window's own surface where they are transparent.
    QVERIFY(IsBlue(shot.pixelColor(image2->pos() + QPoint(57, 4))));
    QCOMPARE(shot.pixelColor(image2->pos() + QPoint(57, 36)), window);
    QVERIFY(IsBlue(shot.pixelColor(image3->pos() + QPoint(49, 44))));
    QCOMPARE(shot.pixelColor(image3->pos() + QPoint(49, 15)), window);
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
    const struct { const char* name; QPoint at; QColor colour; } probes[] = {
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
