// The recovery file; see recovery.h.
#include "shell/recovery.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "core/event_file.h"
#include "shell/profile.h"

namespace kestal {
namespace {

// FNV-1a, 64 bits: a short, stable name for a full path.
std::string pathHash(const std::string& text) {
    uint64_t hash = 14695981039346656037ull;
    for (const unsigned char c : text) {
        hash = (hash ^ c) * 1099511628211ull;
    }
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
    return digits;
}

}  // namespace

std::string recoveryFolder() {
    return stateFolder();
}

std::string recoveryFilePath(const std::string& databasePath) {
    std::error_code ignored;
    const std::filesystem::path full = std::filesystem::absolute(databasePath, ignored).lexically_normal();
    return recoveryFolder() + "/" + full.filename().string() + "." + pathHash(full.string()) + ".recovery";
}

WriteResult writeRecoveryFile(const AppState& state) {
    const std::string folder = recoveryFolder();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        return {false, error.message()};
    }
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
    return saveDatabase(recoveryFilePath(state.settings.dataLocation), state.database, kCurrentFileVersion);
}

BoxDescription describeRecoveryOffer(const std::string& databasePath, const std::string& recoveryPath) {
    return {"Kestal was ended while \"" + databasePath +
                "\" had unsaved changes; they were kept in a recovery file.\n\nOpen the recovered events "
                "(Yes), or discard them (No)? The event file itself has not been changed.",
            std::string(kFixedBoxCaption),
            {MessageIcon::Question, MessageButtons::YesNo, 1, false, 0},
            0,
            recoveryPath};
}

bool offerRecovery(AppState& state, MessageDisplay& user) {
    const std::string path = recoveryFilePath(state.settings.dataLocation);
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return false;
    }
    if (user.showBox(describeRecoveryOffer(state.settings.dataLocation, path)) != Answer::Yes) {
        std::filesystem::remove(path, error);
        return false;
    }
    auto recovered = std::make_unique<EventDatabase>();
    SilentReporter quiet;
    if (loadEventFileDetailed(path, *recovered, quiet, OpenMode::ReadOnly).result < 0) {
        user.showBox(describeError("The recovery file \"" + path + "\" does not load; it is left where it is."));
        return false;
    }
    state.database = *recovered;
    state.unsavedChanges = true;
    std::filesystem::remove(path, error);
    return true;
}

}  // namespace kestal
