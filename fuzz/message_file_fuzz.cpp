// Any bytes at all given as a message file: the loader must give entries and faults without
// crashing or hanging; every entry must be a text the boxes can take (at most 1023 bytes, ending
// in CR LF, numbers 1 to 65535, each once), and the entries written out again in the file's
// format must read back to the same entries without a fault.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "shell/messages.h"

namespace {

// The file's format, written from entries: each '\n' of a text follows the CR that joined its
// lines, and a line that starts with a full stop gets one more in front.
std::string writeMessageFile(const std::vector<kestal::CatalogueEntry>& entries) {
    std::string out;
    for (const kestal::CatalogueEntry& entry : entries) {
        out += "message " + std::to_string(entry.number) + ' ' + static_cast<char>(entry.type) + "\r\n";
        std::string_view text = entry.text;
        text.remove_suffix(2);  // the CR LF every stored text ends in
        for (;;) {
            const size_t end = text.find('\n');
            std::string_view line = text.substr(0, end);
            if (end != std::string_view::npos) {
                line.remove_suffix(1);
            }
            if (line.starts_with('.')) {
                out += '.';
            }
            out.append(line);
            out += "\r\n";
            if (end == std::string_view::npos) {
                break;
            }
            text.remove_prefix(end + 1);
        }
        out += ".\r\n";
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const kestal::MessageFile file = kestal::parseMessageFile(bytes);
    std::set<int> numbers;
    for (const kestal::CatalogueEntry& entry : file.entries) {
        if (entry.text.size() > kestal::kMessageTextLimit || !entry.text.ends_with("\r\n") || entry.number < 1 ||
            entry.number > 65535 || !numbers.insert(entry.number).second) {
            std::abort();
        }
    }
    for (const kestal::MessageFileFault& fault : file.faults) {
        if (fault.line < 1 || static_cast<size_t>(fault.line) > size + 1) {
            std::abort();
        }
    }
    const kestal::MessageFile again = kestal::parseMessageFile(writeMessageFile(file.entries));
    if (!again.faults.empty() || again.entries.size() != file.entries.size()) {
        std::abort();
    }
    for (size_t i = 0; i < file.entries.size(); ++i) {
        if (again.entries[i].number != file.entries[i].number || again.entries[i].type != file.entries[i].type ||
            again.entries[i].text != file.entries[i].text) {
            std::abort();
        }
    }
    return 0;
}
