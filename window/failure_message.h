#pragma once

#include <QString>

#include "calculator_model.h"

/// What the user is told when a calculation fails: what went wrong, then what to change.
struct FailureText {
    QString text;
    QString advice;
};

/// The largest number the calculator can hold, as every message and note names it.
[[nodiscard]] QString LargestNumberText();

/// What the window's texts call value box `number` (1 to 3) of the delta or the Y side:
/// "Delta 2", "Y 3".
[[nodiscard]] QString ValueCalled(bool delta_side, int number);

/// The message for a calculation in the given direction that failed with the given error.
[[nodiscard]] FailureText FailureMessage(const ConversionError& error, Direction direction);
