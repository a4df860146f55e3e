// The DOS-format export; see duvo_export.h.
#include "export/duvo_export.h"

#include "core/event_file.h"

namespace kestal {

WriteResult exportDuvoFile(const std::string& path, const EventDatabase& database) {
    return saveDatabase(path, database, kDosFileVersion);
}

}  // namespace kestal
