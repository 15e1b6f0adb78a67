// Starts a program on the X display in DISPLAY and looks at its top-level window from outside,
// as a window manager would:
//   x11probe check PROGRAM [QTEST ARGUMENTS]
//                                 a Qt Test: the window maps with its title, size and hints,
//                                 and the program ends when asked to close it (WM_DELETE_WINDOW)
//   x11probe screenshot PROGRAM FILE   saves the window's pixels as a PNG
//   x11probe startup PROGRAM      prints the milliseconds from exec to the first painted
//                                 frame, the peak resident memory in KiB and the CPU time
//                                 (user and system) in milliseconds of the whole run (needs DAMAGE)
#include <QImage>
#include <QTest>

#include <xcb/damage.h>

#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "window_geometry.h"
#include "x11_display.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kWidth = expected::kClientWidth;
constexpr int kHeight = expected::kClientHeight;

/// Writes "FAIL: WHAT" to stderr, for a tool's step that cannot go on; returns the exit status 1.
int Fail(const char* what) {
    std::fprintf(stderr, "FAIL: %s\n", what);
    return 1;
}

// Spawned directly rather than through QProcess: the start-up measure wants the child's own
// resource use from wait4, and nothing between the clock and the exec but the spawn.
struct Child {
    pid_t pid = 0;
    std::optional<int> status;
    rusage usage{};

    explicit Child(const char* program) {
        char* argv[] = {const_cast<char*>(program), nullptr};
        if (posix_spawn(&pid, program, nullptr, nullptr, argv, environ) != 0) {
            std::perror(program);
            std::exit(2);
        }
    }
    ~Child() {
        if (!status) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    bool Ended() {
        int raw = 0;
        if (!status && wait4(pid, &raw, WNOHANG, &usage) == pid) status = raw;
        return status.has_value();
    }
};

bool Painted(const QImage& image) {
    if (image.isNull()) return false;
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != first) return true;
    return false;
}

/// The program's window once it is mapped, or nothing if it ends or 20 seconds pass first.
std::optional<xcb_window_t> MappedWindow(const X11Display& display, Child& child) {
    std::optional<xcb_window_t> window;
    (void)QTest::qWaitFor([&] { return child.Ended() || (window = display.WindowOf(child.pid)); }, 20000);
    return window;
}

}  // namespace

class X11WindowTest : public QObject {
    Q_OBJECT

public:
    explicit X11WindowTest(const char* program) : program_(program) {}

private slots:
    void initTestCase();
    void title();
    void clientSize();
    void fixedSize();
    void noMinimizeOrMaximize();
    void noMinimizeOrMaximizeBox();
    void noTaskBarEntry();
    void takesDeleteWindow();
    void icon();
    void painted();
    void endsWhenClosed();

private:
    const char* program_;
    std::unique_ptr<X11Display> display_;
    std::unique_ptr<Child> child_;
    xcb_window_t window_ = 0;
};

void X11WindowTest::initTestCase() {
    display_ = std::make_unique<X11Display>();
    child_ = std::make_unique<Child>(program_);
    const std::optional<xcb_window_t> window = MappedWindow(*display_, *child_);
    QVERIFY2(window, "a window is mapped within 20 s");
    window_ = *window;
}

void X11WindowTest::title() {
    QCOMPARE(QString::fromStdString(display_->PropertyText(window_, "_NET_WM_NAME")), QStringLiteral(DELTAY_TITLE));
}

void X11WindowTest::clientSize() { QCOMPARE(display_->Size(window_), QSize(kWidth, kHeight)); }

// WM_NORMAL_HINTS: flags, x, y, width, height, min w/h, max w/h, ...; PMinSize 16, PMaxSize 32.
void X11WindowTest::fixedSize() {
    const auto hints = display_->Property32(window_, "WM_NORMAL_HINTS");
    QVERIFY2(hints.size() >= 9, "WM_NORMAL_HINTS holds the minimum and maximum sizes");
    QVERIFY2(hints[0] & 16, "a minimum size is given (PMinSize)");
    QVERIFY2(hints[0] & 32, "a maximum size is given (PMaxSize)");
    QCOMPARE(QSize(int(hints[5]), int(hints[6])), QSize(kWidth, kHeight));
    QCOMPARE(QSize(int(hints[7]), int(hints[8])), QSize(kWidth, kHeight));
}

// _MOTIF_WM_HINTS: flags, functions, decorations; functions 1 << 3 minimize, 1 << 4 maximize,
// 1 << 5 close; decorations 1 << 5 the minimize box, 1 << 6 the maximize box; bit 0 of each: all.
void X11WindowTest::noMinimizeOrMaximize() {
    const auto motif = display_->Property32(window_, "_MOTIF_WM_HINTS");
    QVERIFY2(motif.size() >= 3, "_MOTIF_WM_HINTS holds flags, functions and decorations");
    QVERIFY2(motif[0] & 1, "the functions are given");
    QVERIFY2(!(motif[1] & 1), "not all functions");
    QVERIFY2(!(motif[1] & (1 << 3)), "no minimize");
    QVERIFY2(!(motif[1] & (1 << 4)), "no maximize");
    QVERIFY2(motif[1] & (1 << 5), "a close function");
}

void X11WindowTest::noMinimizeOrMaximizeBox() {
    const auto motif = display_->Property32(window_, "_MOTIF_WM_HINTS");
    QVERIFY2(motif.size() >= 3, "_MOTIF_WM_HINTS holds flags, functions and decorations");
    QVERIFY2(motif[0] & 2, "the decorations are given");
    QVERIFY2(!(motif[2] & 1), "not all decorations");
    QVERIFY2(!(motif[2] & (1 << 5)), "no minimize box");
    QVERIFY2(!(motif[2] & (1 << 6)), "no maximize box");
}

void X11WindowTest::noTaskBarEntry() {
    const auto states = display_->Property32(window_, "_NET_WM_STATE");
    const xcb_atom_t skip = display_->Atom("_NET_WM_STATE_SKIP_TASKBAR");
    QVERIFY2(std::find(states.begin(), states.end(), skip) != states.end(), "_NET_WM_STATE_SKIP_TASKBAR is set");
}

void X11WindowTest::takesDeleteWindow() {
    const auto protocols = display_->Property32(window_, "WM_PROTOCOLS");
    const xcb_atom_t delete_window = display_->Atom("WM_DELETE_WINDOW");
    QVERIFY2(std::find(protocols.begin(), protocols.end(), delete_window) != protocols.end(),
             "WM_PROTOCOLS names WM_DELETE_WINDOW");
}

// _NET_WM_ICON: width, height, then ARGB pixels row by row, for each size in turn.
void X11WindowTest::icon() {
    const auto icon = display_->Property32(window_, "_NET_WM_ICON");
    bool icon_32 = false;
    for (std::size_t at = 0; at + 2 <= icon.size(); at += 2 + std::size_t{icon[at]} * icon[at + 1]) {
        if (icon[at] == 32 && icon[at + 1] == 32 && at + 2 + 32 * 32 <= icon.size()) {
            const std::uint32_t* pixels = &icon[at + 2];
            icon_32 = pixels[0] == 0xFF000000 && pixels[30] == 0xFFFFFFFF && pixels[2 * 32 + 2] == 0xFFC4C4C4 &&
                      pixels[15 * 32 + 30] == 0xFF808080;
        }
    }
    QVERIFY2(icon_32, "a 32 x 32 window icon: outline, white corner, tile, shadow");
}

void X11WindowTest::painted() {
    QVERIFY2(QTest::qWaitFor([&] { return Painted(display_->Grab(window_)); }, 10000), "window painted within 10 s");
}

void X11WindowTest::endsWhenClosed() {
    display_->Close(window_);
    QVERIFY2(QTest::qWaitFor([&] { return child_->Ended(); }, 10000),
             "program ends within 10 s when its window is closed");
    QVERIFY2(WIFEXITED(*child_->status), "the program exits by itself");
    QCOMPARE(WEXITSTATUS(*child_->status), 0);
}

namespace {

int Check(int argc, char* argv[]) {
    X11WindowTest test(argv[2]);
    QStringList arguments{argv[0]};
    for (int k = 3; k < argc; ++k) arguments << argv[k];
    return QTest::qExec(&test, arguments);
}

int Screenshot(const char* program, const char* file) {
    const X11Display display;
    Child child(program);
    const std::optional<xcb_window_t> window = MappedWindow(display, child);
    if (!window) return Fail("no window mapped");
    QImage image;
    // Let the first frames settle: wait until two grabs a tenth of a second apart agree.
    (void)QTest::qWaitFor(
        [&] {
            const QImage next = display.Grab(*window);
            const bool settled = Painted(next) && next == image;
            image = next;
            if (!settled) QTest::qWait(100);
            return settled;
        },
        10000);
    display.Close(*window);
    (void)QTest::qWaitFor([&] { return child.Ended(); }, 10000);
    return image.save(file, "PNG") ? 0 : Fail("cannot write the PNG");
}

// Waits on events rather than polling, so that the probe takes no CPU from the program: every
// top-level window gets a damage monitor as soon as it is created, before anything can be drawn
// into it, and the first damage to the program's window is its first painted frame.
int Startup(const char* program) {
    const X11Display display;
    xcb_connection_t* connection = display.Connection();
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection, &xcb_damage_id);
    if (damage == nullptr || !damage->present) return Fail("the X server has no DAMAGE extension");
    Own(xcb_damage_query_version_reply(connection, xcb_damage_query_version(connection, 1, 1), nullptr));
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, display.Root(), XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);

    const auto start = Clock::now();
    Child child(program);
    std::optional<Clock::time_point> painted;
    std::optional<xcb_window_t> window;
    const auto limit = start + 20s;
    while (!painted && Clock::now() < limit && !child.Ended()) {
        pollfd fd{xcb_get_file_descriptor(connection), POLLIN, 0};
        poll(&fd, 1, 10);
        while (auto event = Own(xcb_poll_for_event(connection))) {
            const int type = event->response_type & 0x7F;
            if (type == XCB_CREATE_NOTIFY) {
                const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event.get());
                xcb_damage_create(connection, xcb_generate_id(connection), created->window,
                                  XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                xcb_flush(connection);
            } else if (type == damage->first_event + XCB_DAMAGE_NOTIFY && !painted) {
                const auto* notify = reinterpret_cast<xcb_damage_notify_event_t*>(event.get());
                const auto owner = display.Property32(notify->drawable, "_NET_WM_PID");
                if (!owner.empty() && owner[0] == static_cast<std::uint32_t>(child.pid) &&
                    notify->geometry.width == kWidth && notify->geometry.height == kHeight) {
                    painted = Clock::now();
                    window = notify->drawable;
                }
            }
        }
    }
    if (!painted) return Fail("window never painted");
    display.Close(*window);
    if (!QTest::qWaitFor([&] { return child.Ended(); }, 10000)) return Fail("program did not end");
    const auto milliseconds = [](timeval time) { return time.tv_sec * 1e3 + time.tv_usec / 1e3; };
    std::printf("%.2f %ld %.1f\n", std::chrono::duration<double, std::milli>(*painted - start).count(),
                child.usage.ru_maxrss, milliseconds(child.usage.ru_utime) + milliseconds(child.usage.ru_stime));
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "check" && argc >= 3) return Check(argc, argv);
    if (mode == "screenshot" && argc == 4) return Screenshot(argv[2], argv[3]);
    if (mode == "startup" && argc == 3) return Startup(argv[2]);
    std::fprintf(stderr,
                 "usage: x11probe check PROGRAM [Qt Test arguments] | screenshot PROGRAM FILE | startup PROGRAM\n");
    return 2;
}

#include "x11probe.moc"
