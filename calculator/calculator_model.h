#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "star_delta.h"

/// The two calculate commands: Y values to delta values, and back.
enum class Direction { ToDelta, ToY };

/// The window's twelve text fields under the names of the controls that show them, the one list
/// of them: the delta values 1 to 3, the Y values 1 to 3, then the units beside them in the same
/// order. FIELD is applied to each name in turn; the list is undefined again once the
/// enumerators and the names below are made from it.
// clang-format off
#define DELTAY_FIELDS(FIELD)                              \
    FIELD(delta1_txt) FIELD(delta2_txt) FIELD(delta3_txt) \
    FIELD(Y1_txt) FIELD(Y2_txt) FIELD(Y3_txt)             \
    FIELD(Text1) FIELD(Text2) FIELD(Text3)                \
    FIELD(Text4) FIELD(Text5) FIELD(Text6)
// clang-format on

#define DELTAY_FIELD_ENUMERATOR(name) name,
/// A text field of the window, in the order of the list.
enum class Field { DELTAY_FIELDS(DELTAY_FIELD_ENUMERATOR) };
#undef DELTAY_FIELD_ENUMERATOR

#define DELTAY_FIELD_NAME(name) #name,
/// The control name of each field, in the order of the list.
inline constexpr auto kFieldNames = std::to_array<std::string_view>({DELTAY_FIELDS(DELTAY_FIELD_NAME)});
#undef DELTAY_FIELD_NAME
#undef DELTAY_FIELDS

inline constexpr std::size_t kFieldCount = kFieldNames.size();

/// `count` fields in the list's order, from `first` on.
template <std::size_t count>
[[nodiscard]] constexpr std::array<Field, count> FieldsFrom(Field first) {
    std::array<Field, count> fields{};
    for (std::size_t k = 0; k < count; ++k) fields[k] = static_cast<Field>(static_cast<std::size_t>(first) + k);
    return fields;
}

/// Every field, in the list's order.
inline constexpr std::array<Field, kFieldCount> kFields = FieldsFrom<kFieldCount>(Field::delta1_txt);

/// The delta side's value fields (d1, d2, d3) and the Y side's (y1, y2, y3).
inline constexpr std::array<Field, 3> kDeltaFields = FieldsFrom<3>(Field::delta1_txt);
inline constexpr std::array<Field, 3> kYFields = FieldsFrom<3>(Field::Y1_txt);

/// The unit fields, beside the delta values first, then beside the Y values.
inline constexpr std::array<Field, 6> kUnitFields = FieldsFrom<6>(Field::Text1);

/// The control name of a field ("delta1_txt", "Text4").
[[nodiscard]] std::string_view FieldName(Field field);

/// The field shown by the control of that name, or nothing for any other name.
[[nodiscard]] std::optional<Field> FieldNamed(std::string_view name);

/// The unit label of an element type: "Ohms", "nH" or "pF".
[[nodiscard]] std::string_view UnitText(ElementType type);

/// What one calculate command read, and what it wrote or why it wrote nothing.
struct Calculation {
    Direction direction = Direction::ToDelta;
    std::array<Field, 3> read_fields{};     ///< the fields read, in the order 1, 2, 3
    std::array<Field, 3> written_fields{};  ///< the fields written; on failure they keep their texts
    YValues y;                              ///< read by Calculate Delta; written, unrounded, by Calculate Y
    DeltaValues delta;                      ///< read by Calculate Y; written, unrounded, by Calculate Delta
    std::optional<ConversionError> error;   ///< why nothing was written; the side not written is then zero

    /// The number behind a value field: what it was read as, or the unrounded value written
    /// into it; 0 for a unit field.
    [[nodiscard]] double Value(Field field) const;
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
    Calculation PressCalculateDelta();

    /// Reads delta1_txt … delta3_txt and writes the Y values into Y1_txt … Y3_txt,
    /// all three or, when the conversion fails, none.
    Calculation PressCalculateY();

private:
    static constexpr std::size_t Index(Field field) { return static_cast<std::size_t>(field); }
    [[nodiscard]] double Read(Field field) const;
    void Write(Field field, double value);

    std::array<std::string, kFieldCount> texts_;
    ElementType type_ = ElementType::Resistor;
};
