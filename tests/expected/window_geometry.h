#pragma once

// Where each control of the window must stand at 96 dpi, in pixels: the window's own suite
// checks its widgets against these, and the Windows probe the real window's pixels. A rectangle
// is relative to the control's parent; Inside gives it in the window's client area.

#include <string_view>

namespace expected {

struct Place {
    std::string_view name;
    std::string_view parent;
    int x, y, width, height;
};

inline constexpr std::string_view kWindow = "Form1";
inline constexpr int kClientWidth = 322;
inline constexpr int kClientHeight = 264;

// clang-format off
inline constexpr Place kPlaces[] = {
    {"Frame1", "Form1", 16, 8, 137, 145},
    {"Label1", "Frame1", 16, 24, 17, 17},
    {"delta1_txt", "Frame1", 32, 24, 49, 19},
    {"Text1", "Frame1", 88, 24, 33, 19},
    {"Label2", "Frame1", 16, 56, 17, 17},
    {"delta2_txt", "Frame1", 32, 56, 49, 19},
    {"Text2", "Frame1", 88, 56, 33, 19},
    {"Label3", "Frame1", 16, 88, 17, 17},
    {"delta3_txt", "Frame1", 32, 88, 49, 19},
    {"Text3", "Frame1", 88, 88, 33, 19},
    {"Delta", "Frame1", 16, 120, 105, 17},
    {"Frame2", "Form1", 168, 8, 137, 145},
    {"Label4", "Frame2", 16, 24, 17, 17},
    {"Y1_txt", "Frame2", 32, 24, 49, 19},
    {"Text4", "Frame2", 88, 24, 33, 19},
    {"Label5", "Frame2", 16, 56, 17, 17},
    {"Y2_txt", "Frame2", 32, 56, 49, 19},
    {"Text5", "Frame2", 88, 56, 33, 19},
    {"Label6", "Frame2", 16, 88, 17, 17},
    {"Y3_txt", "Frame2", 32, 88, 49, 19},
    {"Text6", "Frame2", 88, 88, 33, 19},
    {"Y", "Frame2", 16, 120, 105, 17},
    {"Frame3", "Form1", 120, 184, 113, 73},
    {"Option1", "Frame3", 8, 16, 89, 17},
    {"Option2", "Frame3", 8, 32, 89, 17},
    {"Option3", "Frame3", 8, 48, 97, 15},
    {"Image2", "Form1", 8, 176, 115, 76},
    {"Image3", "Form1", 216, 168, 99, 88},
};
// clang-format on

/// The place of the control named `name`; nullptr where there is none.
constexpr const Place* Find(std::string_view name) {
    for (const Place& place : kPlaces) {
        if (place.name == name) return &place;
    }
    return nullptr;
}

/// The control's rectangle in the window's client area: its own offset plus its parents'.
constexpr Place Inside(const Place& place) {
    Place inside = place;
    for (const Place* parent = Find(place.parent); parent != nullptr; parent = Find(parent->parent)) {
        inside.x += parent->x;
        inside.y += parent->y;
    }
    inside.parent = kWindow;
    return inside;
}

}  // namespace expected
