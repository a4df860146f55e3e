// The two sets of DatabaseInfo defaults; see tables.h.
#include "core/tables.h"

#include "core/text_field.h"

namespace kestal {

void setNewDatabaseInfo(DatabaseInfo& info) {
    storePadded(info.description, "Kestal Event Database");
    storePadded(info.owner, "< UNKNOWN >");
}

void setUnloadedDatabaseInfo(DatabaseInfo& info) {
    // "Undefinined" is how the program has always spelt it; files and users have seen it so.
    storePadded(info.description, "<Undefinined>");
    storePadded(info.owner, "<Unknown>");
}

}  // namespace kestal
