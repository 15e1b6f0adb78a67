#include "calculator_model.h"

#include "value_text.h"

std::string_view FieldName(Field field) { return kFieldNames[static_cast<std::size_t>(field)]; }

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
    // Three Y arms of 1 make three delta sides of 3, written as results are.
    for (Field field : kDeltaFields) Write(field, 3);
    for (Field field : kYFields) Write(field, 1);
    SelectElementType(ElementType::Resistor);
}

const std::array<Field, 6>& CalculatorModel::SelectElementType(ElementType type) {
    type_ = type;
    for (Field field : kUnitFields) SetText(field, UnitText(type));
    return kUnitFields;
}

double Calculation::Value(Field field) const {
    const std::array<double, 3> deltas{delta.d1, delta.d2, delta.d3};
    const std::array<double, 3> ys{y.y1, y.y2, y.y3};
    for (std::size_t k = 0; k < 3; ++k) {
        if (field == kDeltaFields[k]) return deltas[k];
        if (field == kYFields[k]) return ys[k];
    }
    return 0;
}

double CalculatorModel::Read(Field field) const { return ReadValue(Text(field)); }

void CalculatorModel::Write(Field field, double value) { FormatValue(value, texts_[Index(field)]); }

Calculation CalculatorModel::PressCalculateDelta() {
    Calculation calculation{Direction::ToDelta, kYFields, kDeltaFields, {}, {}, {}};
    calculation.y = {Read(Field::Y1_txt), Read(Field::Y2_txt), Read(Field::Y3_txt)};
    // All three results exist before the first is written, so a failure writes none.
    const auto result = CalculateDelta(type_, calculation.y);
    if (const auto* error = std::get_if<ConversionError>(&result)) {
        calculation.error = *error;
        return calculation;
    }
    calculation.delta = std::get<DeltaValues>(result);
    Write(Field::delta1_txt, calculation.delta.d1);
    Write(Field::delta2_txt, calculation.delta.d2);
    Write(Field::delta3_txt, calculation.delta.d3);
    return calculation;
}

Calculation CalculatorModel::PressCalculateY() {
    Calculation calculation{Direction::ToY, kDeltaFields, kYFields, {}, {}, {}};
    calculation.delta = {Read(Field::delta1_txt), Read(Field::delta2_txt), Read(Field::delta3_txt)};
    const auto result = CalculateY(type_, calculation.delta);
    if (const auto* error = std::get_if<ConversionError>(&result)) {
        calculation.error = *error;
        return calculation;
    }
    calculation.y = std::get<YValues>(result);
    Write(Field::Y1_txt, calculation.y.y1);
    Write(Field::Y2_txt, calculation.y.y2);
    Write(Field::Y3_txt, calculation.y.y3);
    return calculation;
}
