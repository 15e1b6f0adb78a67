// Runs with LOCPATH pointing at locales built for the test, so that de_DE and fr_FR exist
// on any machine. On Windows the C run time's own German and French locales serve, and only
// the C locale changes: MinGW's std::locale accepts no name but "C".
#include "value_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <locale>
#include <string>

namespace {

class UnderLocale : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        ASSERT_NE(std::setlocale(LC_ALL, GetParam()), nullptr) << "locale " << GetParam() << " is missing";
#ifndef _WIN32
        std::locale::global(std::locale(GetParam()));
#endif
        // The process really does use a decimal comma now.
        char printed[16];
        std::snprintf(printed, sizeof printed, "%.1f", 2.5);
        ASSERT_STREQ(printed, "2,5");
    }
    void TearDown() override {
        std::locale::global(std::locale::classic());
        std::setlocale(LC_ALL, "C");
    }
};

TEST_P(UnderLocale, ReadValueKeepsThePoint) {
    // clang-format off
    const struct { const char* text; double value; } rows[] = {
        {"2.5", 2.5}, {"1,5", 1}, {"1.234,5", 1.234}, {"-0.75e1", -7.5}, {"12 345", 12}, {",5", 0},
    };
    // clang-format on
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(ReadValue(r.text), r.value);
    }
}

TEST_P(UnderLocale, FormatValueKeepsThePointAndNoGrouping) {
    EXPECT_EQ(FormatValue(2.5), "2.500");
    EXPECT_EQ(FormatValue(-1234567.8916), "-1234567.892");
    EXPECT_EQ(FormatValue(11.0 / 3), "3.667");
}

#ifdef _WIN32
INSTANTIATE_TEST_SUITE_P(Locales, UnderLocale, testing::Values("German_Germany.1252", "French_France.1252"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param).substr(0, std::string(info.param).find('_'));
                         });
#else
INSTANTIATE_TEST_SUITE_P(Locales, UnderLocale, testing::Values("de_DE.UTF-8", "fr_FR.UTF-8"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param).substr(0, 5);
                         });
#endif

}  // namespace
