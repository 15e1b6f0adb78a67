// The differential run: every case that core_reference wrote, typed into the model's fields and
// calculated by its command, as the window does it, and compared with the reference's outcome: the cause of a failure
// and the input it names, or the bits of the three results and their shown texts.
//   core_differential CASES_FILE
// Prints the first cases that differ, then how many differ and how long the run took.
#include "calculator_model.h"
#include "case_line.h"

#include <array>
#include <bit>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

// A differing case adds one to differing and then either one to wrong_outcome, or one to
// wrong_bits, wrong_text or both. The last three can therefore add up to more than differing.
struct Counts {
    long cases = 0;
    long differing = 0;
    long wrong_outcome = 0;  // failed where the reference did not, or the other way, or another cause
    long wrong_bits = 0;
    long wrong_text = 0;
};

// True only if the whole text is one hexadecimal number that fits 64 bits. Empty text, a 0x prefix
// or trailing characters fail; "12zz" fails at the end check although bits has already been set.
bool ParseHex(const std::string& text, std::uint64_t& bits) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), bits, 16);
    return ec == std::errc() && end == text.data() + text.size();
}

/// What the model's command did for one case: its three input texts typed in, the command run.
struct Run {
    CalculatorModel model;
    Calculation calculation;
    Run(ElementType type, Direction direction, const std::array<std::string, 3>& texts) {
        model.SelectElementType(type);
        const auto& read = direction == Direction::ToDelta ? kYFields : kDeltaFields;
        for (std::size_t k = 0; k < 3; ++k) model.SetText(read[k], texts[k]);
        calculation = direction == Direction::ToDelta ? model.PressCalculateDelta() : model.PressCalculateY();
    }
    [[nodiscard]] double Value(std::size_t k) const { return calculation.Value(calculation.written_fields[k]); }
    [[nodiscard]] const std::string& Shown(std::size_t k) const { return model.Text(calculation.written_fields[k]); }
};

std::string Describe(const Run& run) {
    if (const auto& error = run.calculation.error) {
        return "! " + std::string(differential::CauseName(error->cause)) + " " + std::to_string(error->input);
    }
    std::ostringstream out;
    out << "=";
    for (std::size_t k = 0; k < 3; ++k) out << ' ' << std::hex << std::bit_cast<std::uint64_t>(run.Value(k));
    for (std::size_t k = 0; k < 3; ++k) out << ' ' << run.Shown(k);
    return out.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: core_differential CASES_FILE\n";
        return 2;
    }
    std::ifstream file(argv[1]);
    if (!file) {
        std::cerr << "core_differential: cannot read " << argv[1] << '\n';
        return 2;
    }
    constexpr long kShown = 20;
    const auto started = std::chrono::steady_clock::now();
    Counts counts;
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        std::string type_letter, direction_letter, mark;
        std::array<std::string, 3> texts;
        fields >> type_letter >> direction_letter >> texts[0] >> texts[1] >> texts[2] >> mark;
        const auto type = differential::TypeOfLetter(type_letter);
        const auto direction = differential::DirectionOfLetter(direction_letter);
        if (!fields || !type || !direction || (mark != "=" && mark != "!")) {
            std::cerr << "core_differential: not a case: " << line << '\n';
            return 2;
        }
        ++counts.cases;
        const Run run(*type, *direction, texts);

        bool same_outcome = false, same_bits = true, same_text = true;
        if (mark == "!") {
            std::string cause_name;
            int input = -1;
            fields >> cause_name >> input;
            const auto cause = differential::CauseNamed(cause_name);
            if (!fields || !cause) {
                std::cerr << "core_differential: not a case: " << line << '\n';
                return 2;
            }
            same_outcome = run.calculation.error == ConversionError{*cause, input};
        } else {
            std::array<std::string, 3> hex, shown;
            fields >> hex[0] >> hex[1] >> hex[2] >> shown[0] >> shown[1] >> shown[2];
            std::array<std::uint64_t, 3> bits{};
            for (int k = 0; k < 3; ++k) {
                if (!fields || !ParseHex(hex[k], bits[k])) {
                    std::cerr << "core_differential: not a case: " << line << '\n';
                    return 2;
                }
            }
            if (!run.calculation.error) {
                same_outcome = true;
                for (std::size_t k = 0; k < 3; ++k) {
                    same_bits = same_bits && std::bit_cast<std::uint64_t>(run.Value(k)) == bits[k];
                    same_text = same_text && run.Shown(k) == shown[k];
                }
            }
        }
        if (same_outcome && same_bits && same_text) continue;
        if (counts.differing++ < kShown) std::cout << "differs: " << line << "\n    core: " << Describe(run) << '\n';
        if (!same_outcome) {
            ++counts.wrong_outcome;
        } else {
            if (!same_bits) ++counts.wrong_bits;
            if (!same_text) ++counts.wrong_text;
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::cout << counts.cases << " cases in " << seconds << " s: " << counts.wrong_outcome << " with another outcome, "
              << counts.wrong_bits << " with other bits, " << counts.wrong_text << " with another shown text\n";
    return counts.cases > 0 && counts.differing == 0 ? 0 : 1;
}
