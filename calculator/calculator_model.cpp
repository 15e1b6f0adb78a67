#include "calculator_model.h"

#include "value_text.h"

namespace {

constexpr std::array<std::string_view, kFieldCount> kNames{
    "delta1_txt", "delta2_txt", "delta3_txt", "Y1_txt", "Y2_txt", "Y3_txt",
    "Text1",      "Text2",      "Text3",      "Text4",  "Text5",  "Text6",
};

}  // namespace

std::string_view FieldName(Field field) { return kNames[static_cast<std::size_t>(field)]; }

std::optional<Field> FieldNamed(std::string_view name) {
    for (Field field : kFields) {
        if (FieldName(field) == name) return field;
    }
    return std::nullopt;
}

std::string_view UnitText(ElementType type) {
    switch (type) {
    case ElementType::Resistor: return "Ohms";
    case ElementType::Inductor: return "nH";
    case ElementType::Capacitor: return "pF";
    }
    return {};
}

CalculatorModel::CalculatorModel() {
    for (Field field : kDeltaFields) SetText(field, "3.000");
    for (Field field : kYFields) SetText(field, "1.000");
    SelectElementType(ElementType::Resistor);
}

const std::array<Field, 6>& CalculatorModel::SelectElementType(ElementType type) {
    type_ = type;
    for (Field field : kUnitFields) SetText(field, UnitText(type));
    return kUnitFields;
}

Calculation CalculatorModel::PressCalculate(Direction direction) {
    Calculation calculation;
    calculation.direction = direction;
    calculation.read_fields = ReadFields(direction);
    calculation.written_fields = WrittenFields(direction);
    for (std::size_t k = 0; k < 3; ++k) calculation.read[k] = ReadValue(Text(calculation.read_fields[k]));
    calculation.result = Convert(type_, direction, calculation.read);
    // All three results exist before the first is written, so a failure writes none.
    if (const auto* values = std::get_if<SideValues>(&calculation.result)) {
        for (std::size_t k = 0; k < 3; ++k) FormatValue((*values)[k], texts_[Index(calculation.written_fields[k])]);
    }
    return calculation;
}
