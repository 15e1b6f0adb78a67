#include <QCoreApplication>
#include <QDBusError>

#include <algorithm>
#include <cstring>

#include "atspi_calls.h"

namespace {

// Every property of the AT-SPI interfaces, and whether it may be set. Qt answers a property by
// the method "Get" or "Set" and its name; unchecked, a made-up property would call a method with
// the property call's arguments.
constexpr AtSpiProperty kPropertyList[] = {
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

// The name of an AT-SPI interface without its prefix; nothing for another interface.
QString AtSpiName(const QString& interface) {
    const QLatin1String prefix(kAtSpiPrefix);
    return interface.startsWith(prefix) ? interface.mid(prefix.size()) : QString();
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

// Every method of the AT-SPI interfaces and of properties, with the arguments it takes, and
// the handler that answers it here; Qt's adaptor answers those without one. A call of one of
// these with other arguments is refused: Qt would read arguments the call does not have. A call
// of a method of an AT-SPI interface missing here is refused too.
using Handler = AtSpiVerdict (*)(const AtSpiRequest&);
struct Method {
    const char* interface;  // after "org.a11y.atspi.", or a whole name with dots of its own
    const char* member;
    const char* signature;
    Handler handler = nullptr;
};
constexpr Method kMethods[] = {
    {kProperties, "GetAll", "s", answer::GetAllProperties},
    {kProperties, "Get", "ss", answer::GetProperty},
    {kProperties, "Set", "ssv", answer::SetProperty},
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
    {"Component", "Contains", "iiu", answer::ComponentContains},
    {"Component", "GetAccessibleAtPoint", "iiu"},
    {"Component", "GetExtents", "u", answer::ComponentExtents},
    {"Component", "GetPosition", "u", answer::ComponentPosition},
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
    {"EditableText", "SetTextContents", "s", answer::SetTextContents},
    {"EditableText", "InsertText", "isi", answer::InsertText},
    {"EditableText", "CopyText", "ii", answer::CopyText},
    {"EditableText", "CutText", "ii", answer::CutText},
    {"EditableText", "DeleteText", "ii", answer::DeleteText},
    {"EditableText", "PasteText", "i", answer::PasteText},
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
    {"Text", "GetCharacterAtOffset", "i", answer::CharacterAtOffset},
    {"Text", "GetAttributeValue", "is"},
    {"Text", "GetAttributes", "i"},
    {"Text", "GetDefaultAttributes", ""},
    {"Text", "GetCharacterExtents", "iu", answer::CharacterExtents},
    {"Text", "GetOffsetAtPoint", "iiu", answer::OffsetAtPoint},
    {"Text", "GetNSelections", ""},
    {"Text", "GetSelection", "i"},
    {"Text", "AddSelection", "ii"},
    {"Text", "RemoveSelection", "i"},
    {"Text", "SetSelection", "iii"},
    {"Text", "GetRangeExtents", "iiu", answer::RangeExtents},
    {"Text", "GetBoundedRanges", "iiiiuuu", answer::BoundedRanges},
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

}  // namespace

const AtSpiProperty* FindProperty(const QString& interface, const QString& name) {
    const QString short_name = AtSpiName(interface);
    const auto* found =
        std::find_if(std::begin(kPropertyList), std::end(kPropertyList), [&](const AtSpiProperty& property) {
            return short_name == QLatin1String(property.interface) && name == QLatin1String(property.name);
        });
    return found == std::end(kPropertyList) ? nullptr : found;
}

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
