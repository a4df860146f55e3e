// Dialog units to pixels, and the flip between lower-left and top-left origins.
#include "uilayer/dialog_units.h"

namespace kestal {
namespace {
// Rounds to the nearest pixel, as the platform's dialog manager does.
int scale(int units, int pixelsPerChar, int unitsPerChar) {
    const int sign = units < 0 ? -1 : 1;
    return sign * ((sign * units * pixelsPerChar + unitsPerChar / 2) / unitsPerChar);
}
}  // namespace

Rect toPixels(const Rect& du, const CharBox& font) {
    return {scale(du.x, font.averageWidth, 4), scale(du.y, font.height, 8), scale(du.width, font.averageWidth, 4),
            scale(du.height, font.height, 8)};
}

int topFromBottom(int bottom, int height, int parentHeight) {
    return parentHeight - bottom - height;
}

}  // namespace kestal
