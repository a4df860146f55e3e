// Dialog units to pixels. A template measures in dialog units: a quarter of the dialog font's
// average character width across, an eighth of its height up, with the origin at the parent's
// lower left. Qt puts the origin at the top left. For a font of 6 x 16 pixels:
//
//   toPixels({10, 22, 366, 148}, {6, 16}) == {15, 44, 549, 296}     // lower-left based
//   topFromBottom(44, 296, 400) == 60                               // the Qt y of that rectangle
#pragma once

namespace kestal {

struct CharBox {
    int averageWidth = 0;
    int height = 0;
};

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Rect&) const = default;
};

// The pixel rectangle, still lower-left based, of a rectangle in dialog units.
Rect toPixels(const Rect& dialogUnits, const CharBox& font);

// The top edge, counted down from the parent's top, of a rectangle whose lower edge is bottom
// pixels above the parent's lower edge; the same formula turns a top back into a bottom.
int topFromBottom(int bottom, int height, int parentHeight);

}  // namespace kestal
