#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <limits>
#include <optional>

#include "editable_text.h"

Q_DECLARE_METATYPE(std::optional<TextRange>)

namespace {

constexpr int kLow = std::numeric_limits<int>::min();
constexpr int kHigh = std::numeric_limits<int>::max();

}  // namespace

// The ranges and places that an edit by assistive technology asks for, offsets in characters,
// and a box that takes no edit.
class EditableTextTest : public QObject {
    Q_OBJECT

private slots:
    void rangeToEdit_data();
    void rangeToEdit();
    void insertionPoint_data();
    void insertionPoint();
    void firstCharacters_data();
    void firstCharacters();
    void characterOffsets_data();
    void characterOffsets();
    void aReadOnlyBoxRefusesEdits();
};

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

void EditableTextTest::aReadOnlyBoxRefusesEdits() {
    QLineEdit box("1.000");
    box.setReadOnly(true);
    QSignalSpy edited(&box, &QLineEdit::textEdited);
    BoxEditing editing(&box);
    QVERIFY(!editing.Insert(0, "9"));
    QVERIFY(!editing.Replace(0, -1, "9"));
    QCOMPARE(box.text(), "1.000");
    QCOMPARE(edited.count(), 0);
}

QTEST_MAIN(EditableTextTest)
#include "editable_text_test.moc"
