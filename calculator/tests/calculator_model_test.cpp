#include "calculator_model.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

namespace {

using Cause = ConversionError::Cause;

void SetAll(CalculatorModel& model, const std::array<Field, 3>& fields, const std::array<const char*, 3>& texts) {
    for (std::size_t k = 0; k < 3; ++k) model.SetText(fields[k], texts[k]);
}

std::array<std::string, 3> TextsOf(const CalculatorModel& model, const std::array<Field, 3>& fields) {
    return {model.Text(fields[0]), model.Text(fields[1]), model.Text(fields[2])};
}

Calculation Press(CalculatorModel& model, Direction direction) {
    return direction == Direction::ToDelta ? model.PressCalculateDelta() : model.PressCalculateY();
}

TEST(CalculatorModel, StartsInTheInitialState) {
    const CalculatorModel model;
    EXPECT_EQ(model.Type(), ElementType::Resistor);
    const std::array<const char*, kFieldCount> want{"3.000", "3.000", "3.000", "1.000", "1.000", "1.000",
                                                    "Ohms",  "Ohms",  "Ohms",  "Ohms",  "Ohms",  "Ohms"};
    for (std::size_t k = 0; k < kFieldCount; ++k) EXPECT_EQ(model.Text(kFields[k]), want[k]) << FieldName(kFields[k]);
}

TEST(CalculatorModel, NamesEachFieldOnce) {
    std::set<std::string_view> names;
    for (Field field : kFields) {
        SCOPED_TRACE(FieldName(field));
        EXPECT_EQ(FieldNamed(FieldName(field)), field);
        EXPECT_TRUE(names.insert(FieldName(field)).second);
    }
    EXPECT_EQ(FieldNamed("Text7"), std::nullopt);
    EXPECT_EQ(FieldNamed("y1_txt"), std::nullopt);
    EXPECT_EQ(FieldNamed(""), std::nullopt);
}

// Each field by its place in the list, the side and number it stands for, under the name of its
// control; the unit fields stand beside the value fields in the same order.
TEST(CalculatorModel, NamesEachFieldAfterItsControl) {
    // clang-format off
    const struct { Field field; const char* name; } rows[] = {
        {kDeltaFields[0], "delta1_txt"}, {kDeltaFields[1], "delta2_txt"}, {kDeltaFields[2], "delta3_txt"},
        {kYFields[0], "Y1_txt"}, {kYFields[1], "Y2_txt"}, {kYFields[2], "Y3_txt"},
        {kUnitFields[0], "Text1"}, {kUnitFields[1], "Text2"}, {kUnitFields[2], "Text3"},
        {kUnitFields[3], "Text4"}, {kUnitFields[4], "Text5"}, {kUnitFields[5], "Text6"},
    };
    // clang-format on
    static_assert(std::size(rows) == kFieldCount);
    for (std::size_t k = 0; k < kFieldCount; ++k) {
        SCOPED_TRACE(rows[k].name);
        EXPECT_EQ(kFields[k], rows[k].field);
        EXPECT_EQ(FieldName(rows[k].field), rows[k].name);
    }
}

TEST(CalculatorModel, CalculatesTheOtherSide) {
    // clang-format off
    const struct {
        const char* name;
        ElementType type;
        Direction direction;
        std::array<const char*, 3> in;
        std::array<const char*, 3> out;
    } rows[] = {
        {"initial Y gives initial delta", ElementType::Resistor, Direction::ToDelta, {"1.000", "1.000", "1.000"}, {"3.000", "3.000", "3.000"}},
        {"initial delta gives initial Y", ElementType::Resistor, Direction::ToY, {"3.000", "3.000", "3.000"}, {"1.000", "1.000", "1.000"}},
        {"resistor Y 1 2 1", ElementType::Resistor, Direction::ToDelta, {"1", "2", "1"}, {"2.500", "5.000", "5.000"}},
        {"resistor Y 1 2 3", ElementType::Resistor, Direction::ToDelta, {"1", "2", "3"}, {"5.500", "11.000", "3.667"}},
        {"resistor delta back to 1 2 3", ElementType::Resistor, Direction::ToY, {"5.500", "11.000", "3.667"}, {"1.000", "2.000", "3.000"}},
        {"inductor Y 1 2 3", ElementType::Inductor, Direction::ToDelta, {"1", "2", "3"}, {"5.500", "11.000", "3.667"}},
        {"inductor delta 10 20 30", ElementType::Inductor, Direction::ToY, {"10", "20", "30"}, {"5.000", "10.000", "3.333"}},
        {"capacitor initial Y", ElementType::Capacitor, Direction::ToDelta, {"1.000", "1.000", "1.000"}, {"0.333", "0.333", "0.333"}},
        {"capacitor initial delta", ElementType::Capacitor, Direction::ToY, {"3.000", "3.000", "3.000"}, {"9.000", "9.000", "9.000"}},
        {"10k counts as 10", ElementType::Resistor, Direction::ToDelta, {"10k", "10", " 10 Ohms"}, {"30.000", "30.000", "30.000"}},
        {"negative arm", ElementType::Resistor, Direction::ToDelta, {"-1", "2", "3"}, {"0.500", "-1.000", "0.333"}},
        {"letters count as 0 in a sum", ElementType::Capacitor, Direction::ToDelta, {"abc", "", "2"}, {"0.000", "0.000", "0.000"}},
    };
    // clang-format on
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        CalculatorModel model;
        model.SelectElementType(r.type);
        const auto& from = r.direction == Direction::ToDelta ? kYFields : kDeltaFields;
        const auto& to = r.direction == Direction::ToDelta ? kDeltaFields : kYFields;
        SetAll(model, from, r.in);
        const Calculation calculation = Press(model, r.direction);
        EXPECT_EQ(calculation.error, std::nullopt);
        EXPECT_EQ(TextsOf(model, to), (std::array<std::string, 3>{r.out[0], r.out[1], r.out[2]}));
        // The side that was read keeps exactly what was typed.
        EXPECT_EQ(TextsOf(model, from), (std::array<std::string, 3>{r.in[0], r.in[1], r.in[2]}));
    }
}

TEST(CalculatorModel, ReportsWhatItReadAndComputed) {
    CalculatorModel model;
    SetAll(model, kYFields, {"10k", "1,5", "x"});
    model.SelectElementType(ElementType::Capacitor);
    const Calculation calculation = model.PressCalculateDelta();
    EXPECT_EQ(calculation.y, (YValues{10, 1, 0}));
    ASSERT_EQ(calculation.error, std::nullopt);
    EXPECT_EQ(calculation.delta, (DeltaValues{0, 0, 10.0 / 11}));
    EXPECT_EQ(calculation.Value(Field::Y1_txt), 10);
    EXPECT_EQ(calculation.Value(Field::delta3_txt), 10.0 / 11);
    EXPECT_EQ(model.Text(Field::delta3_txt), "0.909");
}

TEST(CalculatorModel, SelectingATypeWritesOnlyTheUnits) {
    // clang-format off
    const struct { ElementType type; const char* unit; } rows[] = {
        {ElementType::Capacitor, "pF"}, {ElementType::Inductor, "nH"}, {ElementType::Resistor, "Ohms"}};
    // clang-format on
    CalculatorModel model;
    SetAll(model, kYFields, {"1", "2", "3"});
    model.PressCalculateDelta();
    model.SetText(Field::Text2, "kOhm");
    model.SetText(Field::Text5, "");
    for (const auto& r : rows) {
        SCOPED_TRACE(r.unit);
        model.SelectElementType(r.type);
        EXPECT_EQ(model.Type(), r.type);
        EXPECT_EQ(UnitText(r.type), r.unit);
        for (Field unit : kUnitFields) EXPECT_EQ(model.Text(unit), r.unit) << FieldName(unit);
        // Values computed for the previous type stay as they are.
        EXPECT_EQ(TextsOf(model, kDeltaFields), (std::array<std::string, 3>{"5.500", "11.000", "3.667"}));
        EXPECT_EQ(TextsOf(model, kYFields), (std::array<std::string, 3>{"1", "2", "3"}));
    }
}

TEST(CalculatorModel, IgnoresTheUnitFields) {
    CalculatorModel model;
    for (Field unit : kUnitFields) model.SetText(unit, "1000");
    model.SetText(Field::Text1, "0");
    model.PressCalculateDelta();
    model.PressCalculateY();
    EXPECT_EQ(TextsOf(model, kDeltaFields), (std::array<std::string, 3>{"3.000", "3.000", "3.000"}));
    EXPECT_EQ(TextsOf(model, kYFields), (std::array<std::string, 3>{"1.000", "1.000", "1.000"}));
    EXPECT_EQ(model.Text(Field::Text1), "0");
    EXPECT_EQ(model.Text(Field::Text6), "1000");
}

TEST(CalculatorModel, AFailedCommandChangesNoField) {
    // clang-format off
    const struct {
        const char* name;
        ElementType type;
        Direction direction;
        std::array<const char*, 3> in;
        ConversionError error;
    } rows[] = {
        {"resistor Y2 zero", ElementType::Resistor, Direction::ToDelta, {"1", "0", "3"}, {Cause::ZeroValue, 2}},
        {"resistor Y2 unreadable", ElementType::Resistor, Direction::ToDelta, {"1", "two", "3"}, {Cause::ZeroValue, 2}},
        {"inductor Y1 empty", ElementType::Inductor, Direction::ToDelta, {"", "2", "3"}, {Cause::ZeroValue, 1}},
        {"capacitor Y sum zero", ElementType::Capacitor, Direction::ToDelta, {"1", "-1", "0"}, {Cause::ZeroSum}},
        {"resistor delta sum zero", ElementType::Resistor, Direction::ToY, {"2", "3", "-5"}, {Cause::ZeroSum}},
        {"capacitor delta3 zero", ElementType::Capacitor, Direction::ToY, {"1", "2", "0.0"}, {Cause::ZeroValue, 3}},
        {"overflowing product", ElementType::Resistor, Direction::ToDelta, {"1e300", "1e300", "1"}, {Cause::TooLarge}},
        {"text beyond a double", ElementType::Resistor, Direction::ToY, {"1", "-1e999", "1"}, {Cause::InputOutOfRange, 2}},
    };
    // clang-format on
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        CalculatorModel model;
        model.SelectElementType(r.type);
        std::array<std::string, kFieldCount> before;
        for (Field field : kFields) model.SetText(field, std::string("before ") + std::string(FieldName(field)));
        SetAll(model, r.direction == Direction::ToDelta ? kYFields : kDeltaFields, r.in);
        for (std::size_t k = 0; k < kFieldCount; ++k) before[k] = model.Text(kFields[k]);

        const Calculation calculation = Press(model, r.direction);
        ASSERT_NE(calculation.error, std::nullopt);
        EXPECT_EQ(*calculation.error, r.error);
        for (std::size_t k = 0; k < kFieldCount; ++k)
            EXPECT_EQ(model.Text(kFields[k]), before[k]) << FieldName(kFields[k]);
    }
}

TEST(CalculatorModel, ReadsAnyTextWithoutTidyingIt) {
    CalculatorModel model;
    const std::string long_text(1'000'000, '7');
    const std::string unicode = "2.5 \xCE\xA9 \xE2\x80\x94 \xF0\x9F\x94\x8C";  // 2.5 Ω — 🔌
    const std::string with_nul("1\0 2", 4);
    model.SetText(Field::Y1_txt, long_text);
    model.SetText(Field::Y2_txt, with_nul);
    model.SetText(Field::Y3_txt, unicode);
    const Calculation calculation = model.PressCalculateDelta();
    EXPECT_EQ(calculation.y.y2, 1);
    EXPECT_EQ(calculation.y.y3, 2.5);
    EXPECT_EQ(calculation.error, (ConversionError{Cause::InputOutOfRange, 1}));
    // What was read stays exactly as typed, however long or strange.
    EXPECT_EQ(model.Text(Field::Y1_txt), long_text);
    EXPECT_EQ(model.Text(Field::Y2_txt), with_nul);
    EXPECT_EQ(model.Text(Field::Y3_txt), unicode);
}

TEST(CalculatorModel, ReportsTheFieldsEachDirectionReadsAndWrites) {
    // clang-format off
    const struct { Direction direction; std::array<Field, 3> read; std::array<Field, 3> written; } rows[] = {
        {Direction::ToDelta, {Field::Y1_txt, Field::Y2_txt, Field::Y3_txt},
         {Field::delta1_txt, Field::delta2_txt, Field::delta3_txt}},
        {Direction::ToY, {Field::delta1_txt, Field::delta2_txt, Field::delta3_txt},
         {Field::Y1_txt, Field::Y2_txt, Field::Y3_txt}},
    };
    // clang-format on
    for (const auto& r : rows) {
        CalculatorModel model;
        const Calculation calculation = Press(model, r.direction);
        EXPECT_EQ(calculation.direction, r.direction);
        EXPECT_EQ(calculation.read_fields, r.read);
        EXPECT_EQ(calculation.written_fields, r.written);
    }
    CalculatorModel model;
    EXPECT_EQ(model.SelectElementType(ElementType::Inductor), kUnitFields);
}

}  // namespace
