// Every text the windows draw in a colour of their own can be read: the contrast of each colour
// pair the templates give a control, and of each day colour of the calendar, is at least 4.5:1
// (the accessibility guidelines' ratio for small text; no template uses text large enough for
// the lower ratio). A control that gives only a text colour is drawn on the window's background.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>
#include <cmath>
#include <string>

#include "resources/calendar_template.h"
#include "resources/resources.h"
#include "tests/uilayer/gui_support.h"

namespace kestal {
namespace {

// The relative luminance of a red-green-blue value, from its linearised sRGB channels.
double luminance(int32_t rgb) {
    const auto channel = [rgb](int shift) {
        const double c = ((rgb >> shift) & 0xff) / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(16) + 0.7152 * channel(8) + 0.0722 * channel(0);
}

double contrast(int32_t a, int32_t b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

constexpr double kReadable = 4.5;

TEST(ColourContrast, IsMeasuredAsTheGuidelinesDefineIt) {
    struct Case {
        int32_t a;
        int32_t b;
        double ratio;
    };
    const Case cases[] = {
        {res::rgb(0, 0, 0), res::rgb(255, 255, 255), 21.0},
        {res::rgb(255, 255, 255), res::rgb(0, 0, 0), 21.0},
        {res::rgb(90, 90, 90), res::rgb(90, 90, 90), 1.0},
        {res::rgb(119, 119, 119), res::rgb(255, 255, 255), 4.48},  // the grey just short of 4.5
        {res::rgb(255, 255, 0), res::rgb(204, 204, 204), 1.50},
        {res::rgb(0, 0, 255), res::rgb(255, 255, 255), 8.59},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a);
        EXPECT_NEAR(contrast(c.a, c.b), c.ratio, 0.01);
    }
}

TEST(ColourContrast, EveryTextColourOfEveryTemplateReadsOnItsBackground) {
    test::uiSession();
    const int32_t window = int32_t(QApplication::palette().color(QPalette::Window).rgb() & 0xffffff);
    int pairs = 0;
    for (int id = 1; id < 10000; ++id) {
        const res::DialogTemplate* dialog = res::dialogTemplate(id);
        if (!dialog) {
            continue;
        }
        for (const res::ControlTemplate& c : dialog->controls) {
            // The layer draws entry fields in the desktop's own colours; a box filled with one
            // colour (a shadow) holds no text.
            if (c.foreground == res::kNoColour || c.cls == res::ControlClass::EntryField ||
                c.foreground == c.background) {
                continue;
            }
            const int32_t background = c.background == res::kNoColour ? window : c.background;
            SCOPED_TRACE("dialog " + std::to_string(id) + ", control " + std::to_string(c.id));
            EXPECT_GE(contrast(c.foreground, background), kReadable);
            ++pairs;
        }
    }
    EXPECT_GT(pairs, 0);  // the walk found the templates
}

TEST(ColourContrast, EveryDayOfTheCalendarReads) {
    for (const res::calendar::DayColours& day : res::calendar::kDayColours) {
        SCOPED_TRACE(day.digits);
        EXPECT_GE(contrast(day.digits, day.background), kReadable);
    }
}

}  // namespace
}  // namespace kestal
