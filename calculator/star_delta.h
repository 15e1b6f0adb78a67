#pragma once

#include <variant>

/// The kind of the three like elements of a network; it picks the family of formulas.
enum class ElementType { Resistor, Inductor, Capacitor };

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

/// Delta sides equivalent to the given Y arms, or ConversionError; never a partial, infinite or
/// NaN result.
[[nodiscard]] std::variant<DeltaValues, ConversionError> CalculateDelta(ElementType type, const YValues& y);

/// Y arms equivalent to the given delta sides, or ConversionError; never a partial, infinite or
/// NaN result.
[[nodiscard]] std::variant<YValues, ConversionError> CalculateY(ElementType type, const DeltaValues& d);
