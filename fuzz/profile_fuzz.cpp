// Any bytes at all given as a profile: reading must not crash, and a write of one key must
// leave the key with the written value and every other key as it read before, whatever the
// file holds (the writer tells lines apart as the reader does).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "shell/profile.h"

namespace {

void checkWrite(std::string_view text, std::string_view section, std::string_view key, std::string_view value) {
    kestal::ProfileEntries expected = kestal::parseProfileText(text);
    expected[{std::string(section), std::string(key)}] = std::string(value);
    const std::string written = kestal::setProfileKey(text, section, key, value);
    if (kestal::parseProfileText(written) != expected) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    kestal::parseProfileText(text);
    checkWrite(text, "Kestal", "Data Location", "/home/a/b c;d #e.CAL");
    checkWrite(text, "PM_National", "iDate", "1");
    kestal::profileInteger(text);
    return 0;
}
