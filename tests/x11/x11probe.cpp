// Starts a program on the X display in DISPLAY and looks at its top-level window from outside,
// as a window manager would:
//   x11probe check PROGRAM        the window maps with its title, size and hints, and the
//                                 program ends when asked to close it (WM_DELETE_WINDOW)
//   x11probe screenshot PROGRAM FILE   saves the window's pixels as a PNG
//   x11probe startup PROGRAM      prints the milliseconds from exec to the first painted
//                                 frame, the peak resident memory in KiB and the CPU time
//                                 (user and system) in milliseconds of the whole run (needs DAMAGE)
#include <QImage>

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
#include <optional>
#include <string>

#include "checks.h"
#include "x11_display.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kWidth = 322;
constexpr int kHeight = 264;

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
    WaitFor([&] { return child.Ended() || (window = display.WindowOf(child.pid)); }, 20s, 2ms);
    return window;
}

int Check(const char* program) {
    const X11Display display;
    Child child(program);
    const std::optional<xcb_window_t> window = MappedWindow(display, child);
    if (!window) return Fail("no window mapped");
    const xcb_window_t id = *window;
    Expect(display.PropertyText(id, "_NET_WM_NAME") == DELTAY_TITLE, "title");
    Expect(display.Size(id) == QSize(kWidth, kHeight), "client area 322 x 264");

    // WM_NORMAL_HINTS: flags, x, y, width, height, min w/h, max w/h, ...; PMinSize 16, PMaxSize 32.
    const auto hints = display.Property32(id, "WM_NORMAL_HINTS");
    Expect(hints.size() >= 9 && (hints[0] & 16) && (hints[0] & 32) && hints[5] == kWidth && hints[6] == kHeight &&
               hints[7] == kWidth && hints[8] == kHeight,
           "fixed size: minimum and maximum 322 x 264");

    // _MOTIF_WM_HINTS: flags, functions, decorations; functions 1 << 3 minimize, 1 << 4 maximize.
    const auto motif = display.Property32(id, "_MOTIF_WM_HINTS");
    Expect(motif.size() >= 3 && (motif[0] & 1) && !(motif[1] & 1) && !(motif[1] & (1 << 3)) &&
               !(motif[1] & (1 << 4)) && (motif[1] & (1 << 5)),
           "no minimize or maximize, a close function");
    Expect(motif.size() >= 3 && (motif[0] & 2) && !(motif[2] & 1) && !(motif[2] & (1 << 5)) &&
               !(motif[2] & (1 << 6)),
           "no minimize or maximize box");

    const auto states = display.Property32(id, "_NET_WM_STATE");
    const xcb_atom_t skip = display.Atom("_NET_WM_STATE_SKIP_TASKBAR");
    Expect(std::find(states.begin(), states.end(), skip) != states.end(), "no task-bar entry");

    const auto protocols = display.Property32(id, "WM_PROTOCOLS");
    const xcb_atom_t delete_window = display.Atom("WM_DELETE_WINDOW");
    Expect(std::find(protocols.begin(), protocols.end(), delete_window) != protocols.end(), "takes WM_DELETE_WINDOW");

    // _NET_WM_ICON: width, height, then ARGB pixels row by row, for each size in turn.
    const auto icon = display.Property32(id, "_NET_WM_ICON");
    bool icon_32 = false;
    for (std::size_t at = 0; at + 2 <= icon.size(); at += 2 + std::size_t{icon[at]} * icon[at + 1]) {
        if (icon[at] == 32 && icon[at + 1] == 32 && at + 2 + 32 * 32 <= icon.size()) {
            const std::uint32_t* pixels = &icon[at + 2];
            icon_32 = pixels[0] == 0xFF000000 && pixels[30] == 0xFFFFFFFF && pixels[2 * 32 + 2] == 0xFFC4C4C4 &&
                      pixels[15 * 32 + 30] == 0xFF808080;
        }
    }
    Expect(icon_32, "a 32 x 32 window icon: outline, white corner, tile, shadow");

    Expect(WaitFor([&] { return Painted(display.Grab(id)); }, 10s), "window painted");

    display.Close(id);
    Expect(WaitFor([&] { return child.Ended(); }, 10s), "program ends when its window is closed");
    Expect(child.status && WIFEXITED(*child.status) && WEXITSTATUS(*child.status) == 0, "exit status 0");
    return Failures() == 0 ? 0 : 1;
}

int Screenshot(const char* program, const char* file) {
    const X11Display display;
    Child child(program);
    const std::optional<xcb_window_t> window = MappedWindow(display, child);
    if (!window) return Fail("no window mapped");
    QImage image;
    // Let the first frames settle: wait until two grabs in a row agree.
    WaitFor([&] {
        const QImage next = display.Grab(*window);
        const bool settled = Painted(next) && next == image;
        image = next;
        return settled;
    }, 10s, 100ms);
    display.Close(*window);
    WaitFor([&] { return child.Ended(); }, 10s);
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
    if (!WaitFor([&] { return child.Ended(); }, 10s)) return Fail("program did not end");
    const auto milliseconds = [](timeval time) { return time.tv_sec * 1e3 + time.tv_usec / 1e3; };
    std::printf("%.2f %ld %.1f\n", std::chrono::duration<double, std::milli>(*painted - start).count(),
                child.usage.ru_maxrss, milliseconds(child.usage.ru_utime) + milliseconds(child.usage.ru_stime));
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "check" && argc == 3) return Check(argv[2]);
    if (mode == "screenshot" && argc == 4) return Screenshot(argv[2], argv[3]);
    if (mode == "startup" && argc == 3) return Startup(argv[2]);
    std::fprintf(stderr, "usage: x11probe check PROGRAM | screenshot PROGRAM FILE | startup PROGRAM\n");
    return 2;
}
