// Template font names to installed fonts.
#include "uilayer/fonts.h"

#include <algorithm>
#include <charconv>

namespace kestal {

FontName parseFontName(std::string_view name) {
    FontName font;
    const auto dot = name.find('.');
    if (dot == std::string_view::npos) {
        font.face = std::string(name);
        return font;
    }
    int points = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + dot, points);
    if (error != std::errc() || end != name.data() + dot) {
        font.face = std::string(name);
        return font;
    }
    font.points = points;
    font.face = std::string(name.substr(dot + 1));
    return font;
}

std::string familyForFace(std::string_view face) {
    if (face == "Courier" || face == "System Monospaced") {
        return "DejaVu Sans Mono";
    }
    if (face == "Tms Rmn") {
        return "DejaVu Serif";
    }
    return "DejaVu Sans";
}

QFont fontFromName(std::string_view name, double scale) {
    const FontName parsed = parseFontName(name);
    QFont font(QString::fromStdString(familyForFace(parsed.face)));
    // The old desktop's small sizes were bitmap faces drawn larger than an outline face of the
    // same points; below 9 points the outline face is too small to read beside its labels.
    constexpr int kSmallestLegiblePoints = 9;
    if (parsed.points > 0) {
        font.setPointSize(std::max(parsed.points, kSmallestLegiblePoints));
    }
    if (scale != 1.0) {
        if (font.pointSizeF() > 0) {
            font.setPointSizeF(font.pointSizeF() * scale);
        } else {
            font.setPixelSize(std::max(1, int(font.pixelSize() * scale)));
        }
    }
    return font;
}

}  // namespace kestal
