// The numbered messages and every message box the program shows, described as plain data.
// The shell never draws a box: it describes one (text, caption, icon, buttons, default button,
// Help button and its panel, the box's identifier) and hands it to a MessageDisplay, which the
// windows implement with real boxes, the command line with text and the tests with a script.
//
// The numbered messages come from the built-in catalogue; a number the program does not carry
// is looked up in the optional message file Kestal.msg beside the program. Its format, plain
// UTF-8 text of our own:
//
//   # A line that starts with '#' is a comment; lines outside a message are ignored when blank.
//   message 11 I
//   The text of message 11, as many lines as it needs;
//   the lines are joined with CR LF.
//   .
//
// "message N T" opens message N (1 to 65535) of type T (P prompt, E error, W warning,
// I information); the text runs up to a line holding a single full stop. A text line that
// starts with a full stop is written with one more in front ("..." stands for ".."). Lines may
// end in LF or CR LF. A text is cut to 1023 bytes (never inside a UTF-8 character). A number
// given twice keeps its first text. Anything else is a fault of the file: the loader names its
// line and goes on with the next "message" line, so one bad entry never hides the others.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/report.h"

namespace kestal {

constexpr std::string_view kApplicationName = "Kestal";
constexpr std::string_view kApplicationTitle = "Vortane Kestal 1.05";
// The caption of the boxes with fixed texts.
constexpr std::string_view kFixedBoxCaption = "Vortane Kestal";
constexpr size_t kMessageTextLimit = 1023;

// The numbered messages the program shows.
enum MessageNumber : int {
    kMsgDeleteEvents = 1,
    kMsgSaveChanges = 2,
    kMsgProgramFailed = 3,
    kMsgDeleteProgram = 4,
    kMsgDosModeOn = 5,
    kMsgDosModeOff = 6,
    kMsgNothingFound = 7,
    kMsgProgramNotFound = 10,
};

enum class MessageIcon { None, Question, Error, Warning, Information };

enum class MessageButtons { Ok, OkCancel, Cancel, YesNo, YesNoCancel };

// The pressed button, with the numbers the program has always used.
enum class Answer : int { Ok = 1, Cancel = 2, Yes = 6, No = 7 };

// How a box looks, apart from its text and caption.
struct MessageStyle {
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
    int defaultButton = 1;  // 1 for the first button, 2 for the second, ...
    bool helpButton = false;
    int helpPanel = 0;  // the help panel of the Help button; 0 when the help table decides
};

// Everything a MessageDisplay needs to show one box. Every box is movable and modal to the
// application; its owner is the active window of the program (none before the main window).
struct BoxDescription {
    BoxDescription() = default;
    BoxDescription(std::string boxText, std::string boxCaption, MessageStyle boxStyle, int number = 0,
                   std::string boxDetail = {})
        : text(std::move(boxText)),
          caption(std::move(boxCaption)),
          style(boxStyle),
          id(number),
          detail(std::move(boxDetail)) {}

    std::string text;     // UTF-8
    std::string caption;  // UTF-8
    MessageStyle style;
    int id = 0;  // the message number for numbered messages, else 0
    // Shown below the text: which file and why, for a failure that has them. UTF-8.
    std::string detail;
};

class MessageDisplay {
public:
    virtual ~MessageDisplay() = default;
    // Shows the box modally and returns the pressed button.
    virtual Answer showBox(const BoxDescription& box) = 0;
};

// --- The catalogue -------------------------------------------------------------------------

enum class MessageType : char { Prompt = 'P', Error = 'E', Warning = 'W', Information = 'I' };

struct CatalogueEntry {
    int number = 0;
    MessageType type = MessageType::Information;
    std::string text;  // as stored: ends in CR LF
};

// The messages built into the program, in number order.
const std::vector<CatalogueEntry>& builtInMessages();

struct MessageFileFault {
    int line = 0;  // 1 for the first line
    std::string what;
};

struct MessageFile {
    std::vector<CatalogueEntry> entries;  // in file order, each number once
    std::vector<MessageFileFault> faults;
};

// Reads a message file's text in the format above. Never fails: what cannot be read is a fault.
MessageFile parseMessageFile(std::string_view bytes);

// The path of the message file: the program's folder (no trailing slash) and the name, ".msg".
std::string messageFilePath(std::string_view programDirectory, std::string_view applicationName);

// The folder of the running program file, or "." when the system cannot tell. For a program
// installed in the helper folder (libexec/kestal), the programs' folder (bin), from which the
// installed files are found.
std::string runningProgramDirectory();

// The message file of the running program: Kestal.msg in its installed data folder, else in
// its own folder (program_files.h).
std::string programMessageFile();

class MessageCatalogue {
public:
    // externalFile: the message file's path; empty for none. The file is read when a message
    // the built-in catalogue lacks is asked for, so a file that is missing or unreadable only
    // leaves such messages empty.
    explicit MessageCatalogue(std::string externalFile = {});

    // The text of message n as stored (with its CR LF), or an empty text when neither the
    // built-in catalogue nor the message file holds it.
    std::string fetchText(int number) const;

    const std::string& externalFile() const { return m_externalFile; }

private:
    std::string m_externalFile;
};

// The text without the CR and LF characters at its end; everything before them stays.
std::string_view trimLineEnds(std::string_view text);

// The caption that follows the icon: "Warning", "Error", else the application title.
std::string_view captionForIcon(MessageIcon icon);

// The style each numbered message is shown with; the plain OK box for other numbers.
MessageStyle standardStyle(int number);

// The box of message n in the given style: its trimmed text, the caption of the style's icon
// and the number as the identifier.
BoxDescription describeMessage(const MessageCatalogue& catalogue, int number, const MessageStyle& style);

// Shows message n in its standard style and returns the pressed button.
Answer showMessage(MessageDisplay& display, const MessageCatalogue& catalogue, int number);

// --- Boxes with fixed texts ----------------------------------------------------------------

enum class FixedBox {
    LoadFailed,          // "Error Loading Records(CAL)!"
    ZeroDayRecurrence,   // "Error a reoccuring event was for 0 days!"
    NoBootData,          // the first boot start
    ProfileWriteFailed,  // "Error Writing to OS2.INI"
    NoEventsWaiting,     // "No events waiting"
    SavedEventsFailed,   // "Error Saving Removed Event!"
    CannotOpenFile,      // "Cannot Open File!"
};

BoxDescription describeFixedBox(FixedBox box);

// The box of a failure with a text of the program's own making (a save that failed, with the
// file and the reason): caption "Vortane Kestal", error icon, one OK button.
BoxDescription describeError(std::string_view text);

// A Reporter that shows what it is told as a box: a fixed text as its own box, any other text
// as describeError() does. The windows give it to the operations below the shell.
class BoxReporter final : public Reporter {
public:
    explicit BoxReporter(MessageDisplay& display) : m_display(display) {}
    void error(std::string_view message) override;
    // The same box, with the detail shown below its text.
    void error(std::string_view message, std::string_view detail) override;

private:
    MessageDisplay& m_display;
};

}  // namespace kestal
