// The layer's plain conversions: dialog units to pixels and the flip of the origin, template
// font names, the help library's text, and the runtime error box's text.
#include <gtest/gtest.h>

#include <string_view>

#include "uilayer/dialog_units.h"
#include "uilayer/fonts.h"
#include "uilayer/help_library.h"
#include "uilayer/window_object.h"

namespace kestal {
namespace {

// Horizontal values are multiplied by the character width and divided by 4, vertical ones by the
// character height and divided by 8.
TEST(DialogUnits, ScaleByQuarterWidthAndEighthHeightOfTheFont) {
    struct Case {
        std::string_view name;
        Rect units;
        CharBox font;
        Rect pixels;
    };
    // With a 7 by 13 font, 1 unit is 1.75 pixels across and 1.625 down, both giving 2. With 5 by
    // 13, 2 units across are 2.5 and give 3. With 6 by 16, -3 across is -4.5 and gives -5, away
    // from zero.
    const Case cases[] = {
        {"exact multiples", {10, 22, 366, 148}, {6, 16}, {15, 44, 549, 296}},
        {"rounds to nearest", {1, 1, 3, 3}, {7, 13}, {2, 2, 5, 5}},
        {"halves round up", {2, 4, 2, 4}, {5, 13}, {3, 7, 3, 7}},
        {"zero", {0, 0, 0, 0}, {6, 16}, {0, 0, 0, 0}},
        {"negative position rounds away", {-3, -3, 4, 8}, {6, 16}, {-5, -6, 6, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(toPixels(c.units, c.font), c.pixels);
    }
}

TEST(DialogUnits, LowerLeftOriginFlipsToTopAndBack) {
    // The top is the parent's height less the lower edge less the control's own height: 400 - 44 -
    // 296 = 60.
    EXPECT_EQ(topFromBottom(44, 296, 400), 60);
    EXPECT_EQ(topFromBottom(60, 296, 400), 44);   // the same formula turns it back
    EXPECT_EQ(topFromBottom(0, 400, 400), 0);     // a child that fills its parent
    EXPECT_EQ(topFromBottom(390, 20, 400), -10);  // above the top edge
}

TEST(Fonts, NamesSplitIntoSizeAndFace) {
    struct Case {
        std::string_view name;
        int points;
        std::string_view face;
        std::string_view family;
    };
    // A number before the dot is the point size. Without one the size is 0, and a prefix that is
    // not a number stays part of the face, as in "x.Helv".
    const Case cases[] = {
        {"10.Helv", 10, "Helv", "DejaVu Sans"},
        {"12.System Proportional", 12, "System Proportional", "DejaVu Sans"},
        {"8.Courier", 8, "Courier", "DejaVu Sans Mono"},
        {"10.Tms Rmn", 10, "Tms Rmn", "DejaVu Serif"},
        {"Helv", 0, "Helv", "DejaVu Sans"},
        {"x.Helv", 0, "x.Helv", "DejaVu Sans"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FontName font = parseFontName(c.name);
        EXPECT_EQ(font.points, c.points);
        EXPECT_EQ(font.face, c.face);
        EXPECT_EQ(familyForFace(font.face), c.family);
    }
}

TEST(HelpLibrary, PanelsKeepFileOrderAndTheirText) {
    // The sample mixes line endings, which all come out as plain newlines. Comment lines vanish, a
    // blank line between paragraphs stays and blank lines at the end of a panel are trimmed. A
    // panel whose number cannot be read is dropped with its lines, so they must not end up in
    // panel 5000 before it, whose text stays empty.
    const auto panels = parseHelpLibrary(
        "# comment before\n"
        "ignored before any panel\n"
        ".panel 5003 The Main Window\r\n"
        "First line.\r\n"
        "\r\n"
        "# a comment inside\n"
        "Second paragraph.\n\n\n"
        ".panel 5000 Online Manual\n"
        ".panel zero Broken\n"
        "dropped with the broken panel\n"
        ".panel 5027 Utilities\n"
        "Tools.");
    ASSERT_EQ(panels.size(), 3u);
    EXPECT_EQ(panels[0].number, 5003);
    EXPECT_EQ(panels[0].title, "The Main Window");
    EXPECT_EQ(panels[0].text, "First line.\n\nSecond paragraph.");
    EXPECT_EQ(panels[1].number, 5000);
    EXPECT_EQ(panels[1].text, "");
    EXPECT_EQ(panels[2].number, 5027);
    EXPECT_EQ(panels[2].text, "Tools.");
    EXPECT_TRUE(parseHelpLibrary("").empty());
}

TEST(RuntimeError, TextNamesCodeSubCodeAndCause) {
    struct Case {
        uint32_t code;
        uint32_t subCode;
        std::string_view note;
        std::string_view text;
    };
    // Both codes are written as eight upper-case hexadecimal digits. The space after the sub-code
    // stays when there is no note, so the expected texts have a space before the line break.
    const Case cases[] = {
        {4, 0, "", "ErrCode: 00000004\nSubCode: 00000000 \nCause: Window not created."},
        {3, 0xBB8, "no such template",
         "ErrCode: 00000003\nSubCode: 00000BB8 (no such template)\nCause: Window load failed."},
        {5, 0x400BB9, "", "ErrCode: 00000005\nSubCode: 00400BB9 \nCause: Recursive event loop."},
        {0, 0, "", "ErrCode: 00000000\nSubCode: 00000000 \nCause: No Error."},
        {8, 1, "", "ErrCode: 00000008\nSubCode: 00000001 \nCause: Unknown error."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(runtimeErrorText(c.code, c.subCode, c.note), c.text);
    }
}

}  // namespace
}  // namespace kestal
