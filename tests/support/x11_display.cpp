/*
 * Asks an X server about its windows over one xcb connection, which the constructor opens and the
 * destructor closes. A query sends its request and waits for the reply at once, and Own frees that
 * reply; when none comes, the result is an empty or zero value. WindowOf builds on MappedTopLevels
 * and Property32, and Grab on Size.
 */
#include "x11_display.h"

#include <QTest>

#include <cstdio>
#include <cstring>

X11Display::X11Display() {
    const bool connected = QTest::qWaitFor(
        [&] {
            // xcb_connect returns an object even when it fails, so the one from the last attempt
            // must be released before the next.
            if (connection_ != nullptr) xcb_disconnect(connection_);
            connection_ = xcb_connect(nullptr, nullptr);
            return xcb_connection_has_error(connection_) == 0;
        },
        20000);
    if (!connected) {
        const char* display = std::getenv("DISPLAY");
        std::fprintf(stderr, "cannot connect to the X display %s within 20 s\n", display ? display : "(none)");
        std::exit(2);
    }
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
}

X11Display::~X11Display() { xcb_disconnect(connection_); }

xcb_atom_t X11Display::Atom(const char* name) const {
    // The 0 asks the server to create the atom if it does not exist yet, so XCB_ATOM_NONE comes
    // back only when the request fails.
    const auto reply = Own(xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

namespace {

// Accepts a property of any type and leaves checking the format to the callers. The length is in
// 4-byte units, so at most 256 KiB is read.
Reply<xcb_get_property_reply_t> Property(const X11Display& display, xcb_window_t window, const char* name) {
    xcb_connection_t* connection = display.Connection();
    return Own(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, display.Atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 16),
        nullptr));
}

}  // namespace

std::vector<std::uint32_t> X11Display::Property32(xcb_window_t window, const char* name) const {
    const auto reply = Property(*this, window, name);
    // A property that is not set comes back with format 0, so it ends here too.
    if (!reply || reply->format != 32) return {};
    const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes: 8 bytes make two values.
    return {data, data + xcb_get_property_value_length(reply.get()) / 4};
}

std::string X11Display::PropertyText(xcb_window_t window, const char* name) const {
    const auto reply = Property(*this, window, name);
    if (!reply || reply->format != 8) return {};
    const auto* data = static_cast<const char*>(xcb_get_property_value(reply.get()));
    return {data, data + xcb_get_property_value_length(reply.get())};
}

QSize X11Display::Size(xcb_window_t window) const {
    const auto reply = Own(xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr));
    return reply ? QSize(reply->width, reply->height) : QSize();
}

QPoint X11Display::Origin(xcb_window_t window) const {
    // Translates the window's own 0, 0 to the root, which also holds when the window sits inside a
    // window manager's frame.
    const auto reply = Own(xcb_translate_coordinates_reply(
        connection_, xcb_translate_coordinates(connection_, window, root_, 0, 0), nullptr));
    return reply ? QPoint(reply->dst_x, reply->dst_y) : QPoint();
}

std::vector<xcb_window_t> X11Display::MappedTopLevels() const {
    const auto tree = Own(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr));
    if (!tree) return {};
    std::vector<xcb_window_t> mapped;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int k = 0; k < xcb_query_tree_children_length(tree.get()); ++k) {
        const auto attributes = Own(
            xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, children[k]), nullptr));
        // A window can vanish after the tree was read; it then has no attributes and is skipped.
        if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE) mapped.push_back(children[k]);
    }
    return mapped;
}

std::optional<xcb_window_t> X11Display::WindowOf(std::int64_t pid) const {
    for (const xcb_window_t window : MappedTopLevels()) {
        const auto owner = Property32(window, "_NET_WM_PID");
        // If several windows announce the same process, the lowest in the stacking order is
        // returned.
        if (!owner.empty() && owner[0] == static_cast<std::uint32_t>(pid)) return window;
    }
    return std::nullopt;
}

QImage X11Display::Grab(xcb_window_t window) const {
    const QSize size = Size(window);
    if (size.isEmpty()) return {};
    const auto reply = Own(xcb_get_image_reply(
        connection_,
        xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, static_cast<std::uint16_t>(size.width()),
                      static_cast<std::uint16_t>(size.height()), ~0u),
        nullptr));
    if (!reply || reply->depth < 24) return {};
    // The image only borrows the reply's memory, which is freed on return, so the copy below is
    // essential. Rows are taken as 4 bytes a pixel.
    const QImage view(xcb_get_image_data(reply.get()), size.width(), size.height(), size.width() * 4,
                      QImage::Format_RGB32);
    return view.copy();
}

void X11Display::Close(xcb_window_t window) const {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = Atom("WM_PROTOCOLS");
    event.data.data32[0] = Atom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask the server delivers the event to the client that created the
    // window.
    xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    // No reply is awaited here, so without the flush the event could stay in xcb's output buffer.
    xcb_flush(connection_);
}
