#include "editable_text.h"

#include <QLineEdit>

#include <algorithm>

std::optional<TextRange> RangeToEdit(int start, int end, int length) {
    if (end == -1) end = length;
    start = std::clamp(start, 0, length);
    end = std::clamp(end, 0, length);
    if (start > end) return std::nullopt;
    return TextRange{start, end};
}

int InsertionPoint(int position, int length) { return std::clamp(position, 0, length); }

QString FirstCharacters(const QString& text, int count) {
    if (count < 0) return text;
    qsizetype end = 0;
    for (int k = 0; k < count && end < text.size(); ++k) {
        const bool pair = text[end].isHighSurrogate() && end + 1 < text.size() && text[end + 1].isLowSurrogate();
        end += pair ? 2 : 1;
    }
    return text.left(end);
}

bool BoxEditing::Replace(int start, int end, const QString& text) {
    const auto range = RangeToEdit(start, end, static_cast<int>(box_->text().size()));
    return range && Put(*range, text);
}

bool BoxEditing::Insert(int position, const QString& text) {
    const int at = InsertionPoint(position, static_cast<int>(box_->text().size()));
    return Put({at, at}, text);
}

bool BoxEditing::Put(TextRange range, const QString& text) {
    if (box_->isReadOnly()) return false;
    // The box would report an edit even of nothing by nothing, and the window would drop the
    // box's note for it.
    if (range.start == range.end && text.isEmpty()) return true;
    // Selected, then replaced by the new text: the box keeps it in its undo history, holds it
    // to its maximum length and emits textEdited, as for text typed over a selection.
    box_->setSelection(range.start, range.end - range.start);
    box_->insert(text);
    return true;
}
