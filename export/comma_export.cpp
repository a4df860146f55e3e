// The comma-delimited export; see comma_export.h.
#include "export/comma_export.h"

#include <cstdint>
#include <span>

#include "core/event_line.h"

namespace kestal {

// Builds the whole export in memory, header first and then one eventLine per counted slot, so that
// the file is written in a single call; an empty table gives the header alone.
std::string commaFileText(const EventTable& table, const DateFormat& format) {
    std::string text = "; Vortane Kestal 1.05 EXPORT COMMAFILE";
    text += kLineEnd;
    text += "; EXPORT FORMAT: Date,Start_Time,End_Time,Warning_Days,Duration,Type(2 chars),";
    text += "\"Custom_Event_Type\",\"Event_Description\"";
    text += kLineEnd;
    text += kLineEnd;
    for (int i = 0; i < table.eventCount; ++i) {
        text += eventLine(table.slots[static_cast<size_t>(i)], format);
    }
    return text;
}

WriteResult exportCommaFile(const std::string& path, const EventTable& table, const DateFormat& format) {
    const std::string text = commaFileText(table, format);
    // The span only borrows the bytes of text, which stays alive until the write returns.
    return writeFileAtomically(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

}  // namespace kestal
