// Tables made from zero bytes are the tables value-initialisation makes: a member that came to
// start at anything but zero would make them differ.
#include "core/zeroed.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/tables.h"
#include "reminders/waiting_list.h"

namespace kestal {
namespace {

template <typename T>
bool sameAsValueInitialised(const T& made) {
    // Static storage: the padding is zero as well, so the whole objects compare byte for byte.
    static const T initialised{};
    return std::memcmp(&made, &initialised, sizeof(T)) == 0;
}

TEST(Zeroed, TablesFromZeroBytesEqualValueInitialisedOnes) {
    EXPECT_TRUE(sameAsValueInitialised(*makeZeroed<EventDatabase>()));
    EXPECT_TRUE(sameAsValueInitialised(*makeZeroed<WaitingList>()));
    EXPECT_TRUE(sameAsValueInitialised(*makeZeroed<ReminderText>()));
    EXPECT_TRUE(sameAsValueInitialised(*makeZeroed<CalendarGrid>()));
}

}  // namespace
}  // namespace kestal
