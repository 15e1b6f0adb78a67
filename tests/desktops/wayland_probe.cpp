// Runs the program on Qt's Wayland platform under nested Weston compositors that it starts and
// stops itself, and looks at the window from outside:
//   wayland_probe title WESTON SCREENSHOOTER PROGRAM
//     Weston's headless back end, which activates no window: the title of the inactive window
//     is whole and centred in the title bar that Qt draws.
//   wayland_probe requests WESTON SCREENSHOOTER PROGRAM
//     Weston's X11 back end in a window on the X display in DISPLAY, whose pointer and keys
//     the probe drives through XTEST: Weston's maximize and fullscreen shortcuts, the title
//     bar's maximize button, resizing with Super and the right button and by the frame's
//     corner. After each the program still runs and its window has its size; at the end the
//     title bar's close button ends it with status 0.
//   wayland_probe platform-choice WESTON SCREENSHOOTER PROGRAM
//     A Wayland session, Weston's socket in WAYLAND_DISPLAY, beside the X display, and no
//     platform chosen: the window opens on the X display, as it would through XWayland.
#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <xcb/xtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

#include "checks.h"
#include "contrast.h"
#include "process.h"
#include "x11_display.h"

namespace {

using namespace std::chrono_literals;

// Qt's title bar: 30 pixels high with 3-pixel borders round the 322 x 264 client area; its
// title is clipped between the window icon and the minimize button.
constexpr QSize kFrameSize(328, 297);
constexpr int kTitleTop = 6;
constexpr int kTitleBottom = 24;
constexpr int kTitleClipLeft = 35;
constexpr int kTitleClipRight = 251;
// The buttons' centres from the frame's right edge.
constexpr int kMaximizeFromRight = 39;
constexpr int kCloseFromRight = 16;

// weston.ini: a plain background that no window pixel has, no panel, no animations.
constexpr const char* kWestonIni =
    "[core]\nidle-time=0\n"
    "[shell]\nbackground-color=0xff204060\npanel-position=none\nlocking=false\n"
    "animation=none\nclose-animation=none\nstartup-animation=none\nfocus-animation=none\n";
constexpr QRgb kBackground = 0xff204060;

void Sleep(int ms) { QThread::msleep(static_cast<unsigned long>(ms)); }

/// The window's frame on a picture of Weston's output: the rows and columns that hold more
/// non-background pixels than a pointer could.
QRect FrameOf(const QImage& output) {
    if (output.isNull()) return {};
    QList<int> rows(output.height());
    QList<int> columns(output.width());
    for (int y = 0; y < output.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(output.constScanLine(y));
        for (int x = 0; x < output.width(); ++x) {
            if ((line[x] | 0xff000000) != kBackground) {
                ++rows[y];
                ++columns[x];
            }
        }
    }
    const auto span = [](const QList<int>& counts) {
        int first = -1;
        int last = -1;
        for (int k = 0; k < counts.size(); ++k) {
            if (counts[k] > 64) {
                if (first < 0) first = k;
                last = k;
            }
        }
        return std::pair{first, last};
    };
    const auto [top, bottom] = span(rows);
    const auto [left, right] = span(columns);
    if (top < 0 || left < 0) return {};
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

/// A Weston compositor of its own, with its own runtime directory and socket.
class Weston {
public:
    Weston(const QString& weston, const QStringList& backend, const QString& name) : socket_(name) {
        if (!runtime_.isValid()) std::exit(2);
        QFile ini(runtime_.filePath("weston.ini"));
        if (!ini.open(QIODevice::WriteOnly) || ini.write(kWestonIni) < 0) std::exit(2);
        ini.close();
        QFile::setPermissions(runtime_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        environment_ = QProcessEnvironment::systemEnvironment();
        environment_.insert("XDG_RUNTIME_DIR", runtime_.path());
        process_ = std::make_unique<Process>(
            weston, backend + QStringList{"--socket=" + name, "--config=" + ini.fileName(), "--idle-time=0"},
            environment_, runtime_.filePath("weston.log"));
        if (!WaitFor([&] { return QFile::exists(runtime_.filePath(name)) || !process_->Running(); }, 20s) ||
            !process_->Running()) {
            std::fprintf(stderr, "Weston did not start:\n%s\n", qPrintable(Log("weston.log")));
            process_->Stop();
            std::exit(2);
        }
    }

    /// The environment of a client of this compositor.
    QProcessEnvironment Client() const {
        QProcessEnvironment environment = environment_;
        environment.insert("WAYLAND_DISPLAY", socket_);
        return environment;
    }
    QString Path(const QString& file) const { return runtime_.filePath(file); }
    QString Log(const QString& file) const {
        QFile log(Path(file));
        return log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll()) : QString();
    }
    bool Running() { return process_->Running(); }

private:
    QTemporaryDir runtime_;
    QString socket_;
    QProcessEnvironment environment_;
    std::unique_ptr<Process> process_;
};

std::unique_ptr<Process> StartProgram(const Weston& weston, const QString& program) {
    QProcessEnvironment environment = weston.Client();
    environment.insert("QT_QPA_PLATFORM", "wayland");
    // The protocol as the program sees it, to tell which sizes the compositor asked for.
    environment.insert("WAYLAND_DEBUG", "client");
    environment.remove("DISPLAY");
    // Under the sanitizers: Qt's Wayland plugin and the libraries under it keep allocations
    // until exit, some in modules already unloaded that no suppression can name. Leaks in the
    // program's own code are looked for when it runs on X11.
    if (environment.contains("ASAN_OPTIONS")) {
        environment.insert("ASAN_OPTIONS", environment.value("ASAN_OPTIONS") + ":detect_leaks=0");
    }
    return std::make_unique<Process>(program, QStringList{}, environment, weston.Path("program.log"));
}

// The protocol trace that WAYLAND_DEBUG gives, a line a message: its time stamp in brackets,
// "-> " before a request the program sent (nothing before an event it was sent), then the
// object and the message, "xdg_surface@14.configure(1)". From libwayland 1.23 on, an object is
// written "xdg_surface#14", and the name of the event queue comes first in braces,
// "{Default Queue} ".
constexpr const char* kTraceLineStart = R"(^\[[^\]]*\] *(?:\{[^}]*\} *)?)";

/// A pattern for messages of the trace: one of the `interfaces` on any object, one of the
/// `messages`, its opening parenthesis and then `arguments` (all regular expressions).
QString TraceMessage(const QString& interfaces, const QString& messages, const QString& arguments = {}) {
    return QStringLiteral(R"((?:%1)[@#]\d+\.(?:%2)\()").arg(interfaces, messages) + arguments;
}

/// The trace's lines of the events that the program was sent, as TraceMessage() names them.
QRegularExpression TraceEvent(const QString& interface, const QString& message, const QString& arguments = {}) {
    return QRegularExpression(kTraceLineStart + TraceMessage(interface, message, arguments),
                              QRegularExpression::MultilineOption);
}

/// The trace's lines of the requests that the program sent, as TraceMessage() names them.
QRegularExpression TraceRequest(const QString& interface, const QString& message, const QString& arguments = {}) {
    return QRegularExpression(kTraceLineStart + QStringLiteral("-> ") + TraceMessage(interface, message, arguments),
                              QRegularExpression::MultilineOption);
}

/// The sizes that the compositor configured for the window, in the order it sent them.
QList<QSize> ConfiguredSizes(const Weston& weston) {
    static const QRegularExpression configure = TraceEvent("xdg_toplevel", "configure", R"((\d+), (\d+),)");
    QList<QSize> sizes;
    auto match = configure.globalMatch(weston.Log("program.log"));
    while (match.hasNext()) {
        const auto m = match.next();
        sizes.append(QSize(m.captured(1).toInt(), m.captured(2).toInt()));
    }
    return sizes;
}

/// What the program wrote besides the protocol trace, whose lines start with a time stamp.
QString ProgramMessages(const Weston& weston) {
    QStringList lines = weston.Log("program.log").split('\n');
    lines.removeIf([](const QString& line) { return line.startsWith('[') || line.isEmpty(); });
    return lines.join('\n');
}

/// The input, configure and close events of the protocol trace after its first `from`
/// characters, without their time stamps: the last `count` of them, to tell what was seen.
QString EventsSince(const Weston& weston, qsizetype from, int count = 12) {
    static const QRegularExpression event(
        kTraceLineStart +
            QStringLiteral("((?:-> )?%1.*)$")
                .arg(TraceMessage("wl_pointer|wl_keyboard|xdg_toplevel|xdg_surface",
                                  "enter|leave|button|configure|ack_configure|close|resize|move|set_maximized|"
                                  "unset_maximized|set_fullscreen|unset_fullscreen")),
        QRegularExpression::MultilineOption);
    QStringList lines;
    auto match = event.globalMatch(weston.Log("program.log").mid(from));
    while (match.hasNext()) lines << match.next().captured(1).trimmed();
    if (lines.isEmpty()) return "no input or configure events";
    const qsizetype skipped = std::max<qsizetype>(0, lines.size() - count);
    return (skipped ? QStringLiteral("%1 earlier events, then ").arg(skipped) : QString()) +
           lines.mid(skipped).join("; ");
}

qsizetype TraceLength(const Weston& weston) { return weston.Log("program.log").size(); }

/// What the kernel says a running process is doing: its state and, for each thread, where it waits.
QString ProcessState(qint64 pid) {
    const auto read = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()).trimmed() : QString("?");
    };
    static const QRegularExpression state(R"(^State:\s*(.*)$)", QRegularExpression::MultilineOption);
    QStringList threads;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        threads << read(tasks.filePath(task + "/comm")) + " in " + read(tasks.filePath(task + "/wchan"));
    return QStringLiteral("state %1, threads %2")
        .arg(state.match(read(QStringLiteral("/proc/%1/status").arg(pid))).captured(1), threads.join(", "));
}

/// Says whether the program's window was shown with its frame, and if not what it printed.
bool ExpectShown(bool shown, Process& client, QRect frame, const Weston& weston) {
    Expect(shown, QStringLiteral("window shown with its frame: the program %1, its window %2 x %3")
                      .arg(client.Running() ? "runs" : "has ended")
                      .arg(frame.width())
                      .arg(frame.height()));
    if (!shown) std::printf("%s\n", qPrintable(ProgramMessages(weston)));
    return shown;
}

// ---- 1. The title of a window that was never activated.

void CheckTitle(const QString& weston_program, const QString& screenshooter, const QString& program) {
    std::printf("-- Weston, headless\n");
    Weston weston(weston_program, {"--backend=headless-backend.so", "--use-pixman", "--width=640", "--height=480",
                                   "--debug"},
                  "delta-y-headless");
    auto client = StartProgram(weston, program);
    QDir shots(weston.Path(""));
    QImage output;
    QRect frame;
    const auto shoot = [&] {
        Process shooter(screenshooter, {}, weston.Client(), weston.Path("screenshooter.log"), shots.path());
        shooter.WaitForEnd(10000);
        output = QImage();
        for (const QString& name : shots.entryList({"wayland-screenshot-*.png"})) {
            output = QImage(shots.filePath(name)).convertToFormat(QImage::Format_RGB32);
            shots.remove(name);
        }
        const QRect previous = frame;
        frame = FrameOf(output);
        return client->Running() && frame.size() == kFrameSize && frame == previous;
    };
    if (!ExpectShown(WaitFor(shoot, 30s, 250ms), *client, frame, weston)) return;

    // The title's ink: pixels in the title band, between the icon and the buttons, that differ
    // from the bar's own colour.
    const QRgb bar = output.pixel(frame.left() + kTitleClipLeft, frame.top() + 2);
    int first = -1;
    int last = -1;
    for (int x = kTitleClipLeft; x < kTitleClipRight; ++x) {
        for (int y = kTitleTop; y < kTitleBottom; ++y) {
            if (output.pixel(frame.left() + x, frame.top() + y) != bar) {
                if (first < 0) first = x;
                last = x;
                break;
            }
        }
    }
    Expect(first >= 0, "the inactive title bar shows a title");
    if (first < 0) return;
    QRgb ink = bar;
    for (int x = first; x <= last; ++x)
        for (int y = kTitleTop; y < kTitleBottom; ++y) {
            const QRgb pixel = output.pixel(frame.left() + x, frame.top() + y);
            if (Contrast(pixel, bar) > Contrast(ink, bar)) ink = pixel;
        }
    Expect(Contrast(ink, bar) >= kReadableContrast,
           QStringLiteral("the inactive title is readable: %1 on %2, %3:1")
               .arg(QColor(ink).name(), QColor(bar).name())
               .arg(Contrast(ink, bar), 0, 'f', 2));
    // Whole and centred: as far from the bar's left end as from its right, and clear of the
    // edges where the bar clips it.
    const int left_gap = first;
    const int right_gap = kFrameSize.width() - 1 - last;
    Expect(first > kTitleClipLeft && last < kTitleClipRight - 1 && std::abs(left_gap - right_gap) <= 2,
           QStringLiteral("the inactive title is whole and centred: columns %1 to %2 of %3, clipped at %4 and %5")
               .arg(first).arg(last).arg(kFrameSize.width()).arg(kTitleClipLeft).arg(kTitleClipRight));
    client->Stop();
}

// ---- 2. Requests to change the window's size, through Weston's X11 back end.

/// The X display that Weston's X11 back end shows its output on, and its pointer and keys.
struct X11 : X11Display {
    xcb_window_t output = 0;  // Weston's window
    QPoint origin;            // its place on the root window

    /// Weston's output window: the one mapped top-level window on this private display.
    bool FindOutput() {
        const std::vector<xcb_window_t> mapped = MappedTopLevels();
        if (mapped.empty()) return false;
        output = mapped.front();
        origin = Origin(output);
        return true;
    }

    QImage GrabOutput() const { return Grab(output); }

    xcb_keycode_t Keycode(xcb_keysym_t keysym) const {
        const xcb_setup_t* setup = xcb_get_setup(Connection());
        const int count = setup->max_keycode - setup->min_keycode + 1;
        const auto mapping = Own(xcb_get_keyboard_mapping_reply(
            Connection(), xcb_get_keyboard_mapping(Connection(), setup->min_keycode, static_cast<std::uint8_t>(count)),
            nullptr));
        if (!mapping) return 0;
        const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping.get());
        for (int k = 0; k < count; ++k) {
            for (int column = 0; column < mapping->keysyms_per_keycode; ++column) {
                if (keysyms[k * mapping->keysyms_per_keycode + column] == keysym) {
                    return static_cast<xcb_keycode_t>(setup->min_keycode + k);
                }
            }
        }
        return 0;
    }

    void Fake(std::uint8_t type, std::uint8_t detail, QPoint at = {}) const {
        const QPoint on_root = origin + at;
        xcb_test_fake_input(Connection(), type, detail, XCB_CURRENT_TIME, type == XCB_MOTION_NOTIFY ? Root() : XCB_NONE,
                            static_cast<std::int16_t>(on_root.x()), static_cast<std::int16_t>(on_root.y()), 0);
        xcb_flush(Connection());
        Sleep(30);
    }
    void Move(QPoint at) const { Fake(XCB_MOTION_NOTIFY, 0, at); }
    void Drag(QPoint from, QPoint by, std::uint8_t button) const {
        Move(from);
        Fake(XCB_BUTTON_PRESS, button);
        for (int step = 1; step <= 10; ++step) Move(from + by * step / 10);
        Fake(XCB_BUTTON_RELEASE, button);
    }
    void Click(QPoint at) const {
        Move(at);
        Fake(XCB_BUTTON_PRESS, 1);
        Fake(XCB_BUTTON_RELEASE, 1);
    }
    void Keys(std::initializer_list<xcb_keysym_t> keysyms) const {
        for (xcb_keysym_t keysym : keysyms) Fake(XCB_KEY_PRESS, Keycode(keysym));
        for (auto it = std::rbegin(keysyms); it != std::rend(keysyms); ++it) Fake(XCB_KEY_RELEASE, Keycode(*it));
    }
};

// ---- 3. A Wayland session with XWayland, and no platform chosen.

void CheckPlatformChoice(const X11Display& x11, const QString& weston_program, const QString& program) {
    std::printf("-- A Wayland session with an X display beside it, no platform chosen\n");
    Weston weston(weston_program, {"--backend=headless-backend.so", "--use-pixman", "--width=640", "--height=480"},
                  "delta-y-session");
    QProcessEnvironment environment = weston.Client();
    environment.insert("XDG_SESSION_TYPE", "wayland");
    environment.insert("WAYLAND_DEBUG", "client");
    environment.remove("QT_QPA_PLATFORM");
    Process client(program, {}, environment, weston.Path("program.log"));
    const bool on_x11 = WaitFor([&] { return x11.WindowOf(client.Id()).has_value() || !client.Running(); }, 30s) &&
                        x11.WindowOf(client.Id()).has_value();
    const qsizetype configured = ConfiguredSizes(weston).size();
    Expect(on_x11 && configured == 0,
           on_x11 ? QStringLiteral("the window opens on the X display, as it would through XWayland; Weston "
                                   "configured %1 windows")
                        .arg(configured)
                  : QStringLiteral("the window does not open on the X display within 30 s: the program %1, Weston "
                                   "configured %2 windows; it wrote: %3")
                        .arg(client.Running() ? "runs" : "has ended")
                        .arg(configured)
                        .arg(ProgramMessages(weston)));
}

constexpr xcb_keysym_t kSuper = 0xffeb;
constexpr xcb_keysym_t kShift = 0xffe1;
constexpr xcb_keysym_t kM = 0x006d;
constexpr xcb_keysym_t kF = 0x0066;

struct Request {
    const char* name;
    std::function<void(const X11&, QRect frame)> send;
};

const Request kRequests[] = {
    {"Weston's maximize shortcut, Super+Shift+M",
     [](const X11& x11, QRect frame) {
         x11.Move(frame.center());
         x11.Keys({kSuper, kShift, kM});
     }},
    {"Weston's fullscreen shortcut, Super+Shift+F",
     [](const X11& x11, QRect frame) {
         x11.Move(frame.center());
         x11.Keys({kSuper, kShift, kF});
     }},
    {"the title bar's maximize button",
     [](const X11& x11, QRect frame) { x11.Click({frame.right() - kMaximizeFromRight, frame.top() + 15}); }},
    {"resizing with Super and the right button",
     [](const X11& x11, QRect frame) {
         x11.Move(frame.center());
         x11.Fake(XCB_KEY_PRESS, x11.Keycode(kSuper));
         x11.Drag(frame.topLeft() + QPoint(frame.width() * 4 / 5, frame.height() * 4 / 5), {120, 90}, 3);
         x11.Fake(XCB_KEY_RELEASE, x11.Keycode(kSuper));
     }},
    {"resizing by the frame's bottom right corner",
     [](const X11& x11, QRect frame) { x11.Drag(frame.bottomRight(), {100, 80}, 1); }},
};

/// Whether the program has acknowledged the last configure event that the compositor sent it.
bool AcknowledgedAll(const Weston& weston) {
    static const QRegularExpression sent = TraceEvent("xdg_surface", "configure", R"((\d+)\))");
    static const QRegularExpression acknowledged = TraceRequest("xdg_surface", "ack_configure", R"((\d+)\))");
    const QString trace = weston.Log("program.log");
    QString last_sent;
    QString last_acknowledged;
    for (auto match = sent.globalMatch(trace); match.hasNext();) last_sent = match.next().captured(1);
    for (auto match = acknowledged.globalMatch(trace); match.hasNext();) last_acknowledged = match.next().captured(1);
    return last_sent == last_acknowledged;
}

/// The number of pointer button events the program was sent after the trace's first `from`
/// characters.
qsizetype ButtonEventsSince(const Weston& weston, qsizetype from) {
    static const QRegularExpression button = TraceEvent("wl_pointer", "button");
    qsizetype count = 0;
    for (auto match = button.globalMatch(weston.Log("program.log").mid(from)); match.hasNext(); match.next()) ++count;
    return count;
}

void CheckRequests(X11& x11, const QString& weston_program, const QString& program) {
    std::printf("-- Weston, X11 back end\n");
    Weston weston(weston_program, {"--backend=x11-backend.so", "--use-pixman", "--width=640", "--height=480"},
                  "delta-y-x11");
    if (!WaitFor([&] { return x11.FindOutput(); }, 20s)) {
        Expect(false, "Weston's output window appears on the X display within 20 s");
        return;
    }
    auto client = StartProgram(weston, program);
    // The window as it stays: two looks a quarter second apart agree on a frame of its size.
    QRect frame;
    const auto settled = [&] {
        const QRect previous = frame;
        frame = FrameOf(x11.GrabOutput());
        return !client->Running() || (frame.size() == kFrameSize && frame == previous);
    };
    if (!ExpectShown(WaitFor(settled, 30s, 250ms) && client->Running(), *client, frame, weston)) return;

    // Weston follows the X pointer once it has entered its window from outside; the program
    // knows the pointer is on its window when it is sent an enter event.
    const auto pointer_on_window = [&] {
        static const QRegularExpression enter = TraceEvent("wl_pointer", "enter");
        for (int attempt = 1; attempt <= 3; ++attempt) {
            const qsizetype mark = TraceLength(weston);
            x11.Move(QPoint(1000, 760) - x11.origin);
            x11.Move(frame.center());
            if (WaitFor([&] { return weston.Log("program.log").mid(mark).contains(enter); }, 5s)) return true;
        }
        return false;
    };
    if (!pointer_on_window()) {
        Expect(false, QStringLiteral("the pointer enters the window: the program saw %1").arg(EventsSince(weston, 0)));
        return;
    }

    for (const Request& request : kRequests) {
        const qsizetype configured = ConfiguredSizes(weston).size();
        const qsizetype mark = TraceLength(weston);
        bool answered = false;
        for (int attempt = 1; attempt <= 3 && !answered && client->Running(); ++attempt) {
            if (attempt > 1) {
                std::printf("   %s: no configure event 10 s after it was sent, sending it again; the program saw: %s\n",
                            request.name, qPrintable(EventsSince(weston, mark)));
            }
            request.send(x11, frame);
            answered = WaitFor([&] { return ConfiguredSizes(weston).size() > configured || !client->Running(); },
                               10s);
        }
        // Until the program has acknowledged the last of the configure events, and no more come.
        qsizetype count = -1;
        WaitFor(
            [&] {
                const qsizetype previous = count;
                count = ConfiguredSizes(weston).size();
                return !client->Running() || (count == previous && AcknowledgedAll(weston));
            },
            10s, 250ms);
        x11.Move(frame.center());
        frame = {};
        WaitFor(settled, 15s, 250ms);
        const QList<QSize> sizes = ConfiguredSizes(weston).mid(configured);
        QStringList asked;
        for (const QSize& size : sizes)
            if (!size.isEmpty()) asked << QStringLiteral("%1 x %2").arg(size.width()).arg(size.height());
        Expect(!asked.isEmpty(),
               asked.isEmpty() ? QStringLiteral("%1: Weston asked for no size; the program saw: %2")
                                     .arg(request.name, EventsSince(weston, mark))
                               : QStringLiteral("%1: Weston asked for %2").arg(request.name, asked.join(", ")));
        const bool alive = client->Running();
        const bool kept = alive && frame.size() == kFrameSize;
        Expect(kept, QStringLiteral("%1: the program %2, its window %3 x %4%5")
                         .arg(request.name, alive ? "runs" : "has ended")
                         .arg(frame.width())
                         .arg(frame.height())
                         .arg(kept ? QString() : "; the program saw: " + EventsSince(weston, mark)));
        if (!alive) {
            std::printf("%s\n", qPrintable(ProgramMessages(weston)));
            return;
        }
    }

    // A click that the program was never sent is sent again; one that it was sent must end it.
    const QPoint close(frame.right() - kCloseFromRight, frame.top() + 15);
    bool ended = false;
    for (int attempt = 1; attempt <= 3 && !ended; ++attempt) {
        const qsizetype mark = TraceLength(weston);
        x11.Click(close);
        ended = client->WaitForEnd(10000);
        if (!ended) {
            const qsizetype buttons = ButtonEventsSince(weston, mark);
            std::printf("   the close button, click %d: the program still runs 10 s later, %s, %lld button events sent to "
                        "it; it saw: %s\n",
                        attempt, qPrintable(ProcessState(client->Id())), static_cast<long long>(buttons),
                        qPrintable(EventsSince(weston, mark)));
            if (buttons > 0) break;
        }
    }
    const bool ended_well = ended && client->EndedWell();
    Expect(ended_well, QStringLiteral("the title bar's close button ends the program with status 0: %1")
                           .arg(!ended ? QStringLiteral("it still runs")
                                       : QStringLiteral("it ended with status %1").arg(client->ExitCode())));
    if (!ended_well) std::printf("%s\n", qPrintable(ProgramMessages(weston)));
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const QString scenario = argc == 5 ? argv[1] : QString();
    if (scenario == "title") {
        CheckTitle(argv[2], argv[3], argv[4]);
    } else if (scenario == "requests") {
        X11 x11;
        CheckRequests(x11, argv[2], argv[4]);
    } else if (scenario == "platform-choice") {
        const X11Display x11;
        CheckPlatformChoice(x11, argv[2], argv[4]);
    } else {
        std::fprintf(stderr, "usage: wayland_probe title|requests|platform-choice WESTON SCREENSHOOTER PROGRAM\n");
        return 2;
    }
    std::printf("%s\n", Failures() == 0 ? "all checks passed" : "some checks failed");
    return Failures() == 0 ? 0 : 1;
}
