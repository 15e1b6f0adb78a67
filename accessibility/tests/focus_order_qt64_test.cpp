#include <QAccessible>
#include <QTest>

#include "accessibility_qt64.h"

Q_DECLARE_METATYPE(QAccessible::Event)

// Which events the Qt 6.4 line drops while a box's focus changes.
class FocusOrderTest : public QObject {
    Q_OBJECT

private slots:
    void dropsOutOfFocusOrder_data();
    void dropsOutOfFocusOrder();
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

QTEST_APPLESS_MAIN(FocusOrderTest)
#include "focus_order_qt64_test.moc"
