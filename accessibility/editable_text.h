#pragma once

// Edits of a text box by assistive technology (voice control, dictation, testing tools). Each
// goes through the box as the keyboard's would: the range is selected and the new text put in
// its place, so the box emits textEdited and the window follows as after typing.

#include <QAccessible>
#include <QString>

#include <optional>

class QLineEdit;

/// The offset of a UTF-16 index into a text in characters, a character being a code point: a
/// pair of surrogates is one character, any other unit one. It is the number of characters that
/// begin before the index. An index before the start or past the end counts as the start or the end.
[[nodiscard]] int CharacterOffset(const QString& text, qsizetype index);

/// The UTF-16 index at which the character at the offset begins, never inside a pair of
/// surrogates: the index of the end for an offset at or past the end, 0 for one before the start.
/// Offsets seen by screen readers count characters; QString and the box count UTF-16 units.
[[nodiscard]] qsizetype Utf16Index(const QString& text, int offset);

/// A range of a text, from start up to but not including end, in characters.
struct TextRange {
    int start = 0;
    int end = 0;
    bool operator==(const TextRange&) const = default;
};

/// The range of a text of the given length that an edit asking for start to end means: an end
/// of -1 stands for the end of the text, as everywhere in AT-SPI; any other offset is clamped
/// to the text. Nothing when the start then lies after the end.
[[nodiscard]] std::optional<TextRange> RangeToEdit(int start, int end, int length);

/// Where an insertion asked for at the given position goes in a text of the given length: the
/// position clamped to the text.
[[nodiscard]] int InsertionPoint(int position, int length);

/// The first count characters of a text, a pair of surrogates staying whole; all of it for a
/// negative count or one past its end.
[[nodiscard]] QString FirstCharacters(const QString& text, int count);

/// The editable-text interface of a text box.
class BoxEditing : public QAccessibleEditableTextInterface {
public:
    explicit BoxEditing(QLineEdit* box) : box_(box) {}

    void deleteText(int start, int end) override { Replace(start, end, {}); }
    void insertText(int offset, const QString& text) override { Insert(offset, text); }
    void replaceText(int start, int end, const QString& text) override { Replace(start, end, text); }

    /// Puts the text in place of the range (see RangeToEdit, in characters) through the box, as a user
    /// selecting it and typing; false, with the box unchanged, for a read-only box or a range
    /// that makes no sense. An edit that would change nothing is accepted and does nothing.
    bool Replace(int start, int end, const QString& text);
    /// Puts the text in at the position (see InsertionPoint, in characters) through the box, as a user
    /// pasting it there; false, with the box unchanged, for a read-only box.
    bool Insert(int position, const QString& text);

private:
    bool Put(TextRange range, const QString& text);

    QLineEdit* box_;
};
