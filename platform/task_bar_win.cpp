#include "task_bar.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>

#include <windows.h>

namespace {

// The shell gives a task-bar button to every visible top-level window that has no owner, so
// the window gets a hidden owner of its own. Qt clears the owner of a window without a
// transient parent each time it shows it, just before the window becomes visible; the owner
// is therefore set again from WM_SHOWWINDOW, which arrives after that and before the shell
// first sees the window. (A tool window would keep out of the task bar too, but with a
// smaller title bar and no icon in it.)
class HiddenOwner : public QAbstractNativeEventFilter {
public:
    explicit HiddenOwner(QWidget& window)
        : window_(&window),
          owner_(CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, GetModuleHandleW(nullptr),
                                 nullptr)) {}
    HiddenOwner(const HiddenOwner&) = delete;
    HiddenOwner& operator=(const HiddenOwner&) = delete;
    ~HiddenOwner() override {
        if (owner_ != nullptr) DestroyWindow(owner_);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "windows_generic_MSG" || owner_ == nullptr || window_ == nullptr) return false;
        const auto* msg = static_cast<const MSG*>(message);
        if (msg->message == WM_SHOWWINDOW && msg->wParam != FALSE &&
            msg->hwnd == reinterpret_cast<HWND>(window_->internalWinId())) {
            SetWindowLongPtrW(msg->hwnd, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner_));
        }
        return false;  // Qt handles the message as usual
    }

private:
    QPointer<QWidget> window_;
    HWND owner_;
};

}  // namespace

void KeepOutOfTaskBar(QWidget& window) {
    if (QGuiApplication::platformName() != QLatin1String("windows")) return;
    auto* owner = new HiddenOwner(window);
    qGuiApp->installNativeEventFilter(owner);
    // The owner goes after the window: an owner's destruction would take the window with it.
    QObject::connect(&window, &QObject::destroyed, qGuiApp, [owner] {
        qGuiApp->removeNativeEventFilter(owner);
        delete owner;
    });
}
