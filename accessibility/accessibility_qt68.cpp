// The accessibility layer from Qt 6.8 on. What this line of Qt does, and so why each part is
// here: docs/ACCESSIBILITY.md, "By release".

#include <QAccessibleWidget>
#include <QMessageBox>
#include <QWidget>

#include "accessibility.h"
#include "qt_line.h"

const bool kQtAnnounces = true;
const bool kQtSendsDescriptions = true;

QAccessibleInterface* LineInterface(const QString& key, QObject* object) {
    if (!object->isWidgetType() || key != QLatin1String("QWidget")) return nullptr;
    // The calculator's window is a plain widget, so that Enter and Escape press and close
    // nothing; it is a dialog all the same.
    auto* widget = static_cast<QWidget*>(object);
    return widget->isWindow() ? new QAccessibleWidget(widget, QAccessible::Dialog) : nullptr;
}

// "By release": a box's selection on a change of focus; nothing to hold back.
void InstallLine() {}

// "By release": a name's or description's change.
void DescriptionChanged(QWidget& widget) {
    QAccessibleEvent event(&widget, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
}

// "By release": announcements.
void Announce(QWidget& window, const QString& message) {
    QAccessibleAnnouncementEvent event(&window, message);
    QAccessible::updateAccessibility(&event);
}

QString AnnouncementIn(const QAccessibleEvent& event) {
    if (event.type() != QAccessible::Announcement) return {};
    return static_cast<const QAccessibleAnnouncementEvent&>(event).message();
}

// "By release": the failure message's description.
void DescribeMessage(QMessageBox& box) { box.setAccessibleDescription(box.text() + ' ' + box.informativeText()); }
