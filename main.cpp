#include <QApplication>

#include "form1.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName("delta-y");
    QApplication::setApplicationVersion(DELTAY_VERSION);
    QGuiApplication::setDesktopFileName(DELTAY_APP_ID);
    // The window's pixel layout is made for this style's frames and margins.
    QApplication::setStyle("Fusion");
    Form1 form;
    form.show();
    return QApplication::exec();
}
