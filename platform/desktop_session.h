#pragma once

class QWidget;

/// Call just before the application object is made. Where neither QT_QPA_PLATFORM nor
/// -platform names a platform, X11 is tried first and then Wayland (XWayland before Wayland on
/// a Wayland session). When the platforms there are cannot open their displays, the program
/// writes one line, "delta-y: no graphical display was found", and ends with status 1; when
/// none of those named is installed at all, Qt says so itself.
void PrepareDisplayPlatform();

/// Call once the application object exists: passes on what Qt said while its platform started.
void DisplayPlatformStarted();

/// On the Wayland platform, where Qt draws the title bar itself: lets the compositor's maximize,
/// fullscreen and resize requests be honoured and then puts the window back to its fixed size
/// and normal state, paints the title bar a second time so that the title is whole, and gives an
/// inactive window's title a readable grey; elsewhere does nothing. Call after the application's
/// palette is set and before the window is first shown.
void AdaptToWayland(QWidget& window);

/// Call with the status the event loop ended with. On the Wayland platform the program ends
/// there with that status, without taking Qt down: Qt's connection to the compositor, taken
/// down while its event thread waits to read from the compositor, can wait for that thread for
/// ever. The window has closed and the program keeps nothing, so nothing is lost. Elsewhere
/// returns the status.
int LeaveDisplayPlatform(int status);
