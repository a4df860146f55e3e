// Numbers read from entry fields.
#include "ui/entry_number.h"

#include <gtest/gtest.h>

#include <string_view>

namespace kestal {
namespace {

// A text without a leading number reads as 0, and reading stops at the first character that no
// longer fits: "12e" gives 12, but "3e+1x" gives 30 because its exponent is complete. The stored
// value drops the fraction towards zero, so -3.5 becomes -3, and is held within int16_t, so 1e9
// becomes 32767.
TEST(EntryNumber, ReadsLeadingNumberAndStoresItsWholePart) {
    struct Case {
        std::string_view text;
        double value;
        int16_t stored;
    };
    const Case cases[] = {
        {"", 0, 0},          {"abc", 0, 0},          {"  12", 12, 12},   {"12ab", 12, 12},
        {"-3.5", -3.5, -3},  {"+7", 7, 7},           {".5", 0.5, 0},     {"1e2", 100, 100},
        {"12e", 12, 12},     {"3e+1x", 30, 30},      {"-", 0, 0},        {" - 4", 0, 0},
        {"1e9", 1e9, 32767}, {"-1e9", -1e9, -32768}, {"31.5", 31.5, 31}, {"1e999", 1.7976931348623157e308, 32767},
        {"1e-999", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(readEntryNumber(c.text), c.value);
        EXPECT_EQ(storedEntryNumber(c.text), c.stored);
    }
}

// Unlike readEntryNumber, this reader knows no fraction or exponent: "1e2" is 1 here and 100
// there. Both hold the result at the ends of int16_t.
TEST(EntryNumber, ReadsWholeNumbersAsAtoiDoes) {
    struct Case {
        std::string_view text;
        int16_t value;
    };
    const Case cases[] = {
        {"", 0},       {"x", 0},         {"-", 0},           {" 7", 7},
        {"\t 12", 12}, {"3x", 3},        {"-3", -3},         {"+5", 5},
        {"1.9", 1},    {"1e2", 1},       {".5", 0},          {" - 4", 0},
        {"099", 99},   {"40000", 32767}, {"-40000", -32768}, {"99999999999999999999", 32767},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(readEntryInteger(c.text), c.value);
    }
}

}  // namespace
}  // namespace kestal
