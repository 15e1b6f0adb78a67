#pragma once

// Between Qt's AT-SPI adaptor and the accessibility bus: the program's own check of every call
// that assistive technology makes of its objects, before Qt's adaptor sees it. Qt's adaptor
// trusts its callers: it reads arguments a call may lack, replaces text over ranges it never
// checks, asks for the rectangle of every offset of a range however long, and cannot encode
// some of its replies. With the check, every call is answered at once, or refused.

#include <QtGui/qtguiglobal.h>

#if QT_CONFIG(accessibility_atspi_bridge)

#include <QDBusArgument>
#include <QDBusError>
#include <QDBusVariant>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>

#include <optional>
#include <variant>

/// Stands the check in front of Qt's adaptor as soon as Qt puts the adaptor on the bus, and at
/// once if it is there already. Only the first call does anything.
void GuardAtSpiBridge();

/// A call of one of the program's objects, as the check reads it: the object's path, the
/// interface and member called, the signature of the arguments and the arguments themselves.
struct AtSpiCall {
    QString path;
    QString interface;
    QString member;
    QString signature;
    QList<QVariant> arguments;
};

/// The call goes on to Qt's adaptor, which answers it.
struct PassToAdaptor {};

/// The call is answered with these values.
struct AtSpiReply {
    QList<QVariant> values;
};

/// The call is refused with this error and message.
struct AtSpiRefusal {
    QDBusError::ErrorType error;
    QString message;
};

using AtSpiVerdict = std::variant<PassToAdaptor, AtSpiReply, AtSpiRefusal>;

/// What the check keeps from one call to the next: the application's id, which Qt's adaptor
/// takes without ever answering.
struct AtSpiMemory {
    std::optional<int> application_id;
};

/// What to do with the call: pass it to Qt's adaptor, answer it or refuse it. An edit or a copy
/// that the call asks for is made before the answer is given. The arguments must be of the
/// types that the signature names, as they are in a message from the bus.
[[nodiscard]] AtSpiVerdict CheckAtSpiCall(const AtSpiCall& call, AtSpiMemory& memory);

/// One piece of text within a rectangle, as Text.GetBoundedRanges answers: its offsets, its
/// text and a value AT-SPI leaves to the toolkit.
struct BoundedRange {
    int start = 0;
    int end = 0;
    QString content;
    QDBusVariant data;
};
Q_DECLARE_METATYPE(BoundedRange)

QDBusArgument& operator<<(QDBusArgument& argument, const BoundedRange& range);
const QDBusArgument& operator>>(const QDBusArgument& argument, BoundedRange& range);

#else

inline void GuardAtSpiBridge() {}

#endif
