#pragma once

// One line of a differential run: a conversion's type, direction and three input texts, then the
// outcome the exact reference gives, either
//   R D 0.1 0.1 0.8 = 3ffb333333333333 3ffb333333333333 3fcb333333333334 1.700 1.700 0.213
// (the three results' bits in hexadecimal, then their shown texts) or
//   L D 4.608243042e306 -30.9 67.975 ! TooLarge 0
// (the cause and the input it names).

#include "calculator_model.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace differential {

inline constexpr std::array<std::string_view, 6> kCauseNames{
    "ZeroValue", "ZeroSum", "InputOutOfRange", "TooLarge", "NearZeroValue", "NearZeroSum",
};

inline std::string_view CauseName(ConversionError::Cause cause) { return kCauseNames[static_cast<std::size_t>(cause)]; }

inline std::optional<ConversionError::Cause> CauseNamed(std::string_view name) {
    for (std::size_t k = 0; k < kCauseNames.size(); ++k) {
        if (kCauseNames[k] == name) return static_cast<ConversionError::Cause>(k);
    }
    return std::nullopt;
}

inline char TypeLetter(ElementType type) {
    switch (type) {
    case ElementType::Resistor: return 'R';
    case ElementType::Inductor: return 'L';
    case ElementType::Capacitor: return 'C';
    }
    return '?';
}

inline std::optional<ElementType> TypeOfLetter(std::string_view letter) {
    if (letter == "R") return ElementType::Resistor;
    if (letter == "L") return ElementType::Inductor;
    if (letter == "C") return ElementType::Capacitor;
    return std::nullopt;
}

inline char DirectionLetter(Direction direction) { return direction == Direction::ToDelta ? 'D' : 'Y'; }

inline std::optional<Direction> DirectionOfLetter(std::string_view letter) {
    if (letter == "D") return Direction::ToDelta;
    if (letter == "Y") return Direction::ToY;
    return std::nullopt;
}

}  // namespace differential
