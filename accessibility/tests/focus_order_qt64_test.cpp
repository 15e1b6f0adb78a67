#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include "accessibility.h"
#include "accessibility_qt64.h"

Q_DECLARE_METATYPE(QAccessible::Event)

namespace {

// What the layer passed on to the platform, as "event object": the test's handler stands where
// Qt's platform does, installed before the layer's.
QStringList passed;

void TakeEvents(QAccessibleEvent* event) {
    const char* type = event->type() == QAccessible::Focus                  ? "focus"
                       : event->type() == QAccessible::TextSelectionChanged ? "selection"
                       : event->type() == QAccessible::TextCaretMoved       ? "cursor"
                                                                            : "other";
    passed << QStringLiteral("%1 %2").arg(type, event->object()->objectName());
}

}  // namespace

// Which events the Qt 6.4 line drops while a box's focus changes, and that the layer's handler
// in front of Qt's platform drops those and passes on the rest.
class FocusOrderTest : public QObject {
    Q_OBJECT

private slots:
    void dropsOutOfFocusOrder_data();
    void dropsOutOfFocusOrder();
    void handlerDropsThemOnTheirWay();
};

void FocusOrderTest::dropsOutOfFocusOrder_data() {
    QTest::addColumn<QAccessible::Event>("type");
    QTest::addColumn<bool>("text_box");
    QTest::addColumn<bool>("has_focus");
    QTest::addColumn<bool>("told_focus");
    QTest::addColumn<bool>("dropped");
    // clang-format off
    const struct { const char* name; QAccessible::Event type; bool text_box, has_focus, told_focus, dropped; } rows[] = {
        {"the box being entered selects", QAccessible::TextSelectionChanged, true, true, false, true},
        {"the box being entered moves its cursor", QAccessible::TextCaretMoved, true, true, false, true},
        {"the box being left drops its selection", QAccessible::TextSelectionChanged, true, false, true, true},
        {"the box being left moves its cursor", QAccessible::TextCaretMoved, true, false, true, true},
        {"a selection in the box with the focus", QAccessible::TextSelectionChanged, true, true, true, false},
        {"a cursor in the box with the focus", QAccessible::TextCaretMoved, true, true, true, false},
        {"a selection in a box away from the focus", QAccessible::TextSelectionChanged, true, false, false, false},
        {"the focus itself", QAccessible::Focus, true, true, false, false},
        {"text typed into the box being entered", QAccessible::TextInserted, true, true, false, false},
        {"a value of the box being left", QAccessible::ValueChanged, true, false, true, false},
        {"a selection of another object", QAccessible::TextSelectionChanged, false, true, false, false},
        {"a cursor of another object", QAccessible::TextCaretMoved, false, false, true, false},
    };
    // clang-format on
    for (const auto& r : rows)
        QTest::newRow(r.name) << r.type << r.text_box << r.has_focus << r.told_focus << r.dropped;
}

void FocusOrderTest::dropsOutOfFocusOrder() {
    QFETCH(QAccessible::Event, type);
    QFETCH(bool, text_box);
    QFETCH(bool, has_focus);
    QFETCH(bool, told_focus);
    QFETCH(bool, dropped);
    QCOMPARE(DropsOutOfFocusOrder(type, text_box, has_focus, told_focus), dropped);
}

void FocusOrderTest::handlerDropsThemOnTheirWay() {
    // Qt calls no update handler where accessibility is off, as on the offscreen platform: the
    // events of a Tab from one box to the next, in the order Qt 6.4 sends them, are handed to
    // the layer's handler here.
    QAccessible::installUpdateHandler(TakeEvents);
    InstallAccessibility();
    const QAccessible::UpdateHandler layer = QAccessible::installUpdateHandler(nullptr);
    QAccessible::installUpdateHandler(layer);
    QVERIFY(layer != TakeEvents);
    QWidget window;
    auto* first = new QLineEdit("3.000", &window);
    first->setObjectName("first");
    auto* second = new QLineEdit("1.000", &window);
    second->setObjectName("second");
    second->move(0, 30);
    auto* other = new QWidget(&window);
    other->setObjectName("other");
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    const auto send = [&](QAccessibleEvent&& event) { layer(&event); };
    first->setFocus();
    send(QAccessibleEvent(first, QAccessible::Focus));
    send(QAccessibleTextSelectionEvent(first, 0, 5));
    second->setFocus();  // Tab: the boxes' selections change before the focus event
    send(QAccessibleTextSelectionEvent(first, 0, 0));
    send(QAccessibleTextSelectionEvent(second, 0, 5));
    send(QAccessibleTextCursorEvent(second, 5));
    send(QAccessibleEvent(second, QAccessible::Focus));
    send(QAccessibleTextCursorEvent(second, 0));
    send(QAccessibleTextSelectionEvent(first, 1, 2));
    send(QAccessibleEvent(other, QAccessible::ObjectShow));
    QCOMPARE(passed, (QStringList{"focus first", "selection first", "focus second", "cursor second", "selection first",
                                  "other other"}));
}

QTEST_MAIN(FocusOrderTest)
#include "focus_order_qt64_test.moc"
