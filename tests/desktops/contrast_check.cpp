// Reads a screenshot of the program's window and checks that every text and every picture line
// stands out from what is behind it by a contrast ratio of at least 4.5:1, the ratio that keeps
// small text readable. For each place on the window it takes the commonest colour as the
// background and the pixel that differs most from it as the ink. A Qt Test with a row for each
// place:
//   contrast_check WINDOW.png [QTEST ARGUMENTS]
#include <QColor>
#include <QHash>
#include <QImage>
#include <QRect>
#include <QTest>

#include <cstdio>

#include "contrast.h"

namespace {

struct Place {
    const char* name;
    QRect rect;  // in window pixels
};

// The window's texts and pictures, each with a little room around it, but clear of its
// neighbours and of the frames' and boxes' outlines.
const Place kPlaces[] = {
    {"caption Delta Network", {16, 8, 137, 12}},
    {"caption Y Network", {168, 8, 137, 12}},
    {"caption Element Type", {120, 184, 113, 12}},
    {"label 1 of the delta panel", {32, 32, 17, 17}},
    {"label 2 of the delta panel", {32, 64, 17, 17}},
    {"label 3 of the delta panel", {32, 96, 17, 17}},
    {"label 1 of the Y panel", {184, 32, 17, 17}},
    {"label 2 of the Y panel", {184, 64, 17, 17}},
    {"label 3 of the Y panel", {184, 96, 17, 17}},
    {"delta 1 value", {51, 35, 43, 13}},
    {"delta 1 unit", {107, 35, 27, 13}},
    {"Y 3 value", {203, 99, 43, 13}},
    {"Y 3 unit", {259, 99, 27, 13}},
    {"Calculate Delta", {35, 131, 99, 11}},
    {"Calculate Y", {187, 131, 99, 11}},
    {"Resistor", {128, 200, 89, 17}},
    {"Inductor", {128, 216, 89, 17}},
    {"Capacitor", {128, 232, 97, 15}},
    // The pictures, where the element-type frame does not cover them.
    {"delta schematic", {8, 176, 112, 76}},
    {"Y schematic", {233, 168, 82, 88}},
};

}  // namespace

class ContrastCheck : public QObject {
    Q_OBJECT

public:
    explicit ContrastCheck(QImage image) : image_(std::move(image)) {}

private slots:
    void place_data();
    void place();

private:
    QImage image_;
};

void ContrastCheck::place_data() {
    QTest::addColumn<QRect>("rect");
    for (const Place& place : kPlaces) QTest::newRow(place.name) << place.rect;
}

void ContrastCheck::place() {
    QFETCH(QRect, rect);
    rect = rect.intersected(image_.rect());
    QHash<QRgb, int> counts;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) ++counts[image_.pixel(x, y)];
    QRgb background = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    }
    QRgb ink = background;
    int drawn = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (Contrast(it.key(), background) > Contrast(ink, background)) ink = it.key();
        if (Contrast(it.key(), background) >= 1.5) drawn += it.value();
    }
    const double ratio = Contrast(ink, background);
    const QString measure = QStringLiteral("ink %1 on %2  %3:1  (%4 pixels drawn)")
                                .arg(QColor(ink).name(), QColor(background).name())
                                .arg(ratio, 5, 'f', 2)
                                .arg(drawn);
    qInfo("%s", qPrintable(measure));
    // A handful of pixels is not a text or a picture: it was not drawn where it belongs.
    QVERIFY2(drawn >= 8, qPrintable("drawn where it belongs: " + measure));
    QVERIFY2(ratio >= kReadableContrast, qPrintable("readable: " + measure));
}

int main(int argc, char* argv[]) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: contrast_check WINDOW.png [Qt Test arguments]\n");
        return 2;
    }
    QImage image = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGB32);
    if (image.isNull()) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 2;
    }
    ContrastCheck check(std::move(image));
    QStringList arguments{argv[0]};
    for (int k = 2; k < argc; ++k) arguments << argv[k];
    return QTest::qExec(&check, arguments);
}

#include "contrast_check.moc"
