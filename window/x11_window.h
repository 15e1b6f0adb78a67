#pragma once

class QWidget;

/// On X11, asks the window manager to give a top-level window no task-bar entry; elsewhere
/// does nothing. Call before the window is first shown.
void KeepOutOfTaskBar(QWidget& window);
