#pragma once

// A text box as a screen reader reads it: its whole text by any unit at any offset, with
// attribute runs that cover it, every offset in characters, and edits through the box.

class QAccessibleInterface;
class QLineEdit;

/// A new interface of the box for Qt's accessibility, which owns it from then on.
[[nodiscard]] QAccessibleInterface* NewTextBoxInterface(QLineEdit* box);
