// Test fixtures: a temporary folder removed afterwards, a reporter that records what it is
// told, and a builder for file bytes written by hand from a layout.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/report.h"

namespace kestal::test {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return m_path; }
    std::string file(std::string_view name) const { return m_path + "/" + std::string(name); }

private:
    std::string m_path;
};

class RecordingReporter final : public Reporter {
public:
    void error(std::string_view message) override { messages.emplace_back(message); }
    void error(std::string_view message, std::string_view detail) override {
        messages.emplace_back(message);
        details.emplace_back(detail);
    }
    std::vector<std::string> messages;
    std::vector<std::string> details;  // of the errors that had one, in order
};

// Bytes of a fixture, appended field by field in the layout's order.
class Bytes {
public:
    Bytes& byte(uint8_t b) {
        data.push_back(b);
        return *this;
    }
    Bytes& int16(int16_t v) {
        data.push_back(static_cast<uint8_t>(static_cast<uint16_t>(v) & 0xFF));
        data.push_back(static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8));
        return *this;
    }
    Bytes& text(std::string_view t) {
        data.insert(data.end(), t.begin(), t.end());
        return *this;
    }
    // The text, then fill bytes up to the width.
    Bytes& field(std::string_view t, size_t width, uint8_t fill = 0) {
        text(t.substr(0, width));
        data.insert(data.end(), width > t.size() ? width - t.size() : 0, fill);
        return *this;
    }
    Bytes& fill(size_t count, uint8_t value = 0) {
        data.insert(data.end(), count, value);
        return *this;
    }
    std::vector<uint8_t> data;
};

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> readBytes(const std::string& path);

}  // namespace kestal::test
