// The record line that the saved-events file and the comma-delimited export share: one event
// as text, fields separated by commas, the two free texts in double quotes without escaping.
//
//   09-07-1997,00:00 ,00:00 ,03,1,OM,"","Staff meeting"\r\n
//   (day first, separator '-', no times: the empty markers are written as blanks)
//
// The first six fields follow "%02d%c%02d%c%04d,%02d:%02d%c,%02d:%02d%c,%02d,%d,%c%c,": the
// date in national order, start and end time with their markers, warning days, duration, the
// period and type codes. Text is UTF-8, converted from the record's code page 850.
#pragma once

#include <string>

#include "core/date_format.h"
#include "core/records.h"

namespace kestal {

constexpr std::string_view kLineEnd = "\r\n";

// The line of one event, ending in CR LF. A marker or code of 0 (left empty in the editor) is
// written as a blank, so the text holds no NUL bytes and every field keeps its width.
std::string eventLine(const EventRecord& event, const DateFormat& format);

}  // namespace kestal
