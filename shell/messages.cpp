// The message catalogue, the message file and the boxes; see messages.h.
#include "shell/messages.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <filesystem>

#include "core/atomic_file.h"
#include "core/event_file.h"
#include "shell/program_files.h"

namespace kestal {

namespace {

using Icon = MessageIcon;
using Buttons = MessageButtons;

// fetchText searches this table before the message file, so a file entry with one of these numbers
// is not used. The texts keep their closing CR LF as file messages do; describeMessage trims it.
const std::vector<CatalogueEntry> kBuiltIn = {
    {kMsgDeleteEvents, MessageType::Prompt, "Are you sure you wish to delete the selected event(s)?\r\n"},
    {kMsgSaveChanges, MessageType::Prompt,
     "You have made changes since your last save. Do you wish to save your data?\r\n"},
    // The trailing blank has always been part of this text.
    {kMsgProgramFailed, MessageType::Error,
     "There is a problem running the program. Please check the program settings. \r\n"},
    {kMsgDeleteProgram, MessageType::Prompt, "Are you sure you want to delete the selected Scheduled Program?\r\n"},
    {kMsgDosModeOn, MessageType::Warning,
     "You are about to switch to DOS compatibility mode. This will result in your data being saved in DUVO v3.4x "
     "file format, which is not as current as the OS/2 version. You will loose the program schedule data and also "
     "other fields that are not supported by DOS. Do you wish to continue?\r\n"},
    {kMsgDosModeOff, MessageType::Warning,
     "You have choosen to switch from DOS compatible file format back to OS/2 format. Doing so DUVO 3.4x will be "
     "unable to read your data successfully. Do you wish to continue?\r\n"},
    {kMsgNothingFound, MessageType::Information, "Search finds no matching events!\r\n"},
    {kMsgProgramNotFound, MessageType::Error,
     "Program Cannot be found. You need to enter the and valid path and filename in order for Kestal to find it "
     "properly\r\n"},
};

struct StyleRow {
    int number;
    MessageStyle style;
};

// Looked up by standardStyle. A message without a row, such as kMsgProgramNotFound, gets the
// default MessageStyle, so a new message that needs other buttons or another icon needs a row
// here. The array size must grow with it.
const std::array<StyleRow, 7> kStyles = {{
    {kMsgDeleteEvents, {Icon::Question, Buttons::OkCancel, 1, false, 0}},
    {kMsgSaveChanges, {Icon::Question, Buttons::YesNoCancel, 1, false, 0}},
    {kMsgProgramFailed, {Icon::Error, Buttons::Ok, 1, true, 5019}},
    {kMsgDeleteProgram, {Icon::Question, Buttons::YesNo, 1, true, 0}},
    {kMsgDosModeOn, {Icon::Warning, Buttons::YesNo, 2, true, 5020}},
    {kMsgDosModeOff, {Icon::Warning, Buttons::YesNo, 1, true, 0}},
    {kMsgNothingFound, {Icon::Information, Buttons::Ok, 1, false, 0}},
}};

// The views do not own their text: table rows point at constants, and describeError points at its
// caller's text, which boxFromRow copies at once.
struct FixedRow {
    FixedBox box;
    std::string_view text;
    std::string_view caption;
    Icon icon;
    Buttons buttons;
};

// BoxReporter::error finds rows by comparing the text, so changing a text here also changes which
// reported errors get that row's caption, icon and buttons.
const std::array<FixedRow, 7> kFixedBoxes = {{
    {FixedBox::LoadFailed, kLoadErrorMessage, kFixedBoxCaption, Icon::Error, Buttons::Cancel},
    {FixedBox::ZeroDayRecurrence, "Error a reoccuring event was for 0 days!", kFixedBoxCaption, Icon::Error,
     Buttons::Cancel},
    {FixedBox::NoBootData,
     "No Bootup data was found. This is probably because this is the first boot of Kestal. However, if it happens "
     "often please contact the author.",
     kFixedBoxCaption, Icon::Information, Buttons::Ok},
    {FixedBox::ProfileWriteFailed, "Error Writing to OS2.INI", "ERROR", Icon::Error, Buttons::Cancel},
    {FixedBox::NoEventsWaiting, "No events waiting", "Event Check", Icon::Information, Buttons::Ok},
    {FixedBox::SavedEventsFailed, "Error Saving Removed Event!", kFixedBoxCaption, Icon::Error, Buttons::Cancel},
    {FixedBox::CannotOpenFile, "Cannot Open File!", "Error", Icon::Error, Buttons::Ok},
}};

BoxDescription boxFromRow(const FixedRow& row) {
    BoxDescription box;
    box.text = std::string(row.text);
    box.caption = std::string(row.caption);
    box.style.icon = row.icon;
    box.style.buttons = row.buttons;
    return box;
}

// The longest prefix of text of at most limit bytes that does not end inside a UTF-8 character.
std::string_view cutAtCharacter(std::string_view text, size_t limit) {
    // This return also keeps text[end] below in range, since end starts at limit.
    if (text.size() <= limit) {
        return text;
    }
    size_t end = limit;
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so the cut moves back until the byte
    // after it starts one. With "abcé" and a limit of 4, byte 4 is the second half of é; end drops
    // to 3 and "abc" is kept.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end;
    }
    return text.substr(0, end);
}

// "message N T" with N in 1..65535 and T one of the type letters; trailing blanks allowed.
std::optional<CatalogueEntry> parseHeader(std::string_view line) {
    constexpr std::string_view kWord = "message ";
    if (!line.starts_with(kWord)) {
        return std::nullopt;
    }
    line.remove_prefix(kWord.size());
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) {
        line.remove_suffix(1);
    }
    const size_t blank = line.find(' ');
    // The first blank must stand right before the last character, which makes the type a single
    // letter. In "5019 E" the blank is at 4 and the size is 6, so it passes; a second blank
    // between them is refused.
    if (blank == std::string_view::npos || blank + 2 != line.size()) {
        return std::nullopt;
    }
    int number = 0;
    const auto [end, error] = std::from_chars(line.data(), line.data() + blank, number);
    // The number must reach right up to the blank, so "12x" is refused, as is a number too large
    // for int.
    if (error != std::errc() || end != line.data() + blank || number < 1 || number > 65535) {
        return std::nullopt;
    }
    const char type = line.back();
    if (type != 'P' && type != 'E' && type != 'W' && type != 'I') {
        return std::nullopt;
    }
    // The cast relies on the MessageType values being the letters themselves. The text stays empty
    // until the message's body has been read.
    return CatalogueEntry{number, static_cast<MessageType>(type), {}};
}

}  // namespace

const std::vector<CatalogueEntry>& builtInMessages() {
    return kBuiltIn;
}

// Reads the bytes line by line in one pass, with mode telling what the next line may be. Faults
// are collected with their line number and do not stop the reading, so one bad message does not
// cost the others.
MessageFile parseMessageFile(std::string_view bytes) {
    MessageFile file;
    // Outside waits for a header, InMessage gathers text up to a line with a lone full stop, and
    // Skipping passes over what follows a line that was not understood.
    enum class Mode { Outside, InMessage, Skipping } mode = Mode::Outside;
    CatalogueEntry current;
    int headerLine = 0;
    std::string body;
    bool firstLine = true;
    int lineNumber = 0;

    auto finish = [&] {
        constexpr std::string_view kLineEnd = "\r\n";
        // The cut leaves room for the closing CR LF, so the stored text with its line end stays
        // within kMessageTextLimit.
        const std::string_view kept = cutAtCharacter(body, kMessageTextLimit - kLineEnd.size());
        if (kept.size() < body.size()) {
            file.faults.push_back({headerLine, "the text of message " + std::to_string(current.number) +
                                                   " is longer than 1023 bytes and was cut"});
        }
        current.text = std::string(kept) + std::string(kLineEnd);
        const bool known = std::any_of(file.entries.begin(), file.entries.end(),
                                       [&](const CatalogueEntry& e) { return e.number == current.number; });
        // The first message with a number wins; a later one is reported at its own header line and
        // dropped.
        if (known) {
            file.faults.push_back({headerLine, "message " + std::to_string(current.number) + " is given twice"});
        } else {
            file.entries.push_back(std::move(current));
        }
    };

    size_t at = 0;
    while (at < bytes.size()) {
        size_t end = bytes.find('\n', at);
        // A last line without a line end is still read, and a line end at the very end of the file
        // adds no empty line.
        std::string_view line = bytes.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
        at = end == std::string_view::npos ? bytes.size() : end + 1;
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        ++lineNumber;

        if (mode == Mode::InMessage) {
            // Tested before the leading full stop is removed below, or a text line consisting of
            // one full stop, written as "..", would close the message.
            if (line == ".") {
                finish();
                mode = Mode::Outside;
                continue;
            }
            // One leading full stop is taken off, so ".." gives the text line "." and "..x" gives
            // ".x".
            if (line.starts_with('.')) {
                line.remove_prefix(1);
            }
            // Bounded, so a huge file cannot make one message grow without end.
            constexpr size_t kCap = kMessageTextLimit + 4;
            // The line break goes between lines, not after the last. firstLine is used rather than
            // an empty body so that an empty first line still counts. The cap lies above the limit
            // so that finish can still see that the text was too long.
            if (!firstLine && body.size() < kCap) {
                body += "\r\n";
            }
            // Checked again because the line break just added may have taken the body past kCap,
            // and the subtraction would then wrap round.
            if (body.size() < kCap) {
                body.append(line.substr(0, kCap - body.size()));
            }
            firstLine = false;
            continue;
        }
        // This applies outside a message only; within one, empty lines and lines starting with '#'
        // are part of the text and were handled above.
        if (line.empty() || line.starts_with('#')) {
            continue;
        }
        // Tried before the Skipping case, so a good header ends the skipping even when the bad
        // part had no closing full stop.
        if (auto header = parseHeader(line)) {
            current = std::move(*header);
            headerLine = lineNumber;
            body.clear();
            firstLine = true;
            mode = Mode::InMessage;
            continue;
        }
        if (mode == Mode::Skipping) {
            if (line == ".") {
                mode = Mode::Outside;
            }
            continue;
        }
        // Only the first line of a bad stretch is reported, since the lines after it are skipped
        // without a fault.
        file.faults.push_back({lineNumber, "\"message N T\" expected"});
        mode = Mode::Skipping;
    }
    // A message cut off by the end of the file is reported but not added to the entries.
    if (mode == Mode::InMessage) {
        file.faults.push_back(
            {headerLine, "message " + std::to_string(current.number) + " has no closing line holding a full stop"});
    }
    return file;
}

std::string messageFilePath(std::string_view programDirectory, std::string_view applicationName) {
    // Trailing slashes are removed, but a lone "/" stays, and no second slash is then added:
    // "/opt/x//" and "App" give "/opt/x/App.msg", while "/" gives "/App.msg".
    while (programDirectory.size() > 1 && programDirectory.ends_with('/')) {
        programDirectory.remove_suffix(1);
    }
    std::string path(programDirectory);
    if (path != "/") {
        path += '/';
    }
    path += applicationName;
    path += ".msg";
    return path;
}

std::string runningProgramDirectory() {
    std::error_code error;
    // On Linux this link names the running executable, whatever the current directory is. The
    // error_code form does not throw; a failure falls back to the current directory.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || !program.has_parent_path()) {
        return ".";
    }
    const std::filesystem::path folder = program.parent_path();
    const std::filesystem::path programs = (folder / KESTAL_PROGRAMS_FROM_HELPERS).lexically_normal();
    // The step from a helper's folder to the programs' folder counts only if the way back leads to
    // the same folder. Otherwise the program is not in the helpers' folder, and its own folder is
    // the answer. lexically_normal works on the path text alone, so neither folder has to exist.
    if ((programs / KESTAL_HELPERS_FROM_PROGRAM).lexically_normal() == folder.lexically_normal()) {
        return programs.string();
    }
    return folder.string();
}

std::string programMessageFile() {
    return programDataFile(std::string(kApplicationName) + ".msg");
}

MessageCatalogue::MessageCatalogue(std::string externalFile) : m_externalFile(std::move(externalFile)) {}

// The file is read and parsed anew on each call that misses the built-in table, so an edited file
// takes effect at the next fetch. An unknown number and an unreadable file both give an empty
// text.
std::string MessageCatalogue::fetchText(int number) const {
    for (const CatalogueEntry& entry : kBuiltIn) {
        if (entry.number == number) {
            return entry.text;
        }
    }
    std::string bytes;
    if (m_externalFile.empty() || !readWholeFile(m_externalFile, bytes)) {
        return {};
    }
    // The loop keeps the returned MessageFile alive until it ends, and nothing else uses its
    // entries, so the text can be moved out.
    for (CatalogueEntry& entry : parseMessageFile(bytes).entries) {
        if (entry.number == number) {
            return std::move(entry.text);
        }
    }
    return {};
}

std::string_view trimLineEnds(std::string_view text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) {
        text.remove_suffix(1);
    }
    return text;
}

std::string_view captionForIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Warning:
            return "Warning";
        case MessageIcon::Error:
            return "Error";
        // Information and Question boxes carry the program's title.
        default:
            return kApplicationTitle;
    }
}

MessageStyle standardStyle(int number) {
    for (const StyleRow& row : kStyles) {
        if (row.number == number) {
            return row.style;
        }
    }
    return MessageStyle{};
}

BoxDescription describeMessage(const MessageCatalogue& catalogue, int number, const MessageStyle& style) {
    BoxDescription box;
    // trimLineEnds returns a view into the temporary text from fetchText, so it must be copied
    // into a string within this same statement.
    box.text = std::string(trimLineEnds(catalogue.fetchText(number)));
    box.caption = std::string(captionForIcon(style.icon));
    box.style = style;
    box.id = number;
    return box;
}

Answer showMessage(MessageDisplay& display, const MessageCatalogue& catalogue, int number) {
    return display.showBox(describeMessage(catalogue, number, standardStyle(number)));
}

BoxDescription describeFixedBox(FixedBox box) {
    for (const FixedRow& row : kFixedBoxes) {
        if (row.box == box) {
            return boxFromRow(row);
        }
    }
    return describeError("");
}

BoxDescription describeError(std::string_view text) {
    // The FixedBox value only fills the row, since boxFromRow does not read it; the text, caption,
    // icon and buttons are what count.
    return boxFromRow({FixedBox::LoadFailed, text, kFixedBoxCaption, Icon::Error, Buttons::Ok});
}

void BoxReporter::error(std::string_view message) {
    error(message, {});
}

// Reporters pass plain text, so a known box is recognised by its exact wording. "Error Writing to
// OS2.INI" thus gets its caption "ERROR" and a Cancel button; other messages keep the
// describeError box with Ok.
void BoxReporter::error(std::string_view message, std::string_view detail) {
    BoxDescription box = describeError(message);
    for (const FixedRow& row : kFixedBoxes) {
        if (row.text == message) {
            box = boxFromRow(row);
            break;
        }
    }
    // Set after the loop, because a matching row replaces the whole box.
    box.detail = detail;
    m_display.showBox(box);
}

}  // namespace kestal
