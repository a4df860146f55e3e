// Code page 850 <-> UTF-8 through iconv. The two conversion descriptors are opened once per
// thread: a list of 500 events converts 500 descriptions, and iconv_open is the costly part.
#include "core/codepage.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace kestal {
namespace {

class Converter {
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Converter() {
        if (m_cd != reinterpret_cast<iconv_t>(-1)) {
            iconv_close(m_cd);
        }
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts text; an input sequence that cannot be converted is replaced by '?' and
    // skipped by skipInvalid() bytes.
    template <typename SkipFn>
    std::string convert(std::string_view text, SkipFn skipInvalid) {
        std::string out;
        if (m_cd == reinterpret_cast<iconv_t>(-1)) {
            return std::string(text);
        }
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        out.resize(text.size() * 4 + 4);
        char* in = const_cast<char*>(text.data());
        size_t inLeft = text.size();
        char* dst = out.data();
        size_t outLeft = out.size();
        while (inLeft > 0) {
            if (iconv(m_cd, &in, &inLeft, &dst, &outLeft) != static_cast<size_t>(-1)) {
                break;
            }
            if (errno == E2BIG) {
                const size_t used = static_cast<size_t>(dst - out.data());
                out.resize(out.size() * 2);
                dst = out.data() + used;
                outLeft = out.size() - used;
                continue;
            }
            // EILSEQ or EINVAL: one character that cannot be converted.
            const size_t skip = std::min(inLeft, skipInvalid(std::string_view(in, inLeft)));
            in += skip;
            inLeft -= skip;
            if (outLeft == 0) {
                const size_t used = static_cast<size_t>(dst - out.data());
                out.resize(out.size() * 2);
                dst = out.data() + used;
                outLeft = out.size() - used;
            }
            *dst++ = '?';
            --outLeft;
        }
        out.resize(static_cast<size_t>(dst - out.data()));
        return out;
    }

private:
    iconv_t m_cd;
};

// Length of the UTF-8 sequence that starts the text, or 1 for a byte that starts none, so a
// damaged sequence costs one '?' per byte and the next character is read again.
size_t utf8SequenceLength(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    size_t length = 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
    }
    if (length > text.size()) {
        return 1;
    }
    for (size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            return 1;
        }
    }
    return length;
}

}  // namespace

namespace {

std::string convertToUtf8(std::string_view cp850) {
    thread_local Converter converter("UTF-8", "CP850");
    return converter.convert(cp850, [](std::string_view) { return size_t{1}; });
}

}  // namespace

// Most record text is plain ASCII and needs no converter. Eight
// bytes are tested at a time: the agenda tests every line of its 450 reminders.
bool isAscii(std::string_view text) {
    uint64_t any = 0;
    size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        uint64_t word = 0;
        std::memcpy(&word, text.data() + i, 8);
        any |= word;
    }
    for (; i < text.size(); ++i) {
        any |= static_cast<unsigned char>(text[i]);
    }
    return (any & 0x8080808080808080u) == 0;
}

std::string toUtf8(std::string_view cp850) {
    return isAscii(cp850) ? std::string(cp850) : convertToUtf8(cp850);
}

std::string fromUtf8(std::string_view utf8) {
    thread_local Converter converter("CP850", "UTF-8");
    return converter.convert(utf8, utf8SequenceLength);
}

}  // namespace kestal
