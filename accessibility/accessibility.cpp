#include "accessibility.h"

#include <QAccessible>
#include <QLineEdit>

#include "atspi_guard.h"
#include "qt_line.h"
#include "text_box.h"

namespace {

QAccessibleInterface* Factory(const QString& key, QObject* object) {
    if (auto* box = qobject_cast<QLineEdit*>(object)) return NewTextBoxInterface(box);
    return LineInterface(key, object);
}

}  // namespace

void InstallAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        InstallLine();
        GuardAtSpiBridge();
        return true;
    }();
    (void)installed;
}
