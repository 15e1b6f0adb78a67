#pragma once

#include <QImage>
#include <QPoint>
#include <QSize>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

/// An xcb reply, freed with the C library's free as xcb asks.
template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <class T>
Reply<T> Own(T* reply) {
    return Reply<T>(reply, &std::free);
}

/// A connection to the X display in DISPLAY, and what the probes ask of it about windows.
class X11Display {
public:
    /// Connects within 20 s (a private X server resets itself whenever its last client leaves,
    /// and refuses connections while it does), or ends the probe with status 2.
    X11Display();
    ~X11Display();
    X11Display(const X11Display&) = delete;
    X11Display& operator=(const X11Display&) = delete;

    xcb_connection_t* Connection() const { return connection_; }
    xcb_window_t Root() const { return root_; }

    xcb_atom_t Atom(const char* name) const;
    std::vector<std::uint32_t> Property32(xcb_window_t window, const char* name) const;
    std::string PropertyText(xcb_window_t window, const char* name) const;

    /// The window's size, or 0 x 0 if it is gone.
    QSize Size(xcb_window_t window) const;
    /// Where the window's top left corner is on the root window.
    QPoint Origin(xcb_window_t window) const;
    /// The top-level windows that are mapped, bottom first.
    std::vector<xcb_window_t> MappedTopLevels() const;
    /// The mapped top-level window of the given process, by the process id it announces.
    std::optional<xcb_window_t> WindowOf(std::int64_t pid) const;
    /// The window's pixels, or a null image if it is gone or not 24-bit.
    QImage Grab(xcb_window_t window) const;
    /// Asks the window to close, as a window manager's close box does (WM_DELETE_WINDOW).
    void Close(xcb_window_t window) const;

private:
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
};
