#include "display_platform.h"

#include <QGuiApplication>
#include <QList>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// Qt's messages while the platform starts, held back until it has started: when none can, Qt
// ends with a fatal message and a core dump, which the program answers with one line instead.
struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};
QList<HeldMessage> held;
QtMessageHandler next_handler = nullptr;

void PassOn(const HeldMessage& message) {
    next_handler(message.type, QMessageLogContext(nullptr, 0, nullptr, message.category.constData()), message.text);
}

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtFatalMsg) {
        held.append({type, context.category, text});
        return;
    }
    // A platform that is there but cannot open its display says so before Qt gives up. Where
    // none of those named is there at all, Qt's own words say which are.
    const bool display_failed = std::any_of(held.cbegin(), held.cend(), [](const HeldMessage& message) {
        return message.category == "qt.qpa.plugin" && message.text.contains(QLatin1String("even though it was found"));
    });
    if (display_failed) {
        std::fputs("delta-y: no graphical display was found\n", stderr);
        std::_Exit(1);
    }
    for (const HeldMessage& message : std::as_const(held)) PassOn(message);
    next_handler(type, context, text);
}

}  // namespace

void PrepareDisplayPlatform() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    // X11 first, as on a Wayland session with XWayland: there the compositor frames the window
    // as the fixed-size dialog that it is, without maximize and minimize boxes and without a
    // task-bar entry. A -platform argument still comes before this.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb;wayland");
#endif
    next_handler = qInstallMessageHandler(HoldMessage);
}

void DisplayPlatformStarted() {
    qInstallMessageHandler(next_handler);
    const bool on_x11 = QGuiApplication::platformName() == QLatin1String("xcb");
    for (const HeldMessage& message : std::as_const(held)) {
        // X11 is tried first; where it cannot connect and Wayland starts, why it could not is no news.
        if (!on_x11 && (message.category == "qt.qpa.xcb" || message.category == "qt.qpa.plugin")) continue;
        PassOn(message);
    }
    held.clear();
}
