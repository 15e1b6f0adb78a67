#include <QApplication>

#include <cstdio>
#include <cstdlib>

#include "carried_faces.h"
#include "display_platform.h"
#include "form1.h"
#include "light_palette.h"
#include "wayland_window.h"

int main(int argc, char* argv[]) {
    PrepareDisplayPlatform();
    QApplication application(argc, argv);
    DisplayPlatformStarted();
    AddCarriedFaces();
    QApplication::setApplicationName("delta-y");
    QApplication::setApplicationVersion(DELTAY_VERSION);
    QGuiApplication::setDesktopFileName(DELTAY_APP_ID);
    // The window's pixel layout is made for this style's frames and margins.
    QApplication::setStyle("Fusion");
    // The captions' dark red and the schematics' blue are drawn for a light surface: keep it
    // whatever colours the desktop asks for.
    QApplication::setPalette(LightPalette());
    Form1 form;
    AdaptToWayland(form);
    form.show();
    const int status = QApplication::exec();
    if (QtMayHangLeavingWayland()) {
        // The program ends here, without taking Qt down. The window has closed and the program
        // keeps nothing, so nothing is lost.
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}
