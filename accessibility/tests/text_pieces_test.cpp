#include <QAccessible>
#include <QTest>

#include "text_pieces.h"

Q_DECLARE_METATYPE(QAccessible::TextBoundaryType)

namespace {

using Unit = QAccessible::TextBoundaryType;

}  // namespace

// The pieces of text that a screen reader asks for by unit.
class TextPiecesTest : public QObject {
    Q_OBJECT

private slots:
    void pieces_data();
    void pieces();
};

void TextPiecesTest::pieces_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("offset");
    QTest::addColumn<Unit>("unit");
    QTest::addColumn<QStringList>("at_before_after");  // each piece as "text@start-end"
    // clang-format off
    const struct { const char* name; const char* text; int offset; Unit unit; QStringList pieces; } rows[] = {
        {"char in the middle", "3.000", 2, QAccessible::CharBoundary, {"0@2-3", ".@1-2", "0@3-4"}},
        {"char at the start", "3.000", 0, QAccessible::CharBoundary, {"3@0-1", "@0-0", ".@1-2"}},
        {"char at the last", "3.000", 4, QAccessible::CharBoundary, {"0@4-5", "0@3-4", "@5-5"}},
        {"char at the end", "3.000", 5, QAccessible::CharBoundary, {"@5-5", "0@4-5", "@5-5"}},
        {"char before the start", "3.000", -1, QAccessible::CharBoundary, {"3@0-1", "@0-0", ".@1-2"}},
        {"char past the end", "3.000", 9, QAccessible::CharBoundary, {"@5-5", "0@4-5", "@5-5"}},
        {"one char", "2", 0, QAccessible::CharBoundary, {"2@0-1", "@0-0", "@1-1"}},
        {"a surrogate pair stays whole", "a\U0001F600b", 1, QAccessible::CharBoundary,
         {"\U0001F600@1-2", "a@0-1", "b@2-3"}},
        {"char after a pair", "a\U0001F600b", 2, QAccessible::CharBoundary, {"b@2-3", "\U0001F600@1-2", "@3-3"}},
        {"char at the end, after pairs", "\U0001F600\U0001D707", 2, QAccessible::CharBoundary,
         {"@2-2", "\U0001D707@1-2", "@2-2"}},
        {"word after a pair", "\U0001D707F 2.2 nH", 3, QAccessible::WordBoundary,
         {"2.2 @3-7", "\U0001D707F @0-3", "nH@7-9"}},
        {"word of pairs at the end", "2 \U0001D707\U0001D707", 4, QAccessible::WordBoundary,
         {"\U0001D707\U0001D707@2-4", "2 @0-2", "@4-4"}},
        {"line past the end, after a pair", "\U0001F600 m", 4, QAccessible::LineBoundary,
         {"\U0001F600 m@0-3", "@0-0", "@3-3"}},
        {"word holds its blanks", "2.5 k Ohm", 1, QAccessible::WordBoundary, {"2.5 @0-4", "@0-0", "k @4-6"}},
        {"word in the blanks", "2.5 k Ohm", 3, QAccessible::WordBoundary, {"2.5 @0-4", "@0-0", "k @4-6"}},
        {"last word", "2.5 k Ohm", 7, QAccessible::WordBoundary, {"Ohm@6-9", "k @4-6", "@9-9"}},
        {"word at the end", "2.5 k Ohm", 9, QAccessible::WordBoundary, {"Ohm@6-9", "k @4-6", "@9-9"}},
        {"word before the start", "Ohms", -1, QAccessible::WordBoundary, {"Ohms@0-4", "@0-0", "@4-4"}},
        {"word past the end", "Ohms", 40, QAccessible::WordBoundary, {"Ohms@0-4", "@0-0", "@4-4"}},
        {"leading blanks", "  nH", 0, QAccessible::WordBoundary, {"  @0-2", "@0-0", "nH@2-4"}},
        {"a number is one word", "-12.5e3", 3, QAccessible::WordBoundary, {"12.5e3@1-7", "-@0-1", "@7-7"}},
        {"line at the end", "3.000", 5, QAccessible::LineBoundary, {"3.000@0-5", "@0-0", "@5-5"}},
        {"line before the start", "3.000", -1, QAccessible::LineBoundary, {"3.000@0-5", "@0-0", "@5-5"}},
        {"sentence at the end", "1.000", 5, QAccessible::SentenceBoundary, {"1.000@0-5", "@0-0", "@5-5"}},
        {"paragraph", "pF", 1, QAccessible::ParagraphBoundary, {"pF@0-2", "@0-0", "@2-2"}},
        {"whole text", "Ohms", 2, QAccessible::NoBoundary, {"Ohms@0-4", "@0-0", "@4-4"}},
        {"empty text, char", "", 0, QAccessible::CharBoundary, {"@0-0", "@0-0", "@0-0"}},
        {"empty text, word at -1", "", -1, QAccessible::WordBoundary, {"@0-0", "@0-0", "@0-0"}},
        {"empty text, line past the end", "", 3, QAccessible::LineBoundary, {"@0-0", "@0-0", "@0-0"}},
    };
    // clang-format on
    for (const auto& r : rows) QTest::newRow(r.name) << QString(r.text) << r.offset << r.unit << r.pieces;
}

void TextPiecesTest::pieces() {
    QFETCH(QString, text);
    QFETCH(int, offset);
    QFETCH(Unit, unit);
    QFETCH(QStringList, at_before_after);
    const auto show = [](const TextPiece& p) { return QString("%1@%2-%3").arg(p.text).arg(p.start).arg(p.end); };
    QCOMPARE(show(PieceAt(text, offset, unit)), at_before_after[0]);
    QCOMPARE(show(PieceBefore(text, offset, unit)), at_before_after[1]);
    QCOMPARE(show(PieceAfter(text, offset, unit)), at_before_after[2]);
}

QTEST_APPLESS_MAIN(TextPiecesTest)
#include "text_pieces_test.moc"
