#pragma once

/// Call just before the application object is made. Where neither QT_QPA_PLATFORM nor
/// -platform names a platform, X11 is tried first and then Wayland (XWayland before Wayland on
/// a Wayland session). When the platforms there are cannot open their displays, the program
/// writes one line, "delta-y: no graphical display was found", and ends with status 1; when
/// none of those named is installed at all, Qt says so itself.
void PrepareDisplayPlatform();

/// Call once the application object exists: passes on what Qt said while its platform started.
void DisplayPlatformStarted();
