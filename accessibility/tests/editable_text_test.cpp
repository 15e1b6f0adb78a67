#include <QAccessible>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <limits>
#include <memory>
#include <optional>

#include "editable_text.h"
#include "form1.h"
#include "form_fixture.h"

Q_DECLARE_METATYPE(std::optional<TextRange>)

namespace {

constexpr int kLow = std::numeric_limits<int>::min();
constexpr int kHigh = std::numeric_limits<int>::max();

}  // namespace

class EditableTextTest : public QObject, FormFixture {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void rangeToEdit_data();
    void rangeToEdit();
    void insertionPoint_data();
    void insertionPoint();
    void firstCharacters_data();
    void firstCharacters();
    void characterOffsets_data();
    void characterOffsets();

    void editsGoThroughTheBox_data();
    void editsGoThroughTheBox();
    void aCalculationReadsWhatWasPutThere();
    void anEditDropsTheNote();
    void anEditOfNothingKeepsTheNote();
    void anEditedUnitRenamesTheValueBox();
    void aReadOnlyBoxRefusesEdits();

private:
    QAccessibleEditableTextInterface* Editing(const QString& box) const {
        return QAccessible::queryAccessibleInterface(Box(box))->editableTextInterface();
    }
};

void EditableTextTest::init() {
    form_ = std::make_unique<Form1>();
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
}

void EditableTextTest::cleanup() { form_.reset(); }

void EditableTextTest::rangeToEdit_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<int>("length");
    QTest::addColumn<std::optional<TextRange>>("range");
    using R = std::optional<TextRange>;
    QTest::newRow("within the text") << 1 << 3 << 5 << R(TextRange{1, 3});
    QTest::newRow("the whole text") << 0 << 5 << 5 << R(TextRange{0, 5});
    QTest::newRow("end -1 is the end") << 2 << -1 << 5 << R(TextRange{2, 5});
    QTest::newRow("start -1 is clamped") << -1 << 2 << 5 << R(TextRange{0, 2});
    QTest::newRow("lowest start") << kLow << 2 << 5 << R(TextRange{0, 2});
    QTest::newRow("highest end") << 1 << kHigh << 5 << R(TextRange{1, 5});
    QTest::newRow("lowest end: nothing") << 0 << kLow << 5 << R(TextRange{0, 0});
    QTest::newRow("extremes in order") << kLow << kHigh << 5 << R(TextRange{0, 5});
    QTest::newRow("start past the end, to the end") << 9 << -1 << 5 << R(TextRange{5, 5});
    QTest::newRow("empty text") << 0 << -1 << 0 << R(TextRange{0, 0});
    QTest::newRow("reversed") << 3 << 1 << 5 << R();
    QTest::newRow("reversed extremes") << kHigh << kLow << 5 << R();
    QTest::newRow("lowest end after a start") << 1 << kLow << 5 << R();
}

void EditableTextTest::rangeToEdit() {
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(int, length);
    QFETCH(std::optional<TextRange>, range);
    const auto got = RangeToEdit(start, end, length);
    QCOMPARE(got.has_value(), range.has_value());
    if (range) {
        QCOMPARE(got->start, range->start);
        QCOMPARE(got->end, range->end);
    }
}

void EditableTextTest::insertionPoint_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("point");
    QTest::newRow("within") << 3 << 5 << 3;
    QTest::newRow("at the end") << 5 << 5 << 5;
    QTest::newRow("-1") << -1 << 5 << 0;
    QTest::newRow("lowest") << kLow << 5 << 0;
    QTest::newRow("highest") << kHigh << 5 << 5;
    QTest::newRow("empty text") << 7 << 0 << 0;
}

void EditableTextTest::insertionPoint() {
    QFETCH(int, position);
    QFETCH(int, length);
    QFETCH(int, point);
    QCOMPARE(InsertionPoint(position, length), point);
}

void EditableTextTest::firstCharacters_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("first");
    QTest::newRow("some") << "abc" << 2 << "ab";
    QTest::newRow("none") << "abc" << 0 << "";
    QTest::newRow("negative: all") << "abc" << -1 << "abc";
    QTest::newRow("too many: all") << "abc" << kHigh << "abc";
    QTest::newRow("a pair of surrogates is one")
        << QString::fromUtf8("\xF0\x9F\x98\x80z") << 1 << QString::fromUtf8("\xF0\x9F\x98\x80");
    QTest::newRow("after a pair") << QString::fromUtf8("a\xF0\x9F\x98\x80z") << 2
                                  << QString::fromUtf8("a\xF0\x9F\x98\x80");
    QTest::newRow("empty") << "" << 3 << "";
}

void EditableTextTest::firstCharacters() {
    QFETCH(QString, text);
    QFETCH(int, count);
    QFETCH(QString, first);
    QCOMPARE(FirstCharacters(text, count), first);
}

void EditableTextTest::characterOffsets_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("index");                                // into the text, in UTF-16 units
    QTest::addColumn<int>("offset");                               // in characters
    QTest::addColumn<int>("back");                                 // the index of the character at the offset
    const QString pair = QString::fromUtf8("a\xF0\x9F\x98\x80z");  // a, a character beyond 16 bits, z
    QTest::newRow("16-bit characters") << "abc" << 2 << 2 << 2;
    QTest::newRow("the end") << "abc" << 3 << 3 << 3;
    QTest::newRow("before a pair") << pair << 1 << 1 << 1;
    QTest::newRow("within a pair: it counts") << pair << 2 << 2 << 3;
    QTest::newRow("after a pair") << pair << 3 << 2 << 3;
    QTest::newRow("the end, after a pair") << pair << 4 << 3 << 4;
    QTest::newRow("past the end") << pair << 9 << 3 << 4;
    QTest::newRow("before the start") << pair << -1 << 0 << 0;
    QTest::newRow("a lone surrogate is one") << QString(QChar(0xD83D)) + "z" << 1 << 1 << 1;
    QTest::newRow("empty") << "" << 0 << 0 << 0;
}

void EditableTextTest::characterOffsets() {
    QFETCH(QString, text);
    QFETCH(int, index);
    QFETCH(int, offset);
    QFETCH(int, back);
    QCOMPARE(CharacterOffset(text, index), offset);
    QCOMPARE(Utf16Index(text, offset), back);
}

void EditableTextTest::editsGoThroughTheBox_data() {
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

void EditableTextTest::editsGoThroughTheBox() {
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

void EditableTextTest::aCalculationReadsWhatWasPutThere() {
    Editing("Y1_txt")->replaceText(0, -1, "2");
    Editing("Y2_txt")->deleteText(0, -1);
    Editing("Y2_txt")->insertText(0, "1");
    Find<QPushButton>("Delta")->click();
    QCOMPARE(Box("delta1_txt")->text(), "5.000");
    QCOMPARE(Box("delta2_txt")->text(), "2.500");
    QCOMPARE(Box("delta3_txt")->text(), "5.000");
}

void EditableTextTest::anEditDropsTheNote() {
    Find<QPushButton>("Delta")->click();
    QVERIFY(!Box("Y1_txt")->toolTip().isEmpty());
    Editing("Y1_txt")->insertText(kHigh, "0");
    QCOMPARE(Box("Y1_txt")->toolTip(), "");
    QVERIFY(!Box("Y2_txt")->toolTip().isEmpty());
}

void EditableTextTest::anEditOfNothingKeepsTheNote() {
    Find<QPushButton>("Delta")->click();
    const QString note = Box("Y1_txt")->toolTip();
    Editing("Y1_txt")->insertText(2, "");
    Editing("Y1_txt")->deleteText(3, 3);
    QCOMPARE(Box("Y1_txt")->toolTip(), note);
}

void EditableTextTest::anEditedUnitRenamesTheValueBox() {
    Editing("Text4")->replaceText(0, -1, "kOhm");
    QCOMPARE(Box("Y1_txt")->accessibleName(), "Y 1 in kOhm, arm from terminal 1 to the centre");
}

void EditableTextTest::aReadOnlyBoxRefusesEdits() {
    QLineEdit* box = Box("Y1_txt");
    box->setReadOnly(true);
    QSignalSpy edited(box, &QLineEdit::textEdited);
    BoxEditing editing(box);
    QVERIFY(!editing.Insert(0, "9"));
    QVERIFY(!editing.Replace(0, -1, "9"));
    QCOMPARE(box->text(), "1.000");
    QCOMPARE(edited.count(), 0);
}

QTEST_MAIN(EditableTextTest)
#include "editable_text_test.moc"
