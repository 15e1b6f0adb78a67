#include "atspi_guard.h"

#include <QAccessible>
#include <QClipboard>
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QGuiApplication>
#include <QList>
#include <QPointer>
#include <QRect>

#include <algorithm>
#include <limits>
#include <optional>
#include <string_view>

#include "editable_text.h"

namespace {

// Qt's connection to the accessibility bus has this name, and its adaptor answers at this path
// for the application ("…/root") and for every object ("…/<id>"), in Qt 6.4 to 6.11.
constexpr auto kConnection = "a11y";
constexpr auto kAdaptorPath = "/org/a11y/atspi/accessible";
constexpr auto kRoot = "/org/a11y/atspi/accessible/root";
constexpr auto kPrefix = "org.a11y.atspi.";
constexpr auto kProperties = "org.freedesktop.DBus.Properties";

// Every method of the AT-SPI interfaces, with the arguments it takes. A call of one of these with
// other arguments is refused; Qt would read arguments the call does not have. A call of a method
// of an AT-SPI interface missing here is refused too.
struct Method {
    const char* interface;  // after "org.a11y.atspi."
    const char* member;
    const char* signature;
};
constexpr Method kMethods[] = {
    {"Accessible", "GetChildAtIndex", "i"}, {"Accessible", "GetChildren", ""},
    {"Accessible", "GetIndexInParent", ""}, {"Accessible", "GetRelationSet", ""},
    {"Accessible", "GetRole", ""}, {"Accessible", "GetRoleName", ""},
    {"Accessible", "GetLocalizedRoleName", ""}, {"Accessible", "GetState", ""},
    {"Accessible", "GetAttributes", ""}, {"Accessible", "GetApplication", ""},
    {"Accessible", "GetInterfaces", ""},
    {"Action", "GetDescription", "i"}, {"Action", "GetName", "i"}, {"Action", "GetLocalizedName", "i"},
    {"Action", "GetKeyBinding", "i"}, {"Action", "GetActions", ""}, {"Action", "DoAction", "i"},
    {"Application", "GetLocale", "u"}, {"Application", "RegisterEventListener", "s"},
    {"Application", "DeregisterEventListener", "s"}, {"Application", "GetApplicationBusAddress", ""},
    {"Collection", "GetMatches", "(aiia{ss}iaiiasib)uib"},
    {"Collection", "GetMatchesTo", "(so)(aiia{ss}iaiiasib)ubbib"},
    {"Collection", "GetMatchesFrom", "(so)(aiia{ss}iaiiasib)uib"}, {"Collection", "GetActiveDescendant", ""},
    {"Component", "Contains", "iiu"}, {"Component", "GetAccessibleAtPoint", "iiu"},
    {"Component", "GetExtents", "u"}, {"Component", "GetPosition", "u"}, {"Component", "GetSize", ""},
    {"Component", "GetLayer", ""}, {"Component", "GetMDIZOrder", ""}, {"Component", "GrabFocus", ""},
    {"Component", "GetAlpha", ""}, {"Component", "SetExtents", "iiiiu"}, {"Component", "SetPosition", "iiu"},
    {"Component", "SetSize", "ii"}, {"Component", "ScrollTo", "u"}, {"Component", "ScrollToPoint", "uii"},
    {"Document", "GetLocale", ""}, {"Document", "GetAttributeValue", "s"}, {"Document", "GetAttributes", ""},
    {"Document", "GetTextSelections", ""}, {"Document", "SetTextSelections", "a((so)i(so)ib)"},
    {"EditableText", "SetTextContents", "s"}, {"EditableText", "InsertText", "isi"},
    {"EditableText", "CopyText", "ii"}, {"EditableText", "CutText", "ii"},
    {"EditableText", "DeleteText", "ii"}, {"EditableText", "PasteText", "i"},
    {"Hyperlink", "GetObject", "i"}, {"Hyperlink", "GetURI", "i"}, {"Hyperlink", "IsValid", ""},
    {"Hypertext", "GetNLinks", ""}, {"Hypertext", "GetLink", "i"}, {"Hypertext", "GetLinkIndex", "i"},
    {"Image", "GetImageExtents", "u"}, {"Image", "GetImagePosition", "u"}, {"Image", "GetImageSize", ""},
    {"Selection", "GetSelectedChild", "i"}, {"Selection", "SelectChild", "i"},
    {"Selection", "DeselectSelectedChild", "i"}, {"Selection", "IsChildSelected", "i"},
    {"Selection", "SelectAll", ""}, {"Selection", "ClearSelection", ""}, {"Selection", "DeselectChild", "i"},
    {"Socket", "Embed", "(so)"}, {"Socket", "Unembed", "(so)"}, {"Socket", "Embedded", "s"},
    {"Table", "GetAccessibleAt", "ii"}, {"Table", "GetIndexAt", "ii"}, {"Table", "GetRowAtIndex", "i"},
    {"Table", "GetColumnAtIndex", "i"}, {"Table", "GetRowDescription", "i"},
    {"Table", "GetColumnDescription", "i"}, {"Table", "GetRowExtentAt", "ii"},
    {"Table", "GetColumnExtentAt", "ii"}, {"Table", "GetRowHeader", "i"}, {"Table", "GetColumnHeader", "i"},
    {"Table", "GetSelectedRows", ""}, {"Table", "GetSelectedColumns", ""}, {"Table", "IsRowSelected", "i"},
    {"Table", "IsColumnSelected", "i"}, {"Table", "IsSelected", "ii"}, {"Table", "AddRowSelection", "i"},
    {"Table", "AddColumnSelection", "i"}, {"Table", "RemoveRowSelection", "i"},
    {"Table", "RemoveColumnSelection", "i"}, {"Table", "GetRowColumnExtentsAtIndex", "i"},
    {"TableCell", "GetRowColumnSpan", ""}, {"TableCell", "GetRowHeaderCells", ""},
    {"TableCell", "GetColumnHeaderCells", ""},
    {"Text", "GetStringAtOffset", "iu"}, {"Text", "GetText", "ii"}, {"Text", "SetCaretOffset", "i"},
    {"Text", "GetTextBeforeOffset", "iu"}, {"Text", "GetTextAtOffset", "iu"},
    {"Text", "GetTextAfterOffset", "iu"}, {"Text", "GetCharacterAtOffset", "i"},
    {"Text", "GetAttributeValue", "is"}, {"Text", "GetAttributes", "i"}, {"Text", "GetDefaultAttributes", ""},
    {"Text", "GetCharacterExtents", "iu"}, {"Text", "GetOffsetAtPoint", "iiu"}, {"Text", "GetNSelections", ""},
    {"Text", "GetSelection", "i"}, {"Text", "AddSelection", "ii"}, {"Text", "RemoveSelection", "i"},
    {"Text", "SetSelection", "iii"}, {"Text", "GetRangeExtents", "iiu"},
    {"Text", "GetBoundedRanges", "iiiiuuu"}, {"Text", "GetAttributeRun", "ib"},
    {"Text", "GetDefaultAttributeSet", ""}, {"Text", "ScrollSubstringTo", "iiu"},
    {"Text", "ScrollSubstringToPoint", "iiuii"},
};

// Every property of the AT-SPI interfaces, and whether it may be set. Qt answers a property by
// the method "Get" or "Set" and its name; unchecked, a made-up property would call a method with
// the property call's arguments.
struct Property {
    const char* interface;
    const char* name;
    bool writable;
};
constexpr Property kPropertyList[] = {
    {"Accessible", "Name", false}, {"Accessible", "Description", false}, {"Accessible", "Parent", false},
    {"Accessible", "ChildCount", false}, {"Accessible", "Locale", false}, {"Accessible", "AccessibleId", false},
    {"Accessible", "HelpText", false},
    {"Action", "NActions", false},
    {"Application", "ToolkitName", false}, {"Application", "Version", false},
    {"Application", "AtspiVersion", false}, {"Application", "Id", true},
    {"Document", "CurrentPageNumber", false}, {"Document", "PageCount", false},
    {"Hyperlink", "NAnchors", false}, {"Hyperlink", "StartIndex", false}, {"Hyperlink", "EndIndex", false},
    {"Image", "ImageDescription", false}, {"Image", "ImageLocale", false},
    {"Selection", "NSelectedChildren", false},
    {"Table", "NRows", false}, {"Table", "NColumns", false}, {"Table", "Caption", false},
    {"Table", "Summary", false}, {"Table", "NSelectedRows", false}, {"Table", "NSelectedColumns", false},
    {"TableCell", "ColumnSpan", false}, {"TableCell", "Position", false}, {"TableCell", "RowSpan", false},
    {"TableCell", "Table", false},
    {"Text", "CharacterCount", false}, {"Text", "CaretOffset", false},
    {"Value", "MinimumValue", false}, {"Value", "MaximumValue", false}, {"Value", "MinimumIncrement", false},
    {"Value", "CurrentValue", true}, {"Value", "Text", false},
};

// One piece of text within a rectangle, as Text.GetBoundedRanges answers: its offsets, its
// text and a value AT-SPI leaves to the toolkit.
struct BoundedRange {
    int start = 0;
    int end = 0;
    QString content;
    QDBusVariant data;
};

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

}  // namespace

Q_DECLARE_METATYPE(BoundedRange)

namespace {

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

const Method* FindMethod(const QString& interface, const QString& member) {
    const auto* found = std::find_if(std::begin(kMethods), std::end(kMethods), [&](const Method& method) {
        return interface == QLatin1String(method.interface) && member == QLatin1String(method.member);
    });
    return found == std::end(kMethods) ? nullptr : found;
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

bool Refuse(const QDBusMessage& message, const QDBusConnection& connection, QDBusError::ErrorType error,
            const QString& why) {
    connection.send(message.createErrorReply(error, why));
    return true;
}

bool Reply(const QDBusMessage& message, const QDBusConnection& connection, const QList<QVariant>& values) {
    connection.send(message.createReply(values));
    return true;
}

class Guard : public QDBusVirtualObject {
public:
    explicit Guard(QDBusVirtualObject* adaptor) : QDBusVirtualObject(adaptor), adaptor_(adaptor) {}

    QString introspect(const QString& path) const override {
        return adaptor_ != nullptr ? adaptor_->introspect(path) : QString();
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        const QString interface = message.interface();
        const QString name = AtSpiName(interface);
        const bool properties = interface == QLatin1String(kProperties);
        if (name.isEmpty() && !properties) return Forward(message, connection);
        // Qt's adaptor would note each call of an object that is not there in the program's log.
        if (Target(message.path()) == nullptr)
            return Refuse(message, connection, QDBusError::UnknownObject, "No object has this path.");
        if (properties) return PropertyCall(message, connection);
        const Method* method = FindMethod(name, message.member());
        if (method == nullptr)
            return Refuse(message, connection, QDBusError::UnknownMethod, "No such method of " + interface + ".");
        if (message.signature() != QLatin1String(method->signature))
            return Refuse(message, connection, QDBusError::InvalidArgs,
                          QStringLiteral("%1.%2 takes (%3).").arg(interface, message.member(), method->signature));
        if (name == u"EditableText") return Edit(message, connection);
        if (name == u"Text") {
            const QString member = message.member();
            if (member == u"GetCharacterExtents" || member == u"GetRangeExtents" || member == u"GetBoundedRanges" ||
                member == u"GetOffsetAtPoint")
                return TextGeometry(message, connection);
        }
        return Forward(message, connection);
    }

private:
    bool Forward(const QDBusMessage& message, const QDBusConnection& connection) {
        return adaptor_ != nullptr && adaptor_->handleMessage(message, connection);
    }

    bool PropertyCall(const QDBusMessage& message, const QDBusConnection& connection) {
        const QString member = message.member();
        const QString signature = message.signature();
        const QList<QVariant> arguments = message.arguments();
        if (member == u"GetAll" && signature == u"s") {
            return Refuse(message, connection, QDBusError::NotSupported, "Ask for each property by itself.");
        }
        const bool get = member == u"Get" && signature == u"ss";
        const bool set = member == u"Set" && signature == u"ssv";
        if (!get && !set) return Refuse(message, connection, QDBusError::InvalidArgs, "No such call of properties.");
        const Property* property = FindProperty(arguments.at(0).toString(), arguments.at(1).toString());
        if (property == nullptr) return Refuse(message, connection, QDBusError::UnknownProperty, "No such property.");
        if (set && !property->writable)
            return Refuse(message, connection, QDBusError::PropertyReadOnly, "The property cannot be set.");
        // Qt's adaptor takes the application's id without ever answering: the id is kept here.
        if (property->interface == std::string_view("Application") && property->name == std::string_view("Id") &&
            message.path() == QLatin1String(kRoot)) {
            if (set) {
                application_id_ = arguments.at(2).value<QDBusVariant>().variant().toInt();
                return Reply(message, connection, {});
            }
            if (application_id_) return Reply(message, connection, {QVariant::fromValue(QDBusVariant(*application_id_))});
        }
        return Forward(message, connection);
    }

    // The editable-text calls, answered here for every object: Qt's adaptor would resize an
    // inserted text to any length asked for, and replace the text of an object that has no
    // editable text over a range it never checks.
    bool Edit(const QDBusMessage& message, const QDBusConnection& connection) {
        QAccessibleInterface* target = Target(message.path());
        QAccessibleEditableTextInterface* editing = target != nullptr ? target->editableTextInterface() : nullptr;
        QAccessibleTextInterface* text = target != nullptr ? target->textInterface() : nullptr;
        if (editing == nullptr || text == nullptr)
            return Refuse(message, connection, QDBusError::UnknownInterface, "This object has no editable text.");
        const QList<QVariant> arguments = message.arguments();
        const QString member = message.member();
        const int length = text->characterCount();
        const bool read_only = target->state().readOnly;
        bool done = false;
        if (member == u"SetTextContents") {
            done = !read_only;
            if (done) editing->replaceText(0, length, arguments.at(0).toString());
        } else if (member == u"InsertText" || member == u"PasteText") {
            QString inserted;
            if (member == u"InsertText") {
                inserted = FirstCharacters(arguments.at(1).toString(), arguments.at(2).toInt());
            } else {
#if QT_CONFIG(clipboard)
                inserted = QGuiApplication::clipboard()->text();
#endif
            }
            done = !read_only;
            if (done) editing->insertText(InsertionPoint(arguments.at(0).toInt(), length), inserted);
        } else {
            // CopyText, CutText and DeleteText, over a range.
            const auto range = RangeToEdit(arguments.at(0).toInt(), arguments.at(1).toInt(), length);
            const bool copy = member != u"DeleteText";
            const bool cut = member != u"CopyText";
            done = range && !(cut && read_only);
            if (done && copy) {
#if QT_CONFIG(clipboard)
                QGuiApplication::clipboard()->setText(text->text(range->start, range->end));
#endif
            }
            if (done && cut) editing->deleteText(range->start, range->end);
        }
        return Reply(message, connection, {done});
    }

    // Where text is on the screen, answered here for every object: Qt's adaptor asks for the
    // rectangle of each offset of a range however long, cannot encode its answer of bounded
    // ranges, and on Qt 6.4 answers in screen coordinates what is asked for in the parent's. A
    // box holds one line of text that runs from left to right, so its first and last character
    // bound every range.
    bool TextGeometry(const QDBusMessage& message, const QDBusConnection& connection) {
        QAccessibleInterface* target = Target(message.path());
        QAccessibleTextInterface* text = target != nullptr ? target->textInterface() : nullptr;
        if (text == nullptr) return Refuse(message, connection, QDBusError::UnknownInterface, "This object has no text.");
        const QList<QVariant> arguments = message.arguments();
        const QString member = message.member();
        const int coordinate_index = member == u"GetCharacterExtents" ? 1 : member == u"GetBoundedRanges" ? 4 : 2;
        const auto origin = Origin(target, arguments.at(coordinate_index).toUInt());
        if (!origin) return Refuse(message, connection, QDBusError::InvalidArgs, "No such coordinate type.");
        const int count = text->characterCount();

        if (member == u"GetCharacterExtents") {
            return Reply(message, connection, Extents(text->characterRect(arguments.at(0).toInt()), *origin));
        }
        if (member == u"GetRangeExtents") {
            int start = arguments.at(0).toInt();
            int end = arguments.at(1).toInt();
            if (end == -1) end = count;
            start = std::clamp(start, 0, count);
            end = std::clamp(end, 0, count);
            const QRect rect = start < end ? text->characterRect(start) | text->characterRect(end - 1) : QRect();
            return Reply(message, connection, Extents(rect, *origin));
        }
        if (member == u"GetOffsetAtPoint") {
            const qint64 x = arguments.at(0).toInt() + qint64(origin->x());
            const qint64 y = arguments.at(1).toInt() + qint64(origin->y());
            constexpr qint64 low = std::numeric_limits<int>::min();
            constexpr qint64 high = std::numeric_limits<int>::max();
            const bool on_screen = x >= low && x <= high && y >= low && y <= high;
            return Reply(message, connection, {on_screen ? text->offsetAtPoint(QPoint(int(x), int(y))) : -1});
        }

        // GetBoundedRanges: the characters within the rectangle; with a clip type, not those
        // that stick out of it at its minimum or maximum side.
        const uint x_clip = arguments.at(5).toUInt();
        const uint y_clip = arguments.at(6).toUInt();
        if (x_clip > kClipBoth || y_clip > kClipBoth)
            return Refuse(message, connection, QDBusError::InvalidArgs, "No such clip type.");
        const qint64 left = arguments.at(0).toInt() + qint64(origin->x());
        const qint64 top = arguments.at(1).toInt() + qint64(origin->y());
        const qint64 right = left + arguments.at(2).toInt();
        const qint64 bottom = top + arguments.at(3).toInt();
        QList<BoundedRange> ranges;
        if (count > 0 && right > left && bottom > top) {
            const QRect line = text->characterRect(0);
            const qint64 line_top = line.top();
            const qint64 line_bottom = line_top + line.height();
            const bool line_inside = line_top < bottom && line_bottom > top &&
                                     (!(y_clip & kClipMin) || line_top >= top) &&
                                     (!(y_clip & kClipMax) || line_bottom <= bottom);
            if (line_inside) {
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
                if (first < end) ranges.append({first, end, text->text(first, end), QDBusVariant(QString())});
            }
        }
        return Reply(message, connection, {QVariant::fromValue(ranges)});
    }

    QPointer<QDBusVirtualObject> adaptor_;
    std::optional<int> application_id_;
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
        if (active) QMetaObject::invokeMethod(QCoreApplication::instance(), [] { StandBetween(); }, Qt::QueuedConnection);
    }
};

}  // namespace

void GuardAtSpiBridge() {
    static Activation observer;
    static const bool installed = [] {
        QAccessible::installActivationObserver(&observer);
        if (QAccessible::isActive()) StandBetween();
        return true;
    }();
    (void)installed;
}
