#pragma once

#include <QRgb>

#include <algorithm>
#include <cmath>

/// Relative luminance of an sRGB colour, as the contrast ratio defines it.
inline double Luminance(QRgb pixel) {
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(pixel)) + 0.7152 * linear(qGreen(pixel)) + 0.0722 * linear(qBlue(pixel));
}

/// The contrast ratio of two colours, from 1 (alike) to 21 (black on white).
inline double Contrast(QRgb a, QRgb b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

/// Small text stays readable from this ratio on.
constexpr double kReadableContrast = 4.5;
