// Fonts named the way templates name them, "10.Helv": a point size, a full stop and a face. The
// faces map to fonts every Debian desktop has.
#pragma once

#include <QFont>
#include <string>
#include <string_view>

namespace kestal {

struct FontName {
    int points = 0;
    std::string face;
};

// "12.System Proportional" -> {12, "System Proportional"}; a name without a leading size gives
// points 0 and the whole name as the face.
FontName parseFontName(std::string_view name);

// The installed family for a face: "Helv" and "System Proportional" are DejaVu Sans, "Courier"
// and "System Monospaced" DejaVu Sans Mono, "Tms Rmn" DejaVu Serif; anything else DejaVu Sans.
std::string familyForFace(std::string_view face);

QFont fontFromName(std::string_view name);

}  // namespace kestal
