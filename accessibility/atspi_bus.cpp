#include <QAccessible>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVirtualObject>
#include <QPointer>

#include <variant>

#include "atspi_calls.h"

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

// Qt's connection to the accessibility bus has this name (docs/ACCESSIBILITY.md, "Calls from
// any client").
constexpr auto kConnection = "a11y";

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

void GuardAtSpiBridge() {
    static Activation observer;
    static const bool installed = [] {
        QAccessible::installActivationObserver(&observer);
        if (QAccessible::isActive()) StandBetween();
        return true;
    }();
    (void)installed;
}
