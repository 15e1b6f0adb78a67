#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "star_delta.h"

/// The window's twelve text fields, named by the controls that show them.
// clang-format off
enum class Field {
    delta1_txt, delta2_txt, delta3_txt,
    Y1_txt, Y2_txt, Y3_txt,
    Text1, Text2, Text3,
    Text4, Text5, Text6,
};
// clang-format on

inline constexpr std::size_t kFieldCount = 12;

/// Every field, in declaration order.
inline constexpr std::array<Field, kFieldCount> kFields{
    Field::delta1_txt, Field::delta2_txt, Field::delta3_txt, Field::Y1_txt, Field::Y2_txt, Field::Y3_txt,
    Field::Text1,      Field::Text2,      Field::Text3,      Field::Text4,  Field::Text5,  Field::Text6,
};

/// The delta side's value fields (d1, d2, d3) and the Y side's (y1, y2, y3).
inline constexpr std::array<Field, 3> kDeltaFields{Field::delta1_txt, Field::delta2_txt, Field::delta3_txt};
inline constexpr std::array<Field, 3> kYFields{Field::Y1_txt, Field::Y2_txt, Field::Y3_txt};

/// The unit fields, beside the delta values first, then beside the Y values.
inline constexpr std::array<Field, 6> kUnitFields{Field::Text1, Field::Text2, Field::Text3,
                                                  Field::Text4, Field::Text5, Field::Text6};

/// The control name of a field ("delta1_txt", "Text4").
[[nodiscard]] std::string_view FieldName(Field field);

/// The field shown by the control of that name, or nothing for any other name.
[[nodiscard]] std::optional<Field> FieldNamed(std::string_view name);

/// The unit label of an element type: "Ohms", "nH" or "pF".
[[nodiscard]] std::string_view UnitText(ElementType type);

/// The value fields a calculation in the given direction reads, in the order 1, 2, 3.
[[nodiscard]] constexpr const std::array<Field, 3>& ReadFields(Direction direction) {
    return direction == Direction::ToDelta ? kYFields : kDeltaFields;
}

/// The value fields a calculation in the given direction writes, in the order 1, 2, 3.
[[nodiscard]] constexpr const std::array<Field, 3>& WrittenFields(Direction direction) {
    return direction == Direction::ToDelta ? kDeltaFields : kYFields;
}

/// What one calculate command read, and what it wrote or why it wrote nothing.
struct Calculation {
    Direction direction = Direction::ToDelta;
    std::array<Field, 3> read_fields{};                ///< the fields read, in the order 1, 2, 3
    std::array<Field, 3> written_fields{};             ///< the fields written; on failure they keep their texts
    SideValues read{};                                 ///< the values read from read_fields
    std::variant<SideValues, ConversionError> result;  ///< the values written, unrounded, or why none
};

/// The calculator's state: the twelve field texts and the element type, with one command per
/// reaction of the window.
class CalculatorModel {
public:
    /// The initial state: delta values "3.000", Y values "1.000", units "Ohms", Resistor.
    CalculatorModel();

    /// The text of a field, exactly as typed or written.
    [[nodiscard]] const std::string& Text(Field field) const { return texts_[Index(field)]; }
    /// Replaces the text of a field; any UTF-8 text of any length is accepted.
    void SetText(Field field, std::string_view text) { texts_[Index(field)].assign(text); }

    [[nodiscard]] ElementType Type() const { return type_; }

    /// Records the selected element type and writes its unit into Text1 … Text6; returns the
    /// fields it wrote.
    const std::array<Field, 6>& SelectElementType(ElementType type);

    /// Reads Y1_txt … Y3_txt and writes the delta values into delta1_txt … delta3_txt,
    /// all three or, when the conversion fails, none.
    Calculation PressCalculateDelta() { return PressCalculate(Direction::ToDelta); }

    /// Reads delta1_txt … delta3_txt and writes the Y values into Y1_txt … Y3_txt,
    /// all three or, when the conversion fails, none.
    Calculation PressCalculateY() { return PressCalculate(Direction::ToY); }

    /// Reads the fields of the side the direction reads and writes the other side's, all three
    /// or, when the conversion fails, none.
    Calculation PressCalculate(Direction direction);

private:
    static constexpr std::size_t Index(Field field) { return static_cast<std::size_t>(field); }

    std::array<std::string, kFieldCount> texts_;
    ElementType type_ = ElementType::Resistor;
};
