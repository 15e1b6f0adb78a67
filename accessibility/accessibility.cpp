#include "accessibility.h"

#include <QAccessibleWidget>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTextBoundaryFinder>
#include <QWidget>

#include <algorithm>
#include <vector>

#include "atspi_guard.h"
#include "editable_text.h"
#include "qt_differences.h"
#include "text_area.h"

namespace {

#if !DELTAY_QT_ANNOUNCES
constexpr auto kNoticeName = "Notice";
// The window's notice, once the first announcement has made it.
QPointer<QWidget> notice_widget;
#endif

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
    void addSelection(int start, int end) override { setSelection(0, start, end); }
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
        const int first = Index(text, offset);
        const QFontMetrics metrics = Box()->fontMetrics();
        const QRect area = TextArea(*Box());
        const int left = TextLeft() + metrics.horizontalAdvance(text.left(first));
        const int width = metrics.horizontalAdvance(text.mid(first, Index(text, offset + 1) - first));
        const QRect local(left, area.top(), width, area.height());
        return QRect(Box()->mapToGlobal(local.topLeft()), local.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        const QString text = Box()->text();
        const QPoint local = Box()->mapFromGlobal(point);
        if (!TextArea(*Box()).contains(local)) return -1;
        const QFontMetrics metrics = Box()->fontMetrics();
        // Each character where characterRect puts it, after the whole text before it: a text
        // in two fonts is narrower than its characters one by one. The walk stops at the
        // point, which lies within the box.
        int left = TextLeft();
        for (int offset = 0, k = 0; k < text.size() && left <= local.x(); ++offset) {
            const int next = k + Index(text.mid(k, 2), 1);  // past the character at k
            if (local.x() < left + metrics.horizontalAdvance(text.mid(k, next - k))) return offset;
            left = TextLeft() + metrics.horizontalAdvance(text.left(next));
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

    // Where the box's text begins: a text too long for the box starts at its left, where the
    // window scrolls every result it writes to.
    int TextLeft() const {
        const QRect area = TextArea(*Box());
        const int width = Box()->fontMetrics().horizontalAdvance(Box()->text());
        if (width >= area.width() || !(Box()->alignment() & (Qt::AlignHCenter | Qt::AlignRight))) return area.left();
        return Box()->alignment() & Qt::AlignRight ? area.right() + 1 - width
                                                   : area.left() + (area.width() - width) / 2;
    }
};

#if !DELTAY_QT_ANNOUNCES
/// The notice: a widget that nobody sees, with the role that screen readers speak when it
/// shows, and the last announcement as its name. Screen readers find it as a child of the
/// application rather than of the window: Orca 43 speaks the name of the dialog that holds a
/// notification before the notification itself.
class NoticeAccessible : public QAccessibleWidget {
public:
    explicit NoticeAccessible(QWidget* notice) : QAccessibleWidget(notice, QAccessible::Notification) {}

    QString text(QAccessible::Text kind) const override { return kind == QAccessible::Name ? message : QString(); }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(qApp); }

    // Set here rather than as the widget's accessible name: Qt's change event for a name
    // would carry no text.
    QString message;
};

QAccessibleInterface* NoticeInterface() {
    return notice_widget ? QAccessible::queryAccessibleInterface(notice_widget.data()) : nullptr;
}

/// The calculator's window, a dialog, with every child but the notice.
class WindowAccessible : public QAccessibleWidget {
public:
    explicit WindowAccessible(QWidget* window) : QAccessibleWidget(window, QAccessible::Dialog) {}

    int childCount() const override { return QAccessibleWidget::childCount() - (NoticeIndex() < 0 ? 0 : 1); }
    QAccessibleInterface* child(int index) const override {
        const int notice = NoticeIndex();
        return QAccessibleWidget::child(notice >= 0 && index >= notice ? index + 1 : index);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const int notice = NoticeIndex();
        const int index = QAccessibleWidget::indexOfChild(child);
        if (notice < 0 || index < notice) return index;
        return index == notice ? -1 : index - 1;
    }

private:
    int NoticeIndex() const {
        QAccessibleInterface* notice = NoticeInterface();
        return notice != nullptr && notice_widget->parentWidget() == widget() ? QAccessibleWidget::indexOfChild(notice)
                                                                              : -1;
    }
};

/// The application, with the notice as its last child after its windows.
class ApplicationAccessible : public QAccessibleApplication {
public:
    int childCount() const override { return QAccessibleApplication::childCount() + (NoticeInterface() ? 1 : 0); }
    QAccessibleInterface* child(int index) const override {
        if (index == QAccessibleApplication::childCount()) return NoticeInterface();
        return QAccessibleApplication::child(index);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child != nullptr && child == NoticeInterface()) return QAccessibleApplication::childCount();
        return QAccessibleApplication::indexOfChild(child);
    }
};
#endif

#if DELTAY_QT_REPORTS_SELECTION_BEFORE_FOCUS
// The object that screen readers were last told has the focus, and the handler that was
// installed before ReportInFocusOrder, if any.
QPointer<QObject> reported_focus;
QAccessible::UpdateHandler next_handler = nullptr;

// Passes every event on but a box's change of selection or cursor while its focus changes:
// the box being left has lost the focus and is still the one screen readers were told of, the
// box being entered has it and is not yet. What the box being entered has selected comes with
// its focus event.
void ReportInFocusOrder(QAccessibleEvent* event) {
    const QAccessible::Event type = event->type();
    if (type == QAccessible::Focus) reported_focus = event->object();
    if (type == QAccessible::TextSelectionChanged || type == QAccessible::TextCaretMoved) {
        const auto* box = qobject_cast<QLineEdit*>(event->object());
        if (box != nullptr && box->hasFocus() != (reported_focus == box)) return;
    }
    if (next_handler != nullptr) {
        next_handler(event);
        return;
    }
    // Without a handler, Qt hands the event to its platform's accessibility.
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(ReportInFocusOrder);
}
#endif

QAccessibleInterface* Factory(const QString& key, QObject* object) {
#if !DELTAY_QT_ANNOUNCES
    if (object == qApp) return new ApplicationAccessible;
#endif
    if (!object->isWidgetType()) return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (auto* box = qobject_cast<QLineEdit*>(widget)) return new TextBoxAccessible(box);
    if (key == QLatin1String("QWidget")) {
        // The calculator's window is a plain widget, so that Enter and Escape press and close
        // nothing; it is a dialog all the same.
#if DELTAY_QT_ANNOUNCES
        if (widget->isWindow()) return new QAccessibleWidget(widget, QAccessible::Dialog);
#else
        if (widget->isWindow()) return new WindowAccessible(widget);
        if (widget->objectName() == QLatin1String(kNoticeName)) return new NoticeAccessible(widget);
#endif
    }
    return nullptr;
}

}  // namespace

void InstallAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
#if DELTAY_QT_REPORTS_SELECTION_BEFORE_FOCUS
        next_handler = QAccessible::installUpdateHandler(ReportInFocusOrder);
#endif
        GuardAtSpiBridge();
        return true;
    }();
    (void)installed;
}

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

void DescriptionChanged(QWidget& widget) {
#if DELTAY_QT_SENDS_DESCRIPTIONS
    QAccessibleEvent event(&widget, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
#else
    (void)widget;
#endif
}

void Announce(QWidget& window, const QString& message) {
#if DELTAY_QT_ANNOUNCES
    QAccessibleAnnouncementEvent event(&window, message);
    QAccessible::updateAccessibility(&event);
#else
    auto* notice = window.findChild<QWidget*>(kNoticeName, Qt::FindDirectChildrenOnly);
    if (notice == nullptr) {
        notice = new QWidget(&window);
        notice->setObjectName(kNoticeName);
        notice_widget = notice;
        notice->setGeometry(0, 0, 0, 0);
        notice->hide();
    }
    auto* accessible = dynamic_cast<NoticeAccessible*>(QAccessible::queryAccessibleInterface(notice));
    if (accessible == nullptr) return;
    accessible->message = message;
    notice->hide();
    notice->show();
#endif
}

void DescribeMessage(QMessageBox& box) {
#if DELTAY_QT_DESCRIBES_MESSAGES
    box.setAccessibleDescription(box.text() + ' ' + box.informativeText());
#else
    (void)box;
#endif
}
