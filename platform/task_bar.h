#pragma once

class QWidget;

/// Gives a top-level window no task-bar entry: on X11 by asking the window manager, on Windows
/// through a hidden owner window; on other platforms (offscreen) does nothing. Call before the
/// window is first shown.
void KeepOutOfTaskBar(QWidget& window);
