#include <QApplication>

#include "desktop_session.h"
#include "form1.h"
#include "light_palette.h"

int main(int argc, char* argv[]) {
    PrepareDisplayPlatform();
    QApplication application(argc, argv);
    DisplayPlatformStarted();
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
    return LeaveDisplayPlatform(QApplication::exec());
}
