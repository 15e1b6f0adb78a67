// The protocol trace parser of the Wayland probe, on lines as libwayland writes them: Debian 12's
// libwayland 1.21 (recorded from the program under Weston) and libwayland 1.23 and later, which
// names the event queue in braces and writes an object as interface#id.
#include <QTest>

#include "wayland_trace.h"

namespace {

// The program's first configure under Weston, and its answer, as Debian 12 writes them.
constexpr const char* kFirstConfigure121 =
    "[2258466.261]  -> wl_surface@7.commit()\n"
    "[2258466.531] wl_display@1.delete_id(17)\n"
    "[2258466.533] xdg_toplevel@14.configure(0, 0, array[0])\n"
    "[2258466.566] xdg_surface@13.configure(1)\n"
    "[2258466.579]  -> xdg_surface@13.set_window_geometry(0, 0, 328, 297)\n"
    "[2258466.585]  -> xdg_surface@13.ack_configure(1)\n"
    "[2258477.386] wl_surface@7.enter(wl_output@10)\n";

// The same from libwayland 1.23 on.
constexpr const char* kFirstConfigure123 =
    "[2258466.261] {Default Queue}  -> wl_surface#7.commit()\n"
    "[2258466.531] {Display Queue} wl_display#1.delete_id(17)\n"
    "[2258466.533] {Default Queue} xdg_toplevel#14.configure(0, 0, array[0])\n"
    "[2258466.566] {Default Queue} xdg_surface#13.configure(1)\n"
    "[2258466.579] {Default Queue}  -> xdg_surface#13.set_window_geometry(0, 0, 328, 297)\n"
    "[2258466.585] {Default Queue}  -> xdg_surface#13.ack_configure(1)\n"
    "[2258477.386] {Default Queue} wl_surface#7.enter(wl_output#10)\n";

}  // namespace

// Feeds short logs held as text to WaylandTrace and checks what its queries return, so no
// compositor is needed. Qt Test runs each private slot as a test, except that a slot ending in
// _data only supplies rows, and the slot of the same name without the ending then runs once for
// each row.
class WaylandTraceTest : public QObject {
    Q_OBJECT

private slots:
    void message_data();
    void message();
    void otherLines();
    void configuredSizes_data();
    void configuredSizes();
    void acknowledgedAll_data();
    void acknowledgedAll();
    void events();
    void since();
    void summary();
};

// Each row is one log line and the five fields it must parse into. The values must follow the
// order and types of the columns, and the column names must match those that message() fetches.
void WaylandTraceTest::message_data() {
    // clang-format off
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("request");
    QTest::addColumn<QString>("interface");
    QTest::addColumn<int>("object");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("arguments");
    // The arguments hold commas and another object of their own; they must come back whole, and
    // the object number must be 7, not 19.
    QTest::newRow("1.21 request") << "[2258475.686]  -> wl_surface@7.attach(wl_buffer@19, 0, 0)" << true
                                  << "wl_surface" << 7 << "attach" << "wl_buffer@19, 0, 0";
    QTest::newRow("1.21 request with a new object")
        << "[2258396.811]  -> wl_display@1.get_registry(new id wl_registry@2)" << true << "wl_display" << 1
        << "get_registry" << "new id wl_registry@2";
    // Spaces, a dash and the quotation marks inside a text argument must survive unchanged.
    QTest::newRow("1.21 request with a text")
        << R"([2258475.743]  -> xdg_toplevel@14.set_title("Delta - Y Transformation"))" << true << "xdg_toplevel"
        << 14 << "set_title" << R"("Delta - Y Transformation")";
    QTest::newRow("1.21 event") << "[2258466.533] xdg_toplevel@14.configure(0, 0, array[0])" << false
                                << "xdg_toplevel" << 14 << "configure" << "0, 0, array[0]";
    // Empty parentheses still make a message, with empty arguments.
    QTest::newRow("1.21 event without arguments")
        << "[2258477.554] wl_buffer@19.release()" << false << "wl_buffer" << 19 << "release" << "";
    QTest::newRow("1.23 request") << "[2258475.686] {Default Queue}  -> wl_surface#7.attach(wl_buffer#19, 0, 0)"
                                  << true << "wl_surface" << 7 << "attach" << "wl_buffer#19, 0, 0";
    QTest::newRow("1.23 event") << "[2258466.533] {Default Queue} xdg_toplevel#14.configure(0, 0, array[0])"
                                << false << "xdg_toplevel" << 14 << "configure" << "0, 0, array[0]";
    // The queue name in braces varies, and it must not leak into any field.
    QTest::newRow("1.23 event on a named queue")
        << "[2258466.531] {Display Queue} wl_display#1.delete_id(17)" << false << "wl_display" << 1 << "delete_id"
        << "17";
    // clang-format on
}

void WaylandTraceTest::message() {
    QFETCH(QString, line);
    // The newline is needed: without it the constructor would take the line as still being written
    // and drop it, leaving no message.
    const WaylandTrace trace(line + '\n');
    // A failed QCOMPARE returns from the slot, so front() below is not reached on an empty list.
    QCOMPARE(trace.Messages().size(), 1);
    const WaylandMessage& m = trace.Messages().front();
    // QTEST compares the value with the current row's column of that name.
    QTEST(m.request, "request");
    QTEST(m.interface, "interface");
    QTEST(m.object, "object");
    QTEST(m.name, "name");
    QTEST(m.arguments, "arguments");
    QVERIFY(trace.OtherLines().isEmpty());
}

void WaylandTraceTest::otherLines() {
    // A warning of the program's own between messages, and a last line still being written.
    const WaylandTrace trace(
        "[2258466.533] xdg_toplevel@14.configure(0, 0, array[0])\n"
        "qt.qpa.wayland: Wayland does not support QWindow::requestActivate()\n"
        "\n"
        "[2258466.566] xdg_surface@13.configure(1)\n"
        "[2258466.585]  -> xdg_surface@13.ack_con");
    // Of the five lines, two parse as messages; the cut-off acknowledgement is removed before
    // parsing.
    QCOMPARE(trace.Messages().size(), 2);
    QCOMPARE(trace.Messages().back().name, "configure");
    // A list of exactly one also shows that the empty line is not kept.
    QCOMPARE(trace.OtherLines(), QStringList{"qt.qpa.wayland: Wayland does not support QWindow::requestActivate()"});
    // Serial 1 was sent and its acknowledgement was cut off, so "1" is compared with an empty
    // text.
    QVERIFY(!trace.AcknowledgedAll());
}

void WaylandTraceTest::configuredSizes_data() {
    QTest::addColumn<QString>("log");
    // The conversion to QString is what makes the plus sign work, since two C strings cannot be
    // added. The adjacent literals after it are joined first.
    QTest::newRow("1.21") << QString(kFirstConfigure121) +
                                 "[2258500.100] xdg_toplevel@14.configure(640, 450, array[4])\n"
                                 "[2258500.120] xdg_surface@13.configure(2)\n";
    QTest::newRow("1.23") << QString(kFirstConfigure123) +
                                 "[2258500.100] {Default Queue} xdg_toplevel#14.configure(640, 450, array[4])\n"
                                 "[2258500.120] {Default Queue} xdg_surface#13.configure(2)\n";
}

void WaylandTraceTest::configuredSizes() {
    QFETCH(QString, log);
    const WaylandTrace trace(log);
    // The extra parentheses keep the macro from splitting the braced list at its commas. The 0 x 0
    // comes from the shared first configure, the 640 x 450 from the lines this test's rows append.
    QCOMPARE(trace.ConfiguredSizes(), (QList<QSize>{QSize(0, 0), QSize(640, 450)}));
    // The second configure is not acknowledged yet.
    QVERIFY(!trace.AcknowledgedAll());
}

void WaylandTraceTest::acknowledgedAll_data() {
    // clang-format off
    QTest::addColumn<QString>("log");
    QTest::addColumn<bool>("acknowledged");
    QTest::newRow("1.21 answered") << QString(kFirstConfigure121) << true;
    QTest::newRow("1.23 answered") << QString(kFirstConfigure123) << true;
    // Neither a configure nor an acknowledgement appears, so both remembered serials stay empty
    // and compare equal.
    QTest::newRow("nothing configured") << "[2258397.375]  -> wl_display@1.sync(new id wl_callback@3)\n" << true;
    QTest::newRow("1.21 configured, not answered")
        << "[2258466.533] xdg_toplevel@14.configure(0, 0, array[0])\n[2258466.566] xdg_surface@13.configure(1)\n"
        << false;
    QTest::newRow("1.23 configured, not answered")
        << "[2258466.566] {Default Queue} xdg_surface#13.configure(1)\n" << false;
    // The log already holds an acknowledgement, but for serial 1, while the last configure carries
    // serial 2. Checking merely that some acknowledgement exists would wrongly pass here.
    QTest::newRow("an older one answered")
        << QString(kFirstConfigure121) + "[2258500.120] xdg_surface@13.configure(2)\n" << false;
    // clang-format on
}

void WaylandTraceTest::acknowledgedAll() {
    QFETCH(QString, log);
    QTEST(WaylandTrace(log).AcknowledgedAll(), "acknowledged");
}

void WaylandTraceTest::events() {
    // The log deliberately mixes both notations: the second button event has a queue name and a
    // "#", the others do not.
    const WaylandTrace trace(
        "[2258501.000] wl_keyboard@21.enter(5, wl_surface@7, array[0])\n"
        "[2258501.100] wl_pointer@20.enter(6, wl_surface@7, 161.00000000, 148.00000000)\n"
        "[2258501.200] wl_pointer@20.button(7, 2258501, 272, 1)\n"
        "[2258501.210] wl_pointer@20.frame()\n"
        "[2258501.300] {Default Queue} wl_pointer#20.button(8, 2258502, 272, 0)\n"
        "[2258501.400] wl_keyboard@21.leave(9, wl_surface@7)\n"
        "[2258501.500]  -> wl_pointer@20.set_cursor(6, wl_surface@22, 4, 4)\n");
    // Press and release are both button events, and both notations count alike.
    QCOMPARE(trace.Events("wl_pointer", "button"), 2);
    QCOMPARE(trace.Events("wl_pointer", "enter"), 1);
    QCOMPARE(trace.Events("wl_pointer", "set_cursor"), 0);  // a request, not an event
    QCOMPARE(trace.Requests("wl_pointer", "set_cursor"), 1);
    QCOMPARE(trace.Requests("wl_pointer", "button"), 0);
    // Enter and leave are both in the log, so this checks that the later one wins.
    QCOMPARE(trace.LastEvent("wl_keyboard", {"enter", "leave"}), "leave");
    // The pointer never leaves in this log, so enter is the last match even though other pointer
    // events follow it.
    QCOMPARE(trace.LastEvent("wl_pointer", {"enter", "leave"}), "enter");
    // Without a match LastEvent returns a null QString, which compares equal to an empty one.
    QCOMPARE(trace.LastEvent("wl_touch", {"down"}), "");
}

void WaylandTraceTest::since() {
    const WaylandTrace trace(kFirstConfigure121);
    // Skips the commit, the delete_id and the toplevel's configure, so 4 of the 7 messages remain
    // and the surface's configure comes first.
    const WaylandTrace later = trace.Since(3);
    QCOMPARE(later.Messages().size(), trace.Messages().size() - 3);
    QCOMPARE(later.Messages().front().name, "configure");
    QCOMPARE(later.Messages().front().interface, "xdg_surface");
    // The only toplevel configure is at index 2, just before the cut.
    QVERIFY(later.ConfiguredSizes().isEmpty());
    // A position equal to the number of messages is valid and gives an empty trace.
    QVERIFY(trace.Since(trace.Messages().size()).Messages().isEmpty());
}

void WaylandTraceTest::summary() {
    QCOMPARE(WaylandTrace("[2258477.554] wl_buffer@19.release()\n").Summary(), "no input or configure events");
    const WaylandTrace trace(kFirstConfigure123);
    // Three of the seven messages pass, because both interface and name must be listed:
    // set_window_geometry fails on its name, and the enter event on its interface, wl_surface. The
    // input has queue names and "#", yet the output has "@", since Text() writes a single form.
    QCOMPARE(trace.Summary(),
             "xdg_toplevel@14.configure(0, 0, array[0]); xdg_surface@13.configure(1); "
             "-> xdg_surface@13.ack_configure(1)");
    // Three matches less the one asked for leaves two to announce.
    QCOMPARE(trace.Summary(1), "2 earlier events, then -> xdg_surface@13.ack_configure(1)");
}

// This main function creates a QCoreApplication, so the tests run without a display.
QTEST_GUILESS_MAIN(WaylandTraceTest)
#include "wayland_trace_test.moc"
