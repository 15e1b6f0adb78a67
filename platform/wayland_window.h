#pragma once

class QWidget;

#ifdef _WIN32
// Windows has no Wayland.
inline void AdaptToWayland(QWidget&) {}
inline bool QtMayHangLeavingWayland() { return false; }
#else
/// On the Wayland platform, where Qt draws the title bar itself: lets the compositor's maximize,
/// fullscreen and resize requests be honoured and then puts the window back to its fixed size
/// and normal state, paints the title bar a second time so that the title is whole, and gives an
/// inactive window's title a readable grey; elsewhere does nothing. Call after the application's
/// palette is set and before the window is first shown.
void AdaptToWayland(QWidget& window);

/// Whether taking Qt down, once the event loop has ended, may wait for ever: on the Wayland
/// platform of Qt 6.4, whose connection to the compositor, taken down while its event thread
/// waits to read from the compositor, was seen to wait for that thread (the Wayland tests of the
/// title bar's close button, wayland_close_button*). Those tests see Qt 6.8 and 6.11 end the
/// program by themselves.
bool QtMayHangLeavingWayland();
#endif
