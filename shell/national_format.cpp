// National date settings from the locale; see national_format.h.
#include "shell/national_format.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace kestal {

NationalSettings nationalSettingsFromDateFormat(const std::string& format) {
    NationalSettings settings;
    // The C locale's "%m/%d/%y" is the POSIX default, not a national choice.
    if (format == "%m/%d/%y") {
        return settings;
    }
    const auto position = [&](std::string_view conversions) {
        for (size_t i = 0; i + 1 < format.size(); ++i) {
            if (format[i] == '%' && conversions.find(format[i + 1]) != std::string_view::npos) {
                return i;
            }
        }
        return std::string::npos;
    };
    const size_t day = position("de");
    const size_t month = position("mbB");
    const size_t year = position("yY");
    if (day == std::string::npos || month == std::string::npos) {
        return settings;
    }
    if (year != std::string::npos && year < day && year < month) {
        settings.iDate = 2;
    } else {
        settings.iDate = day < month ? 1 : 0;
    }
    // The separator is the character that follows the first conversion.
    const size_t first = std::min({day, month, year});
    if (first + 2 < format.size() && format[first + 2] != '%') {
        settings.sDate = std::string(1, format[first + 2]);
    }
    return settings;
}

namespace {

// True when the environment names the C locale (or its UTF-8 variant) for LC_TIME, whose date
// format gives the defaults: asking the C library would only read locale files to say so.
bool namesTheCLocale() {
    const char* name = nullptr;
    for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
        name = std::getenv(variable);
        if (name != nullptr && *name != '\0') {
            break;
        }
    }
    const std::string_view value = name == nullptr ? "" : name;
    return value.empty() || value == "C" || value == "POSIX" || value.starts_with("C.");
}

}  // namespace

NationalSettings nationalSettingsFromLocale() {
    if (namesTheCLocale()) {
        return {};
    }
    locale_t locale = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(0));
    if (locale == static_cast<locale_t>(0)) {
        return {};
    }
    const std::string format = nl_langinfo_l(D_FMT, locale);
    freelocale(locale);
    return nationalSettingsFromDateFormat(format);
}

}  // namespace kestal
