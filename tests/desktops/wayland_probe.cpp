// Runs the program on Qt's Wayland platform under nested Weston compositors that it starts and
// stops itself, and looks at the window from outside. A Qt Test of its own, whose functions
// each start their own compositor:
//   wayland_probe WESTON SCREENSHOOTER PROGRAM [QTEST ARGUMENTS, e.g. a function's name]
//   title
//     Weston's headless back end, which activates no window: the title of the inactive window
//     is whole and centred in the title bar that Qt draws.
//   request:maximize-shortcut, request:fullscreen-shortcut, request:maximize-button,
//   request:super-resize, request:corner-resize
//     Weston's X11 back end in a window on the X display in DISPLAY, whose pointer and keys
//     the probe drives through XTEST: Weston's maximize and fullscreen shortcuts, the title
//     bar's maximize button, resizing with Super and the right button and by the frame's
//     corner. Weston asks for a size, and afterwards the program still runs and its window
//     has its size.
//   closeButton:at-once, closeButton:after-corner-resize
//     The same back end: the title bar's close button ends the program with status 0, on the
//     window as it opens and after a resize.
//   platformChoice
//     A Wayland session, Weston's socket in WAYLAND_DISPLAY, beside the X display, and no
//     platform chosen: the window opens on the X display, as it would through XWayland.
// Each step waits for the state it needs, read from the program's protocol trace and from
// pictures of Weston's output, before the next: input goes to the window only once it has the
// pointer (and the keyboard, for a shortcut) and no configure event is waiting for its answer,
// and a drag is over once Weston gives the pointer back.
#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <xcb/xtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string_view>

#include "contrast.h"
#include "process.h"
#include "wayland_trace.h"
#include "window_geometry.h"
#include "x11_display.h"

namespace {

// Qt's frame: a title bar 30 pixels high above the client area, 3-pixel borders on its other
// sides; the title is clipped between the window icon and the minimize button.
constexpr int kTitleBarHeight = 30;
constexpr int kBorder = 3;
constexpr QSize kFrameSize(kBorder + expected::kClientWidth + kBorder,
                           kTitleBarHeight + expected::kClientHeight + kBorder);
constexpr int kTitleTop = 6;
constexpr int kTitleBottom = 24;
constexpr int kTitleClipLeft = 35;
constexpr int kTitleClipRight = 251;
// The buttons' centres from the frame's right edge.
constexpr int kMaximizeFromRight = 39;
constexpr int kCloseFromRight = 16;

// weston.ini: a plain background that no window pixel has, no panel, no animations, and no
// on-screen keyboard to cover the output when an edit box has the focus.
constexpr const char* kWestonIni =
    "[core]\nidle-time=0\n"
    "[shell]\nbackground-color=0xff204060\npanel-position=none\nlocking=false\n"
    "animation=none\nclose-animation=none\nstartup-animation=none\nfocus-animation=none\n"
    "[input-method]\npath=\n";
constexpr QRgb kBackground = 0xff204060;

// How long a look at the window waits before it looks again, to tell a frame that stays.
constexpr int kSettleMs = 250;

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

/// Where the title's ink is in the title bar of the frame on a picture: the first and last
/// columns, from the frame's left edge, in the title band between the icon and the buttons that
/// have pixels of another colour than the bar's own (-1 if none), and the one of those pixels
/// that stands out most from the bar.
struct TitleInk {
    int first = -1;
    int last = -1;
    QRgb ink = 0;
    QRgb bar = 0;
};

TitleInk TitleInkOf(const QImage& output, QRect frame) {
    TitleInk title;
    title.bar = output.pixel(frame.left() + kTitleClipLeft, frame.top() + 2);
    for (int x = kTitleClipLeft; x < kTitleClipRight; ++x) {
        for (int y = kTitleTop; y < kTitleBottom; ++y) {
            if (output.pixel(frame.left() + x, frame.top() + y) != title.bar) {
                if (title.first < 0) title.first = x;
                title.last = x;
                break;
            }
        }
    }
    title.ink = title.bar;
    for (int x = std::max(title.first, 0); x <= title.last; ++x)
        for (int y = kTitleTop; y < kTitleBottom; ++y) {
            const QRgb pixel = output.pixel(frame.left() + x, frame.top() + y);
            if (Contrast(pixel, title.bar) > Contrast(title.ink, title.bar)) title.ink = pixel;
        }
    return title;
}

/// A Weston compositor of its own, with its own runtime directory and socket.
class Weston {
public:
    Weston(const QString& weston, const QStringList& backend, const QString& name) : socket_(name) {
        if (!runtime_.isValid()) return;
        QFile ini(runtime_.filePath("weston.ini"));
        if (!ini.open(QIODevice::WriteOnly) || ini.write(kWestonIni) < 0) return;
        ini.close();
        QFile::setPermissions(runtime_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        environment_ = QProcessEnvironment::systemEnvironment();
        environment_.insert("XDG_RUNTIME_DIR", runtime_.path());
        process_ = std::make_unique<Process>(
            weston, backend + QStringList{"--socket=" + name, "--config=" + ini.fileName(), "--idle-time=0"},
            environment_, runtime_.filePath("weston.log"));
        started_ =
            QTest::qWaitFor([&] { return QFile::exists(runtime_.filePath(name)) || !process_->Running(); }, 20000) &&
            process_->Running();
    }

    /// Whether it runs and takes clients on its socket.
    bool Started() const { return started_; }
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
    /// The program's protocol trace, as far as it has been written.
    WaylandTrace Trace() const { return WaylandTrace(Log("program.log")); }

private:
    QTemporaryDir runtime_;
    QString socket_;
    QProcessEnvironment environment_;
    std::unique_ptr<Process> process_;
    bool started_ = false;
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

/// What the program wrote besides the protocol trace.
QString ProgramMessages(const Weston& weston) { return weston.Trace().OtherLines().join('\n'); }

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

/// Why the window was not shown with its frame: whether the program runs, the frame, what it wrote.
QString NotShown(Process& client, QRect frame, const Weston& weston) {
    return QStringLiteral("window not shown with its frame: the program %1, its window %2 x %3; it wrote: %4")
        .arg(client.Running() ? "runs" : "has ended")
        .arg(frame.width())
        .arg(frame.height())
        .arg(ProgramMessages(weston));
}

/// The X display that Weston's X11 back end shows its output on, and its pointer and keys. The
/// input of one step is sent at once, in the order given.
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

    /// Queues one input event, at `at` on Weston's output for a motion.
    void Fake(std::uint8_t type, std::uint8_t detail, QPoint at = {}) const {
        const QPoint on_root = origin + at;
        xcb_test_fake_input(Connection(), type, detail, XCB_CURRENT_TIME, type == XCB_MOTION_NOTIFY ? Root() : XCB_NONE,
                            static_cast<std::int16_t>(on_root.x()), static_cast<std::int16_t>(on_root.y()), 0);
    }
    /// Sends what was queued.
    void Send() const { xcb_flush(Connection()); }

    void Move(QPoint at) const {
        Fake(XCB_MOTION_NOTIFY, 0, at);
        Send();
    }
    /// Presses `button` at `from`, waits until `held` says the press has taken effect, then
    /// moves by `by` in ten steps and releases; says whether the press took effect in 10 s.
    bool Drag(QPoint from, QPoint by, std::uint8_t button, const std::function<bool()>& held,
              const std::function<bool()>& sized) const {
        Fake(XCB_MOTION_NOTIFY, 0, from);
        Fake(XCB_BUTTON_PRESS, button);
        Send();
        const bool took = QTest::qWaitFor(held, 10000);
        // The compositor asks for a new size only once the program has answered its last
        // configure event; a motion before that is folded into the next. So each step waits for
        // the size to be asked for, and the button is released only once it has been.
        bool asked = false;
        for (int step = 1; step <= 10; ++step) {
            Fake(XCB_MOTION_NOTIFY, 0, from + by * step / 10);
            Send();
            if (!asked) asked = QTest::qWaitFor(sized, 500);
        }
        if (!asked) asked = QTest::qWaitFor(sized, 5000);
        Fake(XCB_BUTTON_RELEASE, button);
        Send();
        return took;
    }
    /// Moves to `at` and presses and releases the left button there, as one step.
    void Click(QPoint at) const {
        Press(at);
        Release();
    }
    /// Moves to `at` and presses the left button there.
    void Press(QPoint at) const {
        Fake(XCB_MOTION_NOTIFY, 0, at);
        Fake(XCB_BUTTON_PRESS, 1);
        Send();
    }
    void Release() const {
        Fake(XCB_BUTTON_RELEASE, 1);
        Send();
    }
    void Keys(std::initializer_list<xcb_keysym_t> keysyms) const {
        for (xcb_keysym_t keysym : keysyms) Fake(XCB_KEY_PRESS, Keycode(keysym));
        for (auto it = std::rbegin(keysyms); it != std::rend(keysyms); ++it) Fake(XCB_KEY_RELEASE, Keycode(*it));
        Send();
    }
};

constexpr xcb_keysym_t kSuper = 0xffeb;
constexpr xcb_keysym_t kShift = 0xffe1;
constexpr xcb_keysym_t kM = 0x006d;
constexpr xcb_keysym_t kF = 0x0066;

/// A request to change the window's size, as the user makes it: `send` says whether the input
/// took effect where it has a step to wait for.
struct Request {
    const char* tag;
    const char* name;
    bool needs_keyboard;  // a shortcut goes to the window with the keyboard
    bool drags;           // Weston takes the pointer for a drag, and gives it back at its end
    std::function<bool(const X11&, QRect frame, const Weston&)> send;
};

/// Whether Weston has asked the program for a size other than its own choice since `mark`.
bool AskedForASize(const Weston& weston, qsizetype mark) {
    const QList<QSize> sizes = weston.Trace().Since(mark).ConfiguredSizes();
    return std::any_of(sizes.cbegin(), sizes.cend(), [](QSize size) { return !size.isEmpty(); });
}

const Request kRequests[] = {
    {"maximize-shortcut", "Weston's maximize shortcut, Super+Shift+M", true, false,
     [](const X11& x11, QRect frame, const Weston&) {
         x11.Move(frame.center());
         x11.Keys({kSuper, kShift, kM});
         return true;
     }},
    {"fullscreen-shortcut", "Weston's fullscreen shortcut, Super+Shift+F", true, false,
     [](const X11& x11, QRect frame, const Weston&) {
         x11.Move(frame.center());
         x11.Keys({kSuper, kShift, kF});
         return true;
     }},
    {"maximize-button", "the title bar's maximize button", false, false,
     [](const X11& x11, QRect frame, const Weston&) {
         x11.Click({frame.right() - kMaximizeFromRight, frame.top() + 15});
         return true;
     }},
    // Weston takes the drag on the press, itself; the window loses the pointer to it.
    {"super-resize", "resizing with Super and the right button", false, true,
     [](const X11& x11, QRect frame, const Weston& weston) {
         const qsizetype mark = weston.Trace().Messages().size();
         const auto taken = [&] { return weston.Trace().Since(mark).Events("wl_pointer", "leave") > 0; };
         x11.Move(frame.center());
         x11.Fake(XCB_KEY_PRESS, x11.Keycode(kSuper));
         const bool took = x11.Drag(frame.topLeft() + QPoint(frame.width() * 4 / 5, frame.height() * 4 / 5), {120, 90},
                                    3, taken, [&] { return AskedForASize(weston, mark); });
         x11.Fake(XCB_KEY_RELEASE, x11.Keycode(kSuper));
         x11.Send();
         return took;
     }},
    // Weston takes the drag once the program, pressed on its frame's corner, has asked it to;
    // the window then loses the pointer to it.
    {"corner-resize", "resizing by the frame's bottom right corner", false, true,
     [](const X11& x11, QRect frame, const Weston& weston) {
         const qsizetype mark = weston.Trace().Messages().size();
         const auto taken = [&] {
             const WaylandTrace since = weston.Trace().Since(mark);
             return since.Requests("xdg_toplevel", "resize") > 0 && since.Events("wl_pointer", "leave") > 0;
         };
         return x11.Drag(frame.bottomRight(), {100, 80}, 1, taken, [&] { return AskedForASize(weston, mark); });
     }},
};

/// Waits until the program has answered every configure event and no more come for a while;
/// says whether it did within `timeout` ms.
bool Quiet(const Weston& weston, int timeout) {
    return QTest::qWaitFor(
        [&] {
            const WaylandTrace before = weston.Trace();
            if (!before.AcknowledgedAll()) return false;
            QTest::qWait(kSettleMs);
            const WaylandTrace after = weston.Trace();
            return after.AcknowledgedAll() && after.ConfiguredSizes().size() == before.ConfiguredSizes().size();
        },
        timeout);
}

}  // namespace

class WaylandProbe : public QObject {
    Q_OBJECT

public:
    WaylandProbe(QString weston, QString screenshooter, QString program)
        : weston_(std::move(weston)), screenshooter_(std::move(screenshooter)), program_(std::move(program)) {}

private slots:
    void title();
    void request_data();
    void request();
    void closeButton_data();
    void closeButton();
    void platformChoice();
    void cleanup();

private:
    /// Weston's X11 back end and the program in it, its window shown at its size, the pointer on
    /// it and every configure event answered.
    void StartOnX11Backend();
    /// Makes the request after the trace's first `mark` messages, and waits until the program
    /// has answered it and its window has settled.
    void Make(const Request& request, qsizetype mark);
    /// Whether the program's window stays at its size on Weston's output within `timeout` ms.
    bool Settled(int timeout);
    QString Saw(qsizetype mark = 0) const { return nested_->Trace().Since(mark).Summary(); }

    QString weston_;
    QString screenshooter_;
    QString program_;
    std::unique_ptr<X11> x11_;
    std::unique_ptr<Weston> nested_;
    std::unique_ptr<Process> client_;
    QRect frame_;
};

void WaylandProbe::cleanup() {
    client_.reset();
    nested_.reset();
    x11_.reset();
    frame_ = {};
}

// The title of a window that was never activated.
void WaylandProbe::title() {
    nested_ = std::make_unique<Weston>(
        weston_, QStringList{"--backend=headless-backend.so", "--use-pixman", "--width=640", "--height=480", "--debug"},
        "delta-y-headless");
    QVERIFY2(nested_->Started(), qPrintable("Weston did not start:\n" + nested_->Log("weston.log")));
    client_ = StartProgram(*nested_, program_);
    QDir shots(nested_->Path(""));
    QImage output;
    const auto shoot = [&] {
        Process shooter(screenshooter_, {}, nested_->Client(), nested_->Path("screenshooter.log"), shots.path());
        shooter.WaitForEnd(10000);
        output = QImage();
        for (const QString& name : shots.entryList({"wayland-screenshot-*.png"})) {
            output = QImage(shots.filePath(name)).convertToFormat(QImage::Format_RGB32);
            shots.remove(name);
        }
        return FrameOf(output);
    };
    const bool shown = QTest::qWaitFor(
        [&] {
            if (!client_->Running()) return true;
            const QRect first = shoot();
            QTest::qWait(kSettleMs);
            frame_ = shoot();
            return frame_.size() == kFrameSize && frame_ == first;
        },
        30000);
    QVERIFY2(shown && client_->Running(), qPrintable(NotShown(*client_, frame_, *nested_)));

    const TitleInk title = TitleInkOf(output, frame_);
    QVERIFY2(title.first >= 0, "the inactive title bar shows a title");
    const auto [first, last, ink, bar] = title;
    const QString readable = QStringLiteral("the inactive title is readable: %1 on %2, %3:1")
                                 .arg(QColor(ink).name(), QColor(bar).name())
                                 .arg(Contrast(ink, bar), 0, 'f', 2);
    qInfo("%s", qPrintable(readable));
    QVERIFY2(Contrast(ink, bar) >= kReadableContrast, qPrintable(readable));
    // Whole and centred: as far from the bar's left end as from its right, and clear of the
    // edges where the bar clips it.
    const int left_gap = first;
    const int right_gap = kFrameSize.width() - 1 - last;
    QVERIFY2(first > kTitleClipLeft && last < kTitleClipRight - 1 && std::abs(left_gap - right_gap) <= 2,
             qPrintable(QStringLiteral("the inactive title is whole and centred: columns %1 to %2 of %3, clipped at "
                                       "%4 and %5")
                            .arg(first)
                            .arg(last)
                            .arg(kFrameSize.width())
                            .arg(kTitleClipLeft)
                            .arg(kTitleClipRight)));
}

bool WaylandProbe::Settled(int timeout) {
    return QTest::qWaitFor(
               [&] {
                   if (!client_->Running()) return true;
                   const QRect first = FrameOf(x11_->GrabOutput());
                   QTest::qWait(kSettleMs);
                   frame_ = FrameOf(x11_->GrabOutput());
                   return frame_.size() == kFrameSize && frame_ == first;
               },
               timeout) &&
           client_->Running();
}

void WaylandProbe::StartOnX11Backend() {
    x11_ = std::make_unique<X11>();
    nested_ = std::make_unique<Weston>(
        weston_, QStringList{"--backend=x11-backend.so", "--use-pixman", "--width=640", "--height=480"}, "delta-y-x11");
    QVERIFY2(nested_->Started(), qPrintable("Weston did not start:\n" + nested_->Log("weston.log")));
    QVERIFY2(QTest::qWaitFor([&] { return x11_->FindOutput(); }, 20000),
             "Weston's output window appears on the X display within 20 s");
    client_ = StartProgram(*nested_, program_);
    QVERIFY2(Settled(30000), qPrintable(NotShown(*client_, frame_, *nested_)));

    // Weston follows the X pointer once it has entered its window from outside; the program
    // knows the pointer is on its window when it is sent an enter event.
    const qsizetype mark = nested_->Trace().Messages().size();
    x11_->Move(QPoint(1000, 760) - x11_->origin);
    x11_->Move(frame_.center());
    QVERIFY2(QTest::qWaitFor([&] { return nested_->Trace().Since(mark).Events("wl_pointer", "enter") > 0; }, 20000),
             qPrintable("the pointer enters the window: the program saw " + Saw()));
    QVERIFY2(Quiet(*nested_, 20000), qPrintable("the program answers every configure event: it saw " + Saw()));
}

// Requests to change the window's size, through Weston's X11 back end.
void WaylandProbe::request_data() {
    QTest::addColumn<int>("index");
    for (int k = 0; k < int(std::size(kRequests)); ++k) QTest::newRow(kRequests[k].tag) << k;
}

void WaylandProbe::Make(const Request& request, qsizetype mark) {
    if (request.needs_keyboard) {
        const bool focused = QTest::qWaitFor(
            [&] {
                return nested_->Trace().LastEvent("wl_keyboard", {"enter", "leave"}) == "enter";
            },
            20000);
        QVERIFY2(
            focused,
            qPrintable(QStringLiteral("%1: the window has the keyboard; the program saw %2").arg(request.name, Saw())));
    }
    QVERIFY2(request.send(*x11_, frame_, *nested_),
             qPrintable(QStringLiteral("%1: the press takes effect; the program saw %2").arg(request.name, Saw(mark))));
    x11_->Move(frame_.center());
    if (request.drags) {
        // The drag is over, and Weston has sent its last configure event for it, once the
        // pointer is the window's again.
        const bool given_back = QTest::qWaitFor(
            [&] {
                return nested_->Trace().Since(mark).LastEvent("wl_pointer", {"enter", "leave"}) == "enter";
            },
            20000);
        QVERIFY2(given_back, qPrintable(QStringLiteral("%1: Weston gives the pointer back to the window after the "
                                                       "drag; the program saw %2")
                                            .arg(request.name, Saw(mark))));
    }
    const bool answered = QTest::qWaitFor(
        [&] { return !nested_->Trace().Since(mark).ConfiguredSizes().isEmpty() || !client_->Running(); }, 20000);
    if (answered) {
        QVERIFY2(Quiet(*nested_, 20000), qPrintable(QStringLiteral("%1: the program answers every configure event; "
                                                                   "it saw %2")
                                                        .arg(request.name, Saw(mark))));
    }
    (void)Settled(15000);
}

void WaylandProbe::request() {
    QFETCH(int, index);
    const Request& request = kRequests[index];
    StartOnX11Backend();
    if (QTest::currentTestFailed()) return;
    const qsizetype mark = nested_->Trace().Messages().size();
    Make(request, mark);
    if (QTest::currentTestFailed()) return;

    QStringList asked;
    for (const QSize& size : nested_->Trace().Since(mark).ConfiguredSizes())
        if (!size.isEmpty()) asked << QStringLiteral("%1 x %2").arg(size.width()).arg(size.height());
    QVERIFY2(
        !asked.isEmpty(),
        qPrintable(QStringLiteral("%1: Weston asked for no size; the program saw: %2").arg(request.name, Saw(mark))));
    qInfo("%s: Weston asked for %s", request.name, qPrintable(asked.join(", ")));
    const bool alive = client_->Running();
    QVERIFY2(alive && frame_.size() == kFrameSize,
             qPrintable(QStringLiteral("%1: the program %2, its window %3 x %4; the program saw: %5; it wrote: %6")
                            .arg(request.name, alive ? "runs" : "has ended")
                            .arg(frame_.width())
                            .arg(frame_.height())
                            .arg(Saw(mark), ProgramMessages(*nested_))));
}

// The title bar's close button, on the window as it opens and once it is back at its size after
// a resize. Weston answers a press on a window that has not taken the size it last asked for
// with a configure event for that size again, and a release that reaches the program before it
// has answered that event and gone back to its own size does not close the window. So the button
// is released once every configure event is answered and the window is back at its size, as
// after a person's click.
void WaylandProbe::closeButton_data() {
    QTest::addColumn<int>("before");  // the request made first, an index of kRequests, or -1
    QTest::newRow("at-once") << -1;
    for (int k = 0; k < int(std::size(kRequests)); ++k)
        if (std::string_view(kRequests[k].tag) == "corner-resize") QTest::newRow("after-corner-resize") << k;
}

void WaylandProbe::closeButton() {
    QFETCH(int, before);
    StartOnX11Backend();
    if (QTest::currentTestFailed()) return;
    if (before >= 0) {
        Make(kRequests[before], nested_->Trace().Messages().size());
        if (QTest::currentTestFailed()) return;
        QVERIFY2(Quiet(*nested_, 20000) && Settled(15000),
                 qPrintable(QStringLiteral("after %1, the window is back at its size with every configure event "
                                           "answered: its window %2 x %3; the program saw %4")
                                .arg(kRequests[before].name)
                                .arg(frame_.width())
                                .arg(frame_.height())
                                .arg(Saw())));
    }
    const qsizetype mark = nested_->Trace().Messages().size();
    x11_->Press({frame_.right() - kCloseFromRight, frame_.top() + 15});
    QVERIFY2(Quiet(*nested_, 20000) && Settled(15000),
             qPrintable(QStringLiteral("pressed on the close button, the window is at its size with every configure "
                                       "event answered: its window %1 x %2; the program saw %3")
                            .arg(frame_.width())
                            .arg(frame_.height())
                            .arg(Saw(mark))));
    x11_->Release();
    const bool ended = client_->WaitForEnd(20000);
    // A window that is gone from a program that still runs: the program hangs on its way out.
    const bool window_gone = nested_->Trace().Since(mark).Requests("xdg_toplevel", "destroy") > 0;
    QVERIFY2(ended, qPrintable(QStringLiteral("the title bar's close button ends the program: it still runs 20 s "
                                              "later, %1, its window %2, %3 button events sent to it; it saw: %4")
                                   .arg(ProcessState(client_->Id()), window_gone ? "gone" : "still there")
                                   .arg(nested_->Trace().Since(mark).Events("wl_pointer", "button"))
                                   .arg(Saw(mark))));
    QVERIFY2(client_->EndedWell(),
             qPrintable(QStringLiteral("the title bar's close button ends the program with status 0: it ended with "
                                       "status %1; it wrote: %2")
                            .arg(client_->ExitCode())
                            .arg(ProgramMessages(*nested_))));
}

// A Wayland session with XWayland, and no platform chosen.
void WaylandProbe::platformChoice() {
    const X11Display x11;
    nested_ = std::make_unique<Weston>(
        weston_, QStringList{"--backend=headless-backend.so", "--use-pixman", "--width=640", "--height=480"},
        "delta-y-session");
    QVERIFY2(nested_->Started(), qPrintable("Weston did not start:\n" + nested_->Log("weston.log")));
    QProcessEnvironment environment = nested_->Client();
    environment.insert("XDG_SESSION_TYPE", "wayland");
    environment.insert("WAYLAND_DEBUG", "client");
    environment.remove("QT_QPA_PLATFORM");
    client_ = std::make_unique<Process>(program_, QStringList{}, environment, nested_->Path("program.log"));
    const bool on_x11 =
        QTest::qWaitFor([&] { return x11.WindowOf(client_->Id()).has_value() || !client_->Running(); }, 30000) &&
        x11.WindowOf(client_->Id()).has_value();
    const qsizetype configured = nested_->Trace().ConfiguredSizes().size();
    QVERIFY2(on_x11, qPrintable(QStringLiteral("the window opens on the X display within 30 s: the program %1, Weston "
                                               "configured %2 windows; it wrote: %3")
                                    .arg(client_->Running() ? "runs" : "has ended")
                                    .arg(configured)
                                    .arg(ProgramMessages(*nested_))));
    QVERIFY2(configured == 0, qPrintable(QStringLiteral("the window opens on the X display, as it would through "
                                                        "XWayland, not on Weston: Weston configured %1 windows")
                                             .arg(configured)));
}

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: wayland_probe WESTON SCREENSHOOTER PROGRAM [Qt Test arguments]\n");
        return 2;
    }
    WaylandProbe probe(argv[1], argv[2], argv[3]);
    QStringList arguments{argv[0]};
    for (int k = 4; k < argc; ++k) arguments << argv[k];
    return QTest::qExec(&probe, arguments);
}

#include "wayland_probe.moc"
