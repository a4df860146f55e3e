// Text fields, the code page 850 conversion and the output to a file descriptor.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <string>
#include <vector>

#include "core/codepage.h"
#include "core/text_field.h"
#include "core/text_output.h"
#include "tests/support/temp_dir.h"

namespace kestal {
namespace {

TEST(TextField, TerminatedFieldsKeepTheTailAfterTheirNul) {
    std::array<char, 8> field{};
    storeTerminated(field, "abcdefghij");
    EXPECT_EQ(readField(field), "abcdefg");  // at most width - 1
    EXPECT_EQ(field[7], '\0');
    storeTerminated(field, "xy");
    EXPECT_EQ(readField(field), "xy");
    EXPECT_EQ(std::string(field.data() + 3, 4), "defg");  // the older text's tail stays
}

TEST(TextField, PaddedFieldsFillWithBlanksAndMayBeFull) {
    std::array<char, 5> field{};
    storePadded(field, "ab");
    EXPECT_EQ(std::string(field.data(), 5), "ab   ");
    storePadded(field, "abcdefg");
    EXPECT_EQ(readField(field), "abcde");  // no terminator: the whole width
    EXPECT_EQ(dropTrailingBlanks("ab   "), "ab");
    EXPECT_EQ(trimBlanks("  a b  "), "a b");
    EXPECT_EQ(trimBlanks("    "), "");
}

TEST(CodePage, ConvertsBothWaysAndMarksWhatIsMissing) {
    struct Case {
        std::string_view name;
        std::string cp850;
        std::string utf8;
    };
    const Case cases[] = {
        {"plain text", "Anna", "Anna"},
        {"umlauts and sharp s", "\x81\x94\xE1", "\xC3\xBC\xC3\xB6\xC3\x9F"},
        {"box drawing", "\xC9\xCD\xBB", "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97"},
        {"empty", "", ""},
        // Long texts are tested for plain ASCII eight bytes at a time, then byte by byte.
        {"in the first eight bytes",
         "\x81"
         "berweisung machen",
         "\xC3\xBC"
         "berweisung machen"},
        {"in the second eight bytes", "Zahnarzt und M\x81ller", "Zahnarzt und M\xC3\xBCller"},
        {"after the last eight bytes", "Plain ASCII text \x81", "Plain ASCII text \xC3\xBC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(toUtf8(c.cp850), c.utf8);
        EXPECT_EQ(fromUtf8(c.utf8), c.cp850);
    }
    EXPECT_EQ(fromUtf8("5 \xE2\x82\xAC"), "5 ?");  // the euro sign is not in code page 850
    EXPECT_EQ(fromUtf8("a\xFF"
                       "b\xC3"),
              "a?b?");  // broken UTF-8: one '?' per bad byte
    EXPECT_EQ(fromUtf8("\xE2\x82"
                       "x"),
              "??x");
    std::string every;
    for (int b = 1; b < 256; ++b) {
        every += static_cast<char>(b);
    }
    EXPECT_EQ(fromUtf8(toUtf8(every)), every);
}

// Pieces held, pieces that go out at once for their size, and numbers reach the file in the
// order they were given.
TEST(TextOutput, WritesEveryPieceInOrder) {
    test::TempDir dir;
    const std::string path = dir.file("out.txt");
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    const std::string big(20 * 1024, 'b');
    const std::string huge(40 * 1024, 'h');
    {
        TextOutput out(fd);
        out << "first " << 12 << '\n' << big << "between\n" << huge << huge << "last\n";
    }
    ::close(fd);
    const std::vector<uint8_t> bytes = test::readBytes(path);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "first 12\n" + big + "between\n" + huge + huge + "last\n");
}

}  // namespace
}  // namespace kestal
