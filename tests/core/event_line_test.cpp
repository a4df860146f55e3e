// The record line shared by the saved-events file and the comma-delimited export.
#include <gtest/gtest.h>

#include <string>

#include "core/event_line.h"
#include "tests/support/event_builder.h"

namespace kestal {
namespace {

using test::EventBuilder;

TEST(EventLine, ByteForByte) {
    struct Case {
        std::string_view name;
        EventRecord event;
        DateFormat format;
        std::string line;
    };
    // The first value picks the order of day and month: 0 puts the day first, 1 the month.
    const DateFormat dayFirstDash{0, '-'};
    const DateFormat monthFirstSlash{1, '/'};
    // The rows pin down the padding: day, month, times and warning take two places and the year
    // four, while the duration is not padded, so a warning of 3 gives 03 and a duration of 1 gives
    // 1. A NUL period or type becomes a blank, and a code page 850 byte can grow to two bytes,
    // 0x81 becoming c3 bc.
    const Case cases[] = {
        {"a once-off meeting without times", EventBuilder().date(9, 7, 1997).warning(3).type('M').text("Staff meeting"),
         dayFirstDash, "09-07-1997,00:00 ,00:00 ,03,1,OM,\"\",\"Staff meeting\"\r\n"},
        {"month first", EventBuilder().date(9, 7, 1997).warning(3).type('M').text("Staff meeting"), monthFirstSlash,
         "07/09/1997,00:00 ,00:00 ,03,1,OM,\"\",\"Staff meeting\"\r\n"},
        {"times with their markers as stored",
         EventBuilder()
             .date(25, 12, 2026)
             .starts(9, 5, 'a')
             .ends(11, 30, 'P')
             .lasting(2)
             .warning(14)
             .type('H')
             .text("Lunch"),
         monthFirstSlash, "12/25/2026,09:05a,11:30P,14,2,OH,\"\",\"Lunch\"\r\n"},
        {"quotes inside a description are not escaped",
         EventBuilder().date(1, 2, 2000).period('Y').type('*').custom("Club \"A\"").text("Say \"hi\", twice"),
         dayFirstDash, "01-02-2000,00:00 ,00:00 ,00,1,Y*,\"Club \"A\"\",\"Say \"hi\", twice\"\r\n"},
        {"code page 850 text becomes UTF-8",
         EventBuilder().date(3, 3, 0).period('W').type('\x81').custom("\x94").text("M\x81ller").starts(7, 0, '\xe1'),
         dayFirstDash, "03-03-0000,07:00\xc3\x9f,00:00 ,00,1,W\xc3\xbc,\"\xc3\xb6\",\"M\xc3\xbcller\"\r\n"},
        {"negative and wide numbers",
         EventBuilder().date(-1, 13, 19).warning(-2).lasting(120).period('\0').type('\0').text(""), dayFirstDash,
         "-1-13-0019,00:00 ,00:00 ,-2,120,  ,\"\",\"\"\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The comparison takes in the closing carriage return and line feed.
        EXPECT_EQ(eventLine(c.event, c.format), c.line);
    }
}

}  // namespace
}  // namespace kestal
