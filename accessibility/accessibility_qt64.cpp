// The accessibility layer before Qt 6.8. What this line of Qt does, and so why each part is
// here: docs/ACCESSIBILITY.md, "By release".

#include <QAccessibleWidget>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include "accessibility.h"
#include "accessibility_qt64.h"
#include "qt_line.h"

namespace {

constexpr auto kNoticeName = "Notice";
// The window's notice, once the first announcement has made it.
QPointer<QWidget> notice_widget;

/// The notice: a widget that nobody sees, with the role that screen readers speak when it
/// shows, and the last announcement as its name. Screen readers find it as a child of the
/// application rather than of the window ("By release": a notification).
class NoticeAccessible : public QAccessibleWidget {
public:
    explicit NoticeAccessible(QWidget* notice) : QAccessibleWidget(notice, QAccessible::Notification) {}

    QString text(QAccessible::Text kind) const override { return kind == QAccessible::Name ? message : QString(); }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(qApp); }

    // Set here rather than as the widget's accessible name: Qt's change event for a name
    // would carry no text.
    QString message;
};

QAccessibleInterface* NoticeInterface() {
    return notice_widget ? QAccessible::queryAccessibleInterface(notice_widget.data()) : nullptr;
}

/// The calculator's window, a dialog, with every child but the notice.
class WindowAccessible : public QAccessibleWidget {
public:
    explicit WindowAccessible(QWidget* window) : QAccessibleWidget(window, QAccessible::Dialog) {}

    int childCount() const override { return QAccessibleWidget::childCount() - (NoticeIndex() < 0 ? 0 : 1); }
    QAccessibleInterface* child(int index) const override {
        const int notice = NoticeIndex();
        return QAccessibleWidget::child(notice >= 0 && index >= notice ? index + 1 : index);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const int notice = NoticeIndex();
        const int index = QAccessibleWidget::indexOfChild(child);
        if (notice < 0 || index < notice) return index;
        return index == notice ? -1 : index - 1;
    }

private:
    int NoticeIndex() const {
        QAccessibleInterface* notice = NoticeInterface();
        return notice != nullptr && notice_widget->parentWidget() == widget() ? QAccessibleWidget::indexOfChild(notice)
                                                                              : -1;
    }
};

/// The application, with the notice as its last child after its windows.
class ApplicationAccessible : public QAccessibleApplication {
public:
    int childCount() const override { return QAccessibleApplication::childCount() + (NoticeInterface() ? 1 : 0); }
    QAccessibleInterface* child(int index) const override {
        if (index == QAccessibleApplication::childCount()) return NoticeInterface();
        return QAccessibleApplication::child(index);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child != nullptr && child == NoticeInterface()) return QAccessibleApplication::childCount();
        return QAccessibleApplication::indexOfChild(child);
    }
};

// The object that screen readers were last told has the focus, and the handler that was
// installed before DropSelectionOutOfFocusOrder, if any.
QPointer<QObject> told_focus;
QAccessible::UpdateHandler previous_handler = nullptr;

// Passes every event on to the handler before it, or to Qt's platform, but those that
// DropsOutOfFocusOrder drops.
void DropSelectionOutOfFocusOrder(QAccessibleEvent* event) {
    if (event->type() == QAccessible::Focus) told_focus = event->object();
    const auto* box = qobject_cast<QLineEdit*>(event->object());
    if (DropsOutOfFocusOrder(event->type(), box != nullptr, box != nullptr && box->hasFocus(),
                             box != nullptr && told_focus == box))
        return;
    if (previous_handler != nullptr) {
        previous_handler(event);
        return;
    }
    // Qt hands an event to its platform's accessibility only while no handler is installed, and
    // has no other way there: the handler in place, this one or one installed after it that
    // called it, stands aside for the event and is put back.
    const QAccessible::UpdateHandler installed = QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(installed);
}

}  // namespace

const bool kQtAnnounces = false;
const bool kQtSendsDescriptions = false;

QAccessibleInterface* LineInterface(const QString& key, QObject* object) {
    if (object == qApp) return new ApplicationAccessible;
    if (!object->isWidgetType() || key != QLatin1String("QWidget")) return nullptr;
    // The calculator's window is a plain widget, so that Enter and Escape press and close
    // nothing; it is a dialog all the same.
    auto* widget = static_cast<QWidget*>(object);
    if (widget->isWindow()) return new WindowAccessible(widget);
    if (widget->objectName() == QLatin1String(kNoticeName)) return new NoticeAccessible(widget);
    return nullptr;
}

bool DropsOutOfFocusOrder(QAccessible::Event type, bool text_box, bool has_focus, bool told_focus) {
    const bool selection = type == QAccessible::TextSelectionChanged || type == QAccessible::TextCaretMoved;
    return selection && text_box && has_focus != told_focus;
}

// "By release": a box's selection on a change of focus.
void InstallLine() { previous_handler = QAccessible::installUpdateHandler(DropSelectionOutOfFocusOrder); }

// "By release": a name's or description's change.
void DescriptionChanged(QWidget& /*widget*/) {}

// "By release": announcements; the notice speaks them.
void Announce(QWidget& window, const QString& message) {
    auto* notice = window.findChild<QWidget*>(kNoticeName, Qt::FindDirectChildrenOnly);
    if (notice == nullptr) {
        notice = new QWidget(&window);
        notice->setObjectName(kNoticeName);
        notice_widget = notice;
        notice->setGeometry(0, 0, 0, 0);
        notice->hide();
    }
    auto* accessible = dynamic_cast<NoticeAccessible*>(QAccessible::queryAccessibleInterface(notice));
    if (accessible == nullptr) return;
    accessible->message = message;
    notice->hide();
    notice->show();
}

QString AnnouncementIn(const QAccessibleEvent& /*event*/) { return {}; }

// "By release": the failure message's description.
void DescribeMessage(QMessageBox& /*box*/) {}
