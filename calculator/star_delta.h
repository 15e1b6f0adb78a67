#pragma once

#include <array>
#include <variant>

/// The kind of the three like elements of a network; it picks the family of formulas.
enum class ElementType { Resistor, Inductor, Capacitor };

/// The two directions of a calculation: from the Y arms to the delta sides, and back.
enum class Direction { ToDelta, ToY };

/// The three values of one side, numbered 1, 2, 3 by the terminal scheme of YValues and
/// DeltaValues.
using SideValues = std::array<double, 3>;

/// The arms of a Y network: arm k joins terminal k to the centre node.
struct YValues {
    double y1 = 0;
    double y2 = 0;
    double y3 = 0;
    bool operator==(const YValues&) const = default;
};

/// The sides of a delta network: d1 joins terminals 1 and 3, d2 terminals 2 and 3,
/// d3 terminals 1 and 2.
struct DeltaValues {
    double d1 = 0;
    double d2 = 0;
    double d3 = 0;
    bool operator==(const DeltaValues&) const = default;
};

/// Why a conversion has no result. `input` names the value to change, numbered 1 to 3 on the
/// side that was read; it is 0 where the cause lies in all three together.
struct ConversionError {
    enum class Cause {
        ZeroValue,        ///< input `input` divides a result and is zero
        ZeroSum,          ///< the three inputs add up to zero
        InputOutOfRange,  ///< input `input` itself is beyond the range of a double
        TooLarge,         ///< a product or sum of the inputs is beyond the range of a double
        NearZeroValue,    ///< dividing by input `input` gives a result beyond the range of a double
        NearZeroSum,      ///< dividing by the inputs' sum gives a result beyond the range of a double
    };
    Cause cause = Cause::TooLarge;
    int input = 0;
    bool operator==(const ConversionError&) const = default;
};

/// The values of the side a direction writes, from the values of the side it reads (Y arms
/// for ToDelta, delta sides for ToY), or ConversionError; never a partial, infinite or NaN
/// result.
[[nodiscard]] std::variant<SideValues, ConversionError> Convert(ElementType type, Direction direction,
                                                                const SideValues& in);

/// Delta sides equivalent to the given Y arms, or ConversionError, as Convert.
[[nodiscard]] std::variant<DeltaValues, ConversionError> CalculateDelta(ElementType type, const YValues& y);

/// Y arms equivalent to the given delta sides, or ConversionError, as Convert.
[[nodiscard]] std::variant<YValues, ConversionError> CalculateY(ElementType type, const DeltaValues& d);
