#pragma once

#include <QString>

#include "star_delta.h"

/// What the user is told when a calculation fails: what went wrong, then what to change.
struct FailureText {
    QString text;
    QString advice;
};

/// The message for a calculation in the given direction that failed with the given error.
[[nodiscard]] FailureText FailureMessage(const ConversionError& error, Direction direction);
