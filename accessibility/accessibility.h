#pragma once

// What the window gives assistive technology, beyond what Qt's own widgets give: text boxes
// whose text a screen reader can read whole and by any unit, at any offset, and announcements
// that it speaks wherever the focus is.

#include <QString>

class QMessageBox;
class QWidget;

/// Makes every text box of the program answer screen readers through an interface of its own,
/// and the calculator's window and notice with their roles. Only the first call does anything;
/// the window makes it before its first control.
void InstallAccessibility();

/// Tells screen readers that the widget's description changed: its tooltip, which they get as
/// its description. Where Qt's event would not carry the new text, it does nothing, and a
/// screen reader reads the description anew when it next comes to the widget.
void DescriptionChanged(QWidget& widget);

/// Has a screen reader speak the message once, wherever the focus is, on behalf of the window.
/// Where Qt has no announcements of its own, the window's notice (a widget of no size that
/// nobody sees, made on the first announcement) takes the message as its name and shows itself
/// again.
void Announce(QWidget& window, const QString& message);

/// Gives the message box its text and its informative text, one after the other, as its
/// description, where screen readers present a message box by its description; elsewhere it
/// does nothing. The window calls it each time it sets the box's texts.
void DescribeMessage(QMessageBox& box);
