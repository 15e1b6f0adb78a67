#include "text_pieces.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <vector>

#include "editable_text.h"

namespace {

// The indexes at which the pieces of a unit begin, then the text's end: every piece runs from
// one to the next. A character is a code point, so that a pair of surrogates stays whole; a
// word runs from the start of one word to the start of the next, with the blanks between; a
// box has one line, one sentence and one paragraph.
std::vector<int> PieceStarts(const QString& text, QAccessible::TextBoundaryType unit) {
    const int length = static_cast<int>(text.size());
    std::vector<int> starts{0};
    if (unit == QAccessible::CharBoundary) {
        for (int k = 1; k < length; ++k) {
            if (!(text[k].isLowSurrogate() && text[k - 1].isHighSurrogate())) starts.push_back(k);
        }
    } else if (unit == QAccessible::WordBoundary) {
        QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
        while (finder.toNextBoundary() != -1 && finder.position() < length) {
            if (finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem) starts.push_back(finder.position());
        }
    }
    if (length > 0) starts.push_back(length);
    return starts;
}

// The index of the piece that holds the offset, counting the empty place at the end of the
// text as one past the last piece for characters. For the longer units an offset at the end
// stands for the last piece, which a reader at the end of a box means. The offsets asked for
// and answered count characters; the starts are indexes into the text.
struct Pieces {
    std::vector<int> starts;
    int index;

    Pieces(const QString& text, int offset, QAccessible::TextBoundaryType unit) : starts(PieceStarts(text, unit)) {
        const int count = static_cast<int>(starts.size()) - 1;
        const int length = static_cast<int>(text.size());
        int at = static_cast<int>(Utf16Index(text, offset));
        if (at == length && unit != QAccessible::CharBoundary) at = std::max(0, length - 1);
        index = static_cast<int>(std::upper_bound(starts.begin(), starts.end(), at) - starts.begin()) - 1;
        index = std::clamp(index, 0, count);
    }

    TextPiece Piece(const QString& text, int k) const {
        const int count = static_cast<int>(starts.size()) - 1;
        if (k < 0) return {};
        if (k >= count) {
            const int end = CharacterOffset(text, starts.back());
            return {{}, end, end};
        }
        return {text.mid(starts[k], starts[k + 1] - starts[k]), CharacterOffset(text, starts[k]),
                CharacterOffset(text, starts[k + 1])};
    }
};

}  // namespace

TextPiece PieceAt(const QString& text, int offset, QAccessible::TextBoundaryType unit) {
    const Pieces pieces(text, offset, unit);
    return pieces.Piece(text, pieces.index);
}

TextPiece PieceBefore(const QString& text, int offset, QAccessible::TextBoundaryType unit) {
    const Pieces pieces(text, offset, unit);
    if (pieces.index == 0) return {};
    return pieces.Piece(text, pieces.index - 1);
}

TextPiece PieceAfter(const QString& text, int offset, QAccessible::TextBoundaryType unit) {
    const Pieces pieces(text, offset, unit);
    return pieces.Piece(text, pieces.index + 1);
}
