#pragma once

// What the accessibility layer decides only before Qt 6.8 (accessibility_qt64.cpp), where a
// text box reports its selection before its focus (docs/ACCESSIBILITY.md, "By release").

#include <QAccessible>

/// Whether an event of the type is dropped rather than told to screen readers: a text box's
/// change of selection or cursor while its focus changes, that is while the box has the focus
/// and screen readers were not yet told so (the box being entered), or has lost it and is still
/// the box they were told of (the box being left). What the box being entered has selected
/// comes with its focus event. Every other event passes.
[[nodiscard]] bool DropsOutOfFocusOrder(QAccessible::Event type, bool text_box, bool has_focus, bool told_focus);
