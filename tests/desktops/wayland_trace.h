#pragma once

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

/// One message of the protocol trace: a request the program sent, or an event it was sent.
struct WaylandMessage {
    bool request = false;
    QString interface;  // "xdg_surface"
    int object = 0;     // 14 in "xdg_surface@14"
    QString name;       // "configure"
    QString arguments;  // what stands between the parentheses, as libwayland wrote it

    /// The message as libwayland writes it in Debian 12, without its time stamp.
    QString Text() const;
};

/// The protocol trace that libwayland writes with WAYLAND_DEBUG=client, a line a message: a
/// time stamp in brackets, " -> " before a request (nothing before an event), then the object
/// and the message, "[2258466.585]  -> xdg_surface@13.ack_configure(1)". From libwayland 1.23
/// on, an object is written "xdg_surface#13" and the event queue's name comes first in braces,
/// "[2258466.585] {Default Queue}  -> xdg_surface#13.ack_configure(1)". Any other line is
/// something the program wrote itself.
class WaylandTrace {
public:
    /// Reads the whole text of a log; a last line without its end is left for the next read.
    explicit WaylandTrace(const QString& log);

    /// The messages in the order they were written.
    const QList<WaylandMessage>& Messages() const { return messages_; }
    /// The lines that are not protocol messages, such as the program's own warnings.
    const QStringList& OtherLines() const { return other_lines_; }

    /// The trace from its `first` message on.
    WaylandTrace Since(qsizetype first) const;

    /// How many events `interface.name` the program was sent.
    qsizetype Events(const QString& interface, const QString& name) const;
    /// How many requests `interface.name` the program sent.
    qsizetype Requests(const QString& interface, const QString& name) const;
    /// The last event of the interface among `names`, or an empty name if there was none.
    QString LastEvent(const QString& interface, const QStringList& names) const;
    /// The sizes of the toplevel's configure events, in the order they were sent (0 x 0: the
    /// program chooses).
    QList<QSize> ConfiguredSizes() const;
    /// Whether the program has acknowledged the last configure event it was sent (so too when
    /// it was sent none).
    bool AcknowledgedAll() const;
    /// The input, configure and close messages, the last `count` of them, to tell what the
    /// program saw.
    QString Summary(int count = 12) const;

private:
    WaylandTrace() = default;

    QList<WaylandMessage> messages_;
    QStringList other_lines_;
};
