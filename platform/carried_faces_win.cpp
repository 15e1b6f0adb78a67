// The faces the Windows build carries in its resources, made known to Qt; why it carries them:
// docs/WINDOWS.md, "Faces".
#include "carried_faces.h"

#include <QFontDatabase>
#include <QString>

void AddCarriedFaces() {
    for (const char* file : {":/faces/LiberationSans-Regular.ttf", ":/faces/LiberationSans-Bold.ttf"}) {
        if (QFontDatabase::addApplicationFont(QString::fromLatin1(file)) < 0) {
            qWarning("delta-y: cannot load the face %s", file);
        }
    }
}
