/*
 * Turns the text of a libwayland debug log into a list of messages and answers questions about it.
 * The constructor does all the parsing; the queries only read the stored list and compare
 * interface and message names as plain strings, so their order does not matter. Since returns a
 * shorter trace that takes the same queries, for looking only at what came after a known point.
 */
#include "wayland_trace.h"

#include <QRegularExpression>

#include <algorithm>

QString WaylandMessage::Text() const {
    // The arguments go in last, in one pass with the name, so a "%1" inside them is not taken for
    // a place marker.
    return QStringLiteral("%1%2@%3.%4(%5)")
        .arg(request ? QStringLiteral("-> ") : QString(), interface)
        .arg(object)
        .arg(name, arguments);
}

WaylandTrace::WaylandTrace(const QString& log) {
    // The last group is greedy up to the final parenthesis, so parentheses inside a text argument
    // stay in it. The time stamp and the queue name are matched but not captured.
    static const QRegularExpression line(R"(^\[[^\]]*\] *(?:\{[^}]*\} *)?(-> )?(\w+)[@#](\d+)\.(\w+)\((.*)\)$)");
    QStringList lines = log.split('\n');
    // The line that the program is still writing.
    if (!log.endsWith('\n')) lines.removeLast();
    for (const QString& text : lines) {
        const auto match = line.match(text);
        if (match.hasMatch()) {
            // The arrow group takes part in the match only for a request, so its presence is the
            // request flag.
            messages_.append({match.hasCaptured(1), match.captured(2), match.captured(3).toInt(), match.captured(4),
                              match.captured(5)});
        } else if (!text.isEmpty() && !text.startsWith('[')) {
            // A line that opens with a bracket but does not parse is dropped, and counts as
            // neither a message nor the program's own output.
            other_lines_.append(text);
        }
    }
}

WaylandTrace WaylandTrace::Since(qsizetype first) const {
    WaylandTrace since;
    // The position counts messages, not log lines, and the other lines are not carried over.
    since.messages_ = messages_.mid(first);
    return since;
}

namespace {

qsizetype Count(const QList<WaylandMessage>& messages, bool request, const QString& interface, const QString& name) {
    return std::count_if(messages.cbegin(), messages.cend(), [&](const WaylandMessage& m) {
        return m.request == request && m.interface == interface && m.name == name;
    });
}

}  // namespace

qsizetype WaylandTrace::Events(const QString& interface, const QString& name) const {
    return Count(messages_, false, interface, name);
}

qsizetype WaylandTrace::Requests(const QString& interface, const QString& name) const {
    return Count(messages_, true, interface, name);
}

QString WaylandTrace::LastEvent(const QString& interface, const QStringList& names) const {
    const auto last = std::find_if(messages_.crbegin(), messages_.crend(), [&](const WaylandMessage& m) {
        return !m.request && m.interface == interface && names.contains(m.name);
    });
    return last == messages_.crend() ? QString() : last->name;
}

QList<QSize> WaylandTrace::ConfiguredSizes() const {
    // xdg_toplevel.configure(width, height, array[states])
    static const QRegularExpression size(R"(^(\d+), (\d+),)");
    QList<QSize> sizes;
    for (const WaylandMessage& m : messages_) {
        if (m.request || m.interface != "xdg_toplevel" || m.name != "configure") continue;
        const auto match = size.match(m.arguments);
        if (match.hasMatch()) sizes.append(QSize(match.captured(1).toInt(), match.captured(2).toInt()));
    }
    return sizes;
}

// Keeps only the latest serial of each kind, as text: configure(1), ack_configure(1), configure(2)
// leaves "2" against "1" and gives false.
bool WaylandTrace::AcknowledgedAll() const {
    // xdg_surface.configure(serial), answered by the request xdg_surface.ack_configure(serial).
    QString sent;
    QString acknowledged;
    for (const WaylandMessage& m : messages_) {
        if (m.interface != "xdg_surface") continue;
        if (!m.request && m.name == "configure") sent = m.arguments;
        if (m.request && m.name == "ack_configure") acknowledged = m.arguments;
    }
    return sent == acknowledged;
}

QString WaylandTrace::Summary(int count) const {
    static const QStringList interfaces{"wl_pointer", "wl_keyboard", "xdg_toplevel", "xdg_surface"};
    static const QStringList names{"enter",         "leave",           "button",         "configure",
                                   "ack_configure", "close",           "resize",         "move",
                                   "set_maximized", "unset_maximized", "set_fullscreen", "unset_fullscreen"};
    QStringList lines;
    for (const WaylandMessage& m : messages_)
        if (interfaces.contains(m.interface) && names.contains(m.name)) lines << m.Text();
    if (lines.isEmpty()) return "no input or configure events";
    // With 3 matching messages and a count of 1, the first 2 are skipped and only announced.
    const qsizetype skipped = std::max<qsizetype>(0, lines.size() - count);
    return (skipped ? QStringLiteral("%1 earlier events, then ").arg(skipped) : QString()) +
           lines.mid(skipped).join("; ");
}
