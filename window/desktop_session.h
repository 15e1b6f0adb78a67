#pragma once

class QWidget;

/// Call before the application object exists. When neither QT_QPA_PLATFORM nor -platform names
/// a platform, picks the one whose display answers, XWayland before Wayland on a Wayland
/// session. Returns false when the X11 or Wayland display that the program would open does not
/// answer; other platforms (offscreen and the like) need none and always pass.
bool ChooseDisplayPlatform(int argc, char* argv[]);

/// On the Wayland platform, where Qt draws the title bar itself: lets the compositor's maximize,
/// fullscreen and resize requests be honoured and then puts the window back to its fixed size
/// and normal state, paints the title bar a second time so that the title is whole, and gives an
/// inactive window's title a readable grey; elsewhere does nothing. Call after the application's
/// palette is set and before the window is first shown.
void AdaptToWayland(QWidget& window);
