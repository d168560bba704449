#pragma once

#include <QColor>

#include <algorithm>
#include <cmath>

// Colours that carry a meaning (red: case counts) kept readable on any
// theme: text at least 4.5 to 1 against its ground, as the accessibility
// guidelines ask.
namespace numerel {

inline double luminanceOf(const QColor& colour) {
    const auto channel = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    const QColor rgb = colour.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) + 0.0722 * channel(rgb.blueF());
}

inline double contrastOf(const QColor& a, const QColor& b) {
    const double la = luminanceOf(a), lb = luminanceOf(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The wanted hue, made darker on a light ground or lighter on a dark one
// until it stands out by at least the ratio; the hue stays what it was.
inline QColor readableOn(const QColor& wanted, const QColor& ground, double ratio = 4.5) {
    const bool darkGround = luminanceOf(ground) < 0.18;
    QColor colour = wanted.toHsl();
    for (int step = 0; step < 256 && contrastOf(colour, ground) < ratio; ++step) {
        const int lightness = colour.lightness() + (darkGround ? 1 : -1);
        if (lightness < 0 || lightness > 255) break;
        colour.setHsl(colour.hslHue(), colour.hslSaturation(), lightness);
    }
    return colour.toRgb();
}

}  // namespace numerel
