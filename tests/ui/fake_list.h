// An EventListView without a window: the lines as texts, the selection as a set, and the
// states of the controls that follow the list.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "core/date_format.h"
#include "shell/app_state.h"
#include "ui/dialog_form.h"

namespace kestal::test {

// Records what list code asks of it in public fields that a test can read or preset.
// refreshEventList rebuilds the lines and the count from the AppState, while the other setters
// touch just their own field, so a refresh leaves the selection standing. The AppState is held by
// reference: it must outlive this object, and changes to it show after the next refresh.
class FakeList final : public EventListView {
public:
    explicit FakeList(const AppState& state) : m_state(state) {}

    // The set is ordered, so its first element is the lowest line: {4, 2} gives 2.
    int firstSelectedLine() const override { return selected.empty() ? -1 : *selected.begin(); }
    std::vector<int> selectedLines() const override { return {selected.begin(), selected.end()}; }
    void deselectAll() override { selected.clear(); }
    void selectLine(int line) override { selected.insert(line); }
    void appendLine(std::string_view text) override { lines.emplace_back(text); }
    // A line past the end, or a negative one cast to a huge index, makes at() throw.
    void replaceLine(int line, std::string_view text) override { lines.at(static_cast<size_t>(line)) = text; }
    void showRecordCount(int count) override { recordCount = count; }
    void refreshEventList() override {
        ++refreshes;
        lines.clear();
        recordCount = m_state.database.events.eventCount;
        for (int i = 0; i < m_state.database.events.eventCount; ++i) {
            lines.push_back(listLine(m_state.database.events.slots[static_cast<size_t>(i)], m_state.dateFormat));
        }
    }
    void setSelectionControlsEnabled(bool enabled) override { selectionControls = enabled; }
    void setUndeleteEnabled(bool enabled) override { undelete = enabled; }
    void setWaitingItemsEnabled(bool enabled) override { waitingItems = enabled; }

    std::vector<std::string> lines;
    std::set<int> selected;
    // Stays -1 until a count is shown, which tells "not shown" from a shown 0.
    int recordCount = -1;
    int refreshes = 0;
    bool selectionControls = false;
    bool undelete = false;
    bool waitingItems = true;

private:
    const AppState& m_state;
};

}  // namespace kestal::test
