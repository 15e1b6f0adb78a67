#pragma once

#include <QString>

#include "star_delta.h"

/// What the user is told when a calculation fails: what went wrong, then what to change.
struct FailureText {
    QString text;
    QString advice;
};

/// The message for a failed "Calculate Delta" (to_delta) or "Calculate Y".
[[nodiscard]] FailureText FailureMessage(const ConversionError& error, bool to_delta);
