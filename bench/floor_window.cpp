// The floor for the start-up benchmark: a plain Qt Widgets window of the calculator's size with
// about as many widgets of the same kinds, and nothing else. Built twice: floor_window keeps
// Qt's default font; floor_window_fonts (FLOOR_FONTS) asks, before any widget is made, for the
// faces and pixel sizes the calculator shows where Liberation Sans is its face: 9 px for the
// window, 11 px bold in the frames.
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "window_geometry.h"

namespace {

[[maybe_unused]] QFont Font(int pixels, bool bold) {
    QFont font;
    font.setFamilies({"Liberation Sans"});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QGroupBox* Frame(const char* caption, QWidget* parent) {
    auto* frame = new QGroupBox(caption, parent);
#ifdef FLOOR_FONTS
    frame->setFont(Font(11, true));
#endif
    return frame;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setStyle("Fusion");
    QWidget window;
    window.setWindowTitle("Floor");
    window.setFixedSize(expected::kClientWidth, expected::kClientHeight);
#ifdef FLOOR_FONTS
    window.setFont(Font(9, false));
#endif
    for (int panel = 0; panel < 2; ++panel) {
        auto* frame = Frame("Network", &window);
        frame->setGeometry(16 + 152 * panel, 8, 137, 145);
        for (int row = 0; row < 3; ++row) {
            (new QLabel(QString::number(row + 1), frame))->setGeometry(16, 24 + 32 * row, 17, 17);
            (new QLineEdit("1.000", frame))->setGeometry(32, 24 + 32 * row, 49, 19);
            (new QLineEdit("Ohms", frame))->setGeometry(88, 24 + 32 * row, 33, 19);
        }
        auto* button = new QPushButton("Calculate", frame);
        button->setGeometry(16, 120, 105, 17);
#ifdef FLOOR_FONTS
        button->setFont(window.font());
#endif
    }
    new QLabel(&window);
    new QLabel(&window);
    auto* types = Frame("Element Type", &window);
    types->setGeometry(120, 184, 113, 73);
    for (int row = 0; row < 3; ++row) (new QRadioButton("Type", types))->setGeometry(8, 16 + 16 * row, 89, 17);
    window.show();
    return QApplication::exec();
}
