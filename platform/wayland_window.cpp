#include "wayland_window.h"

#include <QApplication>
#include <QColor>
#include <QEvent>
#include <QLibraryInfo>
#include <QPalette>
#include <QTimer>
#include <QVersionNumber>
#include <QWidget>
#include <QWindow>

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
        // Qt 6.4 and 6.8 report a new state before the size that comes with it, Qt 6.11
        // the size first; and back from fullscreen, Qt 6.11 makes the whole window, title
        // bar and all, the size that its content had. So the size is looked at after
        // either, once both have come.
        case QEvent::WindowStateChange:
            QTimer::singleShot(0, this,
                               Enlarged() ? &WaylandWindowKeeper::AskForNormalState : &WaylandWindowKeeper::KeepSize);
            break;
        case QEvent::Resize:
            // Only the compositor's resizes.
            if (event->spontaneous()) QTimer::singleShot(0, this, &WaylandWindowKeeper::KeepSize);
            break;
        case QEvent::Paint:
            if (!repainted_) {
                repainted_ = true;
                QTimer::singleShot(0, this, &WaylandWindowKeeper::RepaintTitleBar);
            }
            break;
        default: break;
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

    // In a maximized or fullscreen state the size must stay what the compositor configured.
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

bool QtMayHangLeavingWayland() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland")) &&
           QLibraryInfo::version() < QVersionNumber(6, 5);
}
