// What a screen reader calls a control that shows no text of its own (an entry field, a list, a
// combination box): the text of the label the template puts beside it, found from the template
// alone, as a reader of the window would pair them:
//   1. the nearest text, radio button or check box to its left on the same row ("Owner:"
//      before the owner field, "Recurring every" before its number of days);
//   2. else a text just above it, starting where it starts ("Event Description" over a field);
//   3. else the title of the group box around it.
// A text without a letter ("-" between a date's fields) names nothing; "~" is dropped.
//
//   {"~Name:" at 4,80,30,8} and {field at 40,80,80,8}: nameBeside(controls, 1) == "Name:"
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "resources/resources.h"

namespace kestal {

// The name of controls[index] from the labels of its template; empty when none fits.
std::string nameBeside(std::span<const res::ControlTemplate> controls, size_t index);

}  // namespace kestal
