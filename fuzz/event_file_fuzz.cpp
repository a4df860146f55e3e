// Any bytes at all given as an event file: the load must give a result without crashing,
// hanging or reading or writing outside a table, and what it read must save and load again
// to the same tables.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

#include "core/event_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto database = std::make_unique<kestal::EventDatabase>();
    const int16_t result = kestal::decodeEventFile(std::span<const uint8_t>(data, size), *database);
    if (result < -4 || database->events.eventCount < 0 || database->events.eventCount > kestal::kMaxEvents ||
        database->programs.programCount < 0 || database->programs.programCount > kestal::kMaxPrograms) {
        std::abort();
    }
    // A file that loaded (an old version included) saves to bytes that load to the same tables.
    if (result >= 0 || result == kestal::kLoadOldVersion) {
        const auto saved = kestal::encodeEventFile(*database, kestal::kCurrentFileVersion);
        auto again = std::make_unique<kestal::EventDatabase>();
        if (kestal::decodeEventFile(saved, *again) != database->events.eventCount ||
            kestal::encodeEventFile(*again, kestal::kCurrentFileVersion) != saved) {
            std::abort();
        }
    }
    return 0;
}
