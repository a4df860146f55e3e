// The saved-events file: a plain text file to which every removed event is appended as one
// record line (see core/event_line.h), when the user has asked for it. Deleted events and
// events removed by the expiry pass both arrive here through the list's removal operation.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/date_format.h"
#include "core/list_operations.h"
#include "core/records.h"
#include "core/report.h"
#include "core/text_output.h"

namespace kestal {

constexpr std::string_view kDefaultSaveFile = "OLDEVTS.TXT";
constexpr std::string_view kSaveRemovedEventError = "Error Saving Removed Event!";

// Appends the event's line to the file, creating the file when it does not exist (a bare
// name is taken from the current folder). When the file cannot be opened or written, reports
// kSaveRemovedEventError and returns false.
bool appendSavedEvent(const std::string& path, const EventRecord& event, const DateFormat& format, Reporter& reporter);

// The removal sink that keeps removed events in the saved-events file. It writes only when
// `saveRemovedData` is 1; each event that cannot be written is reported once and still removed.
class SavedEventsFile final : public RemovedEventSink {
public:
    SavedEventsFile(int16_t saveRemovedData, std::string saveFile, const DateFormat& format, Reporter& reporter)
        : m_saveRemovedData(saveRemovedData), m_saveFile(std::move(saveFile)), m_format(format), m_reporter(reporter) {}

    void eventRemoved(const EventRecord& event) override;

private:
    int16_t m_saveRemovedData;
    std::string m_saveFile;
    DateFormat m_format;
    Reporter& m_reporter;
};

// The saved-events file of one run that may remove many events (an expiry pass). An event whose
// line cannot be written there is not lost: its line goes to `lost` (standard error) instead,
// and the error itself goes there once, before the first such line. The caller tells the user
// of failures() once, after the run, rather than once per event.
class SavedEventsRun final : public RemovedEventSink, private Reporter {
public:
    SavedEventsRun(int16_t saveRemovedData, std::string saveFile, const DateFormat& format, TextOutput& lost)
        : m_format(format), m_file(saveRemovedData, std::move(saveFile), format, *this), m_lost(lost) {}

    void eventRemoved(const EventRecord& event) override;
    // How many removed events could not be written to the saved-events file.
    int failures() const { return m_failures; }

private:
    void error(std::string_view message) override { m_lastError = message; }

    DateFormat m_format;
    SavedEventsFile m_file;
    TextOutput& m_lost;
    std::string m_lastError;
    int m_failures = 0;
};

// The detail of the one box that tells of a run's failures: how many events could not be kept
// in `saveFile` and where their lines went.
std::string savedEventsLostDetail(int failures, std::string_view saveFile);

}  // namespace kestal
