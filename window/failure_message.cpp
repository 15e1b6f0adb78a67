#include "failure_message.h"

QString LargestNumberText() { return QStringLiteral("about 1.8e308"); }

QString ValueCalled(bool delta_side, int number) {
    return QStringLiteral("%1 %2").arg(delta_side ? "Delta" : "Y").arg(number);
}

FailureText FailureMessage(const ConversionError& error, Direction direction) {
    // A box is named by its side and number ("Y 2", "Delta 3"), a side's values within a
    // sentence by the side in lower case ("the delta values").
    const bool to_delta = direction == Direction::ToDelta;
    const QString inputs = to_delta ? QStringLiteral("Y") : QStringLiteral("delta");
    const QString results = to_delta ? QStringLiteral("delta") : QStringLiteral("Y");
    const QString field = ValueCalled(!to_delta, error.input);
    const QString kept = QStringLiteral("The %1 values keep their previous values.").arg(results);
    const QString cannot = QStringLiteral("so the %1 values cannot be calculated.").arg(results);
    const QString largest = LargestNumberText();

    using Cause = ConversionError::Cause;
    switch (error.cause) {
    case Cause::ZeroValue:
        return {QStringLiteral("%1 is zero, %2").arg(field, cannot),
                QStringLiteral("Enter a number other than zero in %1; a text that does not begin with a "
                               "number counts as zero. %2")
                    .arg(field, kept)};
    case Cause::ZeroSum:
        return {QStringLiteral("The three %1 values add up to zero, %2").arg(inputs, cannot),
                QStringLiteral("Change the %1 values so that they no longer add up to zero. %2").arg(inputs, kept)};
    case Cause::InputOutOfRange:
        return {QStringLiteral("%1 is out of range, %2").arg(field, cannot),
                // No fixed bound converts with every other value: a pair sum of the largest double
                // and 1 is already beyond it.
                QStringLiteral("%1 is beyond the largest number the calculator can hold (%2). Enter a number "
                               "nearer to zero in %1. %3")
                    .arg(field, largest, kept)};
    case Cause::TooLarge: break;
    case Cause::NearZeroValue:
        return {QStringLiteral("%1 is too close to zero, %2").arg(field, cannot),
                QStringLiteral("Dividing by %1 gives a number beyond the largest the calculator can hold (%2). "
                               "Enter a number further from zero in %1. %3")
                    .arg(field, largest, kept)};
    case Cause::NearZeroSum:
        return {QStringLiteral("The three %1 values add up to almost zero, %2").arg(inputs, cannot),
                QStringLiteral("Dividing by their sum gives a number beyond the largest the calculator can hold "
                               "(%2). Change the %1 values so that their sum is further from zero. %3")
                    .arg(inputs, largest, kept)};
    }
    return {QStringLiteral("A value is out of range, %1").arg(cannot),
            QStringLiteral("A product or sum formed from the %1 values is beyond the largest number the calculator "
                           "can hold (%2). Enter values nearer to zero. %3")
                .arg(inputs, largest, kept)};
}
