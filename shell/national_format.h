// The national date settings taken from the locale (LC_TIME's date format) when the profile
// has none of its own. The C and POSIX locales give month first and '-'.
#pragma once

#include <string>

namespace kestal {

struct NationalSettings {
    int iDate = 0;          // 0 month first, 1 day first, 2 year first
    std::string sDate = "-";
};

// Derives the two settings from a strftime date format such as "%d.%m.%Y" or "%m/%d/%y".
// A format naming no day or month gives the defaults.
NationalSettings nationalSettingsFromDateFormat(const std::string& strftimeFormat);

// The settings of the process's LC_TIME locale as the environment names it.
NationalSettings nationalSettingsFromLocale();

}  // namespace kestal
