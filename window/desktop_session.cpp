#include "desktop_session.h"

#include <QApplication>
#include <QByteArray>
#include <QColor>
#include <QEvent>
#include <QList>
#include <QObject>
#include <QPalette>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstring>

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>
#endif

namespace {

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)

bool XDisplayAnswers() {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) return false;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
}

// Where the Wayland client library looks: WAYLAND_SOCKET, an inherited connection; otherwise
// WAYLAND_DISPLAY, wayland-0 by default, a path or a name in XDG_RUNTIME_DIR.
bool WaylandDisplayAnswers() {
    if (qEnvironmentVariableIsSet("WAYLAND_SOCKET")) return true;
    QByteArray path = qgetenv("WAYLAND_DISPLAY");
    if (path.isEmpty()) path = "wayland-0";
    if (!path.startsWith('/')) {
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        if (runtime.isEmpty()) return false;
        path = runtime + '/' + path;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (static_cast<std::size_t>(path.size()) >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    const int socket_fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket_fd < 0) return false;
    const bool answers = connect(socket_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(socket_fd);
    return answers;
}

// The platform named on the command line, which Qt reads before QT_QPA_PLATFORM.
QByteArray PlatformArgument(int argc, char* argv[]) {
    for (int k = 1; k + 1 < argc; ++k) {
        if (std::strcmp(argv[k], "-platform") == 0 || std::strcmp(argv[k], "--platform") == 0) return argv[k + 1];
    }
    return {};
}

#endif

}  // namespace

bool ChooseDisplayPlatform([[maybe_unused]] int argc, [[maybe_unused]] char* argv[]) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    QByteArray chosen = PlatformArgument(argc, argv);
    if (chosen.isEmpty()) chosen = qgetenv("QT_QPA_PLATFORM");
    if (!chosen.isEmpty()) {
        // A list such as "wayland;xcb" is tried in turn; "xcb:arguments" carries options.
        bool x11 = false;
        bool wayland = false;
        for (const QByteArray& entry : chosen.split(';')) {
            const QByteArray name = entry.split(':').first().trimmed();
            if (name == "xcb") {
                x11 = true;
            } else if (name.startsWith("wayland")) {
                wayland = true;
            } else {
                return true;
            }
        }
        return (x11 && XDisplayAnswers()) || (wayland && WaylandDisplayAnswers());
    }

    const bool x11 = XDisplayAnswers();
    const bool wayland = WaylandDisplayAnswers();
    // X11 first where both answer, as on a Wayland session with XWayland: there the compositor
    // frames the window as the fixed-size dialog that it is, without maximize and minimize
    // boxes and without a task-bar entry, as on X11.
    if (x11 && wayland) {
        qputenv("QT_QPA_PLATFORM", "xcb;wayland");
    } else if (x11) {
        qputenv("QT_QPA_PLATFORM", "xcb");
    } else if (wayland) {
        qputenv("QT_QPA_PLATFORM", "wayland");
    }
    return x11 || wayland;
#else
    return true;
#endif
}

namespace {

// Qt's Wayland title bar shows maximize and minimize buttons whatever the window's hints, and
// a compositor must be answered at the size it configures for a maximized window: one that
// keeps to its fixed size then breaks the protocol and loses its connection. So the window
// takes the size it is given, asks to be normal again, and keeps its own size once the
// compositor has answered.
class WaylandWindowKeeper : public QObject {
public:
    explicit WaylandWindowKeeper(QWidget& window) : QObject(&window), window_(&window), size_(window.size()) {
        window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != window_) return false;
        switch (event->type()) {
            case QEvent::WindowStateChange:
                if (Enlarged()) QTimer::singleShot(0, this, &WaylandWindowKeeper::AskForNormalState);
                break;
            case QEvent::Resize:
                // Only the compositor's resizes: Qt reports a new state before the size that
                // comes with it, and in a maximized or fullscreen state the size must stay.
                if (event->spontaneous() && !Enlarged()) QTimer::singleShot(0, this, &WaylandWindowKeeper::KeepSize);
                break;
            case QEvent::Paint:
                if (!repainted_) {
                    repainted_ = true;
                    QTimer::singleShot(0, this, &WaylandWindowKeeper::RepaintTitleBar);
                }
                break;
            default:
                break;
        }
        return false;
    }

private:
    static constexpr Qt::WindowStates kEnlarged = Qt::WindowMaximized | Qt::WindowFullScreen;

    bool Enlarged() const { return (window_->windowState() & kEnlarged) != 0; }

    // The compositor answers with a configure for the normal state, and Qt goes back to the
    // size the window had before.
    void AskForNormalState() {
        QWindow* handle = window_->windowHandle();
        if (handle != nullptr && Enlarged()) handle->setWindowStates(handle->windowStates() & ~kEnlarged);
    }

    void KeepSize() {
        if (!Enlarged() && window_->size() != size_) window_->resize(size_);
    }

    // The title bar centres the title by the width it measured in the application font but
    // draws it at 14 px; from its second paint on it measures at 14 px too. Until then, and so
    // for a window that has never been activated, the title sits off centre and its end can
    // fall under the buttons.
    void RepaintTitleBar() {
        if (QWindow* handle = window_->windowHandle()) handle->setTitle(window_->windowTitle());
        window_->update();
    }

    QWidget* window_;
    QSize size_;
    bool repainted_ = false;
};

}  // namespace

void AdaptToWayland(QWidget& window) {
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return;
    // The title bar, made when the window is first shown, writes an inactive window's title in
    // the disabled text colour of the palette, which stands at 1.6:1 against the bar. Nothing
    // in the window itself is ever disabled.
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(100, 100, 100));
    QApplication::setPalette(palette);
    new WaylandWindowKeeper(window);
}
