#include "text_box.h"

#include <QAccessibleWidget>
#include <QLineEdit>

#include <algorithm>

#include "editable_text.h"
#include "line_edit_geometry.h"
#include "text_pieces.h"

namespace {

/// A text box as a screen reader reads it: its whole text by any unit at any offset, with
/// attribute runs that cover it.
class TextBoxAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit TextBoxAccessible(QLineEdit* box) : QAccessibleWidget(box, QAccessible::EditableText), editing_(box) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(&editing_);
        return QAccessibleWidget::interface_cast(type);
    }

    // A new value set by assistive technology (UI Automation's value pattern) is an edit too.
    void setText(QAccessible::Text kind, const QString& text) override {
        if (kind == QAccessible::Value) {
            editing_.Replace(0, -1, text);
        } else {
            QAccessibleWidget::setText(kind, text);
        }
    }

    QString text(QAccessible::Text kind) const override {
        switch (kind) {
        case QAccessible::Value: return Box()->text();
        default: return QAccessibleWidget::text(kind);
        }
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = !Box()->isReadOnly();
        state.readOnly = Box()->isReadOnly();
        state.selectableText = true;
        state.multiLine = false;
        return state;
    }

    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        if (index != 0 || !Box()->hasSelectedText()) return;
        const QString text = Box()->text();
        const int first = Box()->selectionStart();
        *start = CharacterOffset(text, first);
        *end = CharacterOffset(text, first + Box()->selectedText().size());
    }
    int selectionCount() const override { return Box()->hasSelectedText() ? 1 : 0; }
    // A box has one selection: a second is refused, as a GTK entry refuses it.
    void addSelection(int start, int end) override {
        if (!Box()->hasSelectedText()) setSelection(0, start, end);
    }
    void removeSelection(int index) override {
        if (index == 0) Box()->deselect();
    }
    void setSelection(int index, int start, int end) override {
        if (index != 0) return;
        const QString text = Box()->text();
        const int first = Index(text, start);
        Box()->setSelection(first, Index(text, end) - first);
    }

    int cursorPosition() const override { return CharacterOffset(Box()->text(), Box()->cursorPosition()); }
    void setCursorPosition(int position) override { Box()->setCursorPosition(Index(Box()->text(), position)); }

    QString text(int start, int end) const override {
        const QString text = Box()->text();
        const int first = Index(text, start);
        const int last = end < 0 ? static_cast<int>(text.size()) : Index(text, end);
        return first < last ? text.mid(first, last - first) : QString();
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType unit, int* start, int* end) const override {
        return Answer(PieceAt(Box()->text(), offset, unit), start, end);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType unit, int* start, int* end) const override {
        return Answer(PieceBefore(Box()->text(), offset, unit), start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType unit, int* start, int* end) const override {
        return Answer(PieceAfter(Box()->text(), offset, unit), start, end);
    }
    int characterCount() const override { return CharacterOffset(Box()->text(), Box()->text().size()); }

    QRect characterRect(int offset) const override {
        const QString text = Box()->text();
        if (offset < 0 || offset >= characterCount()) return {};
        const QRect area = LineEditTextRect(*Box());
        const int start = TextLeft();
        const int left = Place(text, Index(text, offset), start);
        const int right = std::max(left, Place(text, Index(text, offset + 1), start));
        const QRect local(left, area.top(), right - left, area.height());
        return QRect(Box()->mapToGlobal(local.topLeft()), local.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        const QString text = Box()->text();
        const QPoint local = Box()->mapFromGlobal(point);
        if (!LineEditTextRect(*Box()).contains(local)) return -1;
        // Each character where characterRect puts it, from its place up to the next one's. The
        // walk stops at the point, which lies within the box.
        const int start = TextLeft();
        int left = start;
        for (int offset = 0, k = 0; k < text.size() && left <= local.x(); ++offset) {
            const int next = k + Index(text.mid(k, 2), 1);  // past the character at k
            const int right = Place(text, next, start);
            if (local.x() < right) return offset;
            left = right;
            k = next;
        }
        return -1;
    }
    void scrollToSubstring(int start, int /*end*/) override { setCursorPosition(start); }
    QString attributes(int offset, int* start, int* end) const override {
        // The whole text has the box's font and colours: one run, without attributes.
        const int count = characterCount();
        const bool inside = offset >= 0 && offset < count;
        *start = inside ? 0 : count;
        *end = count;
        return {};
    }

private:
    QLineEdit* Box() const { return static_cast<QLineEdit*>(widget()); }
    BoxEditing editing_;
    // Where the character at an offset begins in the box's text: every offset a screen reader
    // gives counts characters, and one outside the text stands for its nearer end.
    static int Index(const QString& text, int offset) { return static_cast<int>(Utf16Index(text, offset)); }

    static QString Answer(const TextPiece& piece, int* start, int* end) {
        *start = piece.start;
        *end = piece.end;
        return piece.text;
    }

    // Where the character at the index of the box's text begins, which is where the one before
    // it ends, for a text that begins at start: after the whole text before it, for a text in
    // two fonts is narrower than its characters one by one.
    int Place(const QString& text, int index, int start) const {
        return start + Box()->fontMetrics().horizontalAdvance(text.left(index));
    }

    // Where the box's text begins, as Qt's line edit places it. A text fits when it and the
    // pixel the line edit keeps after it for the cursor fit the text area; the spare pixels then
    // go to the right of a left-aligned text, half to each side of a centred one with the odd
    // one at the right, and all but one to the left of a right-aligned one. A text too long for
    // the box starts at its left, where the window scrolls every result it writes to.
    int TextLeft() const {
        const QRect area = LineEditTextRect(*Box());
        const int spare = area.width() - (Box()->fontMetrics().horizontalAdvance(Box()->text()) + 1);
        if (spare < 0) return area.left();
        const Qt::Alignment alignment = Box()->alignment();
        if (alignment & Qt::AlignRight) return area.left() + spare - 1;
        if (alignment & Qt::AlignHCenter) return area.left() + spare / 2;
        return area.left();
    }
};

}  // namespace

QAccessibleInterface* NewTextBoxInterface(QLineEdit* box) { return new TextBoxAccessible(box); }
