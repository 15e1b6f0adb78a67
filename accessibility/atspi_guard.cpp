#include "atspi_guard.h"

#include <QAccessible>
#include <QClipboard>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVirtualObject>
#include <QGuiApplication>
#include <QPointer>
#include <QRect>

#include <algorithm>
#include <cstring>
#include <limits>
#include <string_view>
#include <tuple>
#include <utility>

#include "editable_text.h"

QDBusArgument& operator<<(QDBusArgument& argument, const BoundedRange& range) {
    argument.beginStructure();
    argument << range.start << range.end << range.content << range.data;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, BoundedRange& range) {
    argument.beginStructure();
    argument >> range.start >> range.end >> range.content >> range.data;
    argument.endStructure();
    return argument;
}

namespace {

// Qt's connection to the accessibility bus has this name, and its adaptor answers at this path
// for the application ("…/root") and for every object ("…/<id>"), in Qt 6.4 to 6.11.
constexpr auto kConnection = "a11y";
constexpr auto kAdaptorPath = "/org/a11y/atspi/accessible";
constexpr auto kRoot = "/org/a11y/atspi/accessible/root";
constexpr auto kPrefix = "org.a11y.atspi.";
constexpr auto kProperties = "org.freedesktop.DBus.Properties";

// Every property of the AT-SPI interfaces, and whether it may be set. Qt answers a property by
// the method "Get" or "Set" and its name; unchecked, a made-up property would call a method with
// the property call's arguments.
struct Property {
    const char* interface;  // after "org.a11y.atspi."
    const char* name;
    bool writable;
};
constexpr Property kPropertyList[] = {
    {"Accessible", "Name", false},
    {"Accessible", "Description", false},
    {"Accessible", "Parent", false},
    {"Accessible", "ChildCount", false},
    {"Accessible", "Locale", false},
    {"Accessible", "AccessibleId", false},
    {"Accessible", "HelpText", false},
    {"Action", "NActions", false},
    {"Application", "ToolkitName", false},
    {"Application", "Version", false},
    {"Application", "AtspiVersion", false},
    {"Application", "Id", true},
    {"Document", "CurrentPageNumber", false},
    {"Document", "PageCount", false},
    {"Hyperlink", "NAnchors", false},
    {"Hyperlink", "StartIndex", false},
    {"Hyperlink", "EndIndex", false},
    {"Image", "ImageDescription", false},
    {"Image", "ImageLocale", false},
    {"Selection", "NSelectedChildren", false},
    {"Table", "NRows", false},
    {"Table", "NColumns", false},
    {"Table", "Caption", false},
    {"Table", "Summary", false},
    {"Table", "NSelectedRows", false},
    {"Table", "NSelectedColumns", false},
    {"TableCell", "ColumnSpan", false},
    {"TableCell", "Position", false},
    {"TableCell", "RowSpan", false},
    {"TableCell", "Table", false},
    {"Text", "CharacterCount", false},
    {"Text", "CaretOffset", false},
    {"Value", "MinimumValue", false},
    {"Value", "MaximumValue", false},
    {"Value", "MinimumIncrement", false},
    {"Value", "CurrentValue", true},
    {"Value", "Text", false},
};

// AT-SPI's coordinate types and text clip types.
constexpr uint kScreen = 0;
constexpr uint kWindow = 1;
constexpr uint kParent = 2;
constexpr uint kClipMin = 1;
constexpr uint kClipMax = 2;
constexpr uint kClipBoth = 3;

// The name of an AT-SPI interface without its prefix; nothing for another interface.
QString AtSpiName(const QString& interface) {
    const QLatin1String prefix(kPrefix);
    return interface.startsWith(prefix) ? interface.mid(prefix.size()) : QString();
}

const Property* FindProperty(const QString& interface, const QString& name) {
    const QString short_name = AtSpiName(interface);
    const auto* found = std::find_if(std::begin(kPropertyList), std::end(kPropertyList), [&](const Property& property) {
        return short_name == QLatin1String(property.interface) && name == QLatin1String(property.name);
    });
    return found == std::end(kPropertyList) ? nullptr : found;
}

// The object a path names: the application at "…/root", any other object by its id.
QAccessibleInterface* Target(const QString& path) {
    const QString prefix = QLatin1String(kAdaptorPath) + u'/';
    if (!path.startsWith(prefix)) return nullptr;
    const QStringView id = QStringView(path).mid(prefix.size());
    QAccessibleInterface* target = nullptr;
    if (id == u"root") {
        target = QAccessible::queryAccessibleInterface(QCoreApplication::instance());
    } else {
        bool number = false;
        const uint unique_id = id.toUInt(&number);
        if (number) target = QAccessible::accessibleInterface(unique_id);
    }
    return target != nullptr && target->isValid() ? target : nullptr;
}

// The arguments of a call, in the order and of the types its signature gives.
template <class... T, std::size_t... k>
std::tuple<T...> ReadAt(const QList<QVariant>& arguments, std::index_sequence<k...>) {
    return {arguments.at(k).value<T>()...};
}
template <class... T>
std::tuple<T...> Read(const AtSpiCall& call) {
    return ReadAt<T...>(call.arguments, std::index_sequence_for<T...>{});
}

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

// A call that has passed the checks of every call, with the object it calls.
struct Request {
    const AtSpiCall& call;
    QAccessibleInterface* target;
    AtSpiMemory& memory;
};

// Properties, asked for one by one. Qt's adaptor takes the application's id without ever
// answering: the id is kept in the check's memory.

bool IsApplicationId(const Property& property, const QString& path) {
    return property.interface == std::string_view("Application") && property.name == std::string_view("Id") &&
           path == QLatin1String(kRoot);
}

AtSpiVerdict GetAllProperties(const Request&) {
    return AtSpiRefusal{QDBusError::NotSupported, "Ask for each property by itself."};
}

AtSpiVerdict GetProperty(const Request& request) {
    const auto [interface, name] = Read<QString, QString>(request.call);
    const Property* property = FindProperty(interface, name);
    if (property == nullptr) return AtSpiRefusal{QDBusError::UnknownProperty, "No such property."};
    if (IsApplicationId(*property, request.call.path) && request.memory.application_id)
        return AtSpiReply{{QVariant::fromValue(QDBusVariant(*request.memory.application_id))}};
    return PassToAdaptor{};
}

AtSpiVerdict SetProperty(const Request& request) {
    const auto [interface, name, value] = Read<QString, QString, QDBusVariant>(request.call);
    const Property* property = FindProperty(interface, name);
    if (property == nullptr) return AtSpiRefusal{QDBusError::UnknownProperty, "No such property."};
    if (!property->writable) return AtSpiRefusal{QDBusError::PropertyReadOnly, "The property cannot be set."};
    if (IsApplicationId(*property, request.call.path)) {
        request.memory.application_id = value.variant().toInt();
        return AtSpiReply{};
    }
    return PassToAdaptor{};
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
AtSpiVerdict OnEditableText(const Request& request) {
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
// ranges, and on Qt 6.4 answers in screen coordinates what is asked for in the parent's. A
// box holds one line of text that runs from left to right, so its first and last character
// bound every range. Each call names a coordinate type; one that AT-SPI lacks is refused.

struct PlacedText {
    QAccessibleInterface* object;
    QAccessibleTextInterface* text;
};

template <AtSpiVerdict (*answer)(const PlacedText&, const AtSpiCall&)>
AtSpiVerdict OnText(const Request& request) {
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

// Where an object is, answered here for every object: Qt 6.4's adaptor answers window and
// parent coordinates alike in those of the first dialog above the object, and in the screen's
// where there is none above it, as for a message box and everything in it; and it moves only
// the rectangle's top left corner, so that the rectangle reaches beyond the object by the
// dialog's place.

AtSpiVerdict ComponentExtents(const Request& request) {
    const auto [type] = Read<uint>(request.call);
    const auto origin = Origin(request.target, type);
    if (!origin) return NoSuchCoordinateType();
    return AtSpiReply{{QVariant::fromValue(request.target->rect().translated(-*origin))}};
}

AtSpiVerdict ComponentPosition(const Request& request) {
    const auto [type] = Read<uint>(request.call);
    const auto origin = Origin(request.target, type);
    if (!origin) return NoSuchCoordinateType();
    const QPoint position = request.target->rect().topLeft() - *origin;
    return AtSpiReply{{position.x(), position.y()}};
}

AtSpiVerdict ComponentContains(const Request& request) {
    const auto [x, y, type] = Read<int, int, uint>(request.call);
    const auto origin = Origin(request.target, type);
    if (!origin) return NoSuchCoordinateType();
    return AtSpiReply{{request.target->rect().translated(-*origin).contains(x, y)}};
}

// Every method of the AT-SPI interfaces and of properties, with the arguments it takes, and
// the handler that answers it here; Qt's adaptor answers those without one. A call of one of
// these with other arguments is refused: Qt would read arguments the call does not have. A call
// of a method of an AT-SPI interface missing here is refused too.
using Handler = AtSpiVerdict (*)(const Request&);
struct Method {
    const char* interface;  // after "org.a11y.atspi.", or a whole name with dots of its own
    const char* member;
    const char* signature;
    Handler handler = nullptr;
};
constexpr Method kMethods[] = {
    {kProperties, "GetAll", "s", GetAllProperties},
    {kProperties, "Get", "ss", GetProperty},
    {kProperties, "Set", "ssv", SetProperty},
    {"Accessible", "GetChildAtIndex", "i"},
    {"Accessible", "GetChildren", ""},
    {"Accessible", "GetIndexInParent", ""},
    {"Accessible", "GetRelationSet", ""},
    {"Accessible", "GetRole", ""},
    {"Accessible", "GetRoleName", ""},
    {"Accessible", "GetLocalizedRoleName", ""},
    {"Accessible", "GetState", ""},
    {"Accessible", "GetAttributes", ""},
    {"Accessible", "GetApplication", ""},
    {"Accessible", "GetInterfaces", ""},
    {"Action", "GetDescription", "i"},
    {"Action", "GetName", "i"},
    {"Action", "GetLocalizedName", "i"},
    {"Action", "GetKeyBinding", "i"},
    {"Action", "GetActions", ""},
    {"Action", "DoAction", "i"},
    {"Application", "GetLocale", "u"},
    {"Application", "RegisterEventListener", "s"},
    {"Application", "DeregisterEventListener", "s"},
    {"Application", "GetApplicationBusAddress", ""},
    {"Collection", "GetMatches", "(aiia{ss}iaiiasib)uib"},
    {"Collection", "GetMatchesTo", "(so)(aiia{ss}iaiiasib)ubbib"},
    {"Collection", "GetMatchesFrom", "(so)(aiia{ss}iaiiasib)uib"},
    {"Collection", "GetActiveDescendant", ""},
    {"Component", "Contains", "iiu", ComponentContains},
    {"Component", "GetAccessibleAtPoint", "iiu"},
    {"Component", "GetExtents", "u", ComponentExtents},
    {"Component", "GetPosition", "u", ComponentPosition},
    {"Component", "GetSize", ""},
    {"Component", "GetLayer", ""},
    {"Component", "GetMDIZOrder", ""},
    {"Component", "GrabFocus", ""},
    {"Component", "GetAlpha", ""},
    {"Component", "SetExtents", "iiiiu"},
    {"Component", "SetPosition", "iiu"},
    {"Component", "SetSize", "ii"},
    {"Component", "ScrollTo", "u"},
    {"Component", "ScrollToPoint", "uii"},
    {"Document", "GetLocale", ""},
    {"Document", "GetAttributeValue", "s"},
    {"Document", "GetAttributes", ""},
    {"Document", "GetTextSelections", ""},
    {"Document", "SetTextSelections", "a((so)i(so)ib)"},
    {"EditableText", "SetTextContents", "s", OnEditableText<SetTextContents>},
    {"EditableText", "InsertText", "isi", OnEditableText<InsertText>},
    {"EditableText", "CopyText", "ii", OnEditableText<CopyText>},
    {"EditableText", "CutText", "ii", OnEditableText<CutText>},
    {"EditableText", "DeleteText", "ii", OnEditableText<DeleteText>},
    {"EditableText", "PasteText", "i", OnEditableText<PasteText>},
    {"Hyperlink", "GetObject", "i"},
    {"Hyperlink", "GetURI", "i"},
    {"Hyperlink", "IsValid", ""},
    {"Hypertext", "GetNLinks", ""},
    {"Hypertext", "GetLink", "i"},
    {"Hypertext", "GetLinkIndex", "i"},
    {"Image", "GetImageExtents", "u"},
    {"Image", "GetImagePosition", "u"},
    {"Image", "GetImageSize", ""},
    {"Selection", "GetSelectedChild", "i"},
    {"Selection", "SelectChild", "i"},
    {"Selection", "DeselectSelectedChild", "i"},
    {"Selection", "IsChildSelected", "i"},
    {"Selection", "SelectAll", ""},
    {"Selection", "ClearSelection", ""},
    {"Selection", "DeselectChild", "i"},
    {"Socket", "Embed", "(so)"},
    {"Socket", "Unembed", "(so)"},
    {"Socket", "Embedded", "s"},
    {"Table", "GetAccessibleAt", "ii"},
    {"Table", "GetIndexAt", "ii"},
    {"Table", "GetRowAtIndex", "i"},
    {"Table", "GetColumnAtIndex", "i"},
    {"Table", "GetRowDescription", "i"},
    {"Table", "GetColumnDescription", "i"},
    {"Table", "GetRowExtentAt", "ii"},
    {"Table", "GetColumnExtentAt", "ii"},
    {"Table", "GetRowHeader", "i"},
    {"Table", "GetColumnHeader", "i"},
    {"Table", "GetSelectedRows", ""},
    {"Table", "GetSelectedColumns", ""},
    {"Table", "IsRowSelected", "i"},
    {"Table", "IsColumnSelected", "i"},
    {"Table", "IsSelected", "ii"},
    {"Table", "AddRowSelection", "i"},
    {"Table", "AddColumnSelection", "i"},
    {"Table", "RemoveRowSelection", "i"},
    {"Table", "RemoveColumnSelection", "i"},
    {"Table", "GetRowColumnExtentsAtIndex", "i"},
    {"TableCell", "GetRowColumnSpan", ""},
    {"TableCell", "GetRowHeaderCells", ""},
    {"TableCell", "GetColumnHeaderCells", ""},
    {"Text", "GetStringAtOffset", "iu"},
    {"Text", "GetText", "ii"},
    {"Text", "SetCaretOffset", "i"},
    {"Text", "GetTextBeforeOffset", "iu"},
    {"Text", "GetTextAtOffset", "iu"},
    {"Text", "GetTextAfterOffset", "iu"},
    {"Text", "GetCharacterAtOffset", "i", OnText<CharacterAtOffset>},
    {"Text", "GetAttributeValue", "is"},
    {"Text", "GetAttributes", "i"},
    {"Text", "GetDefaultAttributes", ""},
    {"Text", "GetCharacterExtents", "iu", OnText<CharacterExtents>},
    {"Text", "GetOffsetAtPoint", "iiu", OnText<OffsetAtPoint>},
    {"Text", "GetNSelections", ""},
    {"Text", "GetSelection", "i"},
    {"Text", "AddSelection", "ii"},
    {"Text", "RemoveSelection", "i"},
    {"Text", "SetSelection", "iii"},
    {"Text", "GetRangeExtents", "iiu", OnText<RangeExtents>},
    {"Text", "GetBoundedRanges", "iiiiuuu", OnText<BoundedRanges>},
    {"Text", "GetAttributeRun", "ib"},
    {"Text", "GetDefaultAttributeSet", ""},
    {"Text", "ScrollSubstringTo", "iiu"},
    {"Text", "ScrollSubstringToPoint", "iiuii"},
};

bool Names(const Method& method, const QString& interface) {
    if (std::strchr(method.interface, '.') != nullptr) return interface == QLatin1String(method.interface);
    return AtSpiName(interface) == QLatin1String(method.interface);
}

const Method* FindMethod(const QString& interface, const QString& member) {
    const auto* found = std::find_if(std::begin(kMethods), std::end(kMethods), [&](const Method& method) {
        return Names(method, interface) && member == QLatin1String(method.member);
    });
    return found == std::end(kMethods) ? nullptr : found;
}

class Guard : public QDBusVirtualObject {
public:
    explicit Guard(QDBusVirtualObject* adaptor) : QDBusVirtualObject(adaptor), adaptor_(adaptor) {}

    QString introspect(const QString& path) const override {
        return adaptor_ != nullptr ? adaptor_->introspect(path) : QString();
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        const AtSpiCall call{message.path(), message.interface(), message.member(), message.signature(),
                             message.arguments()};
        const AtSpiVerdict verdict = CheckAtSpiCall(call, memory_);
        if (const auto* reply = std::get_if<AtSpiReply>(&verdict)) {
            connection.send(message.createReply(reply->values));
            return true;
        }
        if (const auto* refusal = std::get_if<AtSpiRefusal>(&verdict)) {
            connection.send(message.createErrorReply(refusal->error, refusal->message));
            return true;
        }
        return adaptor_ != nullptr && adaptor_->handleMessage(message, connection);
    }

private:
    QPointer<QDBusVirtualObject> adaptor_;
    AtSpiMemory memory_;
};

// Puts the guard in the adaptor's place, once Qt has registered the adaptor.
void StandBetween() {
    QDBusConnection bus{QLatin1String(kConnection)};
    if (!bus.isConnected()) return;
    const QString path = QLatin1String(kAdaptorPath);
    auto* adaptor = qobject_cast<QDBusVirtualObject*>(bus.objectRegisteredAt(path));
    if (adaptor == nullptr || dynamic_cast<Guard*>(adaptor) != nullptr) return;
    qDBusRegisterMetaType<BoundedRange>();
    qDBusRegisterMetaType<QList<BoundedRange>>();
    auto* guard = new Guard(adaptor);
    bus.unregisterObject(path);
    if (!bus.registerVirtualObject(path, guard, QDBusConnection::SubPath)) {
        bus.registerVirtualObject(path, adaptor, QDBusConnection::SubPath);
        delete guard;
    }
}

// Qt makes its adaptor as accessibility becomes active, right after telling the observers, and
// registers it before it returns to the event loop. Calls reach the adaptor only from the event
// loop, each after whatever was queued before it arrived, so a check queued here runs before
// any of them.
class Activation : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool active) override {
        if (active)
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [] { StandBetween(); }, Qt::QueuedConnection);
    }
};

}  // namespace

AtSpiVerdict CheckAtSpiCall(const AtSpiCall& call, AtSpiMemory& memory) {
    const bool properties = call.interface == QLatin1String(kProperties);
    if (AtSpiName(call.interface).isEmpty() && !properties) return PassToAdaptor{};
    // Qt's adaptor would note each call of an object that is not there in the program's log.
    QAccessibleInterface* target = Target(call.path);
    if (target == nullptr) return AtSpiRefusal{QDBusError::UnknownObject, "No object has this path."};
    const Method* method = FindMethod(call.interface, call.member);
    const bool takes_these = method != nullptr && call.signature == QLatin1String(method->signature);
    if (properties && !takes_these) return AtSpiRefusal{QDBusError::InvalidArgs, "No such call of properties."};
    if (method == nullptr) return AtSpiRefusal{QDBusError::UnknownMethod, "No such method of " + call.interface + "."};
    if (!takes_these)
        return AtSpiRefusal{QDBusError::InvalidArgs,
                            QStringLiteral("%1.%2 takes (%3).").arg(call.interface, call.member, method->signature)};
    return method->handler != nullptr ? method->handler({call, target, memory}) : PassToAdaptor{};
}

void GuardAtSpiBridge() {
    static Activation observer;
    static const bool installed = [] {
        QAccessible::installActivationObserver(&observer);
        if (QAccessible::isActive()) StandBetween();
        return true;
    }();
    (void)installed;
}
