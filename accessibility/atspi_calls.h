#pragma once

// What the three parts of the guard in front of Qt's AT-SPI adaptor (atspi_guard.h) share:
// atspi_check.cpp holds the tables of AT-SPI's methods and properties and decides what to do
// with each call, atspi_answers.cpp answers the calls that the guard answers itself, and
// atspi_bus.cpp stands the guard on Qt's connection to the accessibility bus.

#include <QAccessible>
#include <QList>
#include <QString>
#include <QVariant>

#include <cstddef>
#include <tuple>
#include <utility>

#include "atspi_guard.h"

// Qt's adaptor answers at this path for the application ("…/root") and for every object
// ("…/<id>") (docs/ACCESSIBILITY.md, "Calls from any client").
constexpr auto kAdaptorPath = "/org/a11y/atspi/accessible";
constexpr auto kRoot = "/org/a11y/atspi/accessible/root";
constexpr auto kAtSpiPrefix = "org.a11y.atspi.";
constexpr auto kProperties = "org.freedesktop.DBus.Properties";

/// A property of an AT-SPI interface, and whether it may be set.
struct AtSpiProperty {
    const char* interface;  // after "org.a11y.atspi."
    const char* name;
    bool writable;
};

/// The property of that name of the AT-SPI interface; none for a name AT-SPI does not have.
[[nodiscard]] const AtSpiProperty* FindProperty(const QString& interface, const QString& name);

/// A call that has passed the checks of every call, with the object it calls.
struct AtSpiRequest {
    const AtSpiCall& call;
    QAccessibleInterface* target;
    AtSpiMemory& memory;
};

// The arguments of a call, in the order and of the types its signature gives.
template <class... T, std::size_t... k>
std::tuple<T...> ReadAt(const QList<QVariant>& arguments, std::index_sequence<k...>) {
    return {arguments.at(k).value<T>()...};
}
template <class... T>
std::tuple<T...> Read(const AtSpiCall& call) {
    return ReadAt<T...>(call.arguments, std::index_sequence_for<T...>{});
}

/// The calls that the guard answers itself, each for a request whose arguments are those its
/// method takes (atspi_answers.cpp says why each is answered here).
namespace answer {
AtSpiVerdict GetAllProperties(const AtSpiRequest& request);
AtSpiVerdict GetProperty(const AtSpiRequest& request);
AtSpiVerdict SetProperty(const AtSpiRequest& request);
AtSpiVerdict SetTextContents(const AtSpiRequest& request);
AtSpiVerdict InsertText(const AtSpiRequest& request);
AtSpiVerdict CopyText(const AtSpiRequest& request);
AtSpiVerdict CutText(const AtSpiRequest& request);
AtSpiVerdict DeleteText(const AtSpiRequest& request);
AtSpiVerdict PasteText(const AtSpiRequest& request);
AtSpiVerdict CharacterAtOffset(const AtSpiRequest& request);
AtSpiVerdict CharacterExtents(const AtSpiRequest& request);
AtSpiVerdict OffsetAtPoint(const AtSpiRequest& request);
AtSpiVerdict RangeExtents(const AtSpiRequest& request);
AtSpiVerdict BoundedRanges(const AtSpiRequest& request);
AtSpiVerdict ComponentContains(const AtSpiRequest& request);
AtSpiVerdict ComponentExtents(const AtSpiRequest& request);
AtSpiVerdict ComponentPosition(const AtSpiRequest& request);
}  // namespace answer
