// The accessibility layer on Qt 6.8 and later, which sends announcements and a description's
// new text itself. How the two lines of Qt differ: docs/ACCESSIBILITY.md, "By release".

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

void InstallLine() {}

void DescriptionChanged(QWidget& widget) {
    QAccessibleEvent event(&widget, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
}

void Announce(QWidget& window, const QString& message) {
    QAccessibleAnnouncementEvent event(&window, message);
    QAccessible::updateAccessibility(&event);
}

QString AnnouncementIn(const QAccessibleEvent& event) {
    if (event.type() != QAccessible::Announcement) return {};
    return static_cast<const QAccessibleAnnouncementEvent&>(event).message();
}

void DescribeMessage(QMessageBox& box) { box.setAccessibleDescription(box.text() + ' ' + box.informativeText()); }
