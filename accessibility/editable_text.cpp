#include "editable_text.h"

#include <QLineEdit>

#include <algorithm>

namespace {

// How many UTF-16 units the character beginning at the index takes.
qsizetype UnitsAt(const QString& text, qsizetype index) {
    return text[index].isHighSurrogate() && index + 1 < text.size() && text[index + 1].isLowSurrogate() ? 2 : 1;
}

}  // namespace

std::optional<TextRange> RangeToEdit(int start, int end, int length) {
    if (end == -1) end = length;
    start = std::clamp(start, 0, length);
    end = std::clamp(end, 0, length);
    if (start > end) return std::nullopt;
    return TextRange{start, end};
}

int CharacterOffset(const QString& text, qsizetype index) {
    index = std::min(index, text.size());
    int offset = 0;
    for (qsizetype k = 0; k < index; k += UnitsAt(text, k)) ++offset;
    return offset;
}

qsizetype Utf16Index(const QString& text, int offset) {
    qsizetype index = 0;
    for (int k = 0; k < offset && index < text.size(); ++k) index += UnitsAt(text, index);
    return index;
}

int InsertionPoint(int position, int length) { return std::clamp(position, 0, length); }

QString FirstCharacters(const QString& text, int count) {
    return count < 0 ? text : text.left(Utf16Index(text, count));
}

bool BoxEditing::Replace(int start, int end, const QString& text) {
    const auto range = RangeToEdit(start, end, CharacterOffset(box_->text(), box_->text().size()));
    return range && Put(*range, text);
}

bool BoxEditing::Insert(int position, const QString& text) {
    const int at = InsertionPoint(position, CharacterOffset(box_->text(), box_->text().size()));
    return Put({at, at}, text);
}

bool BoxEditing::Put(TextRange range, const QString& text) {
    if (box_->isReadOnly()) return false;
    // The box would report an edit even of nothing by nothing, and the window would drop the
    // box's note for it.
    if (range.start == range.end && text.isEmpty()) return true;
    // Selected, then replaced by the new text: the box keeps it in its undo history, holds it
    // to its maximum length and emits textEdited, as for text typed over a selection.
    const QString old = box_->text();
    const qsizetype start = Utf16Index(old, range.start);
    box_->setSelection(int(start), int(Utf16Index(old, range.end) - start));
    box_->insert(text);
    return true;
}
