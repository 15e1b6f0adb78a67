#pragma once

// Every control of the window, where it stands and what it shows, in the order the window makes
// them: the window builds its controls from this table and fits its fonts to the sizes and
// texts in it.

#include <QRect>

#include "calculator_model.h"
#include "schematics.h"

namespace form_layout {

constexpr int Px(int twips) { return (twips + 7) / 15; }  // nearest pixel at 96 dpi
constexpr QRect Twips(int x, int y, int w, int h) { return {Px(x), Px(y), Px(w), Px(h)}; }

/// What a control is: how the window makes it and which of its texts must fit it.
enum class Kind { Picture, Frame, NumberLabel, ValueBox, UnitBox, Button, OptionButton };

/// Whether a control of that kind shows the labels' font (frames, their number labels and
/// option buttons) rather than the window's (boxes and buttons).
constexpr bool InLabelFont(Kind kind) {
    return kind == Kind::Frame || kind == Kind::NumberLabel || kind == Kind::OptionButton;
}

/// One control of the window.
struct Control {
    Kind kind;
    const char* name;                 // its object name; a box's is its Field's name
    const char* parent;               // the window or one of its frames
    QRect place;                      // in its parent
    const char* text = "";            // its caption or number; a box shows the model's text
    ElementType type{};               // an option button's, its id in the button group
    QPicture (*picture)() = nullptr;  // a picture's drawing
};

/// The window's name, the parent of the frames and pictures, and its fixed size.
inline constexpr auto kWindow = "Form1";
inline constexpr QSize kWindowSize{Px(4830), Px(3960)};

// The pictures come first so that Frame3, made later, is drawn over them where they meet. Each
// option button's caption begins with four blanks, which set the word off from its button.
// clang-format off
inline constexpr Control kControls[] = {
    {.kind = Kind::Picture, .name = "Image2", .parent = kWindow, .place = Twips(120, 2640, 1725, 1140),
     .picture = DeltaSchematic},
    {.kind = Kind::Picture, .name = "Image3", .parent = kWindow, .place = Twips(3240, 2520, 1485, 1320),
     .picture = YSchematic},

    {Kind::Frame, "Frame1", kWindow, Twips(240, 120, 2052, 2172), "Delta Network"},
    {Kind::NumberLabel, "Label1", "Frame1", Twips(240, 360, 252, 252), "1"},
    {Kind::ValueBox, "delta1_txt", "Frame1", Twips(480, 360, 735, 285)},
    {Kind::UnitBox, "Text1", "Frame1", Twips(1320, 360, 495, 285)},
    {Kind::NumberLabel, "Label2", "Frame1", Twips(240, 840, 252, 252), "2"},
    {Kind::ValueBox, "delta2_txt", "Frame1", Twips(480, 840, 735, 285)},
    {Kind::UnitBox, "Text2", "Frame1", Twips(1320, 840, 495, 285)},
    {Kind::NumberLabel, "Label3", "Frame1", Twips(240, 1320, 252, 252), "3"},
    {Kind::ValueBox, "delta3_txt", "Frame1", Twips(480, 1320, 735, 285)},
    {Kind::UnitBox, "Text3", "Frame1", Twips(1320, 1320, 495, 285)},
    {Kind::Button, "Delta", "Frame1", Twips(240, 1800, 1572, 252), "Calculate Delta"},

    {Kind::Frame, "Frame2", kWindow, Twips(2520, 120, 2052, 2172), "Y Network"},
    {Kind::NumberLabel, "Label4", "Frame2", Twips(240, 360, 252, 252), "1"},
    {Kind::ValueBox, "Y1_txt", "Frame2", Twips(480, 360, 735, 285)},
    {Kind::UnitBox, "Text4", "Frame2", Twips(1320, 360, 495, 285)},
    {Kind::NumberLabel, "Label5", "Frame2", Twips(240, 840, 252, 252), "2"},
    {Kind::ValueBox, "Y2_txt", "Frame2", Twips(480, 840, 735, 285)},
    {Kind::UnitBox, "Text5", "Frame2", Twips(1320, 840, 495, 285)},
    {Kind::NumberLabel, "Label6", "Frame2", Twips(240, 1320, 252, 252), "3"},
    {Kind::ValueBox, "Y3_txt", "Frame2", Twips(480, 1320, 735, 285)},
    {Kind::UnitBox, "Text6", "Frame2", Twips(1320, 1320, 495, 285)},
    {Kind::Button, "Y", "Frame2", Twips(240, 1800, 1572, 252), "Calculate Y"},

    {Kind::Frame, "Frame3", kWindow, Twips(1800, 2760, 1695, 1092), "Element Type"},
    {Kind::OptionButton, "Option1", "Frame3", Twips(120, 240, 1332, 252), "    Resistor", ElementType::Resistor},
    {Kind::OptionButton, "Option2", "Frame3", Twips(120, 480, 1332, 252), "    Inductor", ElementType::Inductor},
    {Kind::OptionButton, "Option3", "Frame3", Twips(120, 720, 1455, 225), "    Capacitor", ElementType::Capacitor},
};
// clang-format on

}  // namespace form_layout
