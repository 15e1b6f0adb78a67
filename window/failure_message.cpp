#include "failure_message.h"

FailureText FailureMessage(const ConversionError& error, bool to_delta) {
    const QString read = to_delta ? QStringLiteral("Y") : QStringLiteral("Delta");
    const QString reads = to_delta ? QStringLiteral("Y") : QStringLiteral("delta");
    const QString results = to_delta ? QStringLiteral("delta") : QStringLiteral("Y");
    const QString kept = QStringLiteral("The %1 values keep their previous values.").arg(results);

    switch (error.cause) {
        case ConversionError::Cause::ZeroValue: {
            const QString field = QStringLiteral("%1 %2").arg(read).arg(error.input);
            return {QStringLiteral("%1 is zero, so the %2 values cannot be calculated.").arg(field, results),
                    QStringLiteral("Enter a number other than zero in %1; a text that does not begin with a "
                                   "number counts as zero. %2").arg(field, kept)};
        }
        case ConversionError::Cause::ZeroSum:
            return {QStringLiteral("The three %1 values add up to zero, so the %2 values cannot be calculated.")
                        .arg(reads, results),
                    QStringLiteral("Change the %1 values so that they no longer add up to zero. %2").arg(reads, kept)};
        case ConversionError::Cause::OutOfRange:
            break;
    }
    return {QStringLiteral("A value is out of range, so the %1 values cannot be calculated.").arg(results),
            QStringLiteral("A %1 value, or a product, sum or quotient formed from the %1 values, is beyond the "
                           "largest number the calculator can hold (about 1.8e308). Enter smaller values. %2")
                .arg(reads, kept)};
}
