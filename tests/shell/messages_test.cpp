// The numbered messages, their boxes, the message file and the boxes with fixed texts.
#include "shell/messages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "core/event_file.h"
#include "tests/shell/shell_fakes.h"
#include "tests/support/temp_dir.h"

namespace kestal {
namespace {

// Needed only where a catalogue reads its file from disk. The parser tests pass their text
// directly to parseMessageFile.
void writeText(const std::string& path, std::string_view text) {
    test::writeBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// Runs every numbered message through showMessage and checks the box the user was given. Captions
// go by icon: Error and Warning boxes are headed by that word, Question and Information boxes by
// the program's name and version.
TEST(MessageBoxes, EachNumberedMessageHasItsStyleAndTheCaptionOfItsIcon) {
    struct Case {
        int number;
        MessageIcon icon;
        MessageButtons buttons;
        // Counted from 1, so the 2 of message 5 is the second button of Yes and No.
        int defaultButton;
        bool help;
        // Separate from the help flag: messages 4 and 6 have a Help button but panel number 0.
        int panel;
        std::string_view caption;
    };
    using I = MessageIcon;
    using B = MessageButtons;
    const Case cases[] = {
        {1, I::Question, B::OkCancel, 1, false, 0, "Vortane Kestal 1.05"},
        {2, I::Question, B::YesNoCancel, 1, false, 0, "Vortane Kestal 1.05"},
        {3, I::Error, B::Ok, 1, true, 5019, "Error"},
        {4, I::Question, B::YesNo, 1, true, 0, "Vortane Kestal 1.05"},
        // Enter on the box that switches to the DOS format answers No.
        {5, I::Warning, B::YesNo, 2, true, 5020, "Warning"},
        {6, I::Warning, B::YesNo, 1, true, 0, "Warning"},
        {7, I::Information, B::Ok, 1, false, 0, "Vortane Kestal 1.05"},
    };
    const MessageCatalogue catalogue;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        test::ScriptedUser user;
        user.answers = {Answer::No};
        // The user's answer comes back unchanged, even for boxes such as message 3 that offer no
        // No button.
        EXPECT_EQ(showMessage(user, catalogue, c.number), Answer::No);
        ASSERT_EQ(user.boxes.size(), 1u);
        const BoxDescription& box = user.boxes[0];
        EXPECT_EQ(box.id, c.number);
        EXPECT_EQ(box.caption, c.caption);
        EXPECT_EQ(box.style.icon, c.icon);
        EXPECT_EQ(box.style.buttons, c.buttons);
        EXPECT_EQ(box.style.defaultButton, c.defaultButton);
        EXPECT_EQ(box.style.helpButton, c.help);
        EXPECT_EQ(box.style.helpPanel, c.panel);
        EXPECT_FALSE(box.text.empty());
        // Stored texts end in a line end, as the catalogue test below shows for message 2. It has
        // to be gone by the time the box is shown.
        EXPECT_FALSE(box.text.ends_with('\n') || box.text.ends_with('\r'));
    }
}

// Only the run of CR and LF characters at the very end goes, in whatever order they stand:
// "Text\n\r\n" loses three characters. The first other character stops the trimming, so a blank
// before the line end is kept.
TEST(MessageBoxes, TextLosesOnlyTheLineEndsAtItsEnd) {
    struct Case {
        std::string_view name, stored, shown;
    };
    const Case cases[] = {
        {"cr lf", "Text\r\n", "Text"},
        {"lf cr lf", "Text\n\r\n", "Text"},
        {"trailing blank kept", "Text \r\n", "Text "},
        {"inner line ends kept", "One\r\nTwo\r\n", "One\r\nTwo"},
        {"only line ends", "\r\n\r\n", ""},
        {"nothing to trim", "Text", "Text"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(trimLineEnds(c.stored), c.shown);
    }
}

TEST(MessageBoxes, ProgramFailureKeepsItsTrailingBlank) {
    const BoxDescription box = describeMessage(MessageCatalogue(), 3, standardStyle(3));
    // The text ends in a blank after the full stop, which a trim of all white space would remove.
    EXPECT_EQ(box.text, "There is a problem running the program. Please check the program settings. ");
}

// The caption is worked out from the style passed in, not from the message number. Message 2 is
// normally a question under the program's name, yet here it is headed "Warning".
TEST(MessageBoxes, CaptionFollowsTheStyleTheCallerChooses) {
    const MessageCatalogue catalogue;
    MessageStyle style = standardStyle(2);
    style.icon = MessageIcon::Warning;
    EXPECT_EQ(describeMessage(catalogue, 2, style).caption, "Warning");
    // Without an icon the caption falls back to the program's name and version.
    style.icon = MessageIcon::None;
    EXPECT_EQ(describeMessage(catalogue, 2, style).caption, "Vortane Kestal 1.05");
}

// A message file that does not exist is no error: the catalogue simply has nothing to add. A
// number found nowhere still brings up a box, and its id is the only clue to which message was
// wanted.
TEST(MessageBoxes, MessageFoundNowhereGivesAnEmptyBoxWithItsNumber) {
    test::TempDir dir;
    test::ScriptedUser user;
    user.answers = {Answer::Cancel};
    const MessageCatalogue catalogue(dir.file("Kestal.msg"));  // no such file
    EXPECT_EQ(catalogue.fetchText(8), "");
    EXPECT_EQ(showMessage(user, catalogue, 8), Answer::Cancel);
    ASSERT_EQ(user.boxes.size(), 1u);
    EXPECT_EQ(user.boxes[0].text, "");
    EXPECT_EQ(user.boxes[0].id, 8);
    EXPECT_EQ(user.boxes[0].caption, "Vortane Kestal 1.05");
}

// The program's own texts are looked up first, so the file's message 2 has no effect, while its
// message 11 fills a gap.
TEST(MessageCatalogue, MessageFileAddsNumbersTheProgramLacksButReplacesNone) {
    test::TempDir dir;
    const std::string path = dir.file("Kestal.msg");
    writeText(path,
              "# Extra messages\n"
              "message 2 P\nReplaced?\n.\n"
              "message 11 I\nFirst line\n..Dotted line\n.\n");
    const MessageCatalogue catalogue(path);
    // A line with a single full stop closes a text, so a text line that begins with one is written
    // with two and loses the first: "..Dotted line" becomes ".Dotted line". Each LF in the file is
    // stored as CR LF.
    EXPECT_EQ(catalogue.fetchText(11), "First line\r\n.Dotted line\r\n");
    EXPECT_EQ(catalogue.fetchText(2), "You have made changes since your last save. Do you wish to save your data?\r\n");
    EXPECT_EQ(catalogue.fetchText(12), "");
}

// An entry is a header of the word message, a number and a type letter, then text lines up to a
// lone full stop. After a fault the parser skips to the closing full stop or the next header and
// carries on, so one bad entry does not cost the good ones after it.
TEST(MessageFile, ReadsEveryGoodEntryAndNamesTheLineOfEachFault) {
    struct Case {
        std::string_view name;
        std::string_view file;
        std::vector<std::pair<int, std::string_view>> entries;  // number, stored text
        std::vector<int> faultLines;
    };
    const Case cases[] = {
        {"crlf lines and blank lines in the text",
         "message 20 W\r\nOne\r\n\r\nThree\r\n.\r\n",
         {{20, "One\r\n\r\nThree\r\n"}},
         {}},
        {"empty text", "message 21 E\n.\n", {{21, "\r\n"}}, {}},
        {"blanks after the header", "message 22 I  \nText\n.\n", {{22, "Text\r\n"}}, {}},
        {"header inside a text is text", "message 23 P\nmessage 24 P\n.\n", {{23, "message 24 P\r\n"}}, {}},
        {"stray line, then its text skipped up to the full stop",
         "hello\nnot a header\n.\nmessage 25 I\nGood\n.\n",
         {{25, "Good\r\n"}},
         {1}},
        {"bad header is skipped, the next entry is read",
         "message 0 I\nZero\n.\nmessage 26 X\nBad type\n.\nmessage 70000 I\nBig\n.\nmessage 27 I\nOk\n.\n",
         {{27, "Ok\r\n"}},
         {1, 4, 7}},
        {"a fault skips to the next header even without a full stop",
         "message twelve P\nmessage 28 P\nFine\n.\n",
         {{28, "Fine\r\n"}},
         {1}},
        {"number given twice keeps the first",
         "message 29 I\nFirst\n.\nmessage 29 I\nSecond\n.\n",
         {{29, "First\r\n"}},
         {4}},
        {"text without its closing line is dropped",
         "message 30 I\nOk\n.\nmessage 31 I\nCut off",
         {{30, "Ok\r\n"}},
         {4}},
        {"no final line end after the full stop", "message 32 I\nOk\n.", {{32, "Ok\r\n"}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MessageFile file = parseMessageFile(c.file);
        // The loop below indexes both lists together, so their sizes have to match first.
        ASSERT_EQ(file.entries.size(), c.entries.size());
        for (size_t i = 0; i < c.entries.size(); ++i) {
            EXPECT_EQ(file.entries[i].number, c.entries[i].first);
            EXPECT_EQ(file.entries[i].text, c.entries[i].second);
        }
        // Only the line numbers are compared, which leaves the wording of the faults free to
        // change.
        std::vector<int> lines;
        for (const MessageFileFault& fault : file.faults) {
            lines.push_back(fault.line);
        }
        EXPECT_EQ(lines, c.faultLines);
    }
}

// The limit counts the stored text with its closing CR LF, which leaves 1023 - 2 = 1021 bytes for
// the text itself.
TEST(MessageFile, LongTextIsCutTo1023BytesBetweenCharacters) {
    // 1020 ASCII bytes, then a three-byte character that would end past byte 1021.
    const std::string text = std::string(1020, 'a') + "\xE2\x82\xAC" + "tail";
    const MessageFile file = parseMessageFile("message 40 I\n" + text + "\n.\n");
    ASSERT_EQ(file.entries.size(), 1u);
    // The three-byte character would end at byte 1023, beyond 1021, so it is dropped whole along
    // with everything after it. Cutting at exactly 1021 would leave the first byte of a broken
    // UTF-8 character.
    EXPECT_EQ(file.entries[0].text, std::string(1020, 'a') + "\r\n");
    // A text that is too long is reported but still kept in its shortened form, unlike the faults
    // that drop an entry.
    ASSERT_EQ(file.faults.size(), 1u);
    EXPECT_EQ(file.faults[0].line, 1);

    // The longest text that fits: 1021 bytes and CR LF make exactly 1023, with nothing cut and no
    // fault.
    const std::string fits(1021, 'b');
    const MessageFile exact = parseMessageFile("message 41 I\n" + fits + "\n.\n");
    ASSERT_EQ(exact.entries.size(), 1u);
    EXPECT_EQ(exact.entries[0].text.size(), kMessageTextLimit);
    EXPECT_TRUE(exact.faults.empty());
}

// The folder and the file name are joined by exactly one slash, whether or not the folder already
// ends in one, as the root folder does.
TEST(MessageCatalogue, MessageFileIsNamedAfterTheProgramFolderAndTheApplication) {
    EXPECT_EQ(messageFilePath("/opt/kestal/bin", "Kestal"), "/opt/kestal/bin/Kestal.msg");
    EXPECT_EQ(messageFilePath("/opt/kestal/bin/", "Kestal"), "/opt/kestal/bin/Kestal.msg");
    EXPECT_EQ(messageFilePath("/", "Kestal"), "/Kestal.msg");
    // Looks for this test's own executable, so the line must change if the test program is
    // renamed. It shows that the folder is the one the program lies in.
    EXPECT_TRUE(std::filesystem::exists(runningProgramDirectory() + "/kestal_shell_test"));
    EXPECT_EQ(programMessageFile(), runningProgramDirectory() + "/Kestal.msg");
}

// These boxes do not take their caption from the icon as the numbered messages do: error boxes
// appear here under "Vortane Kestal", "ERROR" and "Error". Several offer Cancel as their only
// button.
TEST(FixedBoxes, KeepTheirOwnCaptionsIconsAndButtons) {
    struct Case {
        FixedBox box;
        std::string_view text, caption;
        MessageIcon icon;
        MessageButtons buttons;
    };
    using I = MessageIcon;
    using B = MessageButtons;
    const Case cases[] = {
        {FixedBox::LoadFailed, "Error Loading Records(CAL)!", "Vortane Kestal", I::Error, B::Cancel},
        {FixedBox::ZeroDayRecurrence, "Error a reoccuring event was for 0 days!", "Vortane Kestal", I::Error,
         B::Cancel},
        {FixedBox::NoBootData,
         "No Bootup data was found. This is probably because this is the first boot of Kestal. However, if it "
         "happens often please contact the author.",
         "Vortane Kestal", I::Information, B::Ok},
        {FixedBox::ProfileWriteFailed, "Error Writing to OS2.INI", "ERROR", I::Error, B::Cancel},
        {FixedBox::NoEventsWaiting, "No events waiting", "Event Check", I::Information, B::Ok},
        {FixedBox::SavedEventsFailed, "Error Saving Removed Event!", "Vortane Kestal", I::Error, B::Cancel},
        {FixedBox::CannotOpenFile, "Cannot Open File!", "Error", I::Error, B::Ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const BoxDescription box = describeFixedBox(c.box);
        EXPECT_EQ(box.text, c.text);
        EXPECT_EQ(box.caption, c.caption);
        EXPECT_EQ(box.style.icon, c.icon);
        EXPECT_EQ(box.style.buttons, c.buttons);
        EXPECT_FALSE(box.style.helpButton);
    }
}

// The reporter receives only a text and recognises a fixed box by it. The load error therefore
// gets that box's Cancel button, while an unknown text gets the Error icon, an Ok button and the
// program's name as caption.
TEST(FixedBoxes, ReporterShowsAKnownTextAsItsOwnBoxAndAnyOtherAsAnError) {
    test::ScriptedUser user;
    BoxReporter reporter(user);
    reporter.error(kLoadErrorMessage);
    reporter.error("Cannot save \"/x/a.CAL\": No space left on device");
    ASSERT_EQ(user.boxes.size(), 2u);
    EXPECT_EQ(user.boxes[0].caption, "Vortane Kestal");
    EXPECT_EQ(user.boxes[0].style.buttons, MessageButtons::Cancel);
    EXPECT_EQ(user.boxes[1].text, "Cannot save \"/x/a.CAL\": No space left on device");
    EXPECT_EQ(user.boxes[1].caption, "Vortane Kestal");
    EXPECT_EQ(user.boxes[1].style.icon, MessageIcon::Error);
    EXPECT_EQ(user.boxes[1].style.buttons, MessageButtons::Ok);
    // A load error's detail (the file and why) goes into the same box, below its text.
    reporter.error(kLoadErrorMessage, "/x/a.CAL: it is cut short at byte 2000");
    ASSERT_EQ(user.boxes.size(), 3u);
    // The detail travels in a field of its own. The text stays exactly the known one, and the box
    // keeps its Cancel button.
    EXPECT_EQ(user.boxes[2].text, kLoadErrorMessage);
    EXPECT_EQ(user.boxes[2].style.buttons, MessageButtons::Cancel);
    EXPECT_EQ(user.boxes[2].detail, "/x/a.CAL: it is cut short at byte 2000");
}

}  // namespace
}  // namespace kestal
