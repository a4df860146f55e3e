// A time zone for the length of a test, whatever the machine's is; the one before comes back
// at the end:
//
//   ScopedTimeZone zone("Europe/Berlin");  // local times now follow Berlin's summer time
#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace kestal::test {

class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) {
            m_old = old;
        }
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~ScopedTimeZone() {
        if (m_old) {
            ::setenv("TZ", m_old->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::optional<std::string> m_old;
};

}  // namespace kestal::test
