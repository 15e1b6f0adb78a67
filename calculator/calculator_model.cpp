#include "calculator_model.h"

#include "value_text.h"

namespace {

constexpr std::array<std::string_view, kFieldCount> kNames{
    "delta1_txt", "delta2_txt", "delta3_txt", "Y1_txt", "Y2_txt", "Y3_txt",
    "Text1", "Text2", "Text3", "Text4", "Text5", "Text6",
};

SideValues Values(const DeltaValues& d) { return {d.d1, d.d2, d.d3}; }
SideValues Values(const YValues& y) { return {y.y1, y.y2, y.y3}; }

template <class Side>
std::variant<SideValues, ConversionError> AsSideValues(const std::variant<Side, ConversionError>& result) {
    if (const auto* error = std::get_if<ConversionError>(&result)) return *error;
    return Values(std::get<Side>(result));
}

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

void CalculatorModel::SelectElementType(ElementType type) {
    type_ = type;
    for (Field field : kUnitFields) SetText(field, UnitText(type));
}

Calculation CalculatorModel::PressCalculateDelta() {
    Calculation calculation;
    calculation.read = Read(kYFields);
    const auto& [y1, y2, y3] = calculation.read;
    calculation.result = AsSideValues(CalculateDelta(type_, YValues{y1, y2, y3}));
    Write(kDeltaFields, calculation.result);
    return calculation;
}

Calculation CalculatorModel::PressCalculateY() {
    Calculation calculation;
    calculation.read = Read(kDeltaFields);
    const auto& [d1, d2, d3] = calculation.read;
    calculation.result = AsSideValues(CalculateY(type_, DeltaValues{d1, d2, d3}));
    Write(kYFields, calculation.result);
    return calculation;
}

SideValues CalculatorModel::Read(const std::array<Field, 3>& fields) const {
    return {ReadValue(Text(fields[0])), ReadValue(Text(fields[1])), ReadValue(Text(fields[2]))};
}

void CalculatorModel::Write(const std::array<Field, 3>& fields,
                            const std::variant<SideValues, ConversionError>& result) {
    const auto* values = std::get_if<SideValues>(&result);
    if (values == nullptr) return;
    for (std::size_t k = 0; k < 3; ++k) FormatValue((*values)[k], texts_[Index(fields[k])]);
}
