// Any sequence of edits, element-type selections and both commands, decoded from the input.
// After every step: a command writes all three results, each exactly the reference text of its
// finite, unrounded value (the exact binary value rounded to kDecimals decimals, halves away
// from zero), or writes nothing; it never writes the side it reads; the unit fields hold a unit text
// or what was typed into them.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "calculator_model.h"
#include "exact_decimal.h"
#include "value_text.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

bool HasShape(const std::string& text) {  // -?(0|[1-9][0-9]*)\.[0-9]{kDecimals}, never "-0.000"
    std::size_t k = text.size() >= 1 && text[0] == '-' ? 1 : 0;
    const std::size_t integer_start = k;
    while (k < text.size() && text[k] >= '0' && text[k] <= '9') ++k;
    const std::size_t integer_digits = k - integer_start;
    if (integer_digits == 0 || (integer_digits > 1 && text[integer_start] == '0')) return false;
    if (k + 1 + kDecimals != text.size() || text[k] != '.') return false;
    bool nonzero = false;
    for (std::size_t d = k + 1; d < text.size(); ++d) {
        if (text[d] < '0' || text[d] > '9') return false;
        nonzero = nonzero || text[d] != '0';
    }
    const bool zero = integer_digits == 1 && text[integer_start] == '0' && !nonzero;
    return !(zero && integer_start == 1);
}

struct Input {
    const std::uint8_t* data;
    std::size_t size;
    std::uint8_t Byte() {
        if (size == 0) return 0;
        --size;
        return *data++;
    }
    std::string_view Text(std::size_t length) {
        length = std::min(length, size);
        const std::string_view text(reinterpret_cast<const char*>(data), length);
        data += length;
        size -= length;
        return text;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input input{data, size};
    CalculatorModel model;
    std::array<std::string, 6> units;  // what each unit field must hold
    units.fill("Ohms");

    while (input.size > 0) {
        const std::uint8_t op = input.Byte() % 4;
        if (op == 0) {
            const Field field = kFields[input.Byte() % kFieldCount];
            const std::string_view text = input.Text(input.Byte());
            model.SetText(field, text);
            const auto unit = std::find(kUnitFields.begin(), kUnitFields.end(), field);
            if (unit != kUnitFields.end()) units[static_cast<std::size_t>(unit - kUnitFields.begin())] = text;
        } else if (op == 1) {
            const auto type = static_cast<ElementType>(input.Byte() % 3);
            model.SelectElementType(type);
            units.fill(std::string(UnitText(type)));
            Require(model.Type() == type);
        } else {
            const Direction direction = op == 2 ? Direction::ToDelta : Direction::ToY;
            const auto& read = direction == Direction::ToDelta ? kYFields : kDeltaFields;
            const auto& written = direction == Direction::ToDelta ? kDeltaFields : kYFields;
            std::array<std::string, kFieldCount> before;
            for (std::size_t k = 0; k < kFieldCount; ++k) before[k] = model.Text(kFields[k]);

            const Calculation calculation =
                direction == Direction::ToDelta ? model.PressCalculateDelta() : model.PressCalculateY();
            Require(calculation.direction == direction && calculation.read_fields == read &&
                    calculation.written_fields == written);

            for (std::size_t k = 0; k < 3; ++k) {
                Require(model.Text(read[k]) == before[static_cast<std::size_t>(read[k])]);
                const double value = calculation.Value(read[k]);
                Require(value == ReadValue(model.Text(read[k])) || std::isnan(value));
            }
            if (!calculation.error) {
                for (std::size_t k = 0; k < 3; ++k) {
                    const double value = calculation.Value(written[k]);
                    const std::string& text = model.Text(written[k]);
                    Require(std::isfinite(value));
                    Require(HasShape(text));
                    Require(text == reference::ExactText(value));
                }
            } else {
                for (Field field : written) Require(model.Text(field) == before[static_cast<std::size_t>(field)]);
            }
        }
        for (std::size_t k = 0; k < kUnitFields.size(); ++k) Require(model.Text(kUnitFields[k]) == units[k]);
    }
    return 0;
}
