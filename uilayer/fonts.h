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

// The font of a template's font name, its size times scale (a window too large for the screen
// is laid out in a smaller font, so that its dialog units shrink with it). A name without a size
// gives the application's font.
QFont fontFromName(std::string_view name, double scale = 1.0);

}  // namespace kestal
