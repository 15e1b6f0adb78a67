#include <QClipboard>
#include <QCoreApplication>
#include <QDBusError>
#include <QGuiApplication>
#include <QRect>

#include <algorithm>
#include <limits>
#include <string_view>

#include "atspi_calls.h"
#include "editable_text.h"

namespace {

// AT-SPI's coordinate types and text clip types.
constexpr uint kScreen = 0;
constexpr uint kWindow = 1;
constexpr uint kParent = 2;
constexpr uint kClipMin = 1;
constexpr uint kClipMax = 2;
constexpr uint kClipBoth = 3;

// Where the coordinates of a coordinate type start, on the screen: at its top left, at the
// top left of the object's window, or at that of its parent. Nothing for another type.
std::optional<QPoint> Origin(QAccessibleInterface* target, uint type) {
    const auto below_application = [](QAccessibleInterface* object) {
        return object != nullptr && object->role() != QAccessible::Application;
    };
    switch (type) {
    case kScreen: return QPoint();
    case kWindow: {
        QAccessibleInterface* window = target;
        while (below_application(window->parent())) window = window->parent();
        return window->role() == QAccessible::Application ? QPoint() : window->rect().topLeft();
    }
    case kParent: {
        QAccessibleInterface* parent = target->parent();
        return below_application(parent) ? parent->rect().topLeft() : QPoint();
    }
    default: return std::nullopt;
    }
}

QList<QVariant> Extents(const QRect& rect, QPoint origin) {
    // What Qt answers for a range without characters.
    if (rect.isNull()) return {-1, -1, 0, 0};
    const QRect moved = rect.translated(-origin);
    return {moved.x(), moved.y(), moved.width(), moved.height()};
}

// The first offset below count at which a condition holds that, along the text, first does not
// hold and then does; count when it never holds. The search gallops from the start, where a box
// shows its text, so that it asks about few offsets for a rectangle over the box, however long
// the text.
template <class Condition>
int FirstWhere(int count, Condition holds) {
    int low = 0;  // the condition fails at every offset below
    int high = 0;
    qint64 step = 1;
    while (high < count && !holds(high)) {
        low = high + 1;
        high = int(std::min<qint64>(count, high + step));
        step *= 2;
    }
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (holds(middle)) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    return low;
}

// Properties, asked for one by one. Qt's adaptor takes the application's id without ever
// answering: the id is kept in the check's memory.

bool IsApplicationId(const AtSpiProperty& property, const QString& path) {
    return property.interface == std::string_view("Application") && property.name == std::string_view("Id") &&
           path == QLatin1String(kRoot);
}

// The editable-text calls, answered here for every object: Qt's adaptor would resize an
// inserted text to any length asked for, and replace the text of an object that has no
// editable text over a range it never checks. Each answers whether it made the edit.

struct EditableText {
    QAccessibleEditableTextInterface* editing;
    QAccessibleTextInterface* text;
    int length;
    bool read_only;
};

template <AtSpiVerdict (*edit)(const EditableText&, const AtSpiCall&)>
AtSpiVerdict OnEditableText(const AtSpiRequest& request) {
    QAccessibleEditableTextInterface* editing = request.target->editableTextInterface();
    QAccessibleTextInterface* text = request.target->textInterface();
    if (editing == nullptr || text == nullptr)
        return AtSpiRefusal{QDBusError::UnknownInterface, "This object has no editable text."};
    const bool read_only = request.target->state().readOnly;
    return edit({editing, text, text->characterCount(), read_only}, request.call);
}

AtSpiVerdict Done(bool done) { return AtSpiReply{{done}}; }

QString ClipboardText() {
#if QT_CONFIG(clipboard)
    return QGuiApplication::clipboard()->text();
#else
    return {};
#endif
}

void CopyToClipboard(const QString& text) {
#if QT_CONFIG(clipboard)
    QGuiApplication::clipboard()->setText(text);
#else
    (void)text;
#endif
}

AtSpiVerdict SetTextContents(const EditableText& object, const AtSpiCall& call) {
    const auto [text] = Read<QString>(call);
    if (!object.read_only) object.editing->replaceText(0, object.length, text);
    return Done(!object.read_only);
}

AtSpiVerdict InsertText(const EditableText& object, const AtSpiCall& call) {
    const auto [position, text, count] = Read<int, QString, int>(call);
    if (!object.read_only)
        object.editing->insertText(InsertionPoint(position, object.length), FirstCharacters(text, count));
    return Done(!object.read_only);
}

AtSpiVerdict PasteText(const EditableText& object, const AtSpiCall& call) {
    const auto [position] = Read<int>(call);
    if (!object.read_only) object.editing->insertText(InsertionPoint(position, object.length), ClipboardText());
    return Done(!object.read_only);
}

AtSpiVerdict CopyText(const EditableText& object, const AtSpiCall& call) {
    const auto [start, end] = Read<int, int>(call);
    const auto range = RangeToEdit(start, end, object.length);
    if (range) CopyToClipboard(object.text->text(range->start, range->end));
    return Done(range.has_value());
}

AtSpiVerdict CutText(const EditableText& object, const AtSpiCall& call) {
    const auto [start, end] = Read<int, int>(call);
    const auto range = RangeToEdit(start, end, object.length);
    const bool done = range && !object.read_only;
    if (done) {
        CopyToClipboard(object.text->text(range->start, range->end));
        object.editing->deleteText(range->start, range->end);
    }
    return Done(done);
}

AtSpiVerdict DeleteText(const EditableText& object, const AtSpiCall& call) {
    const auto [start, end] = Read<int, int>(call);
    const auto range = RangeToEdit(start, end, object.length);
    const bool done = range && !object.read_only;
    if (done) object.editing->deleteText(range->start, range->end);
    return Done(done);
}

// Where text is on the screen, answered here for every object: Qt's adaptor asks for the
// rectangle of each offset of a range however long, cannot encode its answer of bounded
// ranges, and places text wrongly on some Qt (docs/ACCESSIBILITY.md, "By release"). A box holds one line of text that
// runs from left to right, so its first and last character bound every range. Each call names a coordinate type; one
// that AT-SPI lacks is refused.

struct PlacedText {
    QAccessibleInterface* object;
    QAccessibleTextInterface* text;
};

template <AtSpiVerdict (*answer)(const PlacedText&, const AtSpiCall&)>
AtSpiVerdict OnText(const AtSpiRequest& request) {
    QAccessibleTextInterface* text = request.target->textInterface();
    if (text == nullptr) return AtSpiRefusal{QDBusError::UnknownInterface, "This object has no text."};
    return answer({request.target, text}, request.call);
}

AtSpiRefusal NoSuchCoordinateType() { return {QDBusError::InvalidArgs, "No such coordinate type."}; }

// The character at an offset, as its code point: Qt's adaptor writes the first byte of the
// character's local 8-bit form instead, which for any character beyond ASCII is not the
// character. An offset outside the text has 0, as AT-SPI says.
AtSpiVerdict CharacterAtOffset(const PlacedText& object, const AtSpiCall& call) {
    const auto [offset] = Read<int>(call);
    if (offset < 0 || offset >= object.text->characterCount()) return AtSpiReply{{0}};
    int start = 0;
    int end = 0;
    const QList<uint> character = object.text->textAtOffset(offset, QAccessible::CharBoundary, &start, &end).toUcs4();
    return AtSpiReply{{character.isEmpty() ? 0 : static_cast<int>(character.first())}};
}

AtSpiVerdict CharacterExtents(const PlacedText& object, const AtSpiCall& call) {
    const auto [offset, type] = Read<int, uint>(call);
    const auto origin = Origin(object.object, type);
    if (!origin) return NoSuchCoordinateType();
    return AtSpiReply{Extents(object.text->characterRect(offset), *origin)};
}

AtSpiVerdict RangeExtents(const PlacedText& object, const AtSpiCall& call) {
    auto [start, end, type] = Read<int, int, uint>(call);
    const auto origin = Origin(object.object, type);
    if (!origin) return NoSuchCoordinateType();
    const int count = object.text->characterCount();
    if (end == -1) end = count;
    start = std::clamp(start, 0, count);
    end = std::clamp(end, 0, count);
    const QRect rect = start < end ? object.text->characterRect(start) | object.text->characterRect(end - 1) : QRect();
    return AtSpiReply{Extents(rect, *origin)};
}

AtSpiVerdict OffsetAtPoint(const PlacedText& object, const AtSpiCall& call) {
    const auto [x, y, type] = Read<int, int, uint>(call);
    const auto origin = Origin(object.object, type);
    if (!origin) return NoSuchCoordinateType();
    const qint64 screen_x = x + qint64(origin->x());
    const qint64 screen_y = y + qint64(origin->y());
    constexpr qint64 low = std::numeric_limits<int>::min();
    constexpr qint64 high = std::numeric_limits<int>::max();
    const bool on_screen = screen_x >= low && screen_x <= high && screen_y >= low && screen_y <= high;
    return AtSpiReply{{on_screen ? object.text->offsetAtPoint(QPoint(int(screen_x), int(screen_y))) : -1}};
}

// The characters of a box's one line that lie within the rectangle from left and top up to but
// not including right and bottom, on the screen; with a clip type, not those that stick out of
// it at its minimum or maximum side.
QList<BoundedRange> CharactersWithin(QAccessibleTextInterface* text, qint64 left, qint64 top, qint64 right,
                                     qint64 bottom, uint x_clip, uint y_clip) {
    const int count = text->characterCount();
    if (count == 0 || right <= left || bottom <= top) return {};
    const QRect line = text->characterRect(0);
    const qint64 line_top = line.top();
    const qint64 line_bottom = line_top + line.height();
    const bool line_inside = line_top < bottom && line_bottom > top && (!(y_clip & kClipMin) || line_top >= top) &&
                             (!(y_clip & kClipMax) || line_bottom <= bottom);
    if (!line_inside) return {};
    const auto starts_in = [&](int k) {
        const QRect rect = text->characterRect(k);
        return x_clip & kClipMin ? rect.left() >= left : qint64(rect.left()) + rect.width() > left;
    };
    const auto ends_past = [&](int k) {
        const QRect rect = text->characterRect(k);
        return x_clip & kClipMax ? qint64(rect.left()) + rect.width() > right : rect.left() >= right;
    };
    const int first = FirstWhere(count, starts_in);
    const int end = FirstWhere(count, ends_past);
    if (first >= end) return {};
    return {{first, end, text->text(first, end), QDBusVariant(QString())}};
}

AtSpiVerdict BoundedRanges(const PlacedText& object, const AtSpiCall& call) {
    const auto [x, y, width, height, type, x_clip, y_clip] = Read<int, int, int, int, uint, uint, uint>(call);
    const auto origin = Origin(object.object, type);
    if (!origin) return NoSuchCoordinateType();
    if (x_clip > kClipBoth || y_clip > kClipBoth) return AtSpiRefusal{QDBusError::InvalidArgs, "No such clip type."};
    const qint64 left = x + qint64(origin->x());
    const qint64 top = y + qint64(origin->y());
    const QList<BoundedRange> ranges =
        CharactersWithin(object.text, left, top, left + width, top + height, x_clip, y_clip);
    return AtSpiReply{{QVariant::fromValue(ranges)}};
}

}  // namespace

namespace answer {

AtSpiVerdict GetAllProperties(const AtSpiRequest& /*request*/) {
    return AtSpiRefusal{QDBusError::NotSupported, "Ask for each property by itself."};
}

AtSpiVerdict GetProperty(const AtSpiRequest& request) {
    const auto [interface, name] = Read<QString, QString>(request.call);
    const AtSpiProperty* property = FindProperty(interface, name);
    if (property == nullptr) return AtSpiRefusal{QDBusError::UnknownProperty, "No such property."};
    if (IsApplicationId(*property, request.call.path) && request.memory.application_id)
        return AtSpiReply{{QVariant::fromValue(QDBusVariant(*request.memory.application_id))}};
    return PassToAdaptor{};
}

AtSpiVerdict SetProperty(const AtSpiRequest& request) {
    const auto [interface, name, value] = Read<QString, QString, QDBusVariant>(request.call);
    const AtSpiProperty* property = FindProperty(interface, name);
    if (property == nullptr) return AtSpiRefusal{QDBusError::UnknownProperty, "No such property."};
    if (!property->writable) return AtSpiRefusal{QDBusError::PropertyReadOnly, "The property cannot be set."};
    if (IsApplicationId(*property, request.call.path)) {
        request.memory.application_id = value.variant().toInt();
        return AtSpiReply{};
    }
    return PassToAdaptor{};
}

// Where an object is, answered here for every object, alike on every Qt
// (docs/ACCESSIBILITY.md, "By release": where an object is).

AtSpiVerdict ComponentExtents(const AtSpiRequest& request) {
    const auto [type] = Read<uint>(request.call);
    const auto origin = Origin(request.target, type);
    if (!origin) return NoSuchCoordinateType();
    return AtSpiReply{{QVariant::fromValue(request.target->rect().translated(-*origin))}};
}

AtSpiVerdict ComponentPosition(const AtSpiRequest& request) {
    const auto [type] = Read<uint>(request.call);
    const auto origin = Origin(request.target, type);
    if (!origin) return NoSuchCoordinateType();
    const QPoint position = request.target->rect().topLeft() - *origin;
    return AtSpiReply{{position.x(), position.y()}};
}

AtSpiVerdict ComponentContains(const AtSpiRequest& request) {
    const auto [x, y, type] = Read<int, int, uint>(request.call);
    const auto origin = Origin(request.target, type);
    if (!origin) return NoSuchCoordinateType();
    return AtSpiReply{{request.target->rect().translated(-*origin).contains(x, y)}};
}

// The calls of text and editable text, each after the check that its object has them.
AtSpiVerdict SetTextContents(const AtSpiRequest& request) { return OnEditableText<::SetTextContents>(request); }
AtSpiVerdict InsertText(const AtSpiRequest& request) { return OnEditableText<::InsertText>(request); }
AtSpiVerdict CopyText(const AtSpiRequest& request) { return OnEditableText<::CopyText>(request); }
AtSpiVerdict CutText(const AtSpiRequest& request) { return OnEditableText<::CutText>(request); }
AtSpiVerdict DeleteText(const AtSpiRequest& request) { return OnEditableText<::DeleteText>(request); }
AtSpiVerdict PasteText(const AtSpiRequest& request) { return OnEditableText<::PasteText>(request); }
AtSpiVerdict CharacterAtOffset(const AtSpiRequest& request) { return OnText<::CharacterAtOffset>(request); }
AtSpiVerdict CharacterExtents(const AtSpiRequest& request) { return OnText<::CharacterExtents>(request); }
AtSpiVerdict OffsetAtPoint(const AtSpiRequest& request) { return OnText<::OffsetAtPoint>(request); }
AtSpiVerdict RangeExtents(const AtSpiRequest& request) { return OnText<::RangeExtents>(request); }
AtSpiVerdict BoundedRanges(const AtSpiRequest& request) { return OnText<::BoundedRanges>(request); }

}  // namespace answer
