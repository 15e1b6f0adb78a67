// The floor for the start-up benchmark: a plain Qt Widgets window of the calculator's size with
// about as many widgets of the same kinds, and nothing else.
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setStyle("Fusion");
    QWidget window;
    window.setWindowTitle("Floor");
    window.setFixedSize(322, 264);
    for (int panel = 0; panel < 2; ++panel) {
        auto* frame = new QGroupBox("Network", &window);
        frame->setGeometry(16 + 152 * panel, 8, 137, 145);
        for (int row = 0; row < 3; ++row) {
            (new QLabel(QString::number(row + 1), frame))->setGeometry(16, 24 + 32 * row, 17, 17);
            (new QLineEdit("1.000", frame))->setGeometry(32, 24 + 32 * row, 49, 19);
            (new QLineEdit("Ohms", frame))->setGeometry(88, 24 + 32 * row, 33, 19);
        }
        (new QPushButton("Calculate", frame))->setGeometry(16, 120, 105, 17);
    }
    new QLabel(&window);
    new QLabel(&window);
    auto* types = new QGroupBox("Element Type", &window);
    types->setGeometry(120, 184, 113, 73);
    for (int row = 0; row < 3; ++row) (new QRadioButton("Type", types))->setGeometry(8, 16 + 16 * row, 89, 17);
    window.show();
    return QApplication::exec();
}
