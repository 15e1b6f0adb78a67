#pragma once

// The pieces of a text box's text that a screen reader asks for by unit.

#include <QAccessible>
#include <QString>

/// The pieces of text that a screen reader asks for by unit: the one holding the offset, the
/// one before it and the one after it. Offsets count characters (code points), as AT-SPI's do,
/// not the UTF-16 units of Qt's own accessibility; every answer lies within the text and ends
/// before its end, whatever the offset asked for.
struct TextPiece {
    QString text;
    int start = 0;
    int end = 0;
};
[[nodiscard]] TextPiece PieceAt(const QString& text, int offset, QAccessible::TextBoundaryType unit);
[[nodiscard]] TextPiece PieceBefore(const QString& text, int offset, QAccessible::TextBoundaryType unit);
[[nodiscard]] TextPiece PieceAfter(const QString& text, int offset, QAccessible::TextBoundaryType unit);
