#include <QAccessible>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <limits>
#include <memory>

#include "form1.h"
#include "form_fixture.h"

namespace {

constexpr int kLow = std::numeric_limits<int>::min();
constexpr int kHigh = std::numeric_limits<int>::max();

}  // namespace

// Edits of the window's boxes by assistive technology, through their editable text.
class WindowEditableTextTest : public QObject, FormFixture {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void editsGoThroughTheBox_data();
    void editsGoThroughTheBox();
    void aCalculationReadsWhatWasPutThere();
    void anEditDropsTheNote();
    void anEditOfNothingKeepsTheNote();
    void anEditedUnitRenamesTheValueBox();

private:
    QAccessibleEditableTextInterface* Editing(const QString& box) const {
        return QAccessible::queryAccessibleInterface(Box(box))->editableTextInterface();
    }
};

void WindowEditableTextTest::init() {
    form_ = std::make_unique<Form1>();
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
}

void WindowEditableTextTest::cleanup() { form_.reset(); }

void WindowEditableTextTest::editsGoThroughTheBox_data() {
    // clang-format off
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");
    const QString plain = "1.000";
    QTest::newRow("insert") << plain << "insert" << 1 << 0 << "23" << "123.000";
    QTest::newRow("insert at the lowest") << plain << "insert" << kLow << 0 << "-" << "-1.000";
    QTest::newRow("insert at the highest") << plain << "insert" << kHigh << 0 << "5" << "1.0005";
    QTest::newRow("delete") << plain << "delete" << 1 << 3 << "" << "100";
    QTest::newRow("delete to the end") << plain << "delete" << 2 << -1 << "" << "1.";
    QTest::newRow("delete the extremes") << plain << "delete" << kLow << kHigh << "" << "";
    QTest::newRow("delete reversed") << plain << "delete" << 3 << 1 << "" << plain;
    QTest::newRow("replace") << plain << "replace" << 0 << 1 << "7" << "7.000";
    QTest::newRow("replace all") << plain << "replace" << 0 << -1 << "12" << "12";
    QTest::newRow("replace reversed") << plain << "replace" << kHigh << kLow << "9" << plain;
    QTest::newRow("set the value") << plain << "value" << 0 << 0 << "4.5" << "4.5";
    // Offsets count characters: one beyond 16 bits is one, however many units it takes.
    const QString pair = "\U0001F600";
    const QString mu = "\U0001D707";
    QTest::newRow("insert after a pair") << pair + plain << "insert" << 1 << 0 << "2" << pair + "21.000";
    QTest::newRow("insert at the end, after a pair") << pair + plain << "insert" << 6 << 0 << "5" << pair + "1.0005";
    QTest::newRow("insert past the end, after a pair")
        << pair + plain << "insert" << kHigh << 0 << mu << pair + plain + mu;
    QTest::newRow("delete a pair") << pair + plain << "delete" << 0 << 1 << "" << plain;
    QTest::newRow("delete after a pair") << pair + plain << "delete" << 1 << 3 << "" << pair + "000";
    QTest::newRow("delete the last, after pairs") << mu + pair + "1" << "delete" << 2 << 3 << "" << mu + pair;
    QTest::newRow("delete to the end, after a pair") << pair + plain << "delete" << 2 << -1 << "" << pair + "1";
    QTest::newRow("delete reversed, after a pair") << pair + plain << "delete" << 2 << 1 << "" << pair + plain;
    QTest::newRow("replace between pairs") << "a" + mu + "b" + pair + "c" << "replace" << 1 << 4 << "u" << "auc";
    QTest::newRow("replace past the end, after a pair")
        << pair + plain << "replace" << 5 << kHigh << "9" << pair + "1.009";
    // clang-format on
}

void WindowEditableTextTest::editsGoThroughTheBox() {
    QFETCH(QString, before);
    QFETCH(QString, operation);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QString, text);
    QFETCH(QString, result);
    QLineEdit* box = Box("Y1_txt");
    box->setText(before);
    QSignalSpy edited(box, &QLineEdit::textEdited);
    QAccessibleEditableTextInterface* editing = Editing("Y1_txt");
    QVERIFY(editing != nullptr);
    if (operation == "insert") editing->insertText(start, text);
    if (operation == "delete") editing->deleteText(start, end);
    if (operation == "replace") editing->replaceText(start, end, text);
    if (operation == "value") QAccessible::queryAccessibleInterface(box)->setText(QAccessible::Value, text);
    QCOMPARE(box->text(), result);
    const bool changed = result != before;
    QCOMPARE(edited.count(), changed ? 1 : 0);
    if (changed) {
        // Undone as typing is.
        box->undo();
        QCOMPARE(box->text(), before);
    }
}

void WindowEditableTextTest::aCalculationReadsWhatWasPutThere() {
    Editing("Y1_txt")->replaceText(0, -1, "2");
    Editing("Y2_txt")->deleteText(0, -1);
    Editing("Y2_txt")->insertText(0, "1");
    Find<QPushButton>("Delta")->click();
    QCOMPARE(Box("delta1_txt")->text(), "5.000");
    QCOMPARE(Box("delta2_txt")->text(), "2.500");
    QCOMPARE(Box("delta3_txt")->text(), "5.000");
}

void WindowEditableTextTest::anEditDropsTheNote() {
    Find<QPushButton>("Delta")->click();
    QVERIFY(!Box("Y1_txt")->toolTip().isEmpty());
    Editing("Y1_txt")->insertText(kHigh, "0");
    QCOMPARE(Box("Y1_txt")->toolTip(), "");
    QVERIFY(!Box("Y2_txt")->toolTip().isEmpty());
}

void WindowEditableTextTest::anEditOfNothingKeepsTheNote() {
    Find<QPushButton>("Delta")->click();
    const QString note = Box("Y1_txt")->toolTip();
    Editing("Y1_txt")->insertText(2, "");
    Editing("Y1_txt")->deleteText(3, 3);
    QCOMPARE(Box("Y1_txt")->toolTip(), note);
}

void WindowEditableTextTest::anEditedUnitRenamesTheValueBox() {
    Editing("Text4")->replaceText(0, -1, "kOhm");
    QCOMPARE(Box("Y1_txt")->accessibleName(), "Y 1 in kOhm, arm from terminal 1 to the centre");
}

QTEST_MAIN(WindowEditableTextTest)
#include "window_editable_text_test.moc"
